/*
 * Scores likeness by counting every substring of lengths min(gram, |x|) down to 1 at every
 * position of each word, and how many of those occur in the other word.
 */
#include "search/WordSimilarity.h"

#include "common/LowerCase.h"

#include <algorithm>

namespace vocitor::search {

namespace {

struct GramCount
{
    qsizetype grams = 0;
    qsizetype found = 0;
};

GramCount countGrams(QStringView x, QStringView y, int gram)
{
    GramCount count;
    // For "кот" with gram 3 there are 1 substring of length 3, 2 of length 2 and 3 of length 1:
    // six in all.
    const qsizetype longest = std::min<qsizetype>(gram, x.size());
    for (qsizetype k = longest; k >= 1; --k) {
        for (qsizetype s = 0; s + k <= x.size(); ++s) {
            ++count.grams;
            if (y.contains(x.sliced(s, k))) ++count.found;
        }
    }
    return count;
}

} // namespace

double WordSimilarityOfLowered(QStringView x, QStringView y, int gram)
{
    // A gram below 1 is treated as 1, so single characters are always counted.
    gram = std::max(gram, 1);
    const GramCount a = countGrams(x, y, gram);
    const GramCount b = countGrams(y, x, gram);
    return double(a.found + b.found) / double(a.grams + b.grams);
}

double WordSimilarity(QStringView x, QStringView y, int gram)
{
    return WordSimilarityOfLowered(common::lowerCased(x), common::lowerCased(y), gram);
}

} // namespace vocitor::search
