#pragma once
// Every text file the program reads or writes goes through these functions.
// "ANSI" is a fixed single-byte code page (Windows-1251 unless changed), never the process locale.

#include <QByteArray>
#include <QString>
#include <optional>

namespace vocitor::common {

/// Text encodings by the numbers stored in settings and used by scripts.
enum class Encoding { Ansi = 1, Utf16LE = 2, Utf16BE = 3, Utf8 = 4 };

struct DecodedText
{
    QString text;
    Encoding encoding = Encoding::Ansi;
    bool hadMark = false; ///< the bytes began with a byte-order mark
};

namespace TextCodec {

/// Selects the single-byte code page behind Encoding::Ansi (1251 by default; 1250, 1252, 866 also known).
/// Returns false for an unknown number and keeps the current one.
bool setAnsiCodePage(int codePage);
int ansiCodePage();

/// Any known single-byte code page by number (1250, 1251, 1252, 866), e.g. one named inside a document;
/// an unknown number means the ANSI page. Characters the page lacks become '?'.
bool isKnownCodePage(int codePage);
QString decodeCodePage(QByteArrayView bytes, int codePage);
QByteArray encodeCodePage(QStringView text, int codePage);

QString decodeAnsi(QByteArrayView bytes);
/// Characters the code page lacks become '?' (one for a character beyond the BMP).
QByteArray encodeAnsi(QStringView text);
/// The position of the first character of `text` the ANSI code page lacks (the first unit of a character
/// beyond the BMP), or -1 when encodeAnsi would keep every character.
qsizetype firstMissingInAnsi(QStringView text);
/// The DOS Cyrillic code page 866.
QString decodeOem(QByteArrayView bytes);
QByteArray encodeOem(QStringView text);
/// Maps KOI8 bytes to Windows-1251 bytes (bytes below 0x80 unchanged).
QByteArray koi8ToWin1251(QByteArrayView bytes);

/// Strict UTF-8: nothing for malformed, truncated, overlong or surrogate sequences and for code points
/// above U+10FFFF. A leading mark is kept as U+FEFF.
std::optional<QString> decodeUtf8Strict(QByteArrayView bytes);

/// The encoding announced by a byte-order mark at the start, and the mark's length; nothing without a mark.
std::optional<Encoding> detectMark(QByteArrayView bytes, int* markLength = nullptr);

/// Decodes bytes in a known encoding; a leading mark of that encoding is skipped. Invalid UTF-8 becomes
/// U+FFFD; an odd last byte of UTF-16 becomes U+FFFD.
QString decode(QByteArrayView bytes, Encoding encoding);
/// Encodes text; with `withMark` encodings 2 to 4 get their byte-order mark (ANSI never has one).
QByteArray encode(QStringView text, Encoding encoding, bool withMark = true);

/// The program's own files (settings, lists, rules, dictionaries, language files):
/// a mark decides; else strictly valid UTF-8 is UTF-8; else ANSI.
DecodedText decodeOwnFile(QByteArrayView bytes);

} // namespace TextCodec
} // namespace vocitor::common
