#pragma once
// The command voices: voices served by external programs (see CommandVoiceProfile). One worker thread runs
// the speak calls in order, one program per call: the text goes to the program's standard input as UTF-8,
// and the sound it writes to its standard output is played by this engine's AudioPlayer, or written into
// the wave file. Such programs report no word positions, so the word events are estimated from the
// character positions once the program has finished (CommandVoiceText) and are released by the played
// position like any others. A stream that fails (the program cannot start, ends with an error, writes no
// sound or nothing for too long) reports its error and ends without word events; the sound it did write is
// played. A purge kills the program (with everything it started) at once.
//
// Rate, volume and pitch reach the program through the placeholders of its command; a command without
// {volume} gets its samples scaled instead, and without {rate} or {pitch} the program speaks as it will.

#include "speech/AudioPlayer.h"
#include "speech/CommandVoiceProfile.h"
#include "speech/SpeechEngine.h"

#include <QByteArray>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

class QThread;

namespace vocitor::speech {

class CommandVoiceEngine : public SpeechEngine
{
    Q_OBJECT
public:
    /// The rate the sound of every voice is played at; each voice's own rate is converted to it.
    static constexpr int PlayerSampleRate = 24000;

    /// The voices of the *.voice files of `folder` (see CommandVoiceProfile::loadFolder).
    explicit CommandVoiceEngine(const QString& folder, QObject* parent = nullptr);
    explicit CommandVoiceEngine(QList<CommandVoiceProfile> profiles, QObject* parent = nullptr);
    ~CommandVoiceEngine() override;

    QString engineName() const override { return QStringLiteral("command voices"); }
    /// True when there is at least one voice.
    bool isAvailable() const override { return !m_profiles.isEmpty(); }
    QList<VoiceInfo> voices() const override;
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

    QList<CommandVoiceProfile> profiles() const { return m_profiles; }
    /// The sound device speech is played on, "null" for the silent stand-in; empty before the first sound.
    QString audioDeviceName() const;

private:
    struct Request;

    void work();
    void process(Request& request);
    bool isCancelled(quint64 stream) const { return stream <= m_purgedUpTo.load(); }
    /// From the worker: the stream failed; the error is reported unless the stream is purged first.
    void reportError(quint64 stream, const QString& voiceName, const QString& message);
    /// On the player thread: an event whose time has come.
    void released(const AudioPlayer::Event& event);
    void deliver(const AudioPlayer::Event& event);
    void purgeAll();
    void fail(const QString& source, const QString& message);

    QList<CommandVoiceProfile> m_profiles;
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

    // The worker's queue and the program it runs; a purge kills that program's process group.
    std::mutex m_queueMutex;
    std::condition_variable m_queueChanged;
    std::deque<std::unique_ptr<Request>> m_queue;
    quint64 m_running = 0;   ///< the stream the worker is on; 0: none
    qint64 m_runningPid = 0; ///< its program; 0: none
    bool m_stop = false;

    std::unique_ptr<AudioPlayer> m_player;
    std::unique_ptr<QThread> m_thread;
};

} // namespace vocitor::speech
