/*
 * Applies a list of plain dictionary rules to a text by one of two routes. `Filter` wraps the list
 * in a DicRuleTable and walks the text's words: a DicWordEngine looks ahead and applies rules word
 * by word, and the word views are joined again at the end. Every rule application is tallied by
 * list place and reported to the observer once, after the walk. `Filter0` and `Filter0ForBigText`
 * read the list once into PlainRule records, then apply them in list order to the whole text or to
 * each fragment handed out by FilterFragments. Both routes check the stop flag after each step and
 * still return the text built so far.
 */
#include "dictionaries/DicFilter.h"

#include "common/LowerCase.h"
#include "dictionaries/DicPattern.h"
#include "dictionaries/DicRuleLine.h"
#include "dictionaries/DicTextSteps.h"
#include "dictionaries/DicWordEngine.h"
#include "dictionaries/DicWordSteps.h"
#include "dictionaries/RuleObserver.h"

#include <algorithm>
#include <map>

namespace vocitor::dictionaries {
namespace {

// A null pointer counts as never stopped; only the flag's own value is read, so a relaxed load is
// used.
bool stopped(const std::atomic_bool* stop)
{
    return stop && stop->load(std::memory_order_relaxed);
}

// A rule of the plain engine, read once for every fragment it is applied to.
struct PlainRule
{
    // Index of the line in the rule list; applyPlainRules compares it with its own loop over the
    // list to line the rules up with their lines.
    qsizetype place = 0;
    QString search; // the core, or the whole pattern without "$" for patterns with stars between words
    QString replacement;
    // Where the core must stand in a text word, read from the stars of the pattern without its
    // "$".
    DicWordKind kind = DicWordKind::Whole;
    bool caseSensitive = false;
    // Set when the core still holds a star after the end stars are taken off; such a rule goes to
    // ReplacePhrase instead of ReplaceBounded.
    bool phrase = false;
};

// Keeps the lines that DicRuleLine reads as rules with the Text separator order, in list order, so
// `place` ascends. For example, the line "$*ing=x" gives bare "*ing", kind Suffix, search "ing"
// and caseSensitive true.
QList<PlainRule> plainRules(const QStringList& dic)
{
    QList<PlainRule> rules;
    for (qsizetype place = 0; place < dic.size(); ++place) {
        const DicRuleLine line(dic[place], DicRuleLine::Separators::Text);
        if (!line.isRule()) continue;
        const QStringView pattern = line.pattern();
        const QStringView bare = pattern.startsWith(u'$') ? pattern.sliced(1) : pattern;
        // An empty pattern, or a lone star left after the "$", would leave nothing to search for,
        // so that line is skipped.
        if (bare.isEmpty() || bare == u"*") continue;
        const QStringView core = dicWordCore(bare);
        PlainRule rule;
        rule.place = place;
        rule.replacement = line.replacement().toString();
        rule.kind = dicWordKind(bare);
        rule.caseSensitive = line.isCaseSensitive();
        // Tested first because "***" has the core "*". That core holds a star, so without this
        // test the pattern would be taken for a phrase.
        if (isStarsAndBlanks(bare)) {
            rule.search = bare.toString(); // stands for its own characters
        } else if (!core.contains(u'*')) {
            rule.search = core.toString();
        } else {
            rule.search = bare.toString();
            rule.phrase = true;
        }
        rules.append(rule);
    }
    return rules;
}

// A TAB becomes a blank, and a blank is dropped when the result already ends with one, so "a \t b"
// becomes "a b". CR and LF are kept as they are.
QString normalizedBlanks(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (QChar c : text) {
        if (c == u'\t') c = u' ';
        if (c == u' ' && result.endsWith(u' ')) continue;
        result += c;
    }
    return result;
}

// Steps through every place of the list, not only the places that hold rules, so the progress
// total is dic.size(). `rules` must ascend by place, as plainRules gives them.
QString applyPlainRules(const QString& text, const QList<PlainRule>& rules, const QStringList& dic,
                        const DicOptions::Progress& progress, const std::atomic_bool* stop,
                        RuleObserver* observer, bool* textChanged)
{
    // An empty text comes back without progress calls, and `textChanged` is left untouched.
    if (text.isEmpty()) return text;
    QString result = normalizedBlanks(text);
    // Lower-cased once for all rules and handed to every replace call together with `result`.
    QString lower = common::lowerCased(result);
    qsizetype next = 0; // the next rule of `rules`
    for (qsizetype place = 0; place < dic.size(); ++place) {
        // The places are distinct and ascending, so one comparison per list place is enough to
        // move `next` along.
        if (next < rules.size() && rules[next].place == place) {
            const PlainRule& rule = rules[next++];
            const qsizetype count =
                rule.phrase ? ReplacePhrase(result, lower, rule.search, rule.replacement, rule.caseSensitive)
                            : ReplaceBounded(result, lower, rule.search, rule.replacement, rule.kind,
                                             rule.caseSensitive);
            // Only a rule that replaced something marks the text changed and reaches the observer.
            // `textChanged` is only ever set to true here, so the caller starts it at false.
            if (count > 0) {
                *textChanged = true;
                if (observer)
                    observer->ruleApplied(place, DicRuleLine::withoutSortPrefix(dic[place]).toString(),
                                          count);
            }
        }
        if (progress) progress(place + 1, dic.size());
        // Checked after the progress call: the rules after this place are skipped, and the text
        // with the rules applied so far is returned.
        if (stopped(stop)) break;
    }
    return result;
}

} // namespace

// Builds the table for this one call; the overload below lets it be built once for many texts.
QString Filter(const QString& text, const QStringList& dic, const DicOptions& options,
               const std::atomic_bool* stop, RuleObserver* observer, bool* textChanged)
{
    return Filter(text, DicRuleTable(dic), options, stop, observer, textChanged);
}

QString Filter(const QString& text, const DicRuleTable& table, const DicOptions& options,
               const std::atomic_bool* stop, RuleObserver* observer, bool* textChanged)
{
    // The words stay views of the text until a rule changes them.
    DicWordEngine::Words words = SplitWordViews(text);
    const qsizetype total = qsizetype(words.size());
    bool changed = false;
    // The engine records the place of each rule it applies; this is collected only when an
    // observer wants the totals.
    std::vector<int> applied;
    std::vector<int>* appliedPlaces = observer ? &applied : nullptr;
    DicWordEngine engine(table, options.sortRules);
    engine.reserve(total);
    for (qsizetype q = 0; q < total; ++q) {
        // Called for every index, line breaks and long words included, before the word itself is
        // read.
        engine.lookAhead(words, q);
        const QStringView word = words[size_t(q)];
        // Rules never apply to a line-break mark or to a word of kLongWord units or more.
        const bool lineBreak = word.size() == 1 && word.front() == kLineBreakMark;
        if (!lineBreak && word.size() < kLongWord && engine.applyRules(words, q, appliedPlaces))
            changed = true;
        // Reported after every 1024th word (q = 1023 reports 1024 of total). The last partial
        // batch is not reported.
        if (options.progress && (q + 1) % 1024 == 0) options.progress(q + 1, total);
        // Breaking leaves the remaining words untouched, so the join below still gives the whole
        // text.
        if (stopped(stop)) break;
    }
    if (options.counts) {
        *options.counts = engine.counts();
        // Counts every word of the text, even after an early stop, minus the line-break marks.
        options.counts->words = total - std::count_if(words.begin(), words.end(), [](QStringView w) {
                                    return w.size() == 1 && w.front() == kLineBreakMark;
                                });
    }
    if (observer) {
        // Ordered by place, so the observer hears of each rule once, in list order, with its
        // total. For example, applied {5, 2, 5} reports place 2 once and then place 5 twice.
        std::map<int, qsizetype> counts;
        for (int place : applied)
            ++counts[place];
        for (const auto& [place, count] : counts)
            observer->ruleApplied(place, DicRuleLine::withoutSortPrefix(table.ruleList()[place]).toString(),
                                  count);
    }
    // Unlike applyPlainRules, this writes the flag in both cases.
    if (textChanged) *textChanged = changed;
    return JoinWordViews(words);
}

// A local flag lets `textChanged` be null. `options.counts` is not filled by this engine.
QString Filter0(const QString& text, const QStringList& dic, const DicOptions& options,
                const std::atomic_bool* stop, RuleObserver* observer, bool* textChanged)
{
    bool changed = false;
    const QString result =
        applyPlainRules(text, plainRules(dic), dic, options.progress, stop, observer, &changed);
    if (textChanged) *textChanged = changed;
    return result;
}

// The rules are read once for all fragments. Each fragment's run gets no progress callback;
// FilterFragments receives `options.progress` instead. The observer hears per fragment, so one
// rule may be reported once for each fragment it changed.
QString Filter0ForBigText(const QString& text, const QList<DicFragment>& fragments, const QStringList& dic,
                          const DicOptions& options, const std::atomic_bool* stop, RuleObserver* observer,
                          bool* textChanged)
{
    const QList<PlainRule> rules = plainRules(dic);
    bool changed = false;
    const QString result = FilterFragments(
        text, fragments,
        [&](const QString& fragment) {
            // `changed` is shared across the fragments by reference, so once any fragment sets it,
            // it stays set.
            return applyPlainRules(fragment, rules, dic, {}, stop, observer, &changed);
        },
        options.progress, stop);
    if (textChanged) *textChanged = changed;
    return result;
}

} // namespace vocitor::dictionaries
