/*
 * Provides the small string tools both DIC engines share. Punctuation and lower-case answers come
 * from tables for low code points and fall back to the common functions above them. There are
 * substring searches for short words and, with SSE2, for long texts; readings of the stars of a
 * pattern word; and the lining up of replacement words with pattern words. Each table is a
 * function-local static, built on its first use and read only afterwards.
 */
#include "dictionaries/DicPattern.h"

#include "common/CharClasses.h"
#include "common/LowerCase.h"

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace vocitor::dictionaries {

using common::isBlank;

namespace {

// The punctuation test of the common character classes, read from a table for the characters words are
// mostly made of.
class PunctuationTable
{
public:
    // Code points below this are answered from the table; higher ones go to common::isPunctuation
    // each time.
    static constexpr char32_t kSize = 0x800;
    PunctuationTable()
    {
        for (char32_t c = 0; c < kSize; ++c)
            m_punctuation[c] = common::isPunctuation(c);
    }
    bool operator()(char32_t c) const { return c < kSize ? m_punctuation[c] : common::isPunctuation(c); }

private:
    bool m_punctuation[kSize];
};

const PunctuationTable& punctuationTable()
{
    static const PunctuationTable table;
    return table;
}

} // namespace

bool isPunctuationCode(char32_t c)
{
    static const PunctuationTable& table = punctuationTable();
    return table(c);
}

// Runs its own loop only for a text of at most 256 units and a piece of 1 to 64 units, otherwise
// it defers to QStringView::indexOf. It tests the first unit, then compares the rest with
// std::equal.
qsizetype indexOfIn(QStringView text, QStringView piece, qsizetype from)
{
    const qsizetype n = text.size();
    const qsizetype m = piece.size();
    if (m == 0 || n > 256 || m > 64) return text.indexOf(piece, from);
    // A negative `from`, or a piece that no longer fits, gives -1: with n = 5, m = 3 and from = 3,
    // the test 6 > 5 holds.
    if (from < 0 || m + from > n) return -1;
    const char16_t* t = text.utf16();
    const char16_t* p = piece.utf16();
    const char16_t first = p[0];
    // n - m is the last start where the whole piece still fits.
    for (qsizetype i = from; i <= n - m; ++i) {
        if (t[i] == first && std::equal(p + 1, p + m, t + i + 1)) return i;
    }
    return -1;
}

qsizetype indexOfInText(QStringView text, QStringView piece, qsizetype from)
{
#ifdef __SSE2__
    const qsizetype n = text.size();
    const qsizetype m = piece.size();
    // A one-unit piece has no separate last unit to test, so it goes to Qt, as does a negative
    // `from`.
    if (m < 2 || from < 0) return text.indexOf(piece, from);
    if (m + from > n) return -1;
    const char16_t* t = text.utf16();
    const char16_t* p = piece.utf16();
    const __m128i first = _mm_set1_epi16(short(p[0]));
    const __m128i last = _mm_set1_epi16(short(p[m - 1]));
    qsizetype i = from;
    // Eight places i .. i + 7 at a time, each by its first and its last character.
    for (; i + 7 + m <= n; i += 8) {
        const __m128i starts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i));
        const __m128i ends = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i + m - 1));
        // Each 16-bit compare fills two mask bits, so bit / 2 is the offset: bit 6 means place i +
        // 3. A place counts only where both its first and its last unit match.
        unsigned mask = unsigned(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(starts, first), _mm_cmpeq_epi16(ends, last))));
        while (mask != 0) {
            const int bit = __builtin_ctz(mask);
            const qsizetype at = i + bit / 2;
            // The two end units already match, so only p[1] through p[m - 2] remain to compare.
            if (std::equal(p + 1, p + m - 1, t + at + 1)) return at;
            // Clears both bits of this place before the next lowest place is tried.
            mask &= ~(3u << bit);
        }
    }
    // Tries one at a time the places whose loads would have run past the end.
    for (; i + m <= n; ++i) {
        if (t[i] == p[0] && t[i + m - 1] == p[m - 1] && std::equal(p + 1, p + m - 1, t + i + 1)) return i;
    }
    return -1;
#else
    return text.indexOf(piece, from);
#endif
}

// Scans from the last start that fits down to 0; a piece longer than the text starts below 0 and
// gives -1.
qsizetype lastIndexOfIn(QStringView text, QStringView piece)
{
    const qsizetype n = text.size();
    const qsizetype m = piece.size();
    if (m == 0 || n > 256 || m > 64) return text.lastIndexOf(piece);
    const char16_t* t = text.utf16();
    const char16_t* p = piece.utf16();
    const char16_t first = p[0];
    for (qsizetype i = n - m; i >= 0; --i) {
        if (t[i] == first && std::equal(p + 1, p + m, t + i + 1)) return i;
    }
    return -1;
}

// The lone "*" is tested first because it both begins and ends with a star. "**" gives Infix,
// "*ing" Suffix and "re*" Prefix.
DicWordKind dicWordKind(QStringView word)
{
    if (word == u"*") return DicWordKind::AnyWord;
    const bool leading = word.startsWith(u'*');
    const bool trailing = word.endsWith(u'*');
    if (leading && trailing) return DicWordKind::Infix;
    if (leading) return DicWordKind::Suffix;
    if (trailing) return DicWordKind::Prefix;
    return DicWordKind::Whole;
}

// "*" and "**" both leave an empty core.
QStringView dicWordCore(QStringView word)
{
    if (word.startsWith(u'*')) word = word.sliced(1);
    if (word.endsWith(u'*')) word.chop(1);
    return word;
}

// An empty pattern also gives true.
bool isStarsAndBlanks(QStringView pattern)
{
    return std::all_of(pattern.begin(), pattern.end(), [](QChar c) { return c == u'*' || isBlank(c); });
}

QString starReduced(QStringView pattern)
{
    return starReducedView(pattern).toString();
}

QStringView starReducedView(QStringView pattern)
{
    // Worked cases: "**ab" becomes "*ab", "ab**" becomes "ab*", and "***ab***" becomes "**ab**",
    // since one character goes from each end.
    if (pattern == u"**" || pattern == u"***") return pattern.first(1);
    if (pattern.startsWith(u"**")) pattern = pattern.sliced(1);
    if (pattern.endsWith(u"**")) pattern.chop(1);
    return pattern;
}

QStringView trimmedRulePart(QStringView text)
{
    // Every unit up to U+0020 is trimmed, so the ASCII control characters count as space.
    while (!text.isEmpty() && text.front().unicode() <= 0x20)
        text = text.sliced(1);
    while (!text.isEmpty() && text.back().unicode() <= 0x20)
        text.chop(1);
    return text;
}

// i runs up to text.size() so that the last word is closed as well: " a  b" gives "a" and "b".
QList<QStringView> blankSeparatedWords(QStringView text)
{
    QList<QStringView> words;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || isBlank(text[i])) {
            if (i > start) words.append(text.sliced(start, i - start));
            start = i + 1;
        }
    }
    return words;
}

// For example, pattern words ["*", "x"] with the replacement "y" give ["", "y"], and the pattern
// ["a"] with the replacement "x y z" gives ["x y z"].
QStringList alignedReplacementWords(const QList<QStringView>& patternWords, QStringView replacement)
{
    QStringList words;
    for (QStringView word : blankSeparatedWords(replacement))
        words.append(word.toString());
    const qsizetype n = patternWords.size();
    for (qsizetype i = 0; i < n; ++i) {
        // Pads with empty words so that words[i] exists before it is read.
        while (words.size() <= i)
            words.append(QString());
        const QStringView pattern = patternWords[i];
        if ((pattern == u"*" || pattern == u"$*") && !words[i].isEmpty()) words.insert(i, QString());
    }
    // Counted after the empty words went in, so that no replacement word is pushed out of reach.
    for (qsizetype j = words.size() - 1; j >= n && j > 0; --j) {
        // Folding from the end keeps the order of the surplus words: "y z" is built first and then
        // joined to "x".
        words[j - 1] += u' ' + words[j];
        words[j].clear();
    }
    // Drops the emptied surplus; a pattern with no words gives an empty list.
    words.resize(n);
    return words;
}

namespace {

// common::lowerCased() of every character below kSize, which are the letters of most texts.
class LowerCaseTable
{
public:
    // Every unit below this is read from the table; the range lies well below the surrogates.
    static constexpr char16_t kSize = 0x530;
    LowerCaseTable()
    {
        for (char16_t c = 0; c < kSize; ++c)
            m_lower[c] = common::lowerCased(QStringView(&c, 1)).front().unicode();
    }
    char16_t operator[](char16_t c) const { return m_lower[c]; }

private:
    char16_t m_lower[kSize];
};

const LowerCaseTable& lowerCaseTable()
{
    static const LowerCaseTable table;
    return table;
}

} // namespace

// Writes through out's data() unit by unit. At the first unit beyond the table, the whole text is
// lowered again by common::lowerCased, replacing the units written so far.
void lowerCasedInto(QStringView text, QString& out)
{
    static const LowerCaseTable& table = lowerCaseTable();
    out.resize(text.size());
    char16_t* to = reinterpret_cast<char16_t*>(out.data());
    const char16_t* from = text.utf16();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = from[i];
        if (c >= LowerCaseTable::kSize) {
            out = common::lowerCased(text);
            return;
        }
        to[i] = table[c];
    }
}

// Stops at the first table unit that lowering would change. A unit beyond the table sends the
// whole text to lowerCasedInto, and the result is compared.
bool keepsLowerCase(QStringView text)
{
    static const LowerCaseTable& table = lowerCaseTable();
    for (const QChar unit : text) {
        const char16_t c = unit.unicode();
        if (c >= LowerCaseTable::kSize) {
            QString lowered;
            lowerCasedInto(text, lowered);
            return sameText(lowered, text);
        }
        if (table[c] != c) return false;
    }
    return true;
}

char16_t lowerCasedUnit(char16_t c)
{
    if (c < LowerCaseTable::kSize) return lowerCaseTable()[c];
    return common::lowerCased(QStringView(&c, 1)).front().unicode();
}

// A low surrogate preceded by a high one gives the joined code point. A lone surrogate gives its
// own unit, and a position of 0 or past the end gives kNoCharacter.
char32_t codePointBefore(QStringView text, qsizetype pos)
{
    if (pos <= 0 || pos > text.size()) return kNoCharacter;
    const QChar c = text[pos - 1];
    if (c.isLowSurrogate() && pos >= 2 && text[pos - 2].isHighSurrogate())
        return QChar::surrogateToUcs4(text[pos - 2], c);
    return c.unicode();
}

// A high surrogate followed by a low one gives the joined code point; otherwise the unit itself is
// returned.
char32_t codePointAt(QStringView text, qsizetype pos)
{
    if (pos < 0 || pos >= text.size()) return kNoCharacter;
    const QChar c = text[pos];
    if (c.isHighSurrogate() && pos + 1 < text.size() && text[pos + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(c, text[pos + 1]);
    return c.unicode();
}

// An empty text also counts as punctuation only.
bool isPunctuationOnly(QStringView text)
{
    return withoutOuterPunctuation(text).isEmpty();
}

// Strips each end while its character is punctuation. A surrogate pair is taken as one code point
// and removed as two units. A text that is all punctuation is emptied by the first loop, so the
// second does nothing.
QStringView withoutOuterPunctuation(QStringView text)
{
    static const PunctuationTable& table = punctuationTable();
    while (!text.isEmpty()) {
        const char16_t unit = text.front().unicode();
        // A unit below 0x800 cannot be a surrogate, so the table answers for it directly without
        // decoding.
        if (unit < PunctuationTable::kSize) {
            if (!table(unit)) break;
            text = text.sliced(1);
            continue;
        }
        const char32_t c = codePointAt(text, 0);
        if (!isPunctuationCode(c)) break;
        text = text.sliced(QChar::requiresSurrogates(c) ? 2 : 1);
    }
    while (!text.isEmpty()) {
        const char16_t unit = text.back().unicode();
        if (unit < PunctuationTable::kSize) {
            if (!table(unit)) break;
            text.chop(1);
            continue;
        }
        const char32_t c = codePointBefore(text, text.size());
        if (!isPunctuationCode(c)) break;
        text.chop(QChar::requiresSurrogates(c) ? 2 : 1);
    }
    return text;
}

} // namespace vocitor::dictionaries
