/*
 * Applies dictionary rules to a whole text outside of speech. Without multilingual markup one set
 * is applied by applySet: its .rex rules, then its .dic rules, both loaded through the shared
 * DictionaryCache. With markup the text is cut into fragments as reading cuts it, each fragment
 * gets the set chooseFragmentVoice picks for its language, and a FragmentPipeline on a local
 * VoiceSession applies it. OrderedDicRules builds sortable keys for rule lines.
 */
#include "scripting/DictionaryChange.h"

#include "common/Fragments.h"
#include "dictionaries/DicFilter.h"
#include "dictionaries/DictionaryCache.h"
#include "dictionaries/DictionaryFolder.h"
#include "dictionaries/DictionarySet.h"
#include "dictionaries/RexFilter.h"
#include "speech/FragmentPipeline.h"
#include "speech/VoiceSession.h"

#include <algorithm>

namespace vocitor::scripting {

namespace {

using namespace vocitor::dictionaries;

// False when the set names neither kind of file, in which case the text is returned unchanged.
bool namesRules(const QString& set)
{
    return SetNamesKind(set, QStringLiteral(".dic")) || SetNamesKind(set, QStringLiteral(".rex"));
}

/// One set's rules on a whole text, fragment by fragment, with progress.
QString applySet(const QString& text, const QString& set, const DictionaryChangeSettings& s)
{
    DictionaryCache& cache = DictionaryCache::shared();
    QString result = text;
    const QStringList rex = cache.load(set, QStringLiteral(".rex"), s.dicFolder, false, false);
    if (!rex.isEmpty()) {
        RexOptions options;
        options.progress = s.progress;
        // The .rex rules run first, so the .dic rules see their output.
        result = RexFilterForBigText(result, FragmentsForFilters(result, s.blockSize), rex, options, s.stop);
    }
    const QStringList dic =
        cache.load(set, QStringLiteral(".dic"), s.dicFolder, s.orderedRules, s.hashAlgorithm);
    if (!dic.isEmpty()) {
        DicOptions options;
        options.sortRules = s.orderedRules;
        options.progress = s.progress;
        // With hashAlgorithm the whole text goes through Filter; otherwise the rules run fragment
        // by fragment.
        if (s.hashAlgorithm)
            result = Filter(result, dic, options, s.stop);
        else
            result =
                Filter0ForBigText(result, FragmentsForFilters(result, s.blockSize), dic, options, s.stop);
    }
    return result;
}

} // namespace

QString ChangedByDictionary(const QString& text, const QString& dname,
                            const DictionaryChangeSettings& settings)
{
    QString bareSet;
    const VoiceSetMap map = VoiceSetMap::fromStored(dname, &bareSet);
    // A mapped name gives the set of the current voice; a bare name is the set itself.
    const QString defaultSet = dname.contains(u'=') ? map.setFor(settings.currentVoice) : bareSet;

    if (!settings.multilingva) return namesRules(defaultSet) ? applySet(text, defaultSet, settings) : text;

    // Fragment by fragment along the road reading takes, with the voice-to-set map given.
    const speech::FragmentOptions options{settings.blockSize, true, settings.dicFolder, settings.orderedRules,
                                          settings.hashAlgorithm};
    const QList<common::TFrag> fragments = speech::FragmentPipeline::cut(text, options);
    if (fragments.isEmpty()) return text;
    speech::VoiceSession session(nullptr);
    speech::FragmentPipeline road(session);
    // -1 when the current voice is not in the list.
    const int current = int(settings.voices.indexOf(settings.currentVoice));
    QString result;
    for (qsizetype n = 0; n < fragments.size(); ++n) {
        const common::TFrag& f = fragments.at(n);
        if (settings.stop && settings.stop->load()) {
            // Stopped: the rest of the text stays as it was, so nothing is lost.
            result += QStringView(text).sliced(qBound(0, f.Pos - 1, int(text.size())));
            break;
        }
        // The fragment's voice and set as reading takes them; a voice without a set of its own takes the
        // default set.
        QString set = speech::VoiceSession::chooseFragmentVoice(settings.voices, settings.shortVoices, map,
                                                                current, defaultSet, f.Lang)
                          .set;
        if (set.isEmpty()) set = defaultSet;
        // The language marker is written back before each fragment, so the changed text keeps its
        // language switches.
        if (!f.Lang.isEmpty()) result += QStringLiteral("{{") + f.Lang + QStringLiteral("}}");
        result += road.applyDictionaries(f.Text, set, options, settings.stop);
        // Counts fragments: with 4 of them progress goes 1/4 up to 4/4.
        if (settings.progress) settings.progress(n + 1, fragments.size());
    }
    return result;
}

QStringList OrderedDicRules(const QStringList& lines)
{
    QStringList ordered;
    ordered.reserve(lines.size());
    for (qsizetype n = 0; n < lines.size(); ++n)
        ordered << QStringLiteral("%1%2\x03")
                           .arg(999 - DicRuleWeight(lines.at(n)), 3, 10, QLatin1Char('0'))
                           .arg(n, 9, 10, QLatin1Char('0')) +
                       lines.at(n);
    std::sort(ordered.begin(), ordered.end());
    return ordered;
}

} // namespace vocitor::scripting
