#pragma once
// The REX search mode over one text: the expression is compiled once and the text checked for lone
// surrogates once, however many searches follow. Each search looks at the text from its start position
// on, in place: "^" matches there and look-behind sees nothing before it, so a search from the caret
// behaves as if the text began at the caret.

#include "common/Regex.h"
#include "common/ReplacementTemplate.h"
#include "search/TextMatch.h"

#include <QString>
#include <optional>

namespace vocitor::search {

struct RexHit
{
    TextMatch match;
    QString replacement; ///< the replacement template expanded for this match, in its context
};

class RexSearch
{
public:
    /// `pattern` is case-insensitive unless it begins with "@"; "^" and "$" also match at line breaks.
    RexSearch(const QString& pattern, const QString& text, const QString& replacementTemplate = {});

    /// False for an empty pattern, one that does not compile, and after a matching failure.
    bool isValid() const { return m_error.isEmpty() && m_regex.isValid(); }
    /// The error box text for a pattern that does not compile or fails while matching; empty otherwise.
    const QString& errorText() const { return m_error; }

    /// The first match of non-zero length at or after `start`. A match of zero length never counts:
    /// "\d*" on "ab12" finds "12", and a pattern that can only match nothing finds nothing.
    std::optional<RexHit> find(qsizetype start);

    /// "@" says "case-sensitive"; messages show the expression without it.
    static QString withoutCaseMark(const QString& pattern);

private:
    std::optional<common::RegexMatch> firstNonEmpty(const QString& subject);
    void fail();

    QString m_pattern;
    QString m_text; ///< the text, or its copy with lone surrogates as U+FFFD (same positions)
    common::Regex m_regex;
    common::ReplacementTemplate m_template;
    QString m_error;
};

} // namespace vocitor::search
