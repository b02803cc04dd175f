/*
 * Binds the fragment pipeline to the program's current preferences. options() reads the
 * preferences anew on each call, so cut and prepare always work with the settings as they are at
 * that moment. The constructor also sets an observer that, in debug mode, copies each prepared
 * fragment's text into the statistics tab.
 */
#include "speech/ui/SpeechPipeline.h"

#include "speech/ui/VoiceController.h"
#include "workbench/MainView.h"
#include "workbench/SettingsService.h"
#include "workbench/TabLogic.h"

#include <QTextEdit>

using vocitor::workbench::StatisticsTab;

namespace vocitor::speech {

SpeechPipeline::SpeechPipeline(workbench::MainView& form, VoiceController& voices,
                               workbench::SettingsService& settings)
    : QObject(form.widget()), m_form(form), m_settings(settings), m_road(voices.session())
{
    // The observer runs for every fragment m_road prepares; with Debug off it returns at once and
    // nothing is shown.
    m_road.setPreparedObserver([this](const Prepared& prepared) {
        if (!m_settings.prefs().Debug) return;
        QTextEdit* statistics = m_form.editor(StatisticsTab);
        // Blocking the editor's signals keeps the text replacement from reaching whatever listens
        // to the statistics editor.
        const QSignalBlocker block(statistics);
        // Setting the text passes through "modified"; what is shown here is no unsaved report.
        const bool mark = m_form.workspace().Modi[StatisticsTab];
        statistics->setPlainText(prepared.text);
        m_form.workspace().Modi[StatisticsTab] = mark;
    });
}

speech::FragmentOptions SpeechPipeline::options() const
{
    const common::Prefs& p = m_settings.prefs();
    // The dictionary folder is "dic" under the start folder; the preferences are read at each
    // call, never cached.
    return {p.BytesInFrag, p.Multilingva, m_form.StartDir() + QStringLiteral("dic"), p.DicRO,
            p.HashAlgorithm};
}

QList<common::TFrag> SpeechPipeline::cut(const QString& text) const
{
    return speech::FragmentPipeline::cut(text, options());
}

SpeechPipeline::Prepared SpeechPipeline::prepare(const common::TFrag& frag, bool withoutDictionaries,
                                                 const std::atomic_bool* stop)
{
    return m_road.prepare(frag, options(), withoutDictionaries, stop);
}

} // namespace vocitor::speech
