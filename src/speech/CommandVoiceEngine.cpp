/*
 * Runs command voices, one external program per speak() call, on a single worker thread that takes
 * Requests from a queue guarded by m_queueMutex. speak() builds each Request on the caller's
 * thread, from the current voice, rate, volume, pitch and output file. process() writes the text
 * to the program, decodes its standard output and plays the sound or writes it to the file, then
 * adds the word events once the program has ended. purgeAll() clears the queue, kills the running
 * program's process group through m_runningPid, and waits until the worker has let go of its
 * request. Errors found on the worker are reported through the engine's own thread.
 */
#include "speech/CommandVoiceEngine.h"

#include "speech/CommandVoiceDecoder.h"
#include "speech/CommandVoiceText.h"
#include "speech/SpeechLog.h"
#include "speech/StreamResampler.h"
#include "speech/WaveFileStream.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace vocitor::speech {

namespace {

// How far the program's sound may run ahead of the sound played, in seconds. Word times are only known
// once the program has finished, so its sound is taken as fast as it comes up to this much: a fragment of
// that length is spoken with its word events in place from its start.
constexpr int MaxSecondsAhead = 300;
// How often the worker looks for a purge while it waits for the program.
constexpr int PollMsecs = 50;
// Only the last 4096 bytes of standard error are kept, which is enough for the last line shown in
// a message.
constexpr qsizetype ErrorOutputKept = 4096;

/// The last line the program wrote to its standard error, for the message.
QString lastLine(const QByteArray& errors)
{
    // Blank and whitespace-only lines are skipped from the end, so a trailing newline or an empty
    // last line does not hide the message. The line is capped at 300 characters.
    const QStringList lines = QString::fromUtf8(errors).split(u'\n', Qt::SkipEmptyParts);
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        const QString line = it->trimmed();
        if (!line.isEmpty()) return line.left(300);
    }
    return {};
}

} // namespace

struct CommandVoiceEngine::Request
{
    quint64 stream = 0;
    CommandVoiceProfile voice;
    QStringList arguments;
    CommandVoiceText text;
    // When a voice has no {volume} placeholder, its samples are scaled by this gain instead.
    double gain = 1.0; ///< applied to the samples when the program does not set the volume
    std::shared_ptr<WaveFileStream> file;
};

CommandVoiceEngine::CommandVoiceEngine(const QString& folder, QObject* parent)
    : CommandVoiceEngine(CommandVoiceProfile::loadFolder(folder), parent)
{
}

CommandVoiceEngine::CommandVoiceEngine(QList<CommandVoiceProfile> profiles, QObject* parent)
    : PlayedSpeechEngine(parent), m_profiles(std::move(profiles))
{
    // The first profile is the current voice; -1 makes speak() fail with "no command voice is
    // installed".
    m_voiceIndex = m_profiles.isEmpty() ? -1 : 0;
    startPlayer(PlayerSampleRate, soundDevice());
    // The player is started before the worker, because process() hands the player sound as soon as
    // it has some.
    m_thread.reset(QThread::create([this] { work(); }));
    m_thread->setObjectName(QStringLiteral("vocitor-command-voice"));
    m_thread->start();
}

CommandVoiceEngine::~CommandVoiceEngine()
{
    // Purging first kills any running program and waits for the worker to finish its request, so
    // the stop flag is seen by an idle worker and wait() does not block on a program.
    purgeAll();
    {
        std::lock_guard lock(m_queueMutex);
        m_stop = true;
    }
    m_queueChanged.notify_all();
    m_thread->wait();
    stopPlayer();
}

QList<VoiceInfo> CommandVoiceEngine::voices() const
{
    QList<VoiceInfo> voices;
    for (const CommandVoiceProfile& profile : m_profiles)
        voices.append({profile.name, profile.language, profile.filePath});
    return voices;
}

int CommandVoiceEngine::speak(const QString& text, SpeakFlags flags)
{
    if (flags & PurgeBeforeSpeak) purgeAll();
    // With the purge flag, an empty text is a plain purge and gives stream 0.
    if (text.isEmpty() && (flags & PurgeBeforeSpeak)) return 0;
    if (m_voiceIndex < 0) {
        fail(engineName(), QStringLiteral("no command voice is installed"));
        return -1;
    }
    const CommandVoiceProfile& voice = m_profiles[m_voiceIndex];
    if (m_output && !m_output->isOpen()) {
        fail(voice.name, QStringLiteral("the audio file is not open"));
        return -1;
    }
    // An explicit flag decides; otherwise the text is checked for XML.
    const bool xml = (flags & IsXml) || (!(flags & IsNotXml) && looksLikeXml(text));
    auto request = std::make_unique<Request>();
    request->voice = voice;
    request->arguments = voice.arguments(m_rate, m_volume, m_pitch);
    request->text = CommandVoiceText::fromText(text, xml);
    // The gain is used only when the program cannot set the volume itself; for example, volume 50
    // of a MaxVolume of 100 halves the samples.
    request->gain = voice.setsVolume() ? 1.0 : m_volume / double(MaxVolume);
    request->file = m_output;
    request->stream = nextStream();
    const auto stream = int(request->stream);
    {
        std::lock_guard lock(m_queueMutex);
        m_queue.push_back(std::move(request));
    }
    m_queueChanged.notify_all();
    // A call without the Async flag blocks until the speech is done.
    if (!(flags & Async)) waitUntilDone(-1);
    return stream;
}

void CommandVoiceEngine::purgeAll()
{
    purgeStreams();
    {
        std::unique_lock lock(m_queueMutex);
        m_queue.clear();
        // The negative pid kills the whole process group that process() gave the program through
        // setpgid.
        if (m_runningPid > 0) ::kill(-pid_t(m_runningPid), SIGKILL);
        // Nothing of the purged speech may reach a file after this: the caller may close it at once.
        m_queueChanged.wait(lock, [this] { return m_running == 0; });
    }
    // streamsDone() runs only after the worker has dropped its request, so nothing of the purged
    // speech is played or written after it.
    streamsDone();
}

void CommandVoiceEngine::fail(const QString& source, const QString& message)
{
    m_lastError = {source, message};
}

void CommandVoiceEngine::work()
{
    for (;;) {
        std::unique_ptr<Request> request;
        {
            std::unique_lock lock(m_queueMutex);
            m_queueChanged.wait(lock, [this] { return m_stop || !m_queue.empty(); });
            if (m_stop) return;
            request = std::move(m_queue.front());
            m_queue.pop_front();
            // m_running is set under the same lock as the pop, so purgeAll() cannot see an empty
            // queue while a request is about to start.
            m_running = request->stream;
        }
        // A request whose stream was cancelled while it waited in the queue gets no program and no
        // stream events.
        if (!isCancelled(request->stream)) process(*request);
        {
            std::lock_guard lock(m_queueMutex);
            m_running = 0;
        }
        // This wakes both the worker's own wait and a purgeAll() waiting for m_running to become
        // 0.
        m_queueChanged.notify_all();
    }
}

void CommandVoiceEngine::process(Request& request)
{
    const quint64 stream = request.stream;
    const CommandVoiceProfile& voice = request.voice;
    // Every stream that reaches process() is begun, even a blank one, so its listeners still get
    // its start and end.
    player().beginStream(stream);
    if (request.text.isBlank()) {
        player().endStream(stream);
        return;
    }

    QProcess process;
    process.setProgram(voice.program);
    process.setArguments(request.arguments);
    process.setWorkingDirectory(voice.workingDirectory);
    // Its own process group, so that a purge also stops whatever it started.
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
    process.start(QIODevice::ReadWrite);
    if (!process.waitForStarted(-1)) {
        reportError(stream, voice.name,
                    QStringLiteral("%1 cannot be started: %2").arg(voice.program, process.errorString()));
        player().endStream(stream);
        return;
    }
    {
        std::lock_guard lock(m_queueMutex);
        // The pid is published under the lock, so purgeAll() can kill the group from another
        // thread.
        m_runningPid = process.processId();
    }
    const auto kill = [&] {
        {
            std::lock_guard lock(m_queueMutex);
            // The group is killed first so that children the program started die too;
            // process.kill() then reaches the program itself.
            if (m_runningPid > 0) ::kill(-pid_t(m_runningPid), SIGKILL);
        }
        process.kill();
    };
    QString input = request.text.text();
    if (!input.endsWith(u'\n')) input += u'\n';
    process.write(input.toUtf8());
    // Closing standard input gives the program end-of-file, which many programs wait for before
    // they speak. The newline is added so the last line is complete.
    process.closeWriteChannel();

    CommandVoiceDecoder decoder = voice.output == CommandVoiceProfile::Output::Raw
                                      ? CommandVoiceDecoder(voice.raw)
                                      : CommandVoiceDecoder();
    std::unique_ptr<StreamResampler> resampler;
    std::vector<std::int16_t> samples;
    std::vector<float> converted;
    std::vector<std::int16_t> played;
    qint64 playerFrames = 0;
    QString error;

    // Sound at the voice's rate goes into the file as it is, or converted to the player's rate.
    const auto toPlayer = [&](const std::vector<float>& floats) {
        played.resize(floats.size());
        for (std::size_t i = 0; i < floats.size(); ++i)
            played[i] = std::int16_t(std::clamp(std::lround(floats[i] * 32768.0f), -32768L, 32767L));
        player().addAudio(stream, played.data(), played.size());
        playerFrames += qint64(played.size());
        // The worker blocks here while the player holds more than 300 s × 24000 = 7,200,000
        // frames. A cancelled stream releases the wait.
        player().waitForRoom(qint64(MaxSecondsAhead) * PlayerSampleRate,
                             [this, stream] { return isCancelled(stream); });
    };
    const auto put = [&]() -> bool {
        if (samples.empty()) return true;
        if (request.gain != 1.0) {
            for (std::int16_t& s : samples)
                s = std::int16_t(std::clamp(std::lround(s * request.gain), -32768L, 32767L));
        }
        if (request.file) {
            // The file gets the sound at the voice's own rate, without resampling.
            if (!request.file->write(samples.data(), samples.size(), decoder.sampleRate())) {
                error = QStringLiteral("the speech could not be written to the audio file: %1")
                            .arg(request.file->errorString());
                return false;
            }
        } else {
            if (!resampler)
                resampler = std::make_unique<StreamResampler>(decoder.sampleRate(), PlayerSampleRate);
            converted.clear();
            resampler->process(samples.data(), samples.size(), converted);
            toPlayer(converted);
        }
        samples.clear();
        return true;
    };

    QByteArray errors;
    QElapsedTimer quiet;
    quiet.start();
    bool killed = false;
    for (;;) {
        if (isCancelled(stream)) {
            kill();
            killed = true;
            break;
        }
        // The wait is limited to PollMsecs, so a purge is noticed within about 50 ms even while
        // the program is silent.
        process.waitForReadyRead(PollMsecs);
        const QByteArray bytes = process.readAllStandardOutput();
        errors += process.readAllStandardError();
        if (errors.size() > ErrorOutputKept) errors = errors.right(ErrorOutputKept);
        if (!bytes.isEmpty()) {
            // Only standard output counts as activity for the timeout; writing to standard error
            // does not keep the program alive.
            quiet.restart();
            if (!decoder.feed(bytes, samples)) error = decoder.errorString();
            // put() reports a write failure through `error`, which the next line checks.
            if (error.isEmpty()) put();
            if (!error.isEmpty()) {
                kill();
                killed = true;
                break;
            }
        } else if (process.state() == QProcess::NotRunning) {
            break;
        } else if (quiet.elapsed() > qint64(voice.timeoutSeconds) * 1000) {
            error = QStringLiteral("the program wrote nothing for %1 s and was stopped")
                        .arg(voice.timeoutSeconds);
            kill();
            killed = true;
            break;
        }
    }
    {
        std::lock_guard lock(m_queueMutex);
        // The pid is cleared before the wait, so a purge arriving now does not signal a pid that
        // may already have been reused.
        m_runningPid = 0;
    }
    process.waitForFinished(5000);
    // A purged stream ends here, with no event at all.
    if (isCancelled(stream)) return;

    // A killed program's exit code says nothing, so it is judged only when it ended by itself. A
    // crash comes before a non-zero exit, then a broken stream, then missing sound.
    if (error.isEmpty() && !killed) {
        errors += process.readAllStandardError();
        const QString said = lastLine(errors);
        if (process.exitStatus() == QProcess::CrashExit)
            error = QStringLiteral("the program ended abnormally");
        else if (process.exitCode() != 0)
            error = QStringLiteral("the program ended with exit code %1").arg(process.exitCode());
        if (!error.isEmpty() && !said.isEmpty()) error += QStringLiteral(": ") + said;
        if (error.isEmpty() && !decoder.finish()) error = decoder.errorString();
        // Punctuation alone may well give no sound; words must.
        if (error.isEmpty() && decoder.frames() == 0 && !request.text.words().empty())
            error = QStringLiteral("the program wrote no sound");
    }
    // Even after an error, the tail held in the resampler is played, so all the sound the program
    // wrote is heard.
    if (resampler && !request.file) {
        converted.clear();
        resampler->flush(converted);
        toPlayer(converted);
    }
    if (isCancelled(stream)) return;

    if (!error.isEmpty()) {
        // Word times spread over the whole text would be wrong for what the program managed to say.
        reportError(stream, voice.name, error);
    } else {
        // Speech into a file is not played: its words count as said when everything before them was played.
        const std::vector<qint64> frames = request.text.wordFrames(playerFrames);
        const auto& words = request.text.words();
        for (std::size_t i = 0; i < words.size(); ++i)
            player().addWord(stream, words[i].source, request.file ? -1 : frames[i]);
    }
    player().endStream(stream);
}

void CommandVoiceEngine::reportError(quint64 stream, const QString& voiceName, const QString& message)
{
    qCWarning(lcSpeech).noquote() << "command voice" << voiceName + u':' << message;
    // The queued call runs on the engine's thread, and the stream is checked again there, since a
    // purge may come between the worker's report and its delivery.
    QMetaObject::invokeMethod(
        this,
        [this, stream, voiceName, message] {
            if (isCancelled(stream)) return;
            fail(voiceName, message);
            emit speechError(int(stream), m_lastError);
        },
        Qt::QueuedConnection);
}

} // namespace vocitor::speech
