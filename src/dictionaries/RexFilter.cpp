/*
 * Entry points of the REX engine. The list-based calls compile a RexRuleSet for a single use.
 * RexFilterForBigText compiles once and hands each fragment to FilterFragments.
 */
#include "dictionaries/RexFilter.h"

namespace vocitor::dictionaries {

QString RexFilter(const QString& text, const QStringList& rexRules, const RexOptions& options,
                  const std::atomic_bool* stop, RuleObserver* observer)
{
    // The rules compiled here live only for this call; callers that filter many texts pass a
    // prepared RexRuleSet instead.
    return RexFilter(text, RexRuleSet(rexRules), options, stop, observer);
}

QString RexFilter(const QString& text, const RexRuleSet& rules, const RexOptions& options,
                  const std::atomic_bool* stop, RuleObserver* observer)
{
    return rules.apply(text, stop, observer, options.progress);
}

QString RexFilterForBigText(const QString& text, const QList<RexFragment>& fragments,
                            const QStringList& rexRules, const RexOptions& options,
                            const std::atomic_bool* stop, RuleObserver* observer, bool* textChanged)
{
    const RexRuleSet rules(rexRules);
    bool changed = false;
    const QString result = FilterFragments(
        text, fragments,
        [&](const QString& fragment) {
            // The fragment gets no stop flag of its own, so its rules always run to the end;
            // stopping happens between fragments.
            QString filtered = rules.apply(fragment, nullptr, observer);
            if (filtered != fragment) changed = true;
            return filtered;
        },
        options.progress, stop);
    // Unlike PronunciationFilter, this overwrites the flag, writing false as well.
    if (textChanged) *textChanged = changed;
    return result;
}

} // namespace vocitor::dictionaries
