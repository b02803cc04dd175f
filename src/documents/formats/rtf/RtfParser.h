#pragma once
// Reads RTF tokens with a stack of group states (destination, character and paragraph properties) and hands
// text, pictures, paragraphs and table cells to an RtfDocumentBuilder. Groups nested deeper than a fixed
// limit are skipped whole, so input of any shape costs time and memory in proportion to its size.
// The parser's parts live in one file per kind of destination: RtfParser.cpp (groups, text, the body's
// destinations), RtfParserDefinitions.cpp (font, colour and list tables), RtfParserFormatting.cpp
// (character and paragraph properties), RtfParserTables.cpp (table rows and cells) and
// RtfParserPictures.cpp.

#include "documents/formats/rtf/RtfDocumentBuilder.h"
#include "documents/formats/rtf/RtfTokenizer.h"

#include <QColor>
#include <QHash>
#include <QStringList>
#include <unordered_map>
#include <vector>

class QTextDocument;

namespace vocitor::documents {

class RtfCodePage;
enum class RtfWord : quint8;

class RtfParser
{
public:
    /// Groups deeper than this are skipped with everything in them.
    static constexpr int kMaxDepth = 256;

    RtfParser(RtfDocumentBuilder& builder, QTextDocument* document);

    void parse(QByteArrayView rtf);
    const QStringList& warnings() const { return m_warnings; }

private:
    using Word = RtfWord;
    enum class Destination : quint8 {
        Body,
        Skip,
        FontTable,
        ColorTable,
        ListTable,
        ListOverrideTable,
        Picture,
        ListText,       ///< the marker text before a list paragraph (\pntext, \listtext)
        ListDefinition, ///< \*\pn: numbering of the enclosing paragraph
        FieldInstruction,
    };

    struct CharProps
    {
        int font = -1; ///< -1: the default font
        int halfPoints = 24;
        int foreground = 0; ///< colour table index; 0 is "auto"
        int background = 0;
        int link = -1;        ///< index into m_links
        quint8 underline = 0; ///< QTextCharFormat::UnderlineStyle
        quint8 vertical = 0;  ///< 0 normal, 1 superscript, 2 subscript
        quint8 caps = 0;      ///< 0 none, 1 all capitals, 2 small capitals
        bool bold = false;
        bool italic = false;
        bool strike = false;
        bool hidden = false;
        bool operator==(const CharProps&) const = default;
    };

    struct ParaProps
    {
        int leftIndent = 0; ///< twips
        int rightIndent = 0;
        int firstIndent = 0;
        int spaceBefore = 0;
        int spaceAfter = 0;
        int lineSpacing = 0;
        int listOverride = 0;   ///< \ls
        int listLevel = 0;      ///< \ilvl or \pnlvlN
        quint8 alignment = 0;   ///< 0 left, 1 centre, 2 right, 3 justify
        quint8 numbering = 0;   ///< \pn: 0 none, 1 bullet, 2 numbered
        quint8 numberStyle = 0; ///< a QTextListFormat::Style for \pn numbering, negated
        bool lineMultiple = false;
        bool inTable = false;
        bool rightToLeft = false;
        bool pageBreakBefore = false;
    };

    struct State
    {
        Destination destination = Destination::Body;
        quint8 skipCount = 1; ///< \uc: fallback characters after each \u
        int field = -1;       ///< index into m_fields of the field this group belongs to
        CharProps chars;
        ParaProps para;
    };

    struct Font
    {
        QString name;
        int charset = 1;
        int codePage = 0; ///< \cpg / \fcpg when given
    };

    struct Picture
    {
        QByteArray data;
        const char* format = nullptr;      ///< "PNG", "JPEG", or nullptr for kinds we do not read
        int width = 0, height = 0;         ///< \picw, \pich
        int goalWidth = 0, goalHeight = 0; ///< twips
        int scaleX = 100, scaleY = 100;
        int highNibble = -1;
        int depth = 0; ///< stack depth of the \pict group
    };

    void groupStart();
    void groupEnd();
    void controlWord(const RtfToken& token);
    void controlSymbol(char symbol);
    void text(QByteArrayView bytes);
    void hexByte(unsigned char byte);
    void unicodeChar(int value);
    bool destinationWord(Word word, State& state);
    void fontTableWord(Word word, int value, State& state);
    void colorTableWord(Word word, int value);
    void listTableWord(Word word, int value);
    void listOverrideWord(Word word, int value);
    bool bodyWord(Word word, bool has, int value, State& state);
    bool tableWord(Word word, int value, State& state);
    bool pictureWord(Word word, int value);
    void definitionWord(Word word, int value, State& state);

    /// Text for the current destination, already decoded.
    void output(QStringView text);
    void output(char16_t unit) { output(QStringView(&unit, 1)); }
    void flushText();
    void endParagraph();
    void finishPicture();
    void finishFont();

    const RtfCodePage& codePage(int font);
    QTextCharFormat charFormat(const CharProps& props);
    QTextBlockFormat blockFormat(const ParaProps& props) const;
    RtfListItem listItem(const ParaProps& props) const;
    void warn(const QString& message);

    RtfDocumentBuilder& m_builder;
    QTextDocument* m_document;
    RtfTokenizer m_tokenizer{QByteArrayView()};
    std::vector<State> m_stack;
    int m_skippedDepth = 0;       ///< open groups beyond kMaxDepth
    int m_fallbackToSkip = 0;     ///< \u fallback characters still to drop
    bool m_ignorableNext = false; ///< the group began with \*
    bool m_groupFirstWord = false;
    bool m_done = false;
    bool m_rootClosed = false;

    // Document-wide tables.
    int m_documentPage = 1252;
    int m_defaultFont = 0;
    QHash<int, Font> m_fonts;
    int m_currentFont = -1; ///< the entry being read in the font table
    std::unordered_map<int, const RtfCodePage*> m_pageCache;
    QList<QColor> m_colors;
    int m_red = -1, m_green = -1, m_blue = -1;
    QHash<int, QList<int>> m_listLevels; ///< \listid -> \levelnfc per level
    int m_currentListId = 0;
    QHash<int, int> m_listOverrides; ///< \ls -> \listid
    int m_overrideListId = 0;
    int m_overrideLs = 0;
    QStringList m_fields;       ///< field instructions
    QStringList m_links;        ///< hyperlink targets
    int m_definitionOwner = -1; ///< stack index whose paragraph a \*\pn group numbers
    int m_alternativeDepth = 0; ///< stack depth of an open \upr group
    Destination m_alternativeDestination = Destination::Body;

    // The paragraph being read.
    QString m_pendingText;
    CharProps m_pendingProps;
    bool m_pendingInTable = false;
    bool m_paragraphHasMarker = false; ///< a \pntext or \listtext group came before the paragraph text
    QString m_markerText;
    bool m_pageBreakNext = false;
    RtfRowDefinition m_row;
    enum class Border : quint8 { None, Named, Styled };
    Border m_border = Border::None; ///< the border being described after \clbrdrX or \trbrdrX
    int m_borderWidth = 0;
    bool m_borderOfCell = false;
    bool m_cellBordersGiven = false;
    bool m_cellBordersShown = false;
    bool m_rowBordersShown = false;

    Picture m_picture;

    /// Formats made last, because runs keep coming back to a few of them.
    std::vector<std::pair<CharProps, QTextCharFormat>> m_formats;

    QStringList m_warnings;
};

} // namespace vocitor::documents
