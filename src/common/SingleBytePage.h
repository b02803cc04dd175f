#pragma once
// The single-byte code pages the program knows: Windows-1250, 1251, 1252 and the DOS Cyrillic 866.
// Their tables are built in, so no conversion depends on the process locale or on an installed library.

#include <QChar>
#include <array>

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
    int fromUnicode(char16_t unit) const;

    using HighHalf = std::array<char16_t, 128>;
    SingleBytePage(int number, const HighHalf& high);

private:
    struct Entry
    {
        char16_t unit;
        unsigned char byte;
    };
    int m_number;
    const HighHalf& m_high;
    std::array<Entry, 128> m_sorted; ///< the high half ordered by code unit, for encoding
};

} // namespace vocitor::common
