#pragma once
// The voice toolbar: the voice list, rate and pitch boxes and the audio format list show the voice session
// and edit it; the session is the one owner of the voice in force.

#include <QObject>
#include <QStringList>

namespace vocitor::workbench {
class MainView;
}

namespace vocitor::speech {

class SpeechEngine;
class VoiceSession;

class VoiceController : public QObject
{
    Q_OBJECT
public:
    VoiceController(workbench::MainView& form, speech::VoiceSession& session);

    /// Fills the voice list from the engine and applies the voice named by the session's stored name, else
    /// its stored entry (see speech::startVoiceIndex). Without an engine the list stays empty,
    /// VoiceAvailable is false and the user is told. Reads the short-name rules of profiles/voices.re.
    void VoicesListCreate();
    /// Applies the selected entry of the voice list.
    void ComboBox1Change();

    speech::VoiceSession& session() { return m_session; }
    speech::SpeechEngine& engine();

    // What the settings stored, for the start.
    QString SelVoiceName;
    int SelVoice = 0;
    bool VoiceStored = true; ///< the settings named a voice; else the start picks one by language

private:
    void showFormats();

    workbench::MainView& m_form;
    speech::VoiceSession& m_session;
};

} // namespace vocitor::speech
