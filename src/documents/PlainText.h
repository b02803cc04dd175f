#pragma once
// Plain-text documents: telling their encoding from their bytes when they are opened, and turning an
// editor's text into the bytes of a text file when they are saved.

#include "common/TextCodec.h"

#include <QByteArrayView>
#include <QString>

#include <optional>

class QTextDocument;

namespace vocitor::documents::PlainText {

/// The first 512 bytes announce UTF-8 as XML (encoding="utf-8") or HTML (charset=utf-8") does,
/// in any letter case.
bool announcesUtf8(QByteArrayView bytes);

/// The guess made when the code-page heuristic is on: no byte above 127 at all, or the bytes above 127 are
/// mostly the UTF-8 forms of lower-case Russian letters (D0 B0..BF, D0 81, D1 80..8F, D1 91), counted in the
/// sequence of bytes above 127 alone.
bool looksLikeUtf8(QByteArrayView bytes);

/// Which Cyrillic byte encoding bytes that were read as ANSI are really in.
enum class Cyrillic { Ansi, Dos, Koi8 };
/// DOS (866) when bytes 80..AF outnumber bytes C4..FF; else KOI8 when bytes CF and EF outnumber bytes C0 and
/// E0 by more than 2; else ANSI.
Cyrillic guessCyrillic(QByteArrayView bytes);

struct Decoded
{
    QString text;
    common::Encoding encoding = common::Encoding::Ansi;
    Cyrillic cyrillic = Cyrillic::Ansi; ///< how ANSI bytes were finally read
    bool hadMark = false;               ///< the bytes began with a byte-order mark
};

/// Decodes the bytes of a text file. A byte-order mark decides first. Otherwise the file is UTF-8 when it
/// is valid UTF-8 (Windows-1251, DOS and KOI8 Cyrillic never is; plain ASCII counts as UTF-8). A file that
/// is not, but announces UTF-8 or, with `heuristic`, looks like it (looksLikeUtf8), is refused: nothing.
/// Any other file is ANSI; with `heuristic`, the ANSI bytes of a `.txt` file (`dosAndKoi8`) that
/// guessCyrillic takes for DOS or KOI8 are read as such.
std::optional<Decoded> decode(QByteArrayView bytes, bool heuristic, bool dosAndKoi8);

/// The document's text with CR LF at each paragraph end, each line separator and each table boundary.
QString documentText(const QTextDocument& document);

/// The bytes of a text file in `encoding`; UTF-16 and UTF-8 files begin with their byte-order mark.
QByteArray encode(QStringView text, common::Encoding encoding);

} // namespace vocitor::documents::PlainText
