#pragma once
// Writes a QTextDocument as RTF for .rtf files, .vok documents and the clipboard: fonts, colours, character
// formats, paragraph alignment and indents, lists, tables and pictures (as PNG). The output is 7-bit:
// other characters are \uN, each followed by its Windows-1251 byte for readers that do not know \u.

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QList>
#include <QStringList>

class QTextBlock;
class QTextCharFormat;
class QTextCursor;
class QTextDocument;
class QTextFrame;
class QTextList;
class QTextTable;

namespace vocitor::documents {

class RtfWriter
{
public:
    /// The whole document; every paragraph ends with a paragraph mark.
    QByteArray write(const QTextDocument& document);
    /// The selection of a cursor, for the clipboard. A last paragraph that is only partly selected gets no
    /// paragraph mark, so pasting it joins the text where it lands.
    QByteArray writeSelection(const QTextCursor& selection);

private:
    QByteArray writeDocument(const QTextDocument& document, bool closeLastParagraph);
    void collect(const QTextDocument& document);
    void writeFrame(QByteArray& out, const QTextFrame* frame, bool inTable);
    void writeTable(QByteArray& out, const QTextTable* table);
    void writeBlock(QByteArray& out, const QTextBlock& block, bool inTable, const char* end);
    void writeRuns(QByteArray& out, const QTextBlock& block);
    void writePicture(QByteArray& out, const QTextCharFormat& format);
    QByteArray charProperties(const QTextCharFormat& format);
    int fontIndex(const QString& family);
    int colorIndex(const QColor& color);
    QByteArray header() const;

    const QTextDocument* m_document = nullptr;
    const QTextDocument* m_imageSource = nullptr; ///< where pictures are looked up
    QStringList m_fonts;
    QList<QColor> m_colors; ///< entry 0, "auto", is implied
    QList<const QTextList*> m_lists;
    QString m_defaultFamily;
    int m_defaultHalfPoints = 24;
    const QTextBlock* m_lastBlock = nullptr;
    bool m_closeLastParagraph = true;
};

} // namespace vocitor::documents
