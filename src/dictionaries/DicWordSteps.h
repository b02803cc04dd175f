#pragma once
// The steps of the hashed DIC engine, which applies rules word by word: the text is cut into words, each
// word looks up the rules filed under the keys it could match, and the words are joined again.

#include "dictionaries/DicRuleTable.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace vocitor::dictionaries {

/// Stands in the word list for a line break.
inline constexpr QChar kLineBreakMark{u'\u0014'};
/// First character of a word that joins the text before it without a blank.
inline constexpr QChar kGlueMark{u'\u0005'};
/// Words this long or longer are passed through untouched.
inline constexpr qsizetype kLongWord = 32768;

/// The words of a text: CR LF counts as CR; words end at space, TAB, LF, NUL and CR; after every CR (even
/// one with no word before it) a line-break mark follows as an entry of its own.
QStringList SplitWords(QStringView text);

/// The words joined again: every word after a blank, a glued word (its mark dropped) straight after the
/// text before it, and a line-break mark as CR LF (as the very first entry, as nothing).
QString JoinWords(const QStringList& words);

/// SplitWords() as views of the text; the line-break marks are views of a mark that lives for the program.
std::vector<QStringView> SplitWordViews(QStringView text);
/// JoinWords() of views.
QString JoinWordViews(const std::vector<QStringView>& words);

/// The keys of the table a word may concern, in the order the engine tries them: first the stretches of
/// the word that hold its core (the word without punctuation at its ends), longest first and then from
/// the left, each as "$" + stretch and lower-cased; then, when the table has star rules, every stretch,
/// longest first and then from the left, in the forms "$*s*", "*t*", "$s*", "t*", "$*s", "*t" (t: the
/// stretch lower-cased); then "$*" and "*". The "$" forms only when the table has case-sensitive rules.
QStringList CandidateKeys(QStringView word, const DicRuleTable& table);

/// Applies to word q of the list, again and again while anything changes, the rules filed under its
/// candidate keys; a rule whose pattern has several words also rewrites the words after q. Rules are
/// taken heaviest first when `sortRules` is on, else key by key in list order. No rule is applied twice
/// to one word. Returns whether any rule applied; the place of every rule applied is appended to
/// `appliedPlaces`.
bool ApplyRulesToWord(QStringList& words, qsizetype q, const DicRuleTable& table, bool sortRules,
                      QList<int>* appliedPlaces = nullptr);

/// Replaces, ignoring letter case, the core of one pattern word (given without the "$" of a
/// case-sensitive rule) in a text word: whole-word and prefix kinds their first occurrence, suffix kind
/// its last, infix kind every one; a pattern of blanks and stars gives the replacement itself. A word
/// that a whole-word or prefix rule empties gets the glue mark, so that punctuation left over joins the
/// word before.
QString ReplaceInWord(QStringView word, QStringView pattern, QStringView replacement);

} // namespace vocitor::dictionaries
