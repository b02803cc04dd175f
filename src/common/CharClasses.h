#pragma once
// The character classes that word splitting, statistics and the rule engines agree on.
// Each takes a code point; a QChar or char16_t argument converts to one.

#include <QChar>

namespace vocitor::common {

/// Space, TAB, CR or LF. No-break spaces and other Unicode spaces are not blanks.
constexpr bool isBlank(char32_t c)
{
    return c == U' ' || c == U'\t' || c == U'\r' || c == U'\n';
}
inline bool isBlank(QChar c)
{
    return isBlank(char32_t(c.unicode()));
}

/// A blank or NUL: the characters at which a word ends.
constexpr bool endsWord(char32_t c)
{
    return c == 0 || isBlank(c);
}
inline bool endsWord(QChar c)
{
    return endsWord(char32_t(c.unicode()));
}

/// Every character of the Unicode punctuation categories (Pc Pd Ps Pe Pi Pf Po) and the soft hyphen U+00AD.
bool isPunctuation(char32_t c);
inline bool isPunctuation(QChar c)
{
    return isPunctuation(char32_t(c.unicode()));
}

/// A Unicode letter (categories Lu Ll Lt Lm Lo).
bool isLetter(char32_t c);
inline bool isLetter(QChar c)
{
    return isLetter(char32_t(c.unicode()));
}

} // namespace vocitor::common
