#pragma once
// Loads any file the program understands into a QTextDocument: a converter of the converter list when one
// is set up for the extension, the program's own .vok documents, EPUB and DOCX, Word 97-2003 documents,
// RTF (also .doc files that are RTF inside), and plain text in the encoding its bytes reveal, web pages and
// FB2 books turned into text.
// Problems the reader should know about (an unknown encoding, a converter that cannot be started, a damaged
// document, a book longer than the bound) are reported through the Interaction service; a document that
// cannot be read is left as it was.

#include "common/TextCodec.h"
#include "documents/formats/html/ImportResult.h"

#include <QString>

#include <atomic>
#include <optional>

class QTextDocument;

namespace vocitor::documents {

struct OpenOptions
{
    QString startDir;       ///< the program folder, ending with "/": relative names and profiles/aliens.lst
    bool heuristic = false; ///< guess UTF-8, DOS and KOI8 text from the bytes (CodePageHeuristic)
    bool importPictures = false;            ///< deliver the pictures of imported documents
    const std::atomic_bool* stop = nullptr; ///< stops a running converter
    /// Not empty: the notes of an FB2 book are put into the text, into this template at "%1".
    QString noteTemplate;
    /// The longest text an imported book (EPUB, DOCX, DOC, web page, FB2) may give (MaxImportChars).
    qsizetype maxImportChars = kDefaultMaxImportChars;
};

/// How a file that was read as plain text was encoded.
struct TextSource
{
    common::Encoding encoding = common::Encoding::Ansi;
    bool hadMark = false; ///< it began with a byte-order mark
};

struct OpenResult
{
    enum class Status {
        Opened,
        NoName,      ///< an empty name: nothing was done
        Missing,     ///< no such file: the document was cleared
        BadEncoding, ///< the text is not valid in the encoding it announces: the document is unchanged
        Cancelled,   ///< a converter was stopped: the document is unchanged
        /// Damaged, incomplete or longer than the bound: a message said why, the document is unchanged.
        Unreadable,
    };
    Status status = Status::NoName;
    QString path;                     ///< the file that was read, with its folder
    bool rich = false;                ///< the document holds formatted text (RTF, .vok)
    std::optional<QString> bookmarks; ///< the document's own bookmarks (.vok, .docx)
    QList<ImportedPicture> pictures;  ///< the document's pictures, when importing pictures
    QString reason;                   ///< Unreadable: why, as the message said it
    /// Set when the file was read as plain text, whatever its extension; not for what was imported from
    /// markup, books, office documents or through a converter.
    std::optional<TextSource> plainText;

    bool opened() const { return status == Status::Opened; }
};

class DocumentOpener
{
public:
    explicit DocumentOpener(OpenOptions options) : m_options(std::move(options)) {}

    OpenResult open(const QString& name, QTextDocument& document) const;

    /// The file a stored or typed name stands for: a relative name is taken from the program folder; a name
    /// with "\" that does not exist as written is tried with "/" (lists written on other systems).
    static QString resolvePath(const QString& name, const QString& startDir);

    /// The texts a converter's document gets when the converter wrote nothing, or something that is not
    /// UTF-8.
    static QString noConverterOutputText();
    static QString unreadableConverterOutputText();

private:
    bool openConverted(const QString& path, QTextDocument& document, OpenResult& result) const;
    void openVok(const QString& path, QTextDocument& document, OpenResult& result) const;
    void openWord(const QString& path, QTextDocument& document, OpenResult& result) const;
    void openText(const QString& path, QByteArrayView bytes, QTextDocument& document,
                  OpenResult& result) const;
    void takeImport(ImportResult imported, QTextDocument& document, OpenResult& result) const;
    void refuse(const ImportResult& imported, OpenResult& result) const;

    OpenOptions m_options;
};

} // namespace vocitor::documents
