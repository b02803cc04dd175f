#pragma once
// The DIC rule engines: apply the plain rules of the `.dic` dictionaries (or a rule of the search and
// replace dialog) to a text. `Filter` goes word by word through a hash table of the rules and suits large
// dictionaries; `Filter0` applies one rule after the other to the whole text. Rules and switches come in
// as arguments, so a reading, a replace-all and a report can each run with their own rule list at once.
//
// The rule list holds lines as LoadDictionarySet gives them (with or without its sort prefixes). The
// caller clears the stop flag before a call; an engine that finds it set stops early and still returns the
// whole text, with the rules applied so far. A text and dictionary too large for memory end in
// std::bad_alloc, which the caller reports.

#include "dictionaries/DicRuleTable.h"
#include "dictionaries/RexFilter.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

namespace vocitor::dictionaries {

class RuleObserver;

/// What the hashed engine did in a run, for benchmarks and reports on its work.
struct DicCounts
{
    qsizetype words = 0;        ///< words of the text, line breaks not counted
    qsizetype wordsReused = 0;  ///< words whose outcome was known from an earlier place
    qsizetype keysFound = 0;    ///< candidate keys the table holds, over the words worked out
    qsizetype rulesTried = 0;   ///< rules matched against a word, over the words worked out
    qsizetype rulesApplied = 0; ///< over the words worked out
};

struct DicOptions
{
    /// Heavier rules first (the setting DicRulesSort). The hashed engine sorts the rules it finds for each
    /// word; the plain engine takes the rule list in its order, which LoadDictionarySet sorted.
    bool sortRules = true;
    /// Called with the work done and the total: by `Filter` every 1024 words, by `Filter0` after each rule,
    /// by `Filter0ForBigText` after each fragment. The caller moves its progress bar and lets events
    /// through here. None: no progress.
    using Progress = std::function<void(qsizetype done, qsizetype total)>;
    Progress progress;
    /// Filled by the hashed engine when given.
    DicCounts* counts = nullptr;
};

/// A fragment of a long text as the reading cutter produces it (the same as for the REX engine).
using DicFragment = RexFragment;

/// The hashed engine. The result has single blanks between words, a blank at its start and at the start
/// of every line, and CR LF line breaks; a text of blanks only gives an empty text. A rule applies at most
/// once to one word. `textChanged` tells whether any rule applied.
QString Filter(const QString& text, const QStringList& dic, const DicOptions& options = {},
               const std::atomic_bool* stop = nullptr, RuleObserver* observer = nullptr,
               bool* textChanged = nullptr);
/// The same with the rule table built beforehand, for callers that filter many texts with one list.
QString Filter(const QString& text, const DicRuleTable& table, const DicOptions& options = {},
               const std::atomic_bool* stop = nullptr, RuleObserver* observer = nullptr,
               bool* textChanged = nullptr);

/// The plain engine. TABs become blanks and runs of blanks one blank, whether or not a rule applies; then
/// each rule in list order replaces all its occurrences in the text. `textChanged` tells whether any rule
/// replaced anything.
QString Filter0(const QString& text, const QStringList& dic, const DicOptions& options = {},
                const std::atomic_bool* stop = nullptr, RuleObserver* observer = nullptr,
                bool* textChanged = nullptr);

/// The plain engine fragment by fragment, with the rules read once for all fragments. Source text that no
/// fragment covers is kept as it is. When `stop` is found set, the source from the next fragment on is
/// appended unchanged, so no text is lost.
QString Filter0ForBigText(const QString& text, const QList<DicFragment>& fragments, const QStringList& dic,
                          const DicOptions& options = {}, const std::atomic_bool* stop = nullptr,
                          RuleObserver* observer = nullptr, bool* textChanged = nullptr);

} // namespace vocitor::dictionaries
