#include "dictionaries/PronunciationFilter.h"

#include "dictionaries/DicFilter.h"
#include "dictionaries/DictionaryCache.h"
#include "dictionaries/DictionarySet.h"
#include "dictionaries/RexFilter.h"

namespace vocitor::dictionaries {

PronunciationFilter::PronunciationFilter(DictionaryCache& cache) : m_cache(cache) {}

bool PronunciationFilter::HasSpeechDictionaries(const QString& set)
{
    return SetNamesKind(set, QStringLiteral(".dic")) || SetNamesKind(set, QStringLiteral(".rex"));
}

std::shared_ptr<const RexRuleSet> PronunciationFilter::rexRules(const PronunciationSettings& settings)
{
    const QStringList lines = m_cache.load(settings.set, QStringLiteral(".rex"), settings.dicFolder, false, false);
    QMutexLocker lock(&m_mutex);
    // The cache hands out the same shared list while the files are unchanged: compile only when it differs.
    if (!m_rex || !lines.isSharedWith(m_rexLines)) {
        m_rexLines = lines;
        m_rex = std::make_shared<const RexRuleSet>(lines);
    }
    return m_rex;
}

std::shared_ptr<const DicRuleTable> PronunciationFilter::dicTable(const QStringList& lines)
{
    QMutexLocker lock(&m_mutex);
    if (!m_dic || !lines.isSharedWith(m_dicLines)) {
        m_dicLines = lines;
        m_dic = std::make_shared<const DicRuleTable>(lines);
    }
    return m_dic;
}

QString PronunciationFilter::applyRex(const QString& text, const PronunciationSettings& settings,
                                      const std::atomic_bool* stop, bool* textChanged, RuleObserver* observer)
{
    if (!SetNamesKind(settings.set, QStringLiteral(".rex")))
        return text;
    const auto rules = rexRules(settings);
    const QString result = RexFilter(text, *rules, {}, stop, observer);
    if (textChanged && result != text)
        *textChanged = true;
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
    if (settings.hashed) {
        if (!hasDic)
            return text;
        const QStringList lines =
            m_cache.load(settings.set, QStringLiteral(".dic"), settings.dicFolder, settings.sortRules, true);
        result = Filter(text, *dicTable(lines), options, stop, observer, &changed);
    } else {
        // The plain engine evens out the blanks even when the set has no plain rules.
        const QStringList lines = hasDic ? m_cache.load(settings.set, QStringLiteral(".dic"), settings.dicFolder,
                                                        settings.sortRules, false)
                                         : QStringList();
        result = Filter0(text, lines, options, stop, observer, &changed);
    }
    if (textChanged && changed)
        *textChanged = true;
    return result;
}

QString PronunciationFilter::apply(const QString& text, const PronunciationSettings& settings,
                                   const std::atomic_bool* stop, bool* textChanged, RuleObserver* observer)
{
    if (!HasSpeechDictionaries(settings.set))
        return text;
    return applyDic(applyRex(text, settings, stop, textChanged, observer), settings, stop, textChanged, observer);
}

} // namespace vocitor::dictionaries
