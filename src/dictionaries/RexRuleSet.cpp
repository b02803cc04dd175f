/*
 * Holds every line of a REX file as an entry, compiling the regex and the replacement template
 * only for real rules. apply runs the entries in list order, feeding each rule's output into the
 * next. It reports hits and failures to the observer and checks stop before each line. Progress
 * ticks once per line, comments included.
 */
#include "dictionaries/RexRuleSet.h"

#include "dictionaries/RuleObserver.h"

namespace vocitor::dictionaries {

using common::Regex;
using common::ReplacementTemplate;

RexRuleSet::RexRuleSet(const QStringList& lines)
{
    m_rules.reserve(lines.size());
    for (const QString& line : lines) {
        Entry entry;
        entry.rule = RexRule(line);
        if (entry.rule.isRule()) {
            entry.regex = entry.rule.compile();
            entry.replacement = ReplacementTemplate(entry.rule.replacement());
            entry.replacementWellFormed = Regex::isWellFormed(entry.rule.replacement());
        }
        // Non-rule lines are kept too, so the indices given to observers and progress match line
        // positions in the file.
        m_rules.append(std::move(entry));
    }
}

qsizetype RexRuleSet::memoryBytes() const
{
    // This is an estimate: a fixed entry size per line, plus each compiled regex's own bytes, plus
    // two bytes per character of each line.
    qsizetype bytes = m_rules.size() * qsizetype(sizeof(Entry));
    for (const Entry& entry : m_rules)
        bytes += entry.regex.memoryBytes() + entry.rule.line().size() * 2;
    return bytes;
}

bool RexRuleSet::isApplicable(qsizetype index) const
{
    const Entry& entry = m_rules.at(index);
    return entry.rule.isRule() && entry.regex.isValid();
}

QString RexRuleSet::apply(const QString& text, const std::atomic_bool* stop, RuleObserver* observer,
                          const Progress& progress, bool* stopped) const
{
    if (stopped) *stopped = false;
    QString result = text;
    // Whether the text holds no lone surrogate, checked once: replacements built from a well-formed text
    // and a well-formed template stay well-formed, so matching need not check again.
    bool wellFormed = Regex::isWellFormed(result);
    const qsizetype total = m_rules.size();
    for (qsizetype i = 0; i < total; ++i) {
        // The check comes before each rule, so a stop returns the output of the rules already
        // done.
        if (stop && stop->load(std::memory_order_relaxed)) {
            if (stopped) *stopped = true;
            break;
        }
        const Entry& entry = m_rules.at(i);
        if (entry.rule.isRule()) {
            if (!entry.regex.isValid()) {
                if (observer) observer->ruleSkipped(i, entry.rule.line(), entry.regex.errorText());
            } else {
                qsizetype count = 0;
                QString error;
                QString replaced = entry.regex.replaceAll(
                    result, entry.replacement, &count,
                    wellFormed ? Regex::SubjectWellFormed : Regex::NoMatchFlag, &error);
                // A matching error keeps the text as it was before this rule and reports the rule
                // as skipped.
                if (!error.isEmpty()) {
                    if (observer) observer->ruleSkipped(i, entry.rule.line(), error);
                } else if (count > 0) {
                    result = std::move(replaced);
                    // Once a replacement that is not well-formed has been used, the flag stays
                    // false for the rest of the rules.
                    wellFormed = wellFormed && entry.replacementWellFormed;
                    if (observer) observer->ruleApplied(i, entry.rule.line(), count);
                }
            }
        }
        // Progress counts lines, not rules: a file of 10 lines with 3 comments still reports 1
        // through 10.
        if (progress) progress(i + 1, total);
    }
    return result;
}

} // namespace vocitor::dictionaries
