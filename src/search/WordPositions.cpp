/*
 * Whole-word and fuzzy searches over words bounded by isWordDelimiter. PosWholeWord filters plain
 * occurrences by their neighbours. FuzzyPos walks the word starts that nextWordStart gives and
 * scores each word with WordSimilarityOfLowered.
 */
#include "search/WordPositions.h"

#include "common/CharClasses.h"
#include "common/LowerCase.h"
#include "search/WordSimilarity.h"

namespace vocitor::search {

bool isWordDelimiter(QChar c)
{
    return common::endsWord(c) || common::isPunctuation(c);
}

qsizetype PosWholeWord(QStringView pattern, QStringView text, qsizetype start)
{
    if (pattern.isEmpty()) return -1;
    // An edge of the pattern that is itself a delimiter needs no neighbour check on that side:
    // ",кот" may directly follow a letter.
    const bool checkBefore = !isWordDelimiter(pattern.front());
    const bool checkAfter = !isWordDelimiter(pattern.back());
    for (qsizetype at = text.indexOf(pattern, std::max<qsizetype>(start, 0)); at >= 0;
         at = text.indexOf(pattern, at + 1)) {
        const qsizetype end = at + pattern.size();
        if (checkBefore && at > 0 && !isWordDelimiter(text[at - 1])) continue;
        if (checkAfter && end < text.size() && !isWordDelimiter(text[end])) continue;
        return at;
    }
    return -1;
}

qsizetype nextWordStart(QStringView text, qsizetype start)
{
    qsizetype a = std::max<qsizetype>(start, 0);
    if (a > 0) {
        // From inside a word, the position first moves to the word's end; position 0 is always a
        // boundary.
        while (a < text.size() && !isWordDelimiter(text[a - 1]) && !isWordDelimiter(text[a]))
            ++a;
    }
    while (a < text.size() && isWordDelimiter(text[a]))
        ++a;
    return a;
}

TextMatch FuzzyPos(QStringView pattern, QStringView text, qsizetype start, int level)
{
    if (pattern.isEmpty()) return {};
    // The pattern is lower-cased once, and each word is lower-cased as it is compared.
    const QString lowered = common::lowerCased(pattern);
    for (qsizetype a = nextWordStart(text, start); a < text.size(); a = nextWordStart(text, a)) {
        qsizetype end = a;
        while (end < text.size() && !isWordDelimiter(text[end]))
            ++end;
        const QStringView word = text.sliced(a, end - a);
        if (reachesLevel(WordSimilarityOfLowered(lowered, common::lowerCased(word)), level))
            return {a, end - a};
        // The search continues from the word's end, and nextWordStart skips the delimiters after
        // it.
        a = end;
    }
    return {};
}

} // namespace vocitor::search
