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

    /// Fills the voice list from the engine and applies the voice named SelVoiceName, else entry SelVoice
    /// (see speech::startVoiceIndex). Without an engine the list stays empty, VoiceAvailable is false and the
    /// user is told. Reads the short-name rules of profiles/voices.re.
    void VoicesListCreate();
    /// Applies the selected entry of the voice list.
    void ComboBox1Change();
    /// Applies the voice `name` stands for (speech::findVoiceIndex); nothing when there is none.
    void SetVoice(const QString& name, int speed, int pitch, int volume);
    /// Parses a voice parameter string and applies it; nothing for an empty name.
    void SetVoiceFromStr(const QString& s);
    /// The text in pitch markup for the pitch box, when markup is on.
    QString SetPitchSAPI5(const QString& text) const;
    void AShowVoiceParamsExecute();

    QStringList voiceNames() const;
    /// The short names of the voice list, entry by entry.
    QStringList shortVoiceNames() const { return m_shortNames; }
    /// The short name of a voice by the rules of profiles/voices.re.
    QString shortVoiceName(const QString& name) const;
    /// The full name of the voice a voice parameter string names (speech::FindVoice); `current` for an
    /// empty string.
    QString findVoice(const QString& shortName, const QString& current) const;
    speech::SpeechEngine& engine() { return m_engine; }

    // Values kept with the settings.
    int SelVoice = 0;
    QString SelVoiceName;
    bool VoiceStored = true; ///< the settings named a voice; else the start picks one by language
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
    QStringList m_shortRules;
    QStringList m_shortNames;
};

} // namespace vocitor::app
