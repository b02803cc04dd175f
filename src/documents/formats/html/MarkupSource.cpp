/*
 * Decodes web-page and FB2 bytes into text. A byte-order mark wins first. Next comes a charset
 * named in the first kilobyte, which declaredCharset finds and codePageFor maps to a single-byte
 * page. After that, strict UTF-8 is tried, and the ANSI page is the last resort.
 */
#include "documents/formats/html/MarkupSource.h"

#include "common/TextCodec.h"

namespace vocitor::documents::MarkupSource {
namespace {

using namespace vocitor::common;

// The charset named in the first kilobyte: `encoding="..."` or `charset=...`, lower-cased.
QByteArray declaredCharset(const QByteArray& bytes)
{
    // Lower-casing once lets markers and charset names match in any case; a declaration after the
    // first 1024 bytes is not seen.
    const QByteArray head = bytes.left(1024).toLower();
    // The first marker found decides, even when no name follows it.
    for (const char* marker : {"encoding=", "charset="}) {
        qsizetype at = head.indexOf(marker);
        if (at < 0) continue;
        at += qstrlen(marker);
        // Opening quotes and spaces are skipped; e.g. `encoding="Windows-1251"?>` gives
        // windows-1251, the name stopping at the closing quote.
        while (at < head.size() && (head[at] == '"' || head[at] == '\'' || head[at] == ' '))
            ++at;
        qsizetype end = at;
        while (end < head.size() &&
               (std::isalnum(static_cast<unsigned char>(head[end])) || head[end] == '-' || head[end] == '_'))
            ++end;
        return head.mid(at, end - at);
    }
    return {};
}

int codePageFor(const QByteArray& charset)
{
    if (charset == "windows-1251" || charset == "cp1251") return 1251;
    if (charset == "windows-1250" || charset == "cp1250") return 1250;
    if (charset == "windows-1252" || charset == "cp1252" || charset == "iso-8859-1" || charset == "latin1")
        return 1252;
    if (charset == "cp866" || charset == "ibm866") return 866;
    // 0 stands for no known single-byte page, which the caller's if reads as false.
    return 0;
}

} // namespace

QString decode(const QByteArray& bytes)
{
    int markLength = 0;
    if (const auto marked = TextCodec::detectMark(bytes, &markLength))
        return TextCodec::decode(bytes, *marked);
    const QByteArray charset = declaredCharset(bytes);
    // KOI8 bytes go through koi8ToWin1251 and are then decoded as page 1251.
    if (charset == "koi8-r" || charset == "koi8-u")
        return TextCodec::decodeCodePage(TextCodec::koi8ToWin1251(bytes), 1251);
    if (const int page = codePageFor(charset)) return TextCodec::decodeCodePage(bytes, page);
    if (charset == "utf-8" || charset == "utf8") return TextCodec::decode(bytes, Encoding::Utf8);
    if (auto strict = TextCodec::decodeUtf8Strict(bytes)) return *std::move(strict);
    return TextCodec::decodeAnsi(bytes);
}

} // namespace vocitor::documents::MarkupSource
