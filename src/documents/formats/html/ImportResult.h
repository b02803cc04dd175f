#pragma once
// What every importer (web pages, FB2, EPUB, DOCX, DOC) hands back: the text to read, the book's title, the
// bookmarks of a DOCX and the pictures with the text positions they belong to. Importers never show messages;
// a caller that wants to tell the user why nothing came out looks at `error`.

#include <QByteArray>
#include <QList>
#include <QString>

namespace vocitor::documents {

struct ImportedPicture
{
    qsizetype position = 0; ///< 0-based editor position (a paragraph break counts as one character)
    QString name;           ///< a bare file name, never a path
    QByteArray bytes;       ///< the picture file's bytes
};

/// The most characters of text an import produces unless the caller sets another bound (MaxImportChars).
inline constexpr qsizetype kDefaultMaxImportChars = qsizetype(256) * 1024 * 1024;

enum class ImportError {
    None,
    Damaged, ///< the container cannot be read (truncated, a bad checksum, not a ZIP); errorDetail: the part
    MissingPart,  ///< the container lacks the part that holds the text; errorDetail names it
    PartTooLarge, ///< a part inflates beyond the container reader's limits; errorDetail names it
    TooLong,      ///< the text would be longer than the caller's bound
    TooDeep,      ///< rich text nests its groups deeper than the RTF reader follows
    NoConverter,  ///< no program that can read the file is installed
    ConverterFailed,
    Cancelled, ///< the stop flag was raised while a converter ran
};

struct ImportResult
{
    /// Paragraphs joined by CR LF, each non-empty one indented by four spaces, never two blank lines in a
    /// row.
    QString text;
    QString title;
    /// DOCX only: "start:length" items joined by "|", the start counted from 1 (the tab's bookmark form).
    QString bookmarks;
    /// Filled only when picture import was asked for; pictures whose data cannot be found are left out.
    QList<ImportedPicture> pictures;
    ImportError error = ImportError::None;
    QString errorDetail; ///< the part concerned (an entry name), or a note for logs

    bool ok() const { return error == ImportError::None; }
};

} // namespace vocitor::documents
