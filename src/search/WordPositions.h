#pragma once
// Word-level searches of the whole-word and fuzzy modes. Here a word is a run of characters none of
// which is punctuation, a blank or NUL; a position inside a word never starts one, so a caret put in the
// middle of "мкот" does not make "кот" a word.

#include "search/TextMatch.h"

#include <QStringView>

namespace vocitor::search {

/// Punctuation, blank or NUL: what separates the words of these searches.
bool isWordDelimiter(QChar c);

/// The first occurrence of `pattern` at or after `start` that is not glued to a word character on
/// either side (where the pattern itself begins or ends with a word character). For a one-word pattern
/// this is the first word equal to it; a pattern of several words matches as a phrase. Letter case
/// counts: callers that ignore it lower-case both sides. -1 when there is none or the pattern is empty.
qsizetype PosWholeWord(QStringView pattern, QStringView text, qsizetype start);

/// The first word at or after `start` whose similarity to `pattern` reaches `level` percent
/// (letter case aside); level 0 or below accepts every word. Nothing for an empty pattern.
TextMatch FuzzyPos(QStringView pattern, QStringView text, qsizetype start, int level);

/// The start of the first word at or after `start`, skipping the rest of a word `start` falls into;
/// text.size() when there is none.
qsizetype nextWordStart(QStringView text, qsizetype start);

} // namespace vocitor::search
