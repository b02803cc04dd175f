/*
 * Queues 16-bit audio blocks and timed events from any thread, and feeds the audio to an
 * AudioDevice on a private thread. Each event is released once the played position reaches its
 * frame. The shared queues and counters are guarded by m_mutex. wake posts one tick to the player
 * thread; tick writes what the device accepts, reads the played position, releases due events and
 * rearms a single-shot timer. All frames are counted on one axis that starts at the last purge:
 * m_queuedFrames grows with each addAudio, and event frames are placed on the same axis.
 */
#include "speech/AudioPlayer.h"

#include "speech/NullAudioDevice.h"
#include "speech/QtAudioDevice.h"
#include "speech/SpeechLog.h"

#include <QObject>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace vocitor::speech {

namespace {

// The longest the player sleeps while it has something to do: the sound device's buffer lasts longer.
constexpr int MaxTickMsecs = 20;

} // namespace

// The timer is a child of m_context, so moving the context moves the timer too, and its timeouts
// and queued ticks run on m_thread. The device is opened later by tick, on that thread.
AudioPlayer::AudioPlayer(int sampleRate, const QAudioDevice& device, EventCallback callback)
    : m_sampleRate(sampleRate), m_requestedDevice(device), m_callback(std::move(callback))
{
    m_thread = std::make_unique<QThread>();
    m_thread->setObjectName(QStringLiteral("vocitor-audio"));
    m_context = new QObject;
    m_timer = new QTimer(m_context);
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(m_timer, &QTimer::timeout, m_context, [this] { tick(); });
    m_context->moveToThread(m_thread.get());
    m_thread->start();
}

AudioPlayer::~AudioPlayer()
{
    // The device and the timer belong to the player thread.
    QMetaObject::invokeMethod(
        m_context,
        [this] {
            m_timer->stop();
            m_device.reset();
        },
        Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
    delete m_context;
}

void AudioPlayer::beginStream(quint64 stream)
{
    std::lock_guard lock(m_mutex);
    // Word frames are measured from the frames queued so far. For example, with 4800 frames
    // queued, a word at frameInStream 1000 lands at frame 5800.
    if (stream > m_purgedUpTo) m_streamStart = m_queuedFrames;
}

void AudioPlayer::addAudio(quint64 stream, const std::int16_t* samples, std::size_t count)
{
    if (count == 0) return;
    std::lock_guard lock(m_mutex);
    if (stream <= m_purgedUpTo) return;
    m_audio.emplace_back(samples, samples + count);
    m_queuedFrames += qint64(count);
    wake();
}

void AudioPlayer::addWord(quint64 stream, SourceSpan span, qint64 frameInStream)
{
    std::lock_guard lock(m_mutex);
    if (stream <= m_purgedUpTo) return;
    qint64 frame = frameInStream < 0 ? m_queuedFrames : m_streamStart + frameInStream;
    // Events leave in the order they came.
    if (!m_events.empty()) frame = std::max(frame, m_events.back().frame);
    m_events.push_back({Event::Kind::Word, stream, span, frame});
    wake();
}

void AudioPlayer::endStream(quint64 stream)
{
    std::lock_guard lock(m_mutex);
    if (stream <= m_purgedUpTo) return;
    // The end event sits at the frame just after the last queued sample, so it is released only
    // once everything queued before it has played.
    m_events.push_back({Event::Kind::End, stream, {}, m_queuedFrames});
    wake();
}

void AudioPlayer::purge(quint64 stream)
{
    std::lock_guard lock(m_mutex);
    // m_purgedUpTo only grows, so late calls for purged streams are ignored. The counters restart
    // at zero together with the device's own count, which tick discards on its next run.
    m_purgedUpTo = std::max(m_purgedUpTo, stream);
    m_audio.clear();
    m_audioOffset = 0;
    m_events.clear();
    m_queuedFrames = 0;
    m_streamStart = 0;
    m_playedFrames = 0;
    m_discard = true;
    wake();
    // Waiters in waitForRoom wake and recheck; after a purge, queued minus played is zero.
    m_played.notify_all();
}

void AudioPlayer::setPaused(bool paused)
{
    std::lock_guard lock(m_mutex);
    m_paused = paused;
    wake();
}

void AudioPlayer::waitForRoom(qint64 frames, const std::function<bool()>& stop)
{
    std::unique_lock lock(m_mutex);
    // The 50 ms timeout makes stop() get polled even while nothing is played.
    while (m_queuedFrames - m_playedFrames > frames && !stop())
        m_played.wait_for(lock, std::chrono::milliseconds(50));
}

QString AudioPlayer::deviceName() const
{
    std::lock_guard lock(m_mutex);
    return m_deviceName;
}

void AudioPlayer::wake()
{
    // Called with m_mutex held. Many calls collapse into one queued tick until tick clears the
    // flag under the same mutex.
    if (m_wakePending) return;
    m_wakePending = true;
    QMetaObject::invokeMethod(
        m_context, [this] { tick(); }, Qt::QueuedConnection);
}

void AudioPlayer::openDevice()
{
    // The program falls back to NullAudioDevice when no device was requested or
    // QtAudioDevice::open gives none.
    if (!m_requestedDevice.isNull()) m_device = QtAudioDevice::open(m_requestedDevice, m_sampleRate);
    if (!m_device) m_device = std::make_unique<NullAudioDevice>(m_sampleRate);
    m_deviceName = m_device->name();
    m_devicePaused = false;
    // A new device counts its played frames from zero.
    m_deviceBase = 0;
}

void AudioPlayer::tick()
{
    // Events are collected under the lock and delivered after it is released, so the callback may
    // call into the player without deadlocking on the non-recursive mutex.
    std::vector<Event> released;
    {
        std::lock_guard lock(m_mutex);
        m_wakePending = false;
        if (m_discard) {
            if (m_device) m_device->discard();
            m_deviceBase = 0;
            m_fedFrames = 0;
            m_discard = false;
        }
        // A device is opened only for audio. A queue of events alone is released with the played
        // position at zero.
        if (!m_device && !m_audio.empty()) openDevice();
        if (m_device && m_device->hasFailed()) {
            qCWarning(lcSpeech) << "sound device" << m_deviceName << "failed; playing on without sound";
            // What the failed device still held counts as played.
            m_deviceBase = m_fedFrames;
            m_device = std::make_unique<NullAudioDevice>(m_sampleRate);
            m_deviceName = m_device->name();
            m_devicePaused = false;
        }
        if (m_device && m_devicePaused != m_paused) {
            // suspend or resume is called only when the wanted state changes.
            m_paused ? m_device->suspend() : m_device->resume();
            m_devicePaused = m_paused;
        }
        // Each write starts at m_audioOffset in the front block, and the byte count is samples
        // times 2. For example, if the device takes 600 bytes of a 1000-sample block, the offset
        // becomes 300 and the loop stops; the next tick offers the remaining 1400 bytes.
        while (m_device && !m_audio.empty()) {
            const std::vector<std::int16_t>& block = m_audio.front();
            const qint64 bytes = qint64(block.size() - m_audioOffset) * 2;
            const qint64 taken =
                m_device->write(reinterpret_cast<const char*>(block.data() + m_audioOffset), bytes);
            m_audioOffset += std::size_t(taken / 2);
            m_fedFrames += taken / 2;
            if (m_audioOffset >= block.size()) {
                m_audio.pop_front();
                m_audioOffset = 0;
            }
            // A partial write means the device buffer is full for now.
            if (taken < bytes) break;
        }
        // The device cannot have played more than it was fed. The base adds frames counted before
        // a failed device was replaced.
        const qint64 played = std::min(m_fedFrames, m_deviceBase + (m_device ? m_device->playedFrames() : 0));
        m_playedFrames = played;
        // While paused, due events are held back as well.
        if (!m_paused) {
            while (!m_events.empty() && m_events.front().frame <= played) {
                released.push_back(m_events.front());
                m_events.pop_front();
            }
        }
        if (m_paused) {
            m_timer->stop();
        } else if (!m_events.empty() || !m_audio.empty() || m_fedFrames > played) {
            int msecs = MaxTickMsecs;
            if (!m_events.empty()) {
                const double speed = m_device ? m_device->speed() : 1.0;
                const double wait = double(m_events.front().frame - played) * 1000.0 / (m_sampleRate * speed);
                msecs = std::clamp(int(std::ceil(wait)), 1, MaxTickMsecs);
            }
            m_timer->start(msecs);
        } else {
            m_timer->stop();
        }
    }
    // The notify happens outside the lock, and waiters recheck m_playedFrames themselves.
    m_played.notify_all();
    for (const Event& event : released)
        m_callback(event);
}

} // namespace vocitor::speech
