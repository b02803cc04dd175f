#pragma once
// The voice on espeak-ng. Texts are translated from SAPI-style markup to espeak-ng SSML, synthesised on the
// process's espeak-ng thread (EspeakSynthesizer) and played by this voice's AudioPlayer, which releases the
// word events as their sound is played; speech into a wave file goes straight to the file.

#include "speech/AudioPlayer.h"
#include "speech/SpeechEngine.h"
#include "speech/SynthesisTarget.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace vocitor::speech {

class EspeakEngine : public SpeechEngine, private SynthesisTarget
{
    Q_OBJECT
public:
    explicit EspeakEngine(QObject* parent = nullptr);
    ~EspeakEngine() override;

    /// espeak-ng's speed in words per minute for a rate -10..10: 175 * 3^(rate/10), but at least 80, the
    /// slowest espeak-ng speaks. So -8, -9 and -10 (73, 66 and 58) all speak at 80, as -7 (81) nearly does.
    static int wordsPerMinute(int rate);
    /// espeak-ng's base pitch 0..100 for a pitch -10..10 (50 is the voice's own).
    static int espeakPitch(int pitch);

    QString engineName() const override { return QStringLiteral("espeak-ng"); }
    bool isAvailable() const override;
    QList<VoiceInfo> voices() const override { return m_voices; }
    int voiceIndex() const override { return m_voiceIndex; }
    bool setVoice(int index) override;
    bool setVoice(const QString& name) override;
    int rate() const override { return m_rate; }
    void setRate(int rate) override;
    int volume() const override { return m_volume; }
    void setVolume(int volume) override;
    int pitch() const override { return m_pitch; }
    void setPitch(int pitch) override;
    int speak(const QString& text, SpeakFlags flags) override;
    void pause() override;
    void resume() override;
    bool isPaused() const override { return m_paused; }
    bool waitUntilDone(int msecs) override;
    void setAudioOutputStream(std::shared_ptr<WaveFileStream> stream) override;
    std::shared_ptr<WaveFileStream> audioOutputStream() const override { return m_output; }
    SpeechError lastError() const override { return m_lastError; }

    /// The sound device speech is played on, "null" for the silent stand-in; empty before the first sound.
    QString audioDeviceName() const;

private:
    // SynthesisTarget, on the synthesiser thread.
    bool isCancelled(quint64 stream) const override;
    void streamStarted(const SynthesisRequest& request) override;
    bool audioReady(const SynthesisRequest& request, const std::int16_t* samples, std::size_t count,
                    int sampleRate) override;
    void wordReached(const SynthesisRequest& request, SourceSpan span, qint64 frame) override;
    void streamFinished(const SynthesisRequest& request, const QString& error) override;

    /// On the player thread: an event whose time has come.
    void released(const AudioPlayer::Event& event);
    void deliver(const AudioPlayer::Event& event);
    void purgeAll();
    void fail(const QString& message);

    QList<VoiceInfo> m_voices;
    int m_voiceIndex = -1;
    int m_rate = 0;
    int m_volume = MaxVolume;
    int m_pitch = 0;
    bool m_paused = false;
    std::shared_ptr<WaveFileStream> m_output;
    SpeechError m_lastError;

    std::atomic<quint64> m_purgedUpTo{0};
    mutable std::mutex m_doneMutex;
    std::condition_variable m_doneChanged;
    quint64 m_lastStream = 0;
    quint64 m_doneUpTo = 0;

    std::unique_ptr<AudioPlayer> m_player;
};

} // namespace vocitor::speech
