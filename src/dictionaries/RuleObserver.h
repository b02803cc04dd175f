#pragma once
// Told by the rule engines which rules did something, so that rule reports count with the very engines
// that filter speech instead of keeping copies of them.

#include <QString>

namespace vocitor::dictionaries {

class RuleObserver
{
public:
    virtual ~RuleObserver() = default;

    /// A rule replaced `count` (at least 1) matches in one text. `index` is the rule's place in the rule
    /// list and `line` the rule as written in its file. A long text filtered fragment by fragment reports
    /// once per fragment.
    virtual void ruleApplied(qsizetype index, const QString& line, qsizetype count) = 0;
    /// A rule could not be applied (its pattern does not compile, or matching failed) and was skipped.
    virtual void ruleSkipped(qsizetype index, const QString& line, const QString& error)
    {
        Q_UNUSED(index);
        Q_UNUSED(line);
        Q_UNUSED(error);
    }
};

} // namespace vocitor::dictionaries
