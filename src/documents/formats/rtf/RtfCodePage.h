#pragma once
// Single-byte code pages an RTF file may name through \ansicpg, \cpg, \fcpg or a font's \fcharset.
// Unlike the program's global ANSI page, each font of one file can use another page, so decoding is per call.

#include <QString>
#include <array>

namespace vocitor::documents {

class RtfCodePage
{
public:
    using HighHalf = std::array<char16_t, 128>;

    /// The page with this number, or nullptr when it is not a known single-byte page.
    static const RtfCodePage* find(int number);
    /// Windows-1252, the page of \ansi and the fallback for pages we do not know.
    static const RtfCodePage& western();
    /// The code page behind a font's \fcharset; `documentPage` answers for the charsets that mean
    /// "the document's page" (1, DEFAULT_CHARSET) and for unknown ones. Returns 0 for multi-byte charsets.
    static int forCharset(int charset, int documentPage);

    int number() const { return m_number; }
    char16_t toUnicode(unsigned char byte) const
    {
        return byte < 0x80 ? char16_t(byte) : m_high[byte - 0x80];
    }

    RtfCodePage(int number, const HighHalf& high) : m_number(number), m_high(high) {}

private:
    int m_number;
    HighHalf m_high;
};

} // namespace vocitor::documents
