/*
 * Wraps the REX and DIC-template searches for scripts, turning a 1-based start into a 0-based one
 * and a 0-based match position back into a 1-based one.
 */
#include "search/SuperMatch.h"

#include "search/RexSearch.h"
#include "search/TemplatePos.h"

namespace vocitor::search {

namespace {

SuperMatchResult resultOf(const QString& text, TextMatch match)
{
    if (!match.isValid()) return {};
    // A match at index 4 reports position 5; an invalid match yields empty text and position 0.
    return {text.sliced(match.pos, match.length), match.pos + 1, {}};
}

} // namespace

SuperMatchResult SuperMatchRex(const QString& text, const QString& pattern, qsizetype start)
{
    // A start past the end finds nothing; a start of 0 or less is treated as 1.
    if (start > text.size()) return {};
    RexSearch search(pattern, text);
    const std::optional<RexHit> hit = search.find(std::max<qsizetype>(start, 1) - 1);
    SuperMatchResult result = resultOf(text, hit ? hit->match : TextMatch{});
    // The error text is copied whether or not a match was found.
    result.error = search.errorText();
    return result;
}

SuperMatchResult SuperMatchTemplate(const QString& text, const QString& pattern, qsizetype start)
{
    return resultOf(text, TemplatePos(pattern, text, std::max<qsizetype>(start, 1) - 1));
}

} // namespace vocitor::search
