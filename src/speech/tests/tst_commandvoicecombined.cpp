/*
 * Exercises CombinedSpeechEngine::createDefault over a temporary folder of test voices. The
 * combined engine lists the espeak-ng voices first and the command voices after them, and sends
 * each call to the engine that owns the selected voice. Queued calls must keep the order they were
 * made in, even across the two engines. Every slot builds a fresh engine, and EventLog turns its
 * signals into one ordered list of strings to compare against. The voice files in m_dir are
 * written once in initTestCase and shared by all tests, so a test that renames a script puts it
 * back before it finishes.
 */
#include <QTemporaryDir>
#include <QTest>

#include "CommandVoiceTestVoices.h"
#include "SoxTool.h"
#include "speech/CombinedSpeechEngine.h"
#include "speech/CommandVoiceEngine.h"
#include "speech/EspeakEngine.h"
#include "speech/WaveFileStream.h"

#include <cmath>

using namespace vocitor::speech;
using namespace vocitor::speech::test;

namespace {

// Upper bound, in milliseconds, for every QTRY wait on speech to start or end.
constexpr int SpeechTimeout = 30000;

// Twelve copies of one sentence: long enough that purge and pause reach the engine while it is
// still in the middle of speaking.
QString longRussianText()
{
    QString text;
    for (int i = 0; i < 12; ++i)
        text += QStringLiteral("Медленно и спокойно читаем длинный текст, чтобы было что остановить. ");
    return text;
}

/// Everything the voice reported, in order: "w<stream>:<word>", "end<stream>", "error<stream>".
struct EventLog
{
    // When texts is given, each word entry carries the slice of that stream's text the word points
    // at; without it the slice is empty. For example, stream 3 speaking "четыре пять" with
    // position 0 and length 6 logs "w3:четыре".
    EventLog(SpeechEngine& engine, const QHash<int, QString>* texts = nullptr)
    {
        QObject::connect(&engine, &SpeechEngine::word, &context,
                         [this, texts](int stream, int position, int length) {
                             sequence << QStringLiteral("w%1:%2").arg(stream).arg(
                                 texts ? texts->value(stream).mid(position, length) : QString());
                             ++words;
                         });
        QObject::connect(&engine, &SpeechEngine::endStream, &context, [this](int stream) {
            ends << stream;
            sequence << QStringLiteral("end%1").arg(stream);
        });
        QObject::connect(&engine, &SpeechEngine::speechError, &context,
                         [this](int stream, const SpeechError& e) {
                             errors << e;
                             sequence << QStringLiteral("error%1").arg(stream);
                         });
    }
    // Receiver for all three connections: it is destroyed with the log, which drops the lambdas
    // capturing this, so none of them can run on a destroyed log.
    QObject context;
    QStringList sequence;
    QList<int> ends;
    QList<SpeechError> errors;
    int words = 0;
};

// Length of a sound file in seconds as sox reports it; -1, with a warning, when sox cannot read
// the file.
double seconds(const QString& path)
{
    QString error;
    const auto info = soxInfo(path, error);
    if (!info) qWarning().noquote() << error;
    return info ? info->seconds : -1;
}

} // namespace

class CommandVoiceCombinedTest : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;

    // A new combined engine per test, built over the shared voice folder; the unique_ptr takes
    // ownership of the returned pointer.
    std::unique_ptr<CombinedSpeechEngine> engine() const
    {
        return std::unique_ptr<CombinedSpeechEngine>(CombinedSpeechEngine::createDefault(m_dir.path()));
    }

private slots:
    // Runs once: fails the whole test case when the external programs are missing, then writes the
    // test voices and a "Gone" voice whose script only runs cat. aWaitingCallThatFailsStillEnds
    // uses that voice.
    void initTestCase()
    {
        const QString missing = missingPrograms();
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
        QVERIFY(m_dir.isValid());
        QVERIFY(writeTestVoices(m_dir.path()));
        QVERIFY(writeFile(m_dir.filePath("gone.sh"), "#!/bin/sh\ncat\n", true));
        QVERIFY(writeFile(m_dir.filePath("gone.voice"), "name = Gone\ncommand = ./gone.sh\n"));
    }

    // Before every test: the silent output at speed 20, so nothing is heard and the speech takes a
    // fraction of its real time.
    void init()
    {
        qputenv("VOCITOR_AUDIO_OUTPUT", "null");
        qputenv("VOCITOR_NULL_SINK_SPEED", "20");
    }

    void voiceListIsEspeakThenCommandVoices()
    {
        auto combined = engine();
        EspeakEngine espeak;
        CommandVoiceEngine commands(m_dir.path());
        const QList<VoiceInfo> voices = combined->voices();
        // More than ten espeak-ng voices keeps the list comparison below from passing with an
        // empty espeak-ng list.
        QVERIFY(espeak.voices().size() > 10);
        QCOMPARE(voices, espeak.voices() + commands.voices());
        QCOMPARE(combined->engineCount(), 2);
        QVERIFY(combined->isAvailable());

        // The program's own language first, as espeak-ng chooses it.
        QCOMPARE(combined->voice(), espeak.voice());
        QCOMPARE(combined->engineName(), QStringLiteral("espeak-ng"));
        QVERIFY(combined->setVoice(QStringLiteral("Sine raw")));
        const QList<VoiceInfo> own = commands.voices();
        const auto sine =
            std::find_if(own.begin(), own.end(), [](const VoiceInfo& v) { return v.name == "Sine raw"; });
        // The combined index is the espeak-ng voice count plus the voice's place in the command
        // list. For example, with N espeak-ng voices and "Sine raw" at command position k,
        // voiceIndex is N + k.
        QCOMPARE(combined->voiceIndex(), int(espeak.voices().size() + (sine - own.begin())));
        QCOMPARE(combined->voice().name, QStringLiteral("Sine raw"));
        QCOMPARE(combined->engineName(), QStringLiteral("command voices"));
        // The last combined index is the last command voice.
        QVERIFY(combined->setVoice(int(voices.size()) - 1));
        QCOMPARE(combined->voice().name, QStringLiteral("WAV 24-bit"));
        // An index past the end, -1 and an unknown name are all refused, and the previous voice
        // stays selected.
        QVERIFY(!combined->setVoice(int(voices.size())));
        QVERIFY(!combined->setVoice(-1));
        QCOMPARE(combined->voice().name, QStringLiteral("WAV 24-bit"));
        QVERIFY(!combined->setVoice(QStringLiteral("Nobody")));
        // Choosing an espeak-ng voice by name moves engineName back to espeak-ng.
        QVERIFY(combined->setVoice(QStringLiteral("English (Great Britain)")));
        QCOMPARE(combined->voice().language, QStringLiteral("en-gb"));
        QCOMPARE(combined->engineName(), QStringLiteral("espeak-ng"));
    }

    void speechStaysInTheOrderOfTheCalls()
    {
        auto combined = engine();
        QHash<int, QString> texts;
        EventLog log(*combined, &texts);
        // Sets the voice and queues an async call, remembering the text under its stream number so
        // the log can show which words were spoken.
        const auto say = [&](const QString& voice, const QString& text) {
            combined->setVoice(voice);
            const int stream = combined->speak(text, SpeechEngine::Async | SpeechEngine::IsNotXml);
            texts.insert(stream, text);
            return stream;
        };
        // Stream numbers count up from 1 across both engines in the order of the calls.
        QCOMPARE(say("Russian", "Раз два."), 1);
        QCOMPARE(say("Sine raw", "три"), 2);
        QCOMPARE(say("Russian", "четыре пять"), 3);
        // Empty text still gets a stream number and an end, but no words.
        QCOMPARE(say("Espeak WAV", QString()), 4);
        QCOMPARE(say("Espeak WAV", "шесть"), 5);
        QCOMPARE(say("Russian", "семь"), 6);
        // Waits for all six ends, then another 200 ms so that any late event would show up in the
        // sequence before it is compared.
        QTRY_COMPARE_WITH_TIMEOUT(log.ends.size(), 6, SpeechTimeout);
        QTest::qWait(200);
        // Each stream's words and end come before the next stream's events, even where consecutive
        // calls go to different engines.
        QCOMPARE(log.sequence,
                 (QStringList{"w1:Раз", "w1:два", "end1", "w2:три", "end2", "w3:четыре", "w3:пять", "end3",
                              "end4", "w5:шесть", "end5", "w6:семь", "end6"}));
        // Once every end has been reported, nothing is pending and waitUntilDone(0) returns true
        // at once.
        QVERIFY(combined->waitUntilDone(0));
    }

    void eachCallKeepsTheSettingsOfItsTime()
    {
        // The tone calls wait behind espeak-ng's sentence; each still takes the rate it was made with.
        auto combined = engine();
        QTemporaryDir out;
        auto file = std::make_shared<WaveFileStream>();
        QVERIFY(file->open(out.filePath("rates.wav")));
        // Everything spoken while this stream is set goes into rates.wav.
        combined->setAudioOutputStream(file);
        EventLog log(*combined);
        QVERIFY(combined->speak(QStringLiteral("Предложение."), SpeechEngine::Async) > 0);
        QVERIFY(combined->setVoice(QStringLiteral("Sine raw")));
        // Set after the first call was queued, so it applies only to the calls made from here on.
        combined->setRate(10);
        QVERIFY(combined->speak(QStringLiteral("быстро"), SpeechEngine::Async) > 0);
        combined->setRate(-10);
        combined->setVolume(50);
        const int last = combined->speak(QStringLiteral("медленно"), SpeechEngine::Async);
        // Put back right after the last call, while the tone calls are still waiting: they must
        // keep the file, rate and volume they were made with.
        combined->setAudioOutputStream(nullptr);
        combined->setRate(0);
        combined->setVolume(100);
        QTRY_VERIFY_WITH_TIMEOUT(log.ends.contains(last), SpeechTimeout);
        QVERIFY(file->close());

        EspeakEngine espeak;
        auto alone = std::make_shared<WaveFileStream>();
        QVERIFY(alone->open(out.filePath("sentence.wav")));
        espeak.setAudioOutputStream(alone);
        espeak.speak(QStringLiteral("Предложение."), SpeechEngine::Synchronous);
        QVERIFY(alone->close());
        // The espeak-ng sentence alone, plus the tone at rate +10 (0.67 s) and at rate -10 (6.0
        // s), the same lengths as in rateReachesTheProgram. Volume 50 does not change the length.
        const double expected = seconds(out.filePath("sentence.wav")) + 0.67 + 6.0;
        const double got = seconds(out.filePath("rates.wav"));
        QVERIFY2(std::abs(got - expected) < 0.01,
                 qPrintable(QStringLiteral("%1 s, not %2 s").arg(got).arg(expected)));
    }

    void purgeStopsEveryEngine()
    {
        auto combined = engine();
        EventLog log(*combined);
        // Two long texts: first an espeak-ng voice, then the "Espeak WAV" command voice, so the
        // purge reaches both engines.
        QVERIFY(combined->speak(longRussianText(), SpeechEngine::Async) > 0);
        QVERIFY(combined->setVoice(QStringLiteral("Espeak WAV")));
        QVERIFY(combined->speak(longRussianText(), SpeechEngine::Async) > 0);
        QTRY_VERIFY_WITH_TIMEOUT(log.words > 0, SpeechTimeout);
        // Still speaking after 50 ms, so the purge below really stops something.
        QVERIFY(!combined->waitUntilDone(50));
        combined->purge();
        // After purge returns, nothing is left pending.
        QVERIFY(combined->waitUntilDone(0));
        const int wordsAtPurge = log.words;
        // No words for 500 ms after the purge, and purged streams never report an end.
        QTest::qWait(500);
        QCOMPARE(log.words, wordsAtPurge);
        QVERIFY(log.ends.isEmpty());

        // A command voice speaking when the purge comes: its program is killed.
        QVERIFY(combined->setVoice(QStringLiteral("Hang")));
        QFile::remove(m_dir.filePath("pids"));
        QVERIFY(combined->speak(QStringLiteral("Ждём."), SpeechEngine::Async) > 0);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_dir.filePath("pids")), SpeechTimeout);
        QFile pids(m_dir.filePath("pids"));
        QVERIFY(pids.open(QIODevice::ReadOnly));
        // The Hang voice writes space-separated process ids into the file; the first one is its
        // shell.
        const qint64 shell = pids.readAll().split(' ').value(0).toLongLong();
        QVERIFY(shell > 0 && QFile::exists(QStringLiteral("/proc/%1").arg(shell)));
        // Empty text with PurgeBeforeSpeak only purges and returns 0; the shell's /proc entry is
        // already gone when the call returns.
        QCOMPARE(combined->speak(QString(), SpeechEngine::PurgeBeforeSpeak), 0);
        QVERIFY(!QFile::exists(QStringLiteral("/proc/%1").arg(shell)));

        QVERIFY(combined->setVoice(QStringLiteral("Russian")));
        const int next = combined->speak(QStringLiteral("Снова."), SpeechEngine::Async);
        // After the purges a new call speaks normally, and its end is the only one the log ever
        // received.
        QTRY_COMPARE_WITH_TIMEOUT(log.ends, QList<int>{next}, SpeechTimeout);
        QVERIFY(log.errors.isEmpty());
    }

    void pauseHoldsEveryEngine()
    {
        auto combined = engine();
        EventLog log(*combined);
        const int first = combined->speak(longRussianText(), SpeechEngine::Async);
        QVERIFY(combined->setVoice(QStringLiteral("Sine raw")));
        // Queued behind the long espeak-ng text, so the tone is still waiting when the pause
        // comes.
        const int second = combined->speak(QStringLiteral("тон"), SpeechEngine::Async);
        QTRY_VERIFY_WITH_TIMEOUT(log.words > 0, SpeechTimeout);
        combined->pause();
        QVERIFY(combined->isPaused());
        // 100 ms lets events released just before the pause arrive before the count is taken.
        QTest::qWait(100);
        const int wordsAtPause = log.words;
        QTest::qWait(500);
        QCOMPARE(log.words, wordsAtPause);
        // Paused speech is not done.
        QVERIFY(!combined->waitUntilDone(0));
        combined->resume();
        // After the resume both streams finish, in the order they were made.
        QTRY_COMPARE_WITH_TIMEOUT(log.ends, (QList<int>{first, second}), SpeechTimeout);
    }

    void aWaitingCallThatFailsStillEnds()
    {
        auto combined = engine();
        EventLog log(*combined);
        const int first = combined->speak(QStringLiteral("Сначала это предложение."), SpeechEngine::Async);
        QVERIFY(combined->setVoice(QStringLiteral("Gone")));
        // The script is renamed after the voice was chosen, so the Gone call fails only when its
        // turn comes.
        QVERIFY(QFile::rename(m_dir.filePath("gone.sh"), m_dir.filePath("gone.sh.away")));
        const int second = combined->speak(QStringLiteral("Не прозвучит."), SpeechEngine::Async);
        // A closed file is refused at once, waiting or not.
        combined->setAudioOutputStream(std::make_shared<WaveFileStream>());
        // Refused at once with -1 and recorded in lastError, and no stream is queued.
        QCOMPARE(combined->speak(QStringLiteral("Нет."), SpeechEngine::Async), -1);
        QVERIFY(combined->lastError().message.contains("not open"));
        combined->setAudioOutputStream(nullptr);
        QVERIFY(combined->setVoice(QStringLiteral("Russian")));
        const int third = combined->speak(QStringLiteral("Потом это."), SpeechEngine::Async);
        // The failed second call does not stop the queue: all three streams end, in call order.
        QTRY_COMPARE_WITH_TIMEOUT(log.ends, (QList<int>{first, second, third}), SpeechTimeout);
        // Puts the script back for later tests that share m_dir.
        QVERIFY(QFile::rename(m_dir.filePath("gone.sh.away"), m_dir.filePath("gone.sh")));
        QCOMPARE(log.errors.size(), 1);
        QCOMPARE(log.errors[0].source, QStringLiteral("Gone"));
        // The second call's error sits between the end of the first call and its own end: the
        // failure is reported at its turn, not when the call was queued.
        const auto at = log.sequence.indexOf(QStringLiteral("error%1").arg(second));
        QCOMPARE(log.sequence.value(at - 1), QStringLiteral("end%1").arg(first));
        QCOMPARE(log.sequence.value(at + 1), QStringLiteral("end%1").arg(second));
    }

    void synchronousSpeakWaitsForTheCallsBefore()
    {
        auto combined = engine();
        EventLog log(*combined);
        const int first = combined->speak(QStringLiteral("Первое предложение."), SpeechEngine::Async);
        QVERIFY(combined->setVoice(QStringLiteral("Sine raw")));
        // A synchronous call returns only after the earlier async call and its own speech are both
        // done.
        const int second = combined->speak(QStringLiteral("тон"), SpeechEngine::Synchronous);
        QVERIFY(second > first);
        QVERIFY(combined->waitUntilDone(0));
        QTRY_COMPARE_WITH_TIMEOUT(log.ends, (QList<int>{first, second}), SpeechTimeout);
    }
};

QTEST_GUILESS_MAIN(CommandVoiceCombinedTest)
#include "tst_commandvoicecombined.moc"
