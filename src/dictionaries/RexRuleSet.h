#pragma once
// A list of regular-expression rules parsed and compiled once, then applied in order to any number of
// texts (every fragment of a long text, every fragment of a reading).

#include "common/Regex.h"
#include "common/ReplacementTemplate.h"
#include "dictionaries/RexRule.h"

#include <QList>
#include <QStringList>
#include <atomic>
#include <functional>

namespace vocitor::dictionaries {

class RuleObserver;

class RexRuleSet
{
public:
    /// Called after each rule with the number of rules done and the number of lines in the list.
    using Progress = std::function<void(qsizetype done, qsizetype total)>;

    RexRuleSet() = default;
    explicit RexRuleSet(const QStringList& lines);

    /// Number of lines in the list, comments and blank lines included.
    qsizetype size() const { return m_rules.size(); }
    bool isEmpty() const { return m_rules.isEmpty(); }
    const RexRule& rule(qsizetype index) const { return m_rules.at(index).rule; }
    /// Whether the line is a rule that can be applied (a rule whose pattern compiles).
    bool isApplicable(qsizetype index) const;
    /// About how many bytes the compiled rules take (the rule lines not counted).
    qsizetype memoryBytes() const;

    /// Applies every rule in list order, each to the result of the ones before; a rule that cannot be
    /// applied is skipped. When `stop` becomes true the rules not yet applied are left out and `stopped`
    /// is set.
    QString apply(const QString& text, const std::atomic_bool* stop = nullptr,
                  RuleObserver* observer = nullptr, const Progress& progress = {},
                  bool* stopped = nullptr) const;

private:
    struct Entry
    {
        RexRule rule;
        common::Regex regex;
        common::ReplacementTemplate replacement;
        bool replacementWellFormed = true;
    };

    QList<Entry> m_rules;
};

} // namespace vocitor::dictionaries
