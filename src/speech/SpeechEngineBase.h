#pragma once
// What every voice of the program keeps the same way: the current voice, rate, volume and pitch (kept
// within their ranges), the pause switch, the wave file spoken into, and the last error.

#include "speech/SpeechEngine.h"

namespace vocitor::speech {

class SpeechEngineBase : public SpeechEngine
{
    Q_OBJECT
public:
    using SpeechEngine::SpeechEngine;

    int voiceIndex() const override { return m_voiceIndex; }
    /// Takes the voice at an index of voices().
    bool setVoice(int index) override;
    /// Takes the first voice of voices() with exactly this name.
    bool setVoice(const QString& name) override;
    int rate() const override { return m_rate; }
    void setRate(int rate) override;
    int volume() const override { return m_volume; }
    void setVolume(int volume) override;
    int pitch() const override { return m_pitch; }
    void setPitch(int pitch) override;
    bool isPaused() const override { return m_paused; }
    void setAudioOutputStream(std::shared_ptr<WaveFileStream> stream) override
    {
        m_output = std::move(stream);
    }
    std::shared_ptr<WaveFileStream> audioOutputStream() const override { return m_output; }
    SpeechError lastError() const override { return m_lastError; }

protected:
    /// How many voices there are; voices().size() unless a subclass knows it cheaper.
    virtual int voiceCount() const { return int(voices().size()); }

    int m_voiceIndex = -1;
    int m_rate = 0;
    int m_volume = MaxVolume;
    int m_pitch = 0;
    bool m_paused = false;
    std::shared_ptr<WaveFileStream> m_output;
    SpeechError m_lastError;
};

} // namespace vocitor::speech
