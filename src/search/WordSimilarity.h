#pragma once
// How alike two words are, for the fuzzy search mode: the share of the short substrings ("grams") of
// each word that occur anywhere in the other, letter case aside.

#include <QStringView>

namespace vocitor::search {

/// (c(x,y) + c(y,x)) / (n(x) + n(y)), where n(x) counts the substrings of x of every length from
/// min(gram, |x|) down to 1, once per position, and c(x,y) those of them that occur in y. "кот" and "кит"
/// give 4/12. Two empty words give NaN, which no level comparison accepts.
double WordSimilarity(QStringView x, QStringView y, int gram = 3);
/// The same for words that are lower-cased already.
double WordSimilarityOfLowered(QStringView x, QStringView y, int gram = 3);

/// Whether a similarity reaches a level given in percent (with the tolerance that makes 1/3 reach 33).
inline bool reachesLevel(double similarity, int level)
{
    return similarity * 100.0 > double(level) - 0.001;
}

} // namespace vocitor::search
