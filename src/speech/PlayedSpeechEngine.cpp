/*
 * Keeps the stream bookkeeping shared by voices that play through an AudioPlayer. nextStream hands
 * out rising numbers, while the player's End events and purgeStreams raise the done mark under one
 * mutex, and waitUntilDone sleeps on the condition variable until that mark reaches the last
 * number handed out. Player events are passed to this object's own thread by a queued call, where
 * deliver drops every stream at or below the purged mark before emitting word or endStream.
 */
#include "speech/PlayedSpeechEngine.h"

#include <QAudioDevice>
#include <QMediaDevices>

namespace vocitor::speech {

PlayedSpeechEngine::~PlayedSpeechEngine() = default;

QAudioDevice PlayedSpeechEngine::soundDevice()
{
    // Case is ignored, so "NULL" also selects the default-constructed, null device.
    if (qEnvironmentVariable("VOCITOR_AUDIO_OUTPUT").compare(u"null", Qt::CaseInsensitive) == 0) return {};
    return QMediaDevices::defaultAudioOutput();
}

void PlayedSpeechEngine::startPlayer(int sampleRate, const QAudioDevice& device)
{
    m_player = std::make_unique<AudioPlayer>(sampleRate, device,
                                             [this](const AudioPlayer::Event& event) { released(event); });
}

void PlayedSpeechEngine::pause()
{
    m_paused = true;
    m_player->setPaused(true);
}

void PlayedSpeechEngine::resume()
{
    m_paused = false;
    m_player->setPaused(false);
}

quint64 PlayedSpeechEngine::nextStream()
{
    std::lock_guard lock(m_doneMutex);
    return ++m_lastStream;
}

bool PlayedSpeechEngine::waitUntilDone(int msecs)
{
    std::unique_lock lock(m_doneMutex);
    // After three speak calls m_lastStream is 3, and the wait ends once an End event for stream 3
    // or a purge raises m_doneUpTo to 3.
    const auto done = [this] { return m_doneUpTo >= m_lastStream; };
    if (msecs < 0) {
        m_doneChanged.wait(lock, done);
        return true;
    }
    return m_doneChanged.wait_for(lock, std::chrono::milliseconds(msecs), done);
}

QString PlayedSpeechEngine::audioDeviceName() const
{
    return m_player->deviceName();
}

quint64 PlayedSpeechEngine::purgeStreams()
{
    quint64 upTo = 0;
    {
        std::lock_guard lock(m_doneMutex);
        upTo = m_lastStream;
        m_doneUpTo = std::max(m_doneUpTo, upTo);
    }
    m_purgedUpTo.store(upTo);
    m_player->purge(upTo);
    return upTo;
}

void PlayedSpeechEngine::released(const AudioPlayer::Event& event)
{
    if (event.kind == AudioPlayer::Event::Kind::End) {
        {
            std::lock_guard lock(m_doneMutex);
            // Taking the maximum keeps the mark from going back when an End arrives for a stream
            // below one already counted done, for example after a purge.
            m_doneUpTo = std::max(m_doneUpTo, event.stream);
        }
        m_doneChanged.notify_all();
    }
    // This runs on the player thread, and the queued call moves delivery to this object's thread,
    // so the purge check happens when the event is handled there.
    QMetaObject::invokeMethod(
        this, [this, event] { deliver(event); }, Qt::QueuedConnection);
}

void PlayedSpeechEngine::deliver(const AudioPlayer::Event& event)
{
    // Events already on their way when the stream was purged are dropped here.
    if (isCancelled(event.stream)) return;
    if (event.kind == AudioPlayer::Event::Kind::Word)
        emit word(int(event.stream), event.span.begin, event.span.length());
    else
        emit endStream(int(event.stream));
}

} // namespace vocitor::speech
