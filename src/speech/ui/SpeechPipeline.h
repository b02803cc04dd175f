#pragma once
// The fragment road (speech::FragmentPipeline) with the settings of the running program, shared by reading
// aloud and recording; with DEBUG on, each prepared fragment is shown in the statistics tab.

#include <QObject>
#include <atomic>

#include "speech/FragmentPipeline.h"

namespace vocitor::workbench {
class MainView;
class SettingsService;
} // namespace vocitor::workbench

namespace vocitor::speech {

class VoiceController;

class SpeechPipeline : public QObject
{
    Q_OBJECT
public:
    SpeechPipeline(workbench::MainView& form, VoiceController& voices, workbench::SettingsService& settings);

    using Prepared = speech::FragmentPipeline::Prepared;

    /// The settings of the road as they are now.
    speech::FragmentOptions options() const;
    /// The fragments of a text with the current fragment length and voice-marker switch; CR becomes CR LF.
    QList<common::TFrag> cut(const QString& text) const;
    /// speech::FragmentPipeline::prepare with the current settings.
    Prepared prepare(const common::TFrag& frag, bool withoutDictionaries,
                     const std::atomic_bool* stop = nullptr);
    /// The text wrapped in pitch markup for the pitch in force, when markup is on.
    QString withPitch(const QString& text) const { return m_road.withPitch(text); }

    speech::FragmentPipeline& road() { return m_road; }
    dictionaries::PronunciationFilter& filter() { return m_road.filter(); }

private:
    workbench::MainView& m_form;
    workbench::SettingsService& m_settings;
    speech::FragmentPipeline m_road;
};

} // namespace vocitor::speech
