/*
 * Converts text between QString and the bytes of the known single-byte pages, UTF-16 in either
 * byte order and UTF-8. Single-byte work goes through a SingleBytePage chosen per call. The ANSI
 * page is a process-wide atomic pointer set by setAnsiCodePage, with Windows-1251 while none is
 * set. decode and encode dispatch on Encoding, skipping or adding a byte-order mark. decodeOwnFile
 * chains detectMark, decodeUtf8Strict and decodeAnsi to choose the encoding of the program's own
 * files.
 */
#include "common/TextCodec.h"

#include "common/SingleBytePage.h"

#include <QStringDecoder>
#include <QtEndian>
#include <atomic>

namespace vocitor::common::TextCodec {
namespace {

// Null until a page is chosen, so that the default holds even for callers during static initialisation.
std::atomic<const SingleBytePage*> g_ansiPage{nullptr};

// The pointer is only ever null or a page returned by find; while it is null, page 1251 is looked
// up on each call.
const SingleBytePage& ansiPage()
{
    const SingleBytePage* chosen = g_ansiPage.load(std::memory_order_relaxed);
    return chosen ? *chosen : *SingleBytePage::find(1251);
}

const SingleBytePage& oemPage()
{
    // Looked up once, on the first call, and kept for the rest of the run.
    static const SingleBytePage& page = *SingleBytePage::find(866);
    return page;
}

QString decodeWith(const SingleBytePage& page, QByteArrayView bytes)
{
    // Each byte becomes exactly one UTF-16 unit, so the result is sized to the input and filled in
    // place.
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (char byte : bytes)
        *out++ = page.toUnicode(static_cast<unsigned char>(byte));
    return text;
}

QByteArray encodeWith(const SingleBytePage& page, QStringView text)
{
    // At most one byte per code unit. A surrogate pair yields a single '?', so the buffer can end
    // up shorter and is truncated at the end.
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    const char16_t* in = text.utf16();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = in[i];
        if (unit < 0x80) {
            *out++ = static_cast<char>(unit);
            continue;
        }
        // A zero from highByte means the page has no byte for this unit.
        const unsigned char byte = page.highByte(unit);
        if (byte) {
            *out++ = static_cast<char>(byte);
            continue;
        }
        // A lone surrogate, or a high surrogate at the very end, still gives one '?'. Example:
        // U+1F600 arrives as D83D DE00 and becomes a single '?'.
        if (QChar::isHighSurrogate(unit) && i + 1 < size && QChar::isLowSurrogate(in[i + 1]))
            ++i; // one character beyond the BMP, one '?'
        *out++ = '?';
    }
    // Drops the slack left where surrogate pairs shrank to one byte.
    bytes.truncate(out - bytes.data());
    return bytes;
}

// Uses the same test as encodeWith without building bytes: the index of the first unit of 0x80 or
// above that highByte cannot map. For a character beyond the BMP this is the index of its high
// surrogate.
qsizetype firstMissingIn(const SingleBytePage& page, QStringView text)
{
    const char16_t* in = text.utf16();
    for (qsizetype i = 0; i < text.size(); ++i)
        if (in[i] >= 0x80 && !page.highByte(in[i])) return i;
    return -1;
}

// KOI8 byte 0x80 + i becomes Windows-1251 byte kKoi8ToWin1251[i].
constexpr unsigned char kKoi8ToWin1251[128] = {
    0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x8b, 0x8c, 0x8d, 0x8e, 0x8f,
    0x90, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0xda, 0x9b, 0xb0, 0x9d, 0xb7, 0x9f,
    0xa0, 0xa1, 0xa2, 0xb8, 0xba, 0xa5, 0xa6, 0xbf, 0xa8, 0xa9, 0xaa, 0xab, 0xac, 0xad, 0xae, 0xaf,
    0x9c, 0xb1, 0xb2, 0xa8, 0xaa, 0xb5, 0xb6, 0xaf, 0xb8, 0xb9, 0xba, 0xbb, 0xbc, 0xbd, 0xbe, 0xb9,
    0xfe, 0xe0, 0xe1, 0xf6, 0xe4, 0xe5, 0xf4, 0xe3, 0xf5, 0xe8, 0xe9, 0xea, 0xeb, 0xec, 0xed, 0xee,
    0xef, 0xff, 0xf0, 0xf1, 0xf2, 0xf3, 0xe6, 0xe2, 0xfc, 0xfb, 0xe7, 0xf8, 0xfd, 0xf9, 0xf7, 0xfa,
    0xde, 0xc0, 0xc1, 0xd6, 0xc4, 0xc5, 0xd4, 0xc3, 0xd5, 0xc8, 0xc9, 0xca, 0xcb, 0xcc, 0xcd, 0xce,
    0xcf, 0xdf, 0xd0, 0xd1, 0xd2, 0xd3, 0xc6, 0xc2, 0xdc, 0xdb, 0xc7, 0xd8, 0xdd, 0xd9, 0xd7, 0xda,
};

// The terminating NUL of each literal is not part of the mark.
constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";
constexpr char kUtf16LEMark[] = "\xFF\xFE";
constexpr char kUtf16BEMark[] = "\xFE\xFF";

QString decodeUtf16(QByteArrayView bytes, bool bigEndian)
{
    // An odd last byte is no whole code unit; it becomes U+FFFD, so that a damaged file shows where it ends
    // instead of losing its last byte unseen.
    const qsizetype units = bytes.size() / 2;
    const bool odd = bytes.size() % 2 != 0;
    QString text(units + (odd ? 1 : 0), Qt::Uninitialized);
    // The two converters take whole byte pairs only, so a trailing odd byte is left to the
    // replacement character. Example: 5 bytes give 2 units plus U+FFFD.
    if (bigEndian)
        qFromBigEndian<char16_t>(bytes.data(), units, text.data());
    else
        qFromLittleEndian<char16_t>(bytes.data(), units, text.data());
    if (odd) text[units] = QChar::ReplacementCharacter;
    return text;
}

QByteArray encodeUtf16(QStringView text, bool bigEndian)
{
    // Two bytes per UTF-16 unit and no mark; encode prepends the mark when asked for one.
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    if (bigEndian)
        qToBigEndian<char16_t>(text.data(), text.size(), bytes.data());
    else
        qToLittleEndian<char16_t>(text.data(), text.size(), bytes.data());
    return bytes;
}

} // namespace

// An unknown number returns before the store, so the current page stays in use.
bool setAnsiCodePage(int codePage)
{
    const SingleBytePage* page = SingleBytePage::find(codePage);
    if (!page) return false;
    g_ansiPage.store(page, std::memory_order_relaxed);
    return true;
}

int ansiCodePage()
{
    return ansiPage().number();
}

bool isKnownCodePage(int codePage)
{
    return SingleBytePage::find(codePage) != nullptr;
}

// An unknown number falls back to the ANSI page instead of failing; encodeCodePage does the same.
QString decodeCodePage(QByteArrayView bytes, int codePage)
{
    const SingleBytePage* page = SingleBytePage::find(codePage);
    return decodeWith(page ? *page : ansiPage(), bytes);
}

QByteArray encodeCodePage(QStringView text, int codePage)
{
    const SingleBytePage* page = SingleBytePage::find(codePage);
    return encodeWith(page ? *page : ansiPage(), text);
}

QString decodeAnsi(QByteArrayView bytes)
{
    return decodeWith(ansiPage(), bytes);
}

QByteArray encodeAnsi(QStringView text)
{
    return encodeWith(ansiPage(), text);
}

qsizetype firstMissingInAnsi(QStringView text)
{
    return firstMissingIn(ansiPage(), text);
}

QString decodeOem(QByteArrayView bytes)
{
    return decodeWith(oemPage(), bytes);
}

QByteArray encodeOem(QStringView text)
{
    return encodeWith(oemPage(), text);
}

QByteArray koi8ToWin1251(QByteArrayView bytes)
{
    // A byte-for-byte mapping, so the output always has the input's length.
    QByteArray out(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        out[i] = static_cast<char>(b < 0x80 ? b : kKoi8ToWin1251[b - 0x80]);
    }
    return out;
}

std::optional<QString> decodeUtf8Strict(QByteArrayView bytes)
{
    // A UTF-8 sequence never has fewer bytes than the UTF-16 code units it becomes.
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    // Decodes one sequence per step: the lead byte fixes its length and payload bits, and each
    // continuation byte adds six bits. Example: D0 98 gives length 2 and code 0x10, then (0x10 <<
    // 6) | 0x18 = U+0418.
    for (qsizetype i = 0; i < n;) {
        const unsigned char lead = p[i];
        if (lead < 0x80) {
            *out++ = lead;
            ++i;
            continue;
        }
        int length;
        char32_t code;
        char32_t smallest; // anything below is an overlong form
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, code = lead & 0x1F, smallest = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, code = lead & 0x0F, smallest = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, code = lead & 0x07, smallest = 0x10000;
        } else {
            return std::nullopt; // a continuation byte, C0/C1 (always overlong) or F5..FF
        }
        // A sequence cut off by the end of the input makes the whole text invalid, not just its
        // tail.
        if (n - i < length) return std::nullopt;
        for (int k = 1; k < length; ++k) {
            const unsigned char next = p[i + k];
            if ((next & 0xC0) != 0x80) return std::nullopt;
            code = (code << 6) | (next & 0x3F);
        }
        // Rejects overlong forms (E0 80 80 yields 0, below 0x800), values past U+10FFFF (F4 90 80
        // 80) and encoded surrogates (ED A0 80 is U+D800).
        if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
        // A code point beyond the BMP takes two units. It always came from four bytes, so it fits
        // in the buffer.
        if (code >= 0x10000) {
            *out++ = QChar::highSurrogate(code);
            *out++ = QChar::lowSurrogate(code);
        } else {
            *out++ = static_cast<char16_t>(code);
        }
        i += length;
    }
    // Shrinks the buffer to the units actually written.
    text.truncate(out - reinterpret_cast<char16_t*>(text.data()));
    return text;
}

std::optional<Encoding> detectMark(QByteArrayView bytes, int* markLength)
{
    const auto found = [&](Encoding encoding, int length) {
        if (markLength) *markLength = length;
        return std::optional<Encoding>(encoding);
    };
    // The UTF-8 mark starts with EF and the UTF-16 marks with FF or FE, so the order of these
    // tests cannot confuse them.
    if (bytes.startsWith(kUtf8Mark)) return found(Encoding::Utf8, 3);
    if (bytes.startsWith(kUtf16LEMark)) return found(Encoding::Utf16LE, 2);
    if (bytes.startsWith(kUtf16BEMark)) return found(Encoding::Utf16BE, 2);
    // markLength is zeroed when there is no mark, so a caller can slice by it without checking.
    if (markLength) *markLength = 0;
    return std::nullopt;
}

QString decode(QByteArrayView bytes, Encoding encoding)
{
    int markLength = 0;
    // Only a mark of the requested encoding is removed; another mark stays and is decoded as
    // ordinary data. With no mark the comparison is false.
    if (detectMark(bytes, &markLength) == encoding) bytes = bytes.sliced(markLength);
    switch (encoding) {
    case Encoding::Utf16LE:
        return decodeUtf16(bytes, false);
    case Encoding::Utf16BE:
        return decodeUtf16(bytes, true);
    case Encoding::Utf8: {
        // QString::fromUtf8 would swallow a second mark as well.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        return decoder.decode(bytes);
    }
    case Encoding::Ansi:
        break;
    }
    // Ansi, and any value outside the named enumerators, is decoded with the ANSI page.
    return decodeAnsi(bytes);
}

QByteArray encode(QStringView text, Encoding encoding, bool withMark)
{
    switch (encoding) {
    case Encoding::Utf16LE:
        return (withMark ? QByteArray(kUtf16LEMark) : QByteArray()) + encodeUtf16(text, false);
    case Encoding::Utf16BE:
        return (withMark ? QByteArray(kUtf16BEMark) : QByteArray()) + encodeUtf16(text, true);
    case Encoding::Utf8:
        return (withMark ? QByteArray(kUtf8Mark) : QByteArray()) + text.toUtf8();
    case Encoding::Ansi:
        break;
    }
    // ANSI output never carries a mark, whatever withMark says.
    return encodeAnsi(text);
}

// Order matters: a mark wins over the content, and plain ASCII passes decodeUtf8Strict, so an
// ASCII file without a mark is reported as Utf8, not Ansi.
DecodedText decodeOwnFile(QByteArrayView bytes)
{
    if (const std::optional<Encoding> marked = detectMark(bytes))
        return {decode(bytes, *marked), *marked, true};
    if (std::optional<QString> utf8 = decodeUtf8Strict(bytes))
        return {std::move(*utf8), Encoding::Utf8, false};
    return {decodeAnsi(bytes), Encoding::Ansi, false};
}

} // namespace vocitor::common::TextCodec
