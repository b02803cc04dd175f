#pragma once
// The speech side as the rest of the program sees it (workbench::SpeechService): the voices of the voice
// session, reading and recording of a tab. Made by the composition, which knows all three.

#include "workbench/SpeechService.h"

namespace vocitor::speech {

class ReadingController;
class RecordingController;
class VoiceSession;

class SpeechServices : public workbench::SpeechService
{
public:
    /// Any part may be missing (a test that needs only some); what it would do is then reported as not
    /// available.
    SpeechServices(speech::VoiceSession* voices, ReadingController* reading, RecordingController* recording);

    QStringList voiceNames() const override;
    QStringList shortVoiceNames() const override;
    QString currentVoiceName() const override;
    int voiceRate() const override;
    int voicePitch() const override;
    void WSpeak(int i, bool wait) override;
    bool WAudio(int i, const QString& folder, int split) override;
    void playCompletionSound() override;

private:
    speech::VoiceSession* m_voices;
    ReadingController* m_reading;
    RecordingController* m_recording;
};

} // namespace vocitor::speech
