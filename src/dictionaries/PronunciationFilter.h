#pragma once
// What reading aloud, recording and scripts do to a text before the voice gets it: the regular-
// expression rules of the dictionary set first, then its plain rules (hashed or plain engine). The
// set's files come from the shared cache, and the prepared rules (compiled expressions, the hashed
// engine's rule table) of the sets in use are kept while their files are unchanged, so a book read
// fragment by fragment, with voices that switch between sets as often as every word, prepares each set
// once. What is kept is bounded in bytes: the sets used longest ago go first.

#include "dictionaries/DicRuleTable.h"
#include "dictionaries/RexRuleSet.h"

#include <QMutex>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <vector>

namespace vocitor::dictionaries {

class DictionaryCache;
class RuleObserver;

struct PronunciationSettings
{
    QString set;           ///< the dictionary set in force ("a.dic|b.rex")
    QString dicFolder;     ///< where relative names of the set lie
    bool sortRules = true; ///< DicRulesSort
    bool hashed = true;    ///< HashAlgorithm: the hashed engine, else the plain one
};

class PronunciationFilter
{
public:
    /// Enough for the prepared rules of several sets of a million rules each.
    static constexpr qsizetype kDefaultMemoryBudget = qsizetype(512) << 20;

    /// Prepared rules are kept up to `memoryBudget` bytes; the set in use is kept whatever its size.
    explicit PronunciationFilter(DictionaryCache& cache, qsizetype memoryBudget = kDefaultMemoryBudget);

    /// The text after the REX rules and then the DIC rules of the set. A set that names no ".dic" and no
    /// ".rex" file leaves the text as it is. `textChanged` tells whether any rule applied.
    QString apply(const QString& text, const PronunciationSettings& settings,
                  const std::atomic_bool* stop = nullptr, bool* textChanged = nullptr,
                  RuleObserver* observer = nullptr);
    QString applyRex(const QString& text, const PronunciationSettings& settings,
                     const std::atomic_bool* stop = nullptr, bool* textChanged = nullptr,
                     RuleObserver* observer = nullptr);
    QString applyDic(const QString& text, const PronunciationSettings& settings,
                     const std::atomic_bool* stop = nullptr, bool* textChanged = nullptr,
                     RuleObserver* observer = nullptr);

    /// How many times rules were prepared (a rule table built, expressions compiled) since the start.
    int preparations() const;
    /// Bytes of the prepared rules kept now, and how many sets' rules they are.
    qsizetype preparedBytes() const;
    int preparedCount() const;

    /// Whether the set names a speech dictionary (".dic" or ".rex").
    static bool HasSpeechDictionaries(const QString& set);

private:
    struct Prepared
    {
        QString key;       ///< the kind, the set, where it lies and the sort switch
        QStringList lines; ///< shares its data with the cache's list while the files are unchanged
        std::shared_ptr<const RexRuleSet> rex;
        std::shared_ptr<const DicRuleTable> dic;
        qsizetype bytes = 0;
    };
    /// The prepared rules of these lines (the REX rules or the rule table), made now unless kept.
    Prepared prepared(const QString& key, const QStringList& lines, bool rex);

    DictionaryCache& m_cache;
    const qsizetype m_memoryBudget;
    mutable QMutex m_mutex;
    std::vector<Prepared> m_prepared; ///< the one used last at the end
    qsizetype m_preparedBytes = 0;
    int m_preparations = 0;
};

} // namespace vocitor::dictionaries
