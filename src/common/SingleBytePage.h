#pragma once
// The single-byte code pages the program knows: Windows-1250, 1251, 1252 and the DOS Cyrillic 866.
// Their tables are built in, so no conversion depends on the process locale or on an installed library.

#include <QChar>
#include <array>
#include <vector>

namespace vocitor::common {

class SingleBytePage
{
public:
    /// The page with this number (1250, 1251, 1252, 866), or nullptr.
    static const SingleBytePage* find(int number);

    int number() const { return m_number; }
    /// Bytes below 0x80 are ASCII in every known page.
    char16_t toUnicode(unsigned char byte) const { return byte < 0x80 ? byte : m_high[byte - 0x80]; }
    /// The byte for a UTF-16 code unit, or -1 when the page lacks it.
    int fromUnicode(char16_t unit) const
    {
        if (unit < 0x80) return unit;
        const unsigned char byte = highByte(unit);
        return byte ? byte : -1;
    }
    /// The byte (0x80 or above) for a code unit of 0x80 or above, or 0 when the page lacks it: one lookup in
    /// two small tables, so that encoding costs no more per character than copying it.
    unsigned char highByte(char16_t unit) const { return m_blocks[m_blockOf[unit >> 8]][unit & 0xFF]; }

    using HighHalf = std::array<char16_t, 128>;
    SingleBytePage(int number, const HighHalf& high);

private:
    using Block = std::array<unsigned char, 256>;
    int m_number;
    const HighHalf& m_high;
    /// For each high byte of a code unit, its block of bytes by the low byte; block 0 is all zero (no
    /// character of the page). A page's 128 characters lie in a handful of blocks.
    std::array<unsigned char, 256> m_blockOf{};
    std::vector<Block> m_blocks;
};

} // namespace vocitor::common
