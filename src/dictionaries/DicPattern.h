#pragma once
// The parts of the plain rule language that both DIC engines read alike: pattern words and what their
// stars say, star-only patterns, and how the words of a replacement line up with the pattern words.

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <algorithm>

namespace vocitor::dictionaries {

/// Where the core of a pattern word may stand in a text word, told by the stars at its ends.
enum class DicWordKind {
    Whole,   ///< no star at either end: the text word is the core, apart from punctuation around it
    Prefix,  ///< star at the end: the text word begins with the core
    Suffix,  ///< star at the start: the text word ends with the core
    Infix,   ///< stars at both ends: the core anywhere in the text word
    AnyWord, ///< a lone "*": any one text word
};

DicWordKind dicWordKind(QStringView word);
/// The word without one leading and one trailing "*".
QStringView dicWordCore(QStringView word);

/// Whether the pattern holds nothing but blanks and "*" (such a pattern stands for those characters).
bool isStarsAndBlanks(QStringView pattern);
/// "**" and "***" become "*"; a longer pattern loses its first character when it begins with "**", then
/// its last when it ends with "**".
QString starReduced(QStringView pattern);
/// The same as a part of the pattern.
QStringView starReducedView(QStringView pattern);

/// Rule files trim as their editors always did: every character up to the blank counts as space.
QStringView trimmedRulePart(QStringView text);
/// The pieces between blanks (space, TAB, CR, LF); empty pieces are dropped.
QList<QStringView> blankSeparatedWords(QStringView text);

/// The replacement's words, one for each pattern word: where a pattern word is "*" or "$*", an empty word is
/// put in (unless the replacement has an empty word there anyway), so that the replacement's words go to
/// the other pattern words; missing words are empty, and surplus words join the last one, after a blank.
/// The result has exactly as many words as the pattern.
QStringList alignedReplacementWords(const QList<QStringView>& patternWords, QStringView replacement);

/// `out` becomes the text lower-cased as common::lowerCased() does it, in out's own storage: rule engines
/// lower-case every word they look at, and mostly Russian or Latin letters, which need no table lookup.
void lowerCasedInto(QStringView text, QString& out);
/// Whether lowerCasedInto() would leave the text as it is.
bool keepsLowerCase(QStringView text);
/// One code unit that is not a surrogate, lower-cased as lowerCasedInto() does it.
char16_t lowerCasedUnit(char16_t c);

/// common::isPunctuation(), quicker for the characters of most words.
bool isPunctuationCode(char32_t c);
/// Whether two texts are the same; for the short texts of words quicker than QStringView's ==.
inline bool sameText(QStringView a, QStringView b)
{
    return a.size() == b.size() && std::equal(a.utf16(), a.utf16() + a.size(), b.utf16());
}
/// QStringView::indexOf() and lastIndexOf() (with a piece that is not empty), quicker for words.
qsizetype indexOfIn(QStringView text, QStringView piece, qsizetype from = 0);
qsizetype lastIndexOfIn(QStringView text, QStringView piece);

/// QStringView::indexOf() for long texts: two characters of the piece are compared at eight places at once.
qsizetype indexOfInText(QStringView text, QStringView piece, qsizetype from);

bool isPunctuationOnly(QStringView text);
/// The text without the punctuation at its start and at its end.
QStringView withoutOuterPunctuation(QStringView text);
/// Stands for "no character" at either end of a text (NUL is a character of its own).
inline constexpr char32_t kNoCharacter = 0x110000;
/// The code point that ends at `pos` (the one before it), or kNoCharacter.
char32_t codePointBefore(QStringView text, qsizetype pos);
/// The code point that begins at `pos`, or kNoCharacter.
char32_t codePointAt(QStringView text, qsizetype pos);

} // namespace vocitor::dictionaries
