/*
 * Takes one text fragment through the voice controller and the pronunciation dictionaries and
 * hands back what the voice should say. Cut and prepare both read fragment length, the
 * voice-marker switch, dictionary options and the debug switch from the settings controller's
 * prefs on every call. Prepare first applies the fragment's voice string, then decides whether to
 * filter, so the filter sees the dictionary set of that voice.
 */
#include "app/SpeechPipeline.h"

#include "app/SettingsController.h"
#include "app/TForm1.h"
#include "app/VoiceController.h"
#include "app/core/TabLogic.h"

#include <QTextEdit>

namespace vocitor::app {

// The filter is built on the shared dictionary cache, so all pipelines use the same loaded
// dictionaries.
SpeechPipeline::SpeechPipeline(TForm1& form, VoiceController& voices, SettingsController& settings)
    : QObject(&form), m_form(form), m_voices(voices), m_settings(settings),
      m_filter(dictionaries::DictionaryCache::shared())
{
}

QList<common::TFrag> SpeechPipeline::cut(const QString& text) const
{
    const common::Prefs& p = m_settings.prefs();
    return common::SplitIntoFragments(text, p.BytesInFrag, p.Multilingva, true);
}

// Without a voice string the current voice stays, and so does its dictionary set read from
// m_form.sDicName below.
SpeechPipeline::Prepared SpeechPipeline::prepare(const common::TFrag& frag, bool withoutDictionaries,
                                                 const std::atomic_bool* stop)
{
    Prepared out;
    out.text = frag.Text;
    if (!frag.Lang.isEmpty())
        m_voices.SetVoiceFromStr(frag.Lang); // the voice brings its own dictionary set
    const common::Prefs& p = m_settings.prefs();
    if (!withoutDictionaries && dictionaries::PronunciationFilter::HasSpeechDictionaries(m_form.sDicName)) {
        const dictionaries::PronunciationSettings settings{m_form.sDicName, m_form.StartDir + QStringLiteral("dic"),
                                                           p.DicRO, p.HashAlgorithm};
        // A fragment the rules take away entirely has nothing left to say.
        out.text = m_filter.apply(frag.Text, settings, stop);
        // Only a non-empty result gets a ratio, so there is no division by zero; otherwise it
        // stays 1. For example, 50 filtered characters holding 2 CRs from a 40-character fragment
        // give (2 + 40) / 50 = 0.84.
        if (!out.text.isEmpty())
            out.positionRatio = double(out.text.count(u'\r') + frag.Len) / double(out.text.size());
    }
    // The statistics editor's signals are blocked and its Modi flag is put back, so the debug view
    // neither updates the status bar nor asks to be saved.
    if (p.Debug) {
        QTextEdit* statistics = m_form.editor(StatisticsTab);
        const QSignalBlocker block(statistics);
        // Setting the text passes through "modified"; what is shown here is no unsaved report.
        const bool mark = m_form.Modi[StatisticsTab];
        statistics->setPlainText(out.text);
        m_form.Modi[StatisticsTab] = mark;
    }
    return out;
}

QString SpeechPipeline::withPitch(const QString& text) const
{
    return m_voices.SetPitchSAPI5(text);
}

} // namespace vocitor::app
