#include "dictionaries/RexFilter.h"

namespace vocitor::dictionaries {

QString RexFilter(const QString& text, const QStringList& rexRules, const RexOptions& options,
                  const std::atomic_bool* stop, RuleObserver* observer)
{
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
    QString result;
    result.reserve(text.size() + text.size() / 8);
    qsizetype covered = 0; // source characters accounted for
    const qsizetype total = fragments.size();
    for (qsizetype i = 0; i < total; ++i) {
        const RexFragment& fragment = fragments.at(i);
        const qsizetype pos = qBound(qsizetype(0), fragment.pos, text.size());
        if (pos > covered) result += QStringView(text).sliced(covered, pos - covered);
        const QString filtered = rules.apply(fragment.text, nullptr, observer);
        if (filtered != fragment.text) changed = true;
        result += filtered;
        covered = qMax(covered, qBound(pos, pos + qMax(fragment.length, qsizetype(0)), text.size()));
        if (options.progress) options.progress(i + 1, total);
        if (stop && stop->load(std::memory_order_relaxed)) break;
    }
    if (covered < text.size()) result += QStringView(text).sliced(covered);
    if (textChanged) *textChanged = changed;
    return result;
}

} // namespace vocitor::dictionaries
