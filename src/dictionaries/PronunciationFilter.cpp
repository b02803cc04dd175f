/*
 * Runs a text through a dictionary set's REX rules and then its DIC rules, loading the rule lines
 * from the shared cache. Every path that needs prepared rules goes through prepared, which works
 * under the mutex. It reuses an entry while the cache still hands out the same shared list.
 * Otherwise it builds a new RexRuleSet or DicRuleTable, counts it in preparations and evicts the
 * oldest entries until the byte budget fits. The counters are read under the same mutex.
 */
#include "dictionaries/PronunciationFilter.h"

#include "dictionaries/DicFilter.h"
#include "dictionaries/DictionaryCache.h"
#include "dictionaries/DictionarySet.h"
#include "dictionaries/RexFilter.h"

#include <algorithm>

namespace vocitor::dictionaries {
namespace {

QString keyOf(const QString& kind, const PronunciationSettings& settings)
{
    return kind + u'\u0003' + settings.set + u'\u0003' + settings.dicFolder + u'\u0003' +
           QChar(settings.sortRules ? u'1' : u'0');
}

// The lines' own bytes, with what a list spends on each.
qsizetype linesBytes(const QStringList& lines)
{
    // This is an estimate: each line is charged the QString object plus 32 bytes, then two bytes
    // per UTF-16 unit; 10 lines of 20 characters cost 10 × (sizeof(QString) + 32) + 400.
    qsizetype bytes = lines.size() * qsizetype(sizeof(QString) + 32);
    for (const QString& line : lines)
        bytes += line.size() * 2;
    return bytes;
}

} // namespace

PronunciationFilter::PronunciationFilter(DictionaryCache& cache, qsizetype memoryBudget)
    : m_cache(cache), m_memoryBudget(memoryBudget)
{
}

bool PronunciationFilter::HasSpeechDictionaries(const QString& set)
{
    return SetNamesKind(set, QStringLiteral(".dic")) || SetNamesKind(set, QStringLiteral(".rex"));
}

PronunciationFilter::Prepared PronunciationFilter::prepared(const QString& key, const QStringList& lines,
                                                            bool rex)
{
    QMutexLocker lock(&m_mutex);
    auto it =
        std::find_if(m_prepared.begin(), m_prepared.end(), [&](const Prepared& p) { return p.key == key; });
    // The cache hands out the same shared list while the files are unchanged: prepare only when it differs.
    if (it != m_prepared.end() && lines.isSharedWith(it->lines)) {
        // Moving the hit to the end keeps the vector ordered by last use, so eviction from the
        // front drops the entry used longest ago.
        std::rotate(it, it + 1, m_prepared.end());
        // The entry is returned by value, so its shared pointers keep the rules alive for the
        // caller even if a later call evicts it.
        return m_prepared.back();
    }
    // An entry with the same key whose list is no longer shared belongs to changed files; it is
    // dropped and its bytes taken off before the new one is built.
    if (it != m_prepared.end()) {
        m_preparedBytes -= it->bytes;
        m_prepared.erase(it);
    }
    Prepared made;
    made.key = key;
    // Keeping the list itself lets the next call compare by sharing instead of by content.
    made.lines = lines;
    if (rex) {
        made.rex = std::make_shared<const RexRuleSet>(lines);
        made.bytes = made.rex->memoryBytes();
    } else {
        made.dic = std::make_shared<const DicRuleTable>(lines);
        made.bytes = made.dic->memoryBytes();
    }
    made.bytes += linesBytes(lines);
    ++m_preparations;
    // The sets used longest ago make room; the one in use stays whatever it takes.
    m_preparedBytes += made.bytes;
    // The new entry is not in the vector yet, so eviction can empty the vector but never removes
    // it. With a 512 MiB budget and a 600 MiB set, every older entry goes, the set is still kept,
    // and preparedBytes stays above the budget.
    while (!m_prepared.empty() && m_preparedBytes > m_memoryBudget) {
        m_preparedBytes -= m_prepared.front().bytes;
        m_prepared.erase(m_prepared.begin());
    }
    m_prepared.push_back(made);
    return made;
}

int PronunciationFilter::preparations() const
{
    QMutexLocker lock(&m_mutex);
    return m_preparations;
}

qsizetype PronunciationFilter::preparedBytes() const
{
    QMutexLocker lock(&m_mutex);
    return m_preparedBytes;
}

int PronunciationFilter::preparedCount() const
{
    QMutexLocker lock(&m_mutex);
    return int(m_prepared.size());
}

QString PronunciationFilter::applyRex(const QString& text, const PronunciationSettings& settings,
                                      const std::atomic_bool* stop, bool* textChanged, RuleObserver* observer)
{
    // Without a ".rex" name the cache is not consulted, the text comes back as it was, and
    // textChanged is left untouched.
    if (!SetNamesKind(settings.set, QStringLiteral(".rex"))) return text;
    const QStringList lines =
        m_cache.load(settings.set, QStringLiteral(".rex"), settings.dicFolder, false, false);
    const auto rules = prepared(keyOf(QStringLiteral(".rex"), settings), lines, true).rex;
    const QString result = RexFilter(text, *rules, {}, stop, observer);
    // The flag is only ever set to true, never cleared, so apply can let both steps report into
    // one flag.
    if (textChanged && result != text) *textChanged = true;
    return result;
}

QString PronunciationFilter::applyDic(const QString& text, const PronunciationSettings& settings,
                                      const std::atomic_bool* stop, bool* textChanged, RuleObserver* observer)
{
    const bool hasDic = SetNamesKind(settings.set, QStringLiteral(".dic"));
    DicOptions options;
    options.sortRules = settings.sortRules;
    bool changed = false;
    QString result;
    // The hashed engine needs a prepared rule table, so a set without ".dic" returns the text
    // untouched on this path.
    if (settings.hashed) {
        if (!hasDic) return text;
        const QStringList lines =
            m_cache.load(settings.set, QStringLiteral(".dic"), settings.dicFolder, settings.sortRules, true);
        const auto table = prepared(keyOf(QStringLiteral(".dic"), settings), lines, false).dic;
        result = Filter(text, *table, options, stop, observer, &changed);
    } else {
        // The plain engine evens out the blanks even when the set has no plain rules.
        const QStringList lines = hasDic ? m_cache.load(settings.set, QStringLiteral(".dic"),
                                                        settings.dicFolder, settings.sortRules, false)
                                         : QStringList();
        // The plain engine gets the raw lines and prepares nothing, so it leaves no entry in
        // m_prepared.
        result = Filter0(text, lines, options, stop, observer, &changed);
    }
    if (textChanged && changed) *textChanged = true;
    return result;
}

QString PronunciationFilter::apply(const QString& text, const PronunciationSettings& settings,
                                   const std::atomic_bool* stop, bool* textChanged, RuleObserver* observer)
{
    // A set naming neither kind returns before either step, so the cache is not touched.
    if (!HasSpeechDictionaries(settings.set)) return text;
    // The REX result is what the DIC rules see, and both steps share the same textChanged flag.
    return applyDic(applyRex(text, settings, stop, textChanged, observer), settings, stop, textChanged,
                    observer);
}

} // namespace vocitor::dictionaries
