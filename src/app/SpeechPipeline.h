#pragma once
// The road of a text to the voice, shared by reading aloud, recording and scripts: cutting into
// fragments, the voice of each fragment (which brings its own dictionary set), the pronunciation
// dictionaries, and the pitch markup.

#include <QObject>
#include <atomic>

#include "common/Fragments.h"
#include "dictionaries/DictionaryCache.h"
#include "dictionaries/PronunciationFilter.h"

namespace vocitor::app {

class TForm1;
class VoiceController;
class SettingsController;

class SpeechPipeline : public QObject
{
    Q_OBJECT
public:
    SpeechPipeline(TForm1& form, VoiceController& voices, SettingsController& settings);

    /// The fragments of a text with the current fragment length and voice-marker switch; CR becomes CR LF.
    QList<common::TFrag> cut(const QString& text) const;

    struct Prepared
    {
        QString text;              ///< `SpeechBuffer`: what the voice gets, before pitch markup; blank when
                                   ///< there is nothing to say
        bool silent() const { return text.trimmed().isEmpty(); }
        double positionRatio = 1;  ///< maps positions in `text` back to the fragment's source
    };
    /// Applies the fragment's voice string, then the dictionaries of the voice's set (none when
    /// `withoutDictionaries`, as for a document that is itself a dictionary), and shows the result in the
    /// statistics tab when DEBUG is on. `stop` lets the engines end early.
    Prepared prepare(const common::TFrag& frag, bool withoutDictionaries, const std::atomic_bool* stop = nullptr);
    /// The text wrapped in pitch markup for the pitch box, when markup is on.
    QString withPitch(const QString& text) const;

    dictionaries::PronunciationFilter& filter() { return m_filter; }

private:
    TForm1& m_form;
    VoiceController& m_voices;
    SettingsController& m_settings;
    dictionaries::PronunciationFilter m_filter;
};

} // namespace vocitor::app
