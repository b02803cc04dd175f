#pragma once
// Plays the speech of one voice and releases its events by the played position: a word event when the
// sound of the word is reached, an end of stream when the last sample of the stream has been played. It
// runs on its own thread; the synthesiser thread adds audio and events, the voice's thread pauses and
// purges, and released events go to a callback on the player's thread.
//
// Events of speech written to a file carry no audio here: they are released as soon as everything queued
// before them has been played, so a voice's events always come in the order of its speak calls.

#include "speech/SsmlText.h"

#include <QAudioDevice>
#include <QString>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QObject;
class QThread;
class QTimer;

namespace vocitor::speech {

class AudioDevice;

class AudioPlayer
{
public:
    struct Event
    {
        enum class Kind { Word, End };
        Kind kind = Kind::Word;
        quint64 stream = 0;
        SourceSpan span;
        qint64 frame = 0; ///< when to release it, in frames of the queue
    };
    using EventCallback = std::function<void(const Event&)>;

    /// A null `device`, or one that does not start, plays on the silent NullAudioDevice.
    AudioPlayer(int sampleRate, const QAudioDevice& device, EventCallback callback);
    ~AudioPlayer();
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    // Any thread. Everything about a stream at or below the last purge is ignored.
    /// Marks where a stream's audio starts; its word events are counted from there.
    void beginStream(quint64 stream);
    void addAudio(quint64 stream, const std::int16_t* samples, std::size_t count);
    /// A word `frameInStream` frames after the stream's start; -1: after everything queued so far.
    void addWord(quint64 stream, SourceSpan span, qint64 frameInStream);
    void endStream(quint64 stream);
    /// Drops all audio and events of streams up to `stream`, at once.
    void purge(quint64 stream);
    void setPaused(bool paused);
    /// Waits while more than `frames` are queued and not played, until `stop()` says so.
    void waitForRoom(qint64 frames, const std::function<bool()>& stop);

    /// The device in use ("null" for the stand-in); empty before the first sound.
    QString deviceName() const;

private:
    void wake();
    void tick();
    void openDevice();

    const int m_sampleRate;
    const QAudioDevice m_requestedDevice;
    const EventCallback m_callback;

    mutable std::mutex m_mutex;
    std::condition_variable m_played;
    std::deque<std::vector<std::int16_t>> m_audio;
    std::size_t m_audioOffset = 0; ///< samples of the first block already given to the device
    std::deque<Event> m_events;
    qint64 m_queuedFrames = 0;
    qint64 m_streamStart = 0;
    qint64 m_playedFrames = 0;
    quint64 m_purgedUpTo = 0;
    bool m_paused = false;
    bool m_discard = false;
    bool m_wakePending = false;
    QString m_deviceName;

    // Player thread only.
    std::unique_ptr<AudioDevice> m_device;
    qint64 m_deviceBase = 0;
    qint64 m_fedFrames = 0;
    bool m_devicePaused = false;

    std::unique_ptr<QThread> m_thread;
    QObject* m_context = nullptr;
    QTimer* m_timer = nullptr;
};

} // namespace vocitor::speech
