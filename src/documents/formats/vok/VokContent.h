#pragma once
// The text inside a .vok document: one UTF-8 entry "<name>.content" of a ZIP archive holding the rich text
// (RTF), the bookmarks and the pictures of a document, in a fixed layout:
//
//   <?VOKDocument version="1.0" encoding="UTF-8"?>CRLF CRLF
//   <bookmarks><bookmark pos="120:15"/>...</bookmarks>CRLF CRLF
//   <text>RTF, unescaped</text>CRLF CRLF
//   <pictures><picture pos="7" name="p.png">Base64 in lines of 76</picture>...</pictures>CRLF CRLF
//   </VOKDocument>
//
// The reader scans for the tags rather than parsing XML: the RTF is not escaped and may itself hold
// "<text>" or "</text>", so the text runs to the last "</text>".

#include <QByteArray>
#include <QList>
#include <QString>

namespace vocitor::documents::VokContent {

struct Picture
{
    int pos = 0;  ///< the character position (from 0) the picture is attached to
    QString name; ///< a bare file name
    QByteArray data;
};

struct Parsed
{
    QString rtf;       ///< as it stands between the tags; 7-bit for files this program writes
    QString bookmarks; ///< the items joined by "|"
    QList<Picture> pictures;
};

/// "Book.content" for ".../Book.vok".
QString entryName(const QString& documentPath);

/// The entry's bytes. Empty bookmark items are left out; picture names lose their folder and double quotes.
QByteArray build(QByteArrayView rtf, const QString& bookmarks, const QList<Picture>& pictures);

/// Reads the entry's text; pictures only when `withPictures`. Elements with a part missing are skipped.
Parsed parse(QStringView content, bool withPictures);

/// Base64 in lines of 76 characters separated by CR LF.
QByteArray base64Lines(QByteArrayView data);

/// A picture name as the document may keep it: no folder, no double quote, "|", ":" or U+0006.
QString safePictureName(const QString& name);

} // namespace vocitor::documents::VokContent
