#pragma once
// The regular-expression rule engine: applies the rules of the `.rex` dictionaries (or a rule of the
// search and replace dialog) to a text. The rules and switches come in as arguments, so a reading, a
// replace-all and a report can each run with their own rule list at the same time.

#include "dictionaries/FilterFragments.h"
#include "dictionaries/RexRuleSet.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>

namespace vocitor::dictionaries {

class RuleObserver;

struct RexOptions
{
    /// Called after each rule (`RexFilter`) or each fragment (`RexFilterForBigText`) with the work done and
    /// the total; the caller moves its progress bar and lets events through here. None: no progress.
    RexRuleSet::Progress progress;
};

/// A fragment of a long text as the reading cutter produces it.
using RexFragment = TextFragment;

/// Applies the rules in list order to the text and returns the result. Blank lines, comments and rules
/// whose pattern does not compile are skipped. `stop` set between two rules leaves out the rest of them.
QString RexFilter(const QString& text, const QStringList& rexRules, const RexOptions& options = {},
                  const std::atomic_bool* stop = nullptr, RuleObserver* observer = nullptr);
/// The same with rules compiled beforehand, for callers that filter many texts with one list.
QString RexFilter(const QString& text, const RexRuleSet& rules, const RexOptions& options = {},
                  const std::atomic_bool* stop = nullptr, RuleObserver* observer = nullptr);

/// Applies the rules fragment by fragment and returns the processed fragments joined. The rules are
/// compiled once for all fragments. Source text that no fragment covers is kept as it is. When `stop` is
/// found set after a fragment, the source from the next fragment on is appended unchanged, so no text is
/// lost. `textChanged` tells whether any rule changed any fragment.
QString RexFilterForBigText(const QString& text, const QList<RexFragment>& fragments,
                            const QStringList& rexRules, const RexOptions& options = {},
                            const std::atomic_bool* stop = nullptr, RuleObserver* observer = nullptr,
                            bool* textChanged = nullptr);

} // namespace vocitor::dictionaries
