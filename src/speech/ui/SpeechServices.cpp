/*
 * Forwards each speech service call to the voice session, reading controller or recording
 * controller it was given; the pointers are not owned and any may be null. A voice query without a
 * session gives an empty list, an empty name or 0. Speaking or recording without its controller
 * reports the call through notAvailable, and WAudio then returns false.
 */
#include "speech/ui/SpeechServices.h"

#include "common/NotAvailable.h"
#include "speech/VoiceSession.h"
#include "speech/ui/ReadingController.h"
#include "speech/ui/RecordingController.h"

namespace vocitor::speech {

SpeechServices::SpeechServices(speech::VoiceSession* voices, ReadingController* reading,
                               RecordingController* recording)
    : m_voices(voices), m_reading(reading), m_recording(recording)
{
}

QStringList SpeechServices::voiceNames() const
{
    return m_voices ? m_voices->voiceNames() : QStringList();
}

QStringList SpeechServices::shortVoiceNames() const
{
    return m_voices ? m_voices->shortVoiceNames() : QStringList();
}

QString SpeechServices::currentVoiceName() const
{
    return m_voices ? m_voices->voiceName() : QString();
}

int SpeechServices::voiceRate() const
{
    return m_voices ? m_voices->rate() : 0;
}

int SpeechServices::voicePitch() const
{
    return m_voices ? m_voices->pitch() : 0;
}

void SpeechServices::WSpeak(int i, bool wait)
{
    if (m_reading)
        m_reading->WSpeak(i, wait);
    else
        common::notAvailable("WSpeak", "reading aloud");
}

bool SpeechServices::WAudio(int i, const QString& folder, int split)
{
    if (m_recording) return m_recording->WAudio(i, folder, split);
    common::notAvailable("WAudio", "audio recording");
    return false;
}

void SpeechServices::playCompletionSound()
{
    // Without a recording controller the completion sound is skipped silently, with no
    // not-available report.
    if (m_recording) m_recording->playCompletionSound();
}

} // namespace vocitor::speech
