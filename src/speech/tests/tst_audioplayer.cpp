/*
 * Tests NullAudioDevice, the silent device whose pace comes from VOCITOR_NULL_SINK_SPEED, and
 * AudioPlayer, which releases word and stream-end events through a callback as their audio plays.
 * ReleaseLog stores each event with its elapsed time under a mutex, so it can be read while events
 * arrive. The tests poll its names with QTRY_ macros until the expected order appears. Speech is
 * silence of a chosen length with words at frame offsets, so timing follows from frame counts at
 * 22050 Hz.
 */
#include <QElapsedTimer>
#include <QTest>

#include "speech/AudioPlayer.h"
#include "speech/NullAudioDevice.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

using namespace vocitor::speech;

namespace {

constexpr int Rate = 22050;

/// What a player released, with the time since the log was made, in milliseconds.
struct ReleaseLog
{
    struct Entry
    {
        AudioPlayer::Event event;
        qint64 msecs;
    };

    AudioPlayer::EventCallback callback()
    {
        return [this](const AudioPlayer::Event& event) {
            std::lock_guard lock(mutex);
            entries.push_back({event, clock.elapsed()});
        };
    }
    std::vector<Entry> snapshot()
    {
        std::lock_guard lock(mutex);
        return entries;
    }
    qsizetype size() { return qsizetype(snapshot().size()); }
    /// "w<begin>" for a word, "e<stream>" for an end.
    QStringList names()
    {
        QStringList list;
        for (const Entry& e : snapshot())
            list << (e.event.kind == AudioPlayer::Event::Kind::Word
                         ? QStringLiteral("w%1").arg(e.event.span.begin)
                         : QStringLiteral("e%1").arg(e.event.stream));
        return list;
    }

    std::mutex mutex;
    std::vector<Entry> entries;
    QElapsedTimer clock;
};

// 44100 zero samples; addSpeech() uses the first seconds * Rate of them, so a piece is at most two
// seconds long.
const std::vector<std::int16_t> Silence(Rate * 2); // two seconds

void addSpeech(AudioPlayer& player, quint64 stream, double seconds,
               std::initializer_list<std::pair<int, qint64>> words)
{
    player.beginStream(stream);
    for (const auto& [begin, frame] : words)
        player.addWord(stream, {begin, begin + 1}, frame);
    player.addAudio(stream, Silence.data(), std::size_t(seconds * Rate));
    player.endStream(stream);
}

} // namespace

class AudioPlayerTest : public QObject
{
    Q_OBJECT
private slots:
    // Each test starts at real-time pace, so a speed set by one test does not carry into the next.
    void init() { qputenv("VOCITOR_NULL_SINK_SPEED", "1"); }

    void nullDeviceSpeed_data()
    {
        QTest::addColumn<QByteArray>("setting");
        QTest::addColumn<double>("speed");
        QTest::newRow("number") << QByteArray("7.5") << 7.5;
        // Text that is not a number, and any value not above zero, fall back to 1.
        QTest::newRow("not a number") << QByteArray("fast") << 1.0;
        QTest::newRow("negative") << QByteArray("-2") << 1.0;
        QTest::newRow("zero") << QByteArray("0") << 1.0;
    }

    void nullDeviceSpeed()
    {
        QFETCH(QByteArray, setting);
        QFETCH(double, speed);
        qputenv("VOCITOR_NULL_SINK_SPEED", setting);
        QCOMPARE(NullAudioDevice::defaultSpeed(), speed);
    }

    void nullDevicePlaysAtItsPaceAndStopsWhenSuspended()
    {
        NullAudioDevice device(Rate, 1.0);
        const auto* data = reinterpret_cast<const char*>(Silence.data());
        // Two bytes per mono 16-bit frame, so frame counts below compare with taken / 2.
        const qint64 bytes = qint64(Silence.size()) * 2;
        const qint64 taken = device.write(data, bytes);
        QVERIFY(taken > 0 && taken < bytes); // it buffers a fraction of a second, as a sound card does
        QVERIFY(device.playedFrames() <= taken / 2);

        QTRY_VERIFY(device.playedFrames() > 0);
        device.suspend();
        const qint64 atSuspend = device.playedFrames();
        QTest::qWait(150);
        // While suspended, no further frames count as played.
        QCOMPARE(device.playedFrames(), atSuspend);
        device.resume();
        QTRY_VERIFY(device.playedFrames() > atSuspend);
        QTRY_COMPARE(device.playedFrames(), taken / 2); // and stalls when the samples run out
        device.discard();
        QCOMPARE(device.playedFrames(), 0);
    }

    void fasterNullDevice()
    {
        NullAudioDevice device(Rate, 100.0);
        // Ten seconds at 22050 Hz are 220500 frames.
        const std::vector<std::int16_t> tenSeconds(Rate * 10);
        QCOMPARE(
            device.write(reinterpret_cast<const char*>(tenSeconds.data()), qint64(tenSeconds.size()) * 2),
            qint64(tenSeconds.size()) * 2);
        // Ten seconds of sound play in a tenth of a second.
        QTRY_COMPARE_WITH_TIMEOUT(device.playedFrames(), qint64(tenSeconds.size()), 3000);
    }

    void wordsAreReleasedWhenTheirSoundIsPlayed()
    {
        ReleaseLog log;
        AudioPlayer player(Rate, {}, log.callback());
        // Started after the player is built, so times count from just before the speech is queued.
        log.clock.start();
        // The word at text position 5 lies at frame 11025, half a second into the one-second
        // piece.
        addSpeech(player, 1, 1.0, {{0, 0}, {5, Rate / 2}});
        QTRY_COMPARE_WITH_TIMEOUT(log.names(), (QStringList{"w0", "w5", "e1"}), 5000);
        const auto entries = log.snapshot();
        // The silent device plays at the real-time pace: never ahead of the sound.
        QVERIFY2(entries[1].msecs >= 450, qPrintable(QString::number(entries[1].msecs)));
        QVERIFY2(entries[2].msecs >= 950, qPrintable(QString::number(entries[2].msecs)));
        QCOMPARE(player.deviceName(), QStringLiteral("null"));
    }

    void pauseHoldsEverything()
    {
        // At speed 20 the two seconds play in about 0.1 s once resumed.
        qputenv("VOCITOR_NULL_SINK_SPEED", "20");
        ReleaseLog log;
        AudioPlayer player(Rate, {}, log.callback());
        player.setPaused(true);
        addSpeech(player, 1, 2.0, {{0, 0}, {3, Rate}});
        // At this speed, 300 ms would be enough to play everything if the pause did not hold it.
        QTest::qWait(300);
        QCOMPARE(log.size(), 0);
        player.setPaused(false);
        QTRY_COMPARE_WITH_TIMEOUT(log.names(), (QStringList{"w0", "w3", "e1"}), 5000);
    }

    void purgeDropsEverythingOfTheStreams()
    {
        qputenv("VOCITOR_NULL_SINK_SPEED", "5");
        ReleaseLog log;
        AudioPlayer player(Rate, {}, log.callback());
        addSpeech(player, 1, 2.0, {{0, 0}, {7, Rate}});
        QTRY_COMPARE(log.names(), QStringList{"w0"});
        // Purging after the first word drops the rest of stream 1, including its word at frame
        // 22050 and its end event.
        player.purge(1);
        addSpeech(player, 1, 1.0, {{9, 0}}); // late pieces of a purged stream
        QTest::qWait(500);
        // Nothing of stream 1 is released after the purge, even pieces added later.
        QCOMPARE(log.names(), QStringList{"w0"});
        // A stream with another number still plays normally.
        addSpeech(player, 2, 0.5, {{4, 0}});
        QTRY_COMPARE_WITH_TIMEOUT(log.names(), (QStringList{"w0", "w4", "e2"}), 5000);
    }

    void eventsWithoutSoundWaitForTheSoundBeforeThem()
    {
        // Speech written to a file has no sound here; its events still come after the speech queued earlier.
        qputenv("VOCITOR_NULL_SINK_SPEED", "5");
        ReleaseLog log;
        AudioPlayer player(Rate, {}, log.callback());
        addSpeech(player, 1, 1.0, {{0, 0}});
        player.beginStream(2);
        // Frame -1 marks a word that has no sound of its own.
        player.addWord(2, {8, 9}, -1);
        player.endStream(2);
        // Stream 2's events come only after all of stream 1, its end included.
        QTRY_COMPARE_WITH_TIMEOUT(log.names(), (QStringList{"w0", "e1", "w8", "e2"}), 5000);
    }

    void waitForRoomEndsWhenStopped()
    {
        AudioPlayer player(Rate, {}, [](const AudioPlayer::Event&) {});
        player.setPaused(true);
        player.beginStream(1);
        // Two seconds are queued on a paused player, so room for Rate / 10 frames never appears
        // through playing.
        player.addAudio(1, Silence.data(), Silence.size());
        std::atomic_bool stop = false;
        // The predicate lets waitForRoom() give up; with the player paused, setting stop is the
        // only way out.
        std::thread waiter([&] { player.waitForRoom(Rate / 10, [&] { return stop.load(); }); });
        QTest::qWait(100);
        stop = true;
        waiter.join(); // returns instead of waiting for a paused player forever
    }
};

QTEST_GUILESS_MAIN(AudioPlayerTest)
#include "tst_audioplayer.moc"
