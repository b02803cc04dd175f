#pragma once
// A voice whose speech is played by its own AudioPlayer: stream numbers, the count of streams done that
// waitUntilDone waits on, purging, pausing, and the player's events turned into the word and endStream
// signals on the voice's thread, with nothing of a purged stream let through. Subclasses make the sound.

#include "speech/AudioPlayer.h"
#include "speech/SpeechEngineBase.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

class QAudioDevice;

namespace vocitor::speech {

class PlayedSpeechEngine : public SpeechEngineBase
{
    Q_OBJECT
public:
    using SpeechEngineBase::SpeechEngineBase;
    ~PlayedSpeechEngine() override;

    void pause() override;
    void resume() override;
    bool waitUntilDone(int msecs) override;
    /// The sound device speech is played on, "null" for the silent stand-in; empty before the first sound.
    QString audioDeviceName() const;

protected:
    /// The system's sound device; none when VOCITOR_AUDIO_OUTPUT=null asks for the silent device.
    static QAudioDevice soundDevice();
    /// Makes the player; before the first speak call.
    void startPlayer(int sampleRate, const QAudioDevice& device);
    /// Ends the player; a subclass does it before its own parts that feed the player go.
    void stopPlayer() { m_player.reset(); }
    AudioPlayer& player() { return *m_player; }

    /// The number of the next speak call.
    quint64 nextStream();
    /// Whether a stream was purged.
    bool isCancelled(quint64 stream) const { return stream <= m_purgedUpTo.load(); }
    /// Every stream so far counts as done and purged, and the player drops them; returns the last one. The
    /// subclass then drops its own work of them and calls streamsDone().
    quint64 purgeStreams();
    void streamsDone() { m_doneChanged.notify_all(); }

private:
    /// On the player thread: an event whose time has come.
    void released(const AudioPlayer::Event& event);
    void deliver(const AudioPlayer::Event& event);

    std::atomic<quint64> m_purgedUpTo{0};
    mutable std::mutex m_doneMutex;
    std::condition_variable m_doneChanged;
    quint64 m_lastStream = 0;
    quint64 m_doneUpTo = 0;
    std::unique_ptr<AudioPlayer> m_player;
};

} // namespace vocitor::speech
