#pragma once
// The voice toolbar: the voice list, rate and pitch boxes and the audio format list, and applying a
// voice by list entry or by voice parameter string.

#include <QObject>
#include <QStringList>

namespace vocitor::speech {
class SpeechEngine;
}

namespace vocitor::app {

class TForm1;

class VoiceController : public QObject
{
    Q_OBJECT
public:
    VoiceController(TForm1& form, speech::SpeechEngine& engine);

    /// Fills the voice list from the engine and applies entry SelVoice. Without an engine the list stays
    /// empty, VoiceAvailable is false and the user is told.
    void VoicesListCreate();
    /// Applies the selected entry of the voice list.
    void ComboBox1Change();
    /// Applies the first voice whose name contains `name`; nothing when there is none.
    void SetVoice(const QString& name, int speed, int pitch, int volume);
    /// Parses a voice parameter string and applies it; nothing for an empty name.
    void SetVoiceFromStr(const QString& s);
    /// The text in pitch markup for the pitch box, when markup is on.
    QString SetPitchSAPI5(const QString& text) const;
    void AShowVoiceParamsExecute();

    QStringList voiceNames() const;
    speech::SpeechEngine& engine() { return m_engine; }

    // Values kept with the settings.
    int SelVoice = 0;
    int PrevVoice = 0;
    int SelSpeedVoice = 0;
    int SelPitchVoice = 0;
    int SpeedVoice = 0;
    int PitchVoice = 0;
    int SpeedAudio = 18;
    bool IsXML = true;

signals:
    /// Another voice was chosen in the list: its name.
    void voiceChanged(const QString& name);

private:
    TForm1& m_form;
    speech::SpeechEngine& m_engine;
    bool m_applying = false;
};

} // namespace vocitor::app
