#pragma once
// What reading aloud, recording and scripts do to a text before the voice gets it: the regular-
// expression rules of the dictionary set first, then its plain rules (hashed or plain engine). The
// set's files come from the shared cache, and the compiled rules are kept while the files are unchanged,
// so a book read fragment by fragment reads and compiles its dictionaries once.

#include "dictionaries/DicRuleTable.h"
#include "dictionaries/RexRuleSet.h"

#include <QMutex>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>

namespace vocitor::dictionaries {

class DictionaryCache;
class RuleObserver;

struct PronunciationSettings
{
    QString set;        ///< the dictionary set in force ("a.dic|b.rex")
    QString dicFolder;  ///< where relative names of the set lie
    bool sortRules = true;  ///< DicRulesSort
    bool hashed = true;     ///< HashAlgorithm: the hashed engine, else the plain one
};

class PronunciationFilter
{
public:
    explicit PronunciationFilter(DictionaryCache& cache);

    /// The text after the REX rules and then the DIC rules of the set. A set that names no ".dic" and no
    /// ".rex" file leaves the text as it is. `textChanged` tells whether any rule applied.
    QString apply(const QString& text, const PronunciationSettings& settings, const std::atomic_bool* stop = nullptr,
                  bool* textChanged = nullptr, RuleObserver* observer = nullptr);
    QString applyRex(const QString& text, const PronunciationSettings& settings,
                     const std::atomic_bool* stop = nullptr, bool* textChanged = nullptr,
                     RuleObserver* observer = nullptr);
    QString applyDic(const QString& text, const PronunciationSettings& settings,
                     const std::atomic_bool* stop = nullptr, bool* textChanged = nullptr,
                     RuleObserver* observer = nullptr);

    /// Whether the set names a speech dictionary (".dic" or ".rex").
    static bool HasSpeechDictionaries(const QString& set);

private:
    std::shared_ptr<const RexRuleSet> rexRules(const PronunciationSettings& settings);
    std::shared_ptr<const DicRuleTable> dicTable(const QStringList& lines);

    DictionaryCache& m_cache;
    QMutex m_mutex;
    QStringList m_rexLines; ///< shares its data with the cache's list while the files are unchanged
    std::shared_ptr<const RexRuleSet> m_rex;
    QStringList m_dicLines;
    std::shared_ptr<const DicRuleTable> m_dic;
};

} // namespace vocitor::dictionaries
