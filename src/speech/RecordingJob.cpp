/*
 * Drives one recording. The text is cut into fragments, a wave file is opened and set as the
 * engine's output, and each fragment is prepared, spoken asynchronously and waited for in 30 ms
 * steps while events are processed. The file position after each fragment is saved and sought to
 * before the next speak call. Stopping, a voice error, a failed speak call or running out of
 * memory ends the loop. The former output is then restored and the file closed before a status is
 * chosen, and a close failure outranks every other outcome.
 */
#include "speech/RecordingJob.h"

#include "speech/SpeechEngine.h"
#include "speech/VoiceSession.h"
#include "speech/WaveFileStream.h"

#include <QCoreApplication>

#include <new>

namespace vocitor::speech {

using Status = RecordingJob::Result::Status;

RecordingJob::RecordingJob(SpeechEngine& engine, FragmentPipeline& road) : m_engine(engine), m_road(road) {}

bool RecordingJob::stopRequested()
{
    // Processing events here lets the stop callback see user input and lets queued speechError
    // signals reach the handler during the waits.
    QCoreApplication::processEvents();
    return m_stopRequested && m_stopRequested();
}

RecordingJob::Result RecordingJob::run(const QString& text, const QString& wave, int formatIndex,
                                       const FragmentOptions& options, bool withoutDictionaries)
{
    Result result;
    // A text of blanks is not worth a file of silence, as it is not worth a reading.
    const QList<common::TFrag> fragments =
        text.trimmed().isEmpty() ? QList<common::TFrag>() : FragmentPipeline::cut(text, options);
    // An empty fragment list leaves the status at Nothing, and no file is opened.
    if (fragments.isEmpty()) return result;

    auto file = std::make_shared<WaveFileStream>();
    file->setFormatIndex(formatIndex);
    if (!file->open(wave)) {
        result.status = Status::WriteFailed;
        result.reason = file->errorString();
        return result;
    }
    const std::shared_ptr<WaveFileStream> previousOutput = m_engine.audioOutputStream();
    m_engine.setAudioOutputStream(file);
    qint64 position = file->seek(0, WaveFileStream::SeekOrigin::End);

    // An error the voice reports for the fragment being spoken arrives as an event.
    int stream = 0;
    SpeechError voiceError;
    QObject receiver;
    QObject::connect(&m_engine, &SpeechEngine::speechError, &receiver,
                     [&](int failed, const SpeechError& error) {
                         // Only errors for the fragment just spoken are kept; stream is 0 before
                         // the first speak call and after the loop, so nothing is taken then.
                         if (failed == stream && stream > 0) voiceError = error;
                     });
    const SpeechEngine::SpeakFlags flags =
        SpeechEngine::Async | (m_road.session().isXml() ? SpeechEngine::IsXml : SpeechEngine::IsNotXml);

    std::atomic_bool stop{false};
    bool outOfMemory = false;
    for (int i = 0; i < fragments.size(); ++i) {
        const common::TFrag& fragment = fragments.at(i);
        if (m_progress) m_progress(i, int(fragments.size()), fragment);
        if (stopRequested()) {
            stop = true;
            break;
        }
        FragmentPipeline::Prepared prepared;
        try {
            prepared = m_road.prepare(fragment, options, withoutDictionaries, &stop);
        } catch (const std::bad_alloc&) {
            // The file keeps what was recorded.
            outOfMemory = true;
            break;
        }
        // Words the dictionaries take away entirely are not spoken.
        if (prepared.silent()) continue;
        // Going back to the position saved after the previous fragment places each fragment's
        // sound right after it.
        file->seek(position, WaveFileStream::SeekOrigin::Begin);
        stream = m_engine.speak(m_road.withPitch(prepared.text), flags);
        if (stream < 0) {
            voiceError = m_engine.lastError();
            break;
        }
        bool purged = false;
        // Once purged, the loop only waits for the engine to report done and does not ask about
        // stopping again.
        while (!m_engine.waitUntilDone(30)) {
            if (purged) continue;
            if (stopRequested()) stop = true;
            if (stop || voiceError.isError()) {
                m_engine.purge();
                purged = true;
            }
        }
        // An error the voice reported for this fragment arrives before its end.
        QCoreApplication::processEvents();
        position = file->seek(0, WaveFileStream::SeekOrigin::Current);
        // A fragment that was stopped or failed is not counted in fragmentsSpoken.
        if (voiceError.isError() || stop) break;
        ++result.fragmentsSpoken;
    }
    stream = 0;
    // The output is restored before close, so the engine no longer holds the file while it is
    // being finished.
    m_engine.setAudioOutputStream(previousOutput);
    if (!file->close()) {
        result.status = Status::WriteFailed;
        result.reason = file->errorString();
    } else if (outOfMemory) {
        result.status = Status::OutOfMemory;
    } else if (voiceError.isError()) {
        result.status = Status::VoiceFailed;
        result.voiceError = voiceError;
        result.reason = voiceError.text();
    } else if (stop) {
        result.status = Status::Stopped;
    } else {
        result.status = Status::Done;
    }
    return result;
}

} // namespace vocitor::speech
