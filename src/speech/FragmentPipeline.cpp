/*
 * Runs one fragment through the voice session and the shared pronunciation filter. The fragment's
 * voice is switched first, then that voice's dictionary set is read and applied, and the result
 * with its position ratio goes to the observer. Cutting is static and needs no session.
 */
#include "speech/FragmentPipeline.h"

#include "dictionaries/DictionaryCache.h"
#include "speech/VoiceSession.h"

namespace vocitor::speech {

FragmentPipeline::FragmentPipeline(VoiceSession& session)
    : m_session(session), m_filter(dictionaries::DictionaryCache::shared())
{
}

QList<common::TFrag> FragmentPipeline::cut(QStringView text, const FragmentOptions& options)
{
    return common::SplitIntoFragments(text, options.fragmentLength, options.multilingva, true);
}

QString FragmentPipeline::applyDictionaries(const QString& text, const QString& set,
                                            const FragmentOptions& options, const std::atomic_bool* stop)
{
    // A set with no speech dictionaries returns the text unchanged, without building settings or
    // calling the filter.
    if (!dictionaries::PronunciationFilter::HasSpeechDictionaries(set)) return text;
    const dictionaries::PronunciationSettings settings{set, options.dicFolder, options.sortRules,
                                                       options.hashed};
    return m_filter.apply(text, settings, stop);
}

FragmentPipeline::Prepared FragmentPipeline::prepare(const common::TFrag& fragment,
                                                     const FragmentOptions& options, bool withoutDictionaries,
                                                     const std::atomic_bool* stop)
{
    Prepared out;
    out.text = fragment.Text;
    if (!fragment.Lang.isEmpty()) m_session.applyFragmentVoice(fragment.Lang);
    // Read after applyFragmentVoice, so it is the set of the fragment's own voice and not of the
    // voice before it.
    const QString set = m_session.dictionarySet();
    if (!withoutDictionaries && dictionaries::PronunciationFilter::HasSpeechDictionaries(set)) {
        // A fragment the rules take away entirely has nothing left to say.
        out.text = applyDictionaries(fragment.Text, set, options, stop);
        // Example: the rules turn a fragment of Len 40 into 50 characters holding 2 CRs, so the
        // ratio is (2 + 40) / 50 = 0.84. An empty result keeps the ratio at 1 and avoids a
        // division by zero.
        if (!out.text.isEmpty())
            out.positionRatio = double(out.text.count(u'\r') + fragment.Len) / double(out.text.size());
    }
    if (m_observer) m_observer(out);
    return out;
}

QString FragmentPipeline::withPitch(const QString& text) const
{
    return m_session.withPitch(text);
}

} // namespace vocitor::speech
