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

#include "speech/CommandVoiceProfile.h"
#include "speech/PlayedSpeechEngine.h"

#include <QByteArray>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

class QThread;

namespace vocitor::speech {

class CommandVoiceEngine : public PlayedSpeechEngine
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
    int speak(const QString& text, SpeakFlags flags) override;

    QList<CommandVoiceProfile> profiles() const { return m_profiles; }

private:
    struct Request;

    void work();
    void process(Request& request);
    /// From the worker: the stream failed; the error is reported unless the stream is purged first.
    void reportError(quint64 stream, const QString& voiceName, const QString& message);
    int voiceCount() const override { return int(m_profiles.size()); }
    void purgeAll();
    void fail(const QString& source, const QString& message);

    QList<CommandVoiceProfile> m_profiles;
    // The worker's queue and the program it runs; a purge kills that program's process group.
    std::mutex m_queueMutex;
    std::condition_variable m_queueChanged;
    std::deque<std::unique_ptr<Request>> m_queue;
    quint64 m_running = 0;   ///< the stream the worker is on; 0: none
    qint64 m_runningPid = 0; ///< its program; 0: none
    bool m_stop = false;

    std::unique_ptr<QThread> m_thread;
};

} // namespace vocitor::speech
