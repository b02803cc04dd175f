/*
 * Runs the espeak-ng engine for real and checks what callers can observe. That covers the voice
 * list and voice choice, clamping of rate, volume and pitch, and the rate-to-words-per-minute
 * table. It also covers word events whose offsets index the caller's own text, one endStream per
 * speak call in call order, purge, pause and resume, and speaking into a wave file. EventLog keeps
 * the word and endStream signals in arrival order, and because events can still arrive after speak
 * returns, tests wait with QTRY macros or qWaitFor before reading it. init sends speech to the
 * sped-up silent output, so each test runs alike with or without a sound card.
 */
#include <QMediaDevices>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "i18n/Messages.h"
#include "speech/EspeakEngine.h"
#include "speech/WaveFileStream.h"

using namespace vocitor::speech;

namespace {

// About 40 seconds of speech: long enough to be stopped or paused in the middle at any speed-up used here.
QString longRussianText()
{
    // Twelve copies of one sentence make a text that is still playing when a test purges or pauses
    // it.
    QString text;
    for (int i = 0; i < 12; ++i)
        text += QStringLiteral("Медленно и спокойно читаем длинный текст, чтобы было что остановить. ");
    return text;
}

/// Everything a voice reported, in order.
struct EventLog
{
    // Each connection uses the context member as its receiver, so it is dropped when the log is
    // destroyed; a log declared after its engine dies first, and no signal reaches freed lists.
    explicit EventLog(SpeechEngine& engine)
    {
        QObject::connect(&engine, &SpeechEngine::word, &context,
                         [this](int stream, int position, int length) {
                             words.append({stream, position, length});
                         });
        QObject::connect(&engine, &SpeechEngine::endStream, &context,
                         [this](int stream) { ends.append(stream); });
    }

    // position and length are QString (UTF-16) offsets into the text passed to speak, so
    // text.mid(position, length) yields the word as written.
    struct Word
    {
        int stream, position, length;
    };
    QObject context;
    QList<Word> words;
    QList<int> ends;
};

// In milliseconds, as both the QTRY_*_WITH_TIMEOUT macros and qWaitFor take it.
constexpr int SpeechTimeout = 30000;

} // namespace

class SpeechEngineTest : public QObject
{
    Q_OBJECT
private:
    /// The wave file of a sentence spoken at a rate; empty when the sentence was not spoken word by word.
    static QByteArray recordAtRate(const QTemporaryDir& dir, int rate)
    {
        // Rate is set before speaking, and setAudioOutputStream sends the audio into the file
        // instead of the device; speak has no Async flag, so it returns only once the speech is
        // done and the file can be closed right after.
        EspeakEngine engine;
        engine.setRate(rate);
        EventLog log(engine);
        auto file = std::make_shared<WaveFileStream>();
        const QString path = dir.filePath(QStringLiteral("rate%1.wav").arg(rate));
        // A file that cannot be opened yields an empty array, which then fails the size checks of
        // the caller.
        if (!file->open(path)) return {};
        engine.setAudioOutputStream(file);
        engine.speak(QStringLiteral("Проверка медленной речи."), SpeechEngine::IsNotXml);
        file->close();
        // The sentence has three words; fewer or more word events, or no end within the timeout,
        // make the recording count as failed.
        if (!QTest::qWaitFor([&] { return log.ends.size() == 1; }, SpeechTimeout) || log.words.size() != 3)
            return {};
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void init()
    {
        // The tests play on the sped-up silent device even where a sound card is present.
        qputenv("VOCITOR_AUDIO_OUTPUT", "null");
        qputenv("VOCITOR_NULL_SINK_SPEED", "20");
    }

    void soundDeviceChosenAutomatically()
    {
        // Without a sound server (as in CI) speech goes to the silent stand-in by itself.
        qunsetenv("VOCITOR_AUDIO_OUTPUT");
        EspeakEngine engine;
        QVERIFY(engine.speak(QStringLiteral("Да."), SpeechEngine::IsNotXml) > 0);
        QVERIFY(engine.waitUntilDone(0));
        // With no output device the engine must pick the silent "null" output; otherwise it must
        // pick the system default device by its description.
        const QString expected = QMediaDevices::audioOutputs().isEmpty()
                                     ? QStringLiteral("null")
                                     : QMediaDevices::defaultAudioOutput().description();
        QCOMPARE(engine.audioDeviceName(), expected);
    }

    void voiceList()
    {
        EspeakEngine engine;
        QVERIFY(engine.isAvailable());
        QCOMPARE(engine.engineName(), QStringLiteral("espeak-ng"));
        const QList<VoiceInfo> voices = engine.voices();
        QVERIFY(voices.size() > 10);
        const auto has = [&](const QString& name, const QString& language) {
            return std::any_of(voices.begin(), voices.end(),
                               [&](const VoiceInfo& v) { return v.name == name && v.language == language; });
        };
        QVERIFY(has(QStringLiteral("Russian"), QStringLiteral("ru")));
        QVERIFY(has(QStringLiteral("English (Great Britain)"), QStringLiteral("en-gb")));
        // The voice list must be sorted by name, ignoring case.
        for (int i = 1; i < voices.size(); ++i)
            QVERIFY2(voices[i - 1].name.compare(voices[i].name, Qt::CaseInsensitive) <= 0,
                     qPrintable(voices[i].name));

        QCOMPARE(engine.voice().language, QStringLiteral("ru")); // the program's own language first
        QVERIFY(engine.setVoice(QStringLiteral("English (Great Britain)")));
        QCOMPARE(engine.voice().language, QStringLiteral("en-gb"));
        // An unknown name or an index outside 0..size-1 fails and leaves the current voice as it
        // was.
        QVERIFY(!engine.setVoice(QStringLiteral("Nobody")));
        QVERIFY(!engine.setVoice(int(voices.size())));
        QVERIFY(!engine.setVoice(-1));
        QCOMPARE(engine.voice().name, QStringLiteral("English (Great Britain)"));
        // Index 0 selects the first voice of the sorted list, the same entry voices() returned.
        QVERIFY(engine.setVoice(0));
        QCOMPARE(engine.voice(), voices[0]);
    }

    void parametersAreClamped()
    {
        EspeakEngine engine;
        // The rows show the ranges: rate -10..10, volume 0..100, and pitch no lower than -10.
        engine.setRate(-12);
        QCOMPARE(engine.rate(), -10);
        engine.setRate(11);
        QCOMPARE(engine.rate(), 10);
        engine.setVolume(150);
        QCOMPARE(engine.volume(), 100);
        engine.setVolume(-1);
        QCOMPARE(engine.volume(), 0);
        engine.setPitch(-20);
        QCOMPARE(engine.pitch(), -10);
    }

    void wordsPerMinute_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("wpm");
        // The rows fit 175·3^(rate/10), rounded, but never below 80: 5 gives 303.1 → 303, -7 gives
        // 81.1 → 81, -8 gives 72.7 → 80.
        QTest::newRow("-10 is below the floor") << -10 << 80;
        QTest::newRow("-8 is below the floor") << -8 << 80;
        QTest::newRow("-7") << -7 << 81;
        QTest::newRow("-1") << -1 << 157;
        QTest::newRow("0") << 0 << 175;
        QTest::newRow("5") << 5 << 303;
        QTest::newRow("10") << 10 << 525;
    }

    void wordsPerMinute()
    {
        QFETCH(int, rate);
        QFETCH(int, wpm);
        QCOMPARE(EspeakEngine::wordsPerMinute(rate), wpm);
    }

    void wordEventsPointIntoTheCallersText_data()
    {
        QTest::addColumn<QString>("voice");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isXml");
        QTest::addColumn<QStringList>("words");

        // Tags and attributes never show up as words; the positions skip them and still index the
        // original markup string.
        QTest::newRow("Cyrillic with pitch markup")
            << "Russian"
            << "<pitch absmiddle=\"5\"> Привет, мир. Как дела? </pitch>" << true
            << QStringList{"Привет", "мир", "Как", "дела"};
        QTest::newRow("negative pitch and silence")
            << "Russian"
            << "Раз <pitch absmiddle=\"-4\"> два </pitch> три<silence msec=\"100\"/> четыре" << true
            << QStringList{"Раз", "два", "три", "четыре"};
        // Without the XML flag, '&' and "<b>" are plain text, giving the words "&" and "b"; the
        // emoji is one word whose length covers both UTF-16 units of its surrogate pair.
        QTest::newRow("plain text with markup characters, a number and an emoji")
            << "Russian"
            << "Кот & пёс <b> 1984 😀 конец" << false
            << QStringList{"Кот", "&", "пёс", "b", "1984", "😀", "конец"};
        QTest::newRow("phonemes") << "Russian"
                                  << "Это <PRON SYM=\"p' o s\">кот</PRON> тут" << true
                                  << QStringList{"Это", "кот", "тут"};
        QTest::newRow("English IPA") << "English (Great Britain)"
                                     << "Say <phoneme alphabet=\"ipa\" ph=\"həˈləʊ\">hi</phoneme> twice"
                                     << true << QStringList{"Say", "hi", "twice"};
        QTest::newRow("CR LF") << "Russian"
                               << "Первая строка.\r\nВторая строка." << false
                               << QStringList{"Первая", "строка", "Вторая", "строка"};
    }

    void wordEventsPointIntoTheCallersText()
    {
        QFETCH(QString, voice);
        QFETCH(QString, text);
        QFETCH(bool, isXml);
        QFETCH(QStringList, words);
        EspeakEngine engine;
        QVERIFY(engine.setVoice(voice));
        EventLog log(engine);
        const int stream =
            engine.speak(text, SpeechEngine::Async | (isXml ? SpeechEngine::IsXml : SpeechEngine::IsNotXml));
        QVERIFY(stream > 0);
        // The end must come for this stream and for no other.
        QTRY_COMPARE_WITH_TIMEOUT(log.ends, QList<int>{stream}, SpeechTimeout);
        QStringList spoken;
        for (const auto& w : log.words) {
            QCOMPARE(w.stream, stream);
            spoken << text.mid(w.position, w.length);
        }
        QCOMPARE(spoken, words);
    }

    void oneEndPerSpeakCallInOrder()
    {
        EspeakEngine engine;
        EventLog log(engine);
        const int a = engine.speak(QStringLiteral("Раз."), SpeechEngine::Async);
        // An empty text still gets its own id, between the other two, and its own end, but no
        // words.
        const int b = engine.speak(QString(), SpeechEngine::Async);
        const int c = engine.speak(QStringLiteral("Три."), SpeechEngine::Async);
        QVERIFY(a > 0 && b > a && c > b);
        QTRY_COMPARE_WITH_TIMEOUT(log.ends.size(), 3, SpeechTimeout);
        // The extra wait lets a late or duplicate end arrive before the exact comparison.
        QTest::qWait(200);
        QCOMPARE(log.ends, (QList<int>{a, b, c}));
        QVERIFY(
            std::all_of(log.words.begin(), log.words.end(), [&](const auto& w) { return w.stream != b; }));
    }

    void emptyTextEndsItsStream()
    {
        EspeakEngine engine;
        EventLog log(engine);
        const int stream = engine.speak(QString(), SpeechEngine::Async | SpeechEngine::IsNotXml);
        QVERIFY(stream > 0);
        QTRY_COMPARE_WITH_TIMEOUT(log.ends, QList<int>{stream}, SpeechTimeout);
        QVERIFY(log.words.isEmpty());
    }

    void purgeStopsAtOnceAndNothingFollows()
    {
        EspeakEngine engine;
        EventLog log(engine);
        QVERIFY(engine.speak(longRussianText(), SpeechEngine::Async) > 0);
        QTRY_VERIFY_WITH_TIMEOUT(!log.words.isEmpty(), SpeechTimeout);
        // After 50 ms the long text is still being spoken.
        QVERIFY(!engine.waitUntilDone(50));

        // A purge-only call returns 0 instead of a stream id and finishes at once, so
        // waitUntilDone(0) succeeds right after it.
        QCOMPARE(engine.speak(QString(), SpeechEngine::PurgeBeforeSpeak), 0);
        QVERIFY(engine.waitUntilDone(0));
        const auto wordsAtPurge = log.words.size();
        QTest::qWait(500);
        // After the purge no word arrives, and the purged stream never gets its endStream.
        QCOMPARE(log.words.size(), wordsAtPurge);
        QVERIFY(log.ends.isEmpty());

        // The voice speaks again afterwards.
        const int next = engine.speak(QStringLiteral("Снова."), SpeechEngine::Async);
        QTRY_COMPARE_WITH_TIMEOUT(log.ends, QList<int>{next}, SpeechTimeout);
    }

    void purgeBeforeSpeakingReplacesTheQueue()
    {
        EspeakEngine engine;
        EventLog log(engine);
        const int first = engine.speak(longRussianText(), SpeechEngine::Async);
        // A second long text is queued behind the first; its id is not needed, since it must be
        // purged unheard.
        engine.speak(longRussianText(), SpeechEngine::Async);
        QTRY_VERIFY_WITH_TIMEOUT(!log.words.isEmpty(), SpeechTimeout);
        const auto before = log.words.size();
        const int replacing = engine.speak(QStringLiteral("Новый текст."),
                                           SpeechEngine::Async | SpeechEngine::PurgeBeforeSpeak);
        QTRY_COMPARE_WITH_TIMEOUT(log.ends, QList<int>{replacing}, SpeechTimeout);
        QTest::qWait(200);
        // Neither purged stream ever ends; only the replacing one does.
        QCOMPARE(log.ends, QList<int>{replacing});
        for (auto i = before; i < log.words.size(); ++i)
            QCOMPARE(log.words[i].stream, replacing);
        // The first recorded word proves the first text had started before the purge.
        QCOMPARE(log.words.first().stream, first);
    }

    void pauseHoldsEverythingUntilResume()
    {
        EspeakEngine engine;
        EventLog log(engine);
        const int stream = engine.speak(longRussianText(), SpeechEngine::Async);
        QTRY_VERIFY_WITH_TIMEOUT(!log.words.isEmpty(), SpeechTimeout);
        engine.pause();
        QVERIFY(engine.isPaused());
        QTest::qWait(100); // events released just before the pause still arrive
        const auto wordsAtPause = log.words.size();
        QTest::qWait(500);
        QCOMPARE(log.words.size(), wordsAtPause);
        QVERIFY(log.ends.isEmpty());
        // While paused the engine does not count as done.
        QVERIFY(!engine.waitUntilDone(0));

        engine.resume();
        QVERIFY(!engine.isPaused());
        QTRY_COMPARE_WITH_TIMEOUT(log.ends, QList<int>{stream}, SpeechTimeout);
        QVERIFY(log.words.size() > wordsAtPause);
    }

    void synchronousSpeakReturnsWhenSpoken()
    {
        EspeakEngine engine;
        EventLog log(engine);
        const int stream = engine.speak(QStringLiteral("Один, два."), SpeechEngine::IsNotXml);
        QVERIFY(stream > 0);
        QVERIFY(engine.waitUntilDone(0));
        QTRY_COMPARE_WITH_TIMEOUT(log.ends, QList<int>{stream}, SpeechTimeout);
        // "Один, два." gives exactly two word events; the comma is no word.
        QCOMPARE(log.words.size(), 2);
    }

    void slowestRatesAreClampedAndStillSpeak()
    {
        QTemporaryDir dir;
        const QByteArray normal = recordAtRate(dir, 0);
        // Per the wordsPerMinute rows, -10 and -8 both come out at 80 words per minute, so their
        // recordings should be nearly the same length.
        const QByteArray slowest = recordAtRate(dir, -10);
        const QByteArray clamped = recordAtRate(dir, -8);
        QVERIFY(normal.size() > 10000);
        // 80 against 175 words per minute should make the slowest file over 1.4 times the normal
        // one.
        QVERIFY2(slowest.size() > normal.size() * 1.4, qPrintable(QString::number(slowest.size())));
        // espeak-ng varies a few samples from one call to the next; the two rates speak alike.
        QVERIFY2(std::abs(slowest.size() - clamped.size()) < slowest.size() / 200,
                 qPrintable(QString::number(clamped.size())));
    }

    void speakingIntoAClosedFileFails()
    {
        EspeakEngine engine;
        // The stream was never opened, so speak fails with -1 and leaves an error naming
        // espeak-ng, its text led by the localized voice-engine message.
        engine.setAudioOutputStream(std::make_shared<WaveFileStream>());
        QCOMPARE(engine.speak(QStringLiteral("Да."), SpeechEngine::Async), -1);
        const SpeechError error = engine.lastError();
        QVERIFY(error.isError());
        QCOMPARE(error.source, QStringLiteral("espeak-ng"));
        QVERIFY(error.text().startsWith(vocitor::i18n::msg(u"Msg_VoiceEngineError") +
                                        QStringLiteral(" espeak-ng: ")));
        // Setting the stream to nullptr sends speech to the device again, and speaking works once
        // more.
        engine.setAudioOutputStream(nullptr);
        QVERIFY(engine.speak(QStringLiteral("Да."), SpeechEngine::Async) > 0);
    }
};

// No GUI application object is created; a core application is enough for the engine and
// QMediaDevices here.
QTEST_GUILESS_MAIN(SpeechEngineTest)
#include "tst_speechengine.moc"
