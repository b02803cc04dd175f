#pragma once
// The steps of the plain DIC engine, which applies one rule at a time to the whole text: a search for the
// pattern's core with the word boundaries its stars ask for, and for patterns with stars between words a
// word-by-word comparison of the text that follows.

#include "dictionaries/DicPattern.h"

#include <QString>

namespace vocitor::dictionaries {

/// Replaces every occurrence of `core` in `text` that stands where `kind` wants it (whole word: after a
/// blank or punctuation or at the start, and before a blank, NUL, punctuation or the end; prefix: the
/// start condition only; suffix: the end condition only; infix: anywhere). `lower` is the text lower-cased
/// and is kept so; a rule that ignores case searches it for `core` lower-cased. Replaced text is not
/// searched again. Returns the number of replacements.
qsizetype ReplaceBounded(QString& text, QString& lower, QStringView core, QStringView replacement,
                         DicWordKind kind, bool caseSensitive);

/// Replaces every stretch of `text` that matches a pattern of several words with stars (`bare`: without
/// the "$" of a case-sensitive rule). The text words are counted from the match of the first pattern word;
/// a CR between words counts as a word of its own, which only a lone "*" matches. Each text word of a
/// match gets the first occurrence of its pattern word's core replaced by its replacement word (a lone "*"
/// leaves it as it is), and the words are joined by single blanks. Returns the number of replacements.
qsizetype ReplacePhrase(QString& text, QString& lower, QStringView bare, QStringView replacement,
                        bool caseSensitive);

} // namespace vocitor::dictionaries
