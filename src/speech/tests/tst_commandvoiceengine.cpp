/*
 * Tests CommandVoiceEngine, which speaks by running the program a voice file names, passing the
 * text on standard input, reading sound back from it, and reporting word, end and error signals.
 * EventLog records those signals with timestamps and in one ordered list. record() speaks a text
 * into a WaveFileStream, and the soxInfo and soxStat helpers measure the length, RMS and rough
 * frequency of the recordings. Each test builds its own engine over m_dir, which initTestCase
 * fills with the test voices once. init resets the output speed before every test because
 * wordsComeAsTheirSoundIsPlayed changes it.
 */
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "CommandVoiceTestVoices.h"
#include "SoxTool.h"
#include "i18n/Messages.h"
#include "speech/CommandVoiceEngine.h"
#include "speech/WaveFileStream.h"
#include "support/TestSupport.h"

#include <cmath>

using namespace vocitor::speech;
using namespace vocitor::speech::test;
using vocitor::testing::readFile;

namespace {

// Upper bound, in milliseconds, for every wait on a stream to end.
constexpr int SpeechTimeout = 30000;

// About 40 seconds of speech: long enough to be stopped or paused in the middle at any speed-up used here.
QString longRussianText()
{
    QString text;
    for (int i = 0; i < 12; ++i)
        text += QStringLiteral("Медленно и спокойно читаем длинный текст, чтобы было что остановить. ");
    return text;
}

/// Everything a voice reported, in order, with the time since the log began.
struct EventLog
{
    // The clock starts before the connections are made, so every msecs value counts from the log's
    // creation, just before the speak call in each test.
    explicit EventLog(SpeechEngine& engine)
    {
        clock.start();
        QObject::connect(&engine, &SpeechEngine::word, &context,
                         [this](int stream, int position, int length) {
                             // Position and length index into the caller's own text, which is how
                             // wordsPointIntoTheCallersText recovers each word with mid().
                             words.append({stream, position, length, clock.elapsed()});
                             sequence << QStringLiteral("w%1").arg(stream);
                         });
        QObject::connect(&engine, &SpeechEngine::endStream, &context, [this](int stream) {
            ends.append(stream);
            endTimes.append(clock.elapsed());
            sequence << QStringLiteral("end%1").arg(stream);
        });
        QObject::connect(&engine, &SpeechEngine::speechError, &context,
                         [this](int stream, const SpeechError& error) {
                             errors.append({stream, error});
                             sequence << QStringLiteral("error%1").arg(stream);
                         });
    }

    // One word signal, with the milliseconds since the log began.
    struct Word
    {
        int stream, position, length;
        qint64 msecs;
    };
    QObject context;
    QElapsedTimer clock;
    QList<Word> words;
    QList<int> ends;
    QList<qint64> endTimes;
    // Each error paired with the stream it was reported for.
    QList<std::pair<int, SpeechError>> errors;
    QStringList sequence;
};

/// Whether a process is alive (a zombie is not).
bool alive(qint64 pid)
{
    // When the process has been reaped its /proc entry is gone, the open fails and the process
    // counts as dead.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return false;
    const QByteArray text = stat.readAll();
    // The process name in parentheses may itself contain ')' or spaces, so the state letter is
    // taken two characters after the last ')'. 'Z' is a zombie: exited but not yet reaped, and
    // counted as dead here.
    const qsizetype close = text.lastIndexOf(')');
    return close > 0 && close + 2 < text.size() && text[close + 2] != 'Z';
}

} // namespace

class CommandVoiceEngineTest : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;

    QString voicePath(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    /// Speaks a text into a new file in one format; false when it could not.
    static bool record(CommandVoiceEngine& engine, const QString& voice, const QString& text, int formatIndex,
                       const QString& path)
    {
        // Fails before any file is created when the voice is unknown.
        if (!engine.setVoice(voice)) return false;
        EventLog log(engine);
        auto file = std::make_shared<WaveFileStream>();
        file->setFormatIndex(formatIndex);
        if (!file->open(path)) return false;
        engine.setAudioOutputStream(file);
        const int stream = engine.speak(text, SpeechEngine::Async | SpeechEngine::IsNotXml);
        // A stream number of 0 or less means speak refused the call; otherwise this waits up to
        // the timeout for this stream's end.
        const bool spoken =
            stream > 0 && QTest::qWaitFor([&] { return log.ends.contains(stream); }, SpeechTimeout);
        // Detaches the file before closing it, so nothing more is written after the close. The
        // result needs a successful close, a reported end and no errors.
        engine.setAudioOutputStream(nullptr);
        return file->close() && spoken && log.errors.isEmpty();
    }

    static double seconds(const QString& path)
    {
        QString error;
        const auto info = soxInfo(path, error);
        if (!info) qWarning().noquote() << error;
        return info ? info->seconds : -1;
    }

    // RMS amplitude of a sound file as sox reports it; -1, with a warning, on failure.
    static double rms(const QString& path)
    {
        QString error;
        const auto stat = soxStat(path, error);
        if (!stat) qWarning().noquote() << error;
        return stat ? stat->rms : -1;
    }

private slots:
    void initTestCase()
    {
        const QString missing = missingPrograms();
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
        QVERIFY(m_dir.isValid());
        QVERIFY(writeTestVoices(m_dir.path()));
    }

    void init()
    {
        // The tests play on the sped-up silent device even where a sound card is present.
        qputenv("VOCITOR_AUDIO_OUTPUT", "null");
        qputenv("VOCITOR_NULL_SINK_SPEED", "20");
    }

    // The voice at index 0 is selected as soon as the engine is built.
    void voicesFromTheFolder()
    {
        CommandVoiceEngine engine(m_dir.path());
        QVERIFY(engine.isAvailable());
        QCOMPARE(engine.engineName(), QStringLiteral("command voices"));
        QStringList names;
        for (const VoiceInfo& v : engine.voices())
            names << v.name;
        QCOMPARE(names, (QStringList{"Deaf", "Echo", "Espeak WAV", "Fail", "Float raw", "Float WAV",
                                     "Garbage", "Hang", "Mute", "Silent", "Sine raw", "Speech u8 stereo",
                                     "Stall", "WAV 24-bit"}));
        QCOMPARE(engine.voiceIndex(), 0);
        QVERIFY(engine.setVoice(QStringLiteral("Espeak WAV")));
        QCOMPARE(engine.voice().language, QStringLiteral("ru"));
        // A voice's identifier is the absolute path of its .voice file.
        QCOMPARE(engine.voice().identifier, QDir(m_dir.path()).absoluteFilePath("espeak.voice"));
        QVERIFY(!engine.setVoice(QStringLiteral("Nobody")));
        QVERIFY(!engine.setVoice(int(names.size())));
        QVERIFY(!engine.setVoice(-1));
        QCOMPARE(engine.voice().name, QStringLiteral("Espeak WAV"));
        // Values out of range are clamped: -12 becomes rate -10, 150 becomes volume 100 and 20
        // becomes pitch 10.
        engine.setRate(-12);
        QCOMPARE(engine.rate(), -10);
        engine.setVolume(150);
        QCOMPARE(engine.volume(), 100);
        engine.setPitch(20);
        QCOMPARE(engine.pitch(), 10);
    }

    // With an empty folder the engine is not available and selects no voice, so speak fails with
    // -1 and an error. A purge-only call still returns 0, and nothing is left waiting.
    void noVoicesNoSpeech()
    {
        QTemporaryDir empty;
        CommandVoiceEngine engine(empty.path());
        QVERIFY(!engine.isAvailable());
        QVERIFY(engine.voices().isEmpty());
        QCOMPARE(engine.voiceIndex(), -1);
        QCOMPARE(engine.speak(QStringLiteral("Да."), SpeechEngine::Async), -1);
        QVERIFY(engine.lastError().isError());
        QCOMPARE(engine.speak(QString(), SpeechEngine::PurgeBeforeSpeak), 0);
        QVERIFY(engine.waitUntilDone(0));
    }

    void wordsPointIntoTheCallersText_data()
    {
        QTest::addColumn<QString>("voice");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isXml");
        QTest::addColumn<QStringList>("words");

        // Word positions must map back into the string as given, with spoken and plain text
        // treated alike.
        QTest::newRow("espeak-ng WAV, plain Cyrillic")
            << "Espeak WAV"
            << "Привет, мир. Как дела?" << false << QStringList{"Привет", "мир", "Как", "дела"};
        // With IsXml the tags and the &amp; entity produce no words, yet the four positions still
        // point at the words inside the markup.
        QTest::newRow("espeak-ng WAV, markup") << "Espeak WAV"
                                               << "<pitch absmiddle=\"5\"> Раз <silence msec=\"100\"/>два "
                                                  "<PRON SYM=\"t r' i\">три</PRON> &amp; четыре</pitch>"
                                               << true << QStringList{"Раз", "два", "три", "четыре"};
        // With IsNotXml, "<b>" and "&" are ordinary text: "b" is read as a word and "&" is not.
        QTest::newRow("raw PCM script, plain text with tags")
            << "Sine raw"
            << "Кот & пёс <b> 1984" << false << QStringList{"Кот", "пёс", "b", "1984"};
        // The CRLF line break splits the words like any other space.
        QTest::newRow("8-bit stereo raw PCM") << "Speech u8 stereo"
                                              << "Первая строка.\r\nВторая строка." << false
                                              << QStringList{"Первая", "строка", "Вторая", "строка"};
        QTest::newRow("float WAV stream") << "Float WAV"
                                          << "one two three" << false << QStringList{"one", "two", "three"};
        QTest::newRow("24-bit extensible WAV stream") << "WAV 24-bit"
                                                      << "four five" << false << QStringList{"four", "five"};
    }

    void wordsPointIntoTheCallersText()
    {
        QFETCH(QString, voice);
        QFETCH(QString, text);
        QFETCH(bool, isXml);
        QFETCH(QStringList, words);
        CommandVoiceEngine engine(m_dir.path());
        QVERIFY(engine.setVoice(voice));
        EventLog log(engine);
        const int stream =
            engine.speak(text, SpeechEngine::Async | (isXml ? SpeechEngine::IsXml : SpeechEngine::IsNotXml));
        QVERIFY(stream > 0);
        QTRY_COMPARE_WITH_TIMEOUT(log.ends, QList<int>{stream}, SpeechTimeout);
        QVERIFY2(log.errors.isEmpty(), qPrintable(log.errors.value(0).second.text()));
        QStringList spoken;
        // Positions must rise strictly, so words arrive in text order with no repeats.
        int previous = -1;
        for (const auto& w : log.words) {
            QCOMPARE(w.stream, stream);
            QVERIFY(w.position > previous);
            previous = w.position;
            spoken << text.mid(w.position, w.length);
        }
        QCOMPARE(spoken, words);
        // The end is the very last event of the stream.
        QCOMPARE(log.sequence.last(), QStringLiteral("end%1").arg(stream));
    }

    void wordsComeAsTheirSoundIsPlayed()
    {
        // A tone of known length: rate -6 makes it 2 * 3^0.6 = 3.86 s, played here at twice the speed.
        qputenv("VOCITOR_NULL_SINK_SPEED", "2");
        // Built after the speed change; init puts speed 20 back for the next test.
        CommandVoiceEngine engine(m_dir.path());
        QVERIFY(engine.setVoice(QStringLiteral("Sine raw")));
        engine.setRate(-6);
        // The voice profile's {rate} value at -6 is the tone's length in seconds (3.86); halved
        // for the double-speed output that is 1.93 s of wall time.
        const double wallSeconds = engine.profiles()[engine.voiceIndex()].rateValue(-6).toDouble() / 2;
        QVERIFY(std::abs(wallSeconds - 1.93) < 0.01);
        const QString text = QStringLiteral("раз два три четыре пять шесть семь восемь");
        EventLog log(engine);
        const int stream = engine.speak(text, SpeechEngine::Async);
        QTRY_COMPARE_WITH_TIMEOUT(log.ends, QList<int>{stream}, SpeechTimeout);
        QCOMPARE(log.words.size(), 8);

        // No word comes before its share of the sound has been played.
        for (const auto& w : log.words) {
            // For example, "пять" starts at position 19 of the 41-character text: share 0.463,
            // times 1.93 s is 0.895 s, so the word may not come before about 805 ms.
            const double share = double(w.position) / text.size();
            QVERIFY2(
                w.msecs >= 0.9 * 1000 * share * wallSeconds,
                qPrintable(QStringLiteral("%1 at %2 ms").arg(text.mid(w.position, w.length)).arg(w.msecs)));
        }
        // The end may not come before 90% of the tone's wall time.
        QVERIFY(log.endTimes[0] >= 0.9 * 1000 * wallSeconds);
        // The words are spread over the sound, not handed over together.
        const double lastShare = double(log.words.last().position) / text.size();
        // The spread between the first and last word must cover at least half of the last word's
        // share of the sound.
        QVERIFY2(log.words.last().msecs - log.words.first().msecs >= 0.5 * 1000 * lastShare * wallSeconds,
                 qPrintable(QString::number(log.words.last().msecs - log.words.first().msecs)));
        QVERIFY(log.endTimes[0] - log.words.first().msecs >= 0.5 * 1000 * wallSeconds);
    }

    void recordingFormats_data()
    {
        QTest::addColumn<QString>("voice");
        QTest::addColumn<int>("format");
        QTest::addColumn<double>("seconds");
        // The same 16 kHz raw tone, recorded into several file formats; every row expects
        // SineSeconds of sound.
        for (int format : {0, 3, 13, WaveFormat::DefaultIndex, 30, 35})
            QTest::addRow("raw 16 kHz tone into %s", qPrintable(WaveFormat::fromIndex(format).name()))
                << "Sine raw" << format << SineSeconds;
        // Streams in other sample formats and rates, each 1.5 s long, converted into a different
        // file format.
        QTest::newRow("float WAV stream into 8 kHz") << "Float WAV" << 1 << 1.5;
        QTest::newRow("24-bit WAV stream into 44 kHz") << "WAV 24-bit" << 31 << 1.5;
        QTest::newRow("float raw into 48 kHz") << "Float raw" << 35 << 1.5;
    }

    void recordingFormats()
    {
        QFETCH(QString, voice);
        QFETCH(int, format);
        QFETCH(double, seconds);
        CommandVoiceEngine engine(m_dir.path());
        QTemporaryDir out;
        const QString path = out.filePath("tone.wav");
        QVERIFY(record(engine, voice, QStringLiteral("Тон."), format, path));
        QString error;
        const auto info = soxInfo(path, error);
        QVERIFY2(info, qPrintable(error));
        const WaveFormat expected = WaveFormat::fromIndex(format);
        // The file must carry exactly the requested format: rate, bits and channels, with 8-bit
        // samples unsigned and wider ones signed.
        QCOMPARE(info->sampleRate, expected.sampleRate);
        QCOMPARE(info->bits, expected.bitsPerSample);
        QCOMPARE(info->channels, expected.channels);
        QCOMPARE(info->encoding, expected.bitsPerSample == 8 ? QStringLiteral("Unsigned Integer PCM")
                                                             : QStringLiteral("Signed Integer PCM"));
        // The length may drift by at most 2 ms after rate conversion.
        QVERIFY2(std::abs(info->seconds - seconds) < 0.002, qPrintable(QString::number(info->seconds)));
        const auto stat = soxStat(path, error);
        QVERIFY2(stat, qPrintable(error));
        // A 440 Hz tone at half amplitude: RMS 0.354.
        QVERIFY2(std::abs(stat->rms - 0.3536) < 0.01, qPrintable(QString::number(stat->rms)));
        // The tone's pitch survives the conversion to within 15 Hz.
        QVERIFY2(std::abs(stat->roughFrequency - 440) < 15,
                 qPrintable(QString::number(stat->roughFrequency)));
    }

    void recordedSpeechMatchesTheProgramsOwnOutput_data()
    {
        QTest::addColumn<QString>("voice");
        QTest::addColumn<QString>("script");
        // The command each voice runs, run here on its own to make a reference recording.
        QTest::newRow("espeak-ng WAV") << "Espeak WAV"
                                       << "espeak-ng -v ru --stdin -w /dev/stdout -s 175 -a 100 -p 50";
        QTest::newRow("8-bit stereo raw") << "Speech u8 stereo"
                                          << "./u8stereo.sh";
    }

    void recordedSpeechMatchesTheProgramsOwnOutput()
    {
        QFETCH(QString, voice);
        QFETCH(QString, script);
        const QString text = QStringLiteral("Запись голоса из внешней программы в звуковой файл.");
        // The program's own sound, converted by sox into a file of the same format as ours.
        QTemporaryDir out;
        const QString reference = out.filePath("reference.wav");
        // The .sh voice writes raw unsigned 8-bit stereo at 16 kHz, so sox is told that format;
        // the espeak-ng command writes a WAV stream that sox reads by itself.
        const bool raw = script.endsWith(u".sh");
        QProcess pipeline;
        pipeline.setWorkingDirectory(m_dir.path());
        // The output path goes in as $0 of sh -c rather than being spliced into the command text.
        pipeline.start(
            QStringLiteral("sh"),
            {"-c",
             script + (raw ? " | sox -t raw -r 16000 -e unsigned-integer -b 8 -c 2 - " : " | sox -t wav - ") +
                 "-r 44100 -b 16 -c 2 \"$0\" 2>/dev/null",
             reference});
        QVERIFY(pipeline.waitForStarted());
        // The text and a final newline go to standard input, which is then closed so the program
        // sees the end of its input.
        pipeline.write(text.toUtf8() + '\n');
        pipeline.closeWriteChannel();
        QVERIFY(pipeline.waitForFinished(30000));
        const double expected = seconds(reference);
        // Over 2 s makes sure the reference really holds speech.
        QVERIFY2(expected > 2.0, qPrintable(QString::number(expected)));

        CommandVoiceEngine engine(m_dir.path());
        const QString path = out.filePath("ours.wav");
        QVERIFY(record(engine, voice, text, 31, path));
        const double ours = seconds(path);
        // The engine's recording must be within 0.5% of the reference, e.g. 15 ms for a 3 s
        // reference.
        QVERIFY2(std::abs(ours - expected) < 0.005 * expected,
                 qPrintable(QStringLiteral("%1 s, the program alone %2 s").arg(ours).arg(expected)));
        QVERIFY(rms(path) > 0.02); // speech, not silence
    }

    void rateReachesTheProgram_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<double>("seconds");
        // The tone's length is {rate}: 2.0 divided by 3^(rate/10), written with two decimals.
        QTest::newRow("0") << 0 << 2.0;
        // Worked values: 2.0 / 3^0.5 = 1.155, written as 1.15; 2.0 / 3 = 0.667, written as 0.67;
        // 2.0 * 3 = 6.0.
        QTest::newRow("+5") << 5 << 1.15;
        QTest::newRow("+10") << 10 << 0.67;
        QTest::newRow("-10") << -10 << 6.0;
    }

    void rateReachesTheProgram()
    {
        QFETCH(int, rate);
        QFETCH(double, seconds);
        CommandVoiceEngine engine(m_dir.path());
        engine.setRate(rate);
        QTemporaryDir out;
        const QString path = out.filePath("rate.wav");
        QVERIFY(record(engine, QStringLiteral("Sine raw"), QStringLiteral("Тон."), WaveFormat::DefaultIndex,
                       path));
        // this-> reaches the helper, because the fetched local named seconds hides it.
        QVERIFY2(std::abs(this->seconds(path) - seconds) < 0.002,
                 qPrintable(QString::number(this->seconds(path))));
    }

    void rateOfARealVoice()
    {
        CommandVoiceEngine engine(m_dir.path());
        QTemporaryDir out;
        const QString text = QStringLiteral("Проверка скорости речи внешней программы.");
        engine.setRate(-5);
        QVERIFY(record(engine, QStringLiteral("Espeak WAV"), text, WaveFormat::DefaultIndex,
                       out.filePath("slow.wav")));
        engine.setRate(5);
        QVERIFY(record(engine, QStringLiteral("Espeak WAV"), text, WaveFormat::DefaultIndex,
                       out.filePath("fast.wav")));
        const double slow = seconds(out.filePath("slow.wav"));
        const double fast = seconds(out.filePath("fast.wav"));
        // With a real program, rate -5 must give more than twice the length of rate +5, and the
        // fast one must still be over 0.5 s so it is not empty.
        QVERIFY2(fast > 0.5 && slow > 2 * fast,
                 qPrintable(QStringLiteral("%1 s and %2 s").arg(slow).arg(fast)));
    }

    void volume_data()
    {
        QTest::addColumn<QString>("voice");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        // Without {volume} the samples are scaled: exactly half. espeak-ng's -a is nearly linear.
        QTest::newRow("scaled by the voice") << "Sine raw" << 0.49 << 0.51;
        // The ratio's window is wider here because espeak-ng sets the loudness itself.
        QTest::newRow("set by the program") << "Espeak WAV" << 0.4 << 0.6;
    }

    void volume()
    {
        QFETCH(QString, voice);
        QFETCH(double, low);
        QFETCH(double, high);
        CommandVoiceEngine engine(m_dir.path());
        QTemporaryDir out;
        const QString text = QStringLiteral("Громко и тихо.");
        // The same text recorded at volume 100, 50 and 0. The 50/100 RMS ratio must fall in the
        // row's window, and volume 0 must be nearly silent.
        QVERIFY(record(engine, voice, text, WaveFormat::DefaultIndex, out.filePath("100.wav")));
        engine.setVolume(50);
        QVERIFY(record(engine, voice, text, WaveFormat::DefaultIndex, out.filePath("50.wav")));
        engine.setVolume(0);
        QVERIFY(record(engine, voice, text, WaveFormat::DefaultIndex, out.filePath("0.wav")));
        const double full = rms(out.filePath("100.wav"));
        const double half = rms(out.filePath("50.wav"));
        QVERIFY(full > 0.02);
        QVERIFY2(half / full > low && half / full < high, qPrintable(QString::number(half / full)));
        QVERIFY2(rms(out.filePath("0.wav")) < 0.001, qPrintable(QString::number(rms(out.filePath("0.wav")))));
    }

    void textGoesOnStandardInputOnly()
    {
        CommandVoiceEngine engine(m_dir.path());
        QVERIFY(engine.setVoice(QStringLiteral("Echo")));
        engine.setRate(3);
        engine.setVolume(40);
        engine.setPitch(-2);
        // This file would appear only if some part of the text were run by a shell.
        const QString marker = m_dir.filePath("injected");
        // The text is full of shell syntax, quotes, a {rate} placeholder and a "-s 999" option, to
        // show that none of it reaches the command line.
        const QString text =
            QStringLiteral("<pitch absmiddle=\"3\">$(touch %1) ; touch %1 `touch %1` \"q\" 'a' "
                           "&amp; {rate} -s 999\nвторая строка</pitch>")
                .arg(marker);
        EventLog log(engine);
        const int stream = engine.speak(text, SpeechEngine::Async);
        QTRY_COMPARE_WITH_TIMEOUT(log.ends, QList<int>{stream}, SpeechTimeout);
        QVERIFY(log.errors.isEmpty());
        // The Echo voice saves its input to input.txt: exactly the text, with the markup removed,
        // &amp; decoded and a newline added at the end.
        QCOMPARE(
            QString::fromUtf8(readFile(m_dir.filePath("input.txt"))),
            QStringLiteral("$(touch %1) ; touch %1 `touch %1` \"q\" 'a' & {rate} -s 999\nвторая строка\n")
                .arg(marker));
        // The program's arguments come only from the voice's settings (rate 3, volume 40, pitch
        // -2); the "-s 999" and {rate} in the text never appear among them.
        QCOMPARE(QString::fromUtf8(readFile(m_dir.filePath("args.txt"))),
                 QStringLiteral("-s\n243\n--volume=40\npitch is -2\nen\n"));
        // None of the three touch commands ran.
        QVERIFY(!QFile::exists(marker));
    }

    void blankTextStartsNoProgram()
    {
        CommandVoiceEngine engine(m_dir.path());
        QVERIFY(engine.setVoice(QStringLiteral("Echo")));
        QFile::remove(m_dir.filePath("input.txt"));
        EventLog log(engine);
        // Whitespace only, empty text and silence-only markup each get a stream and an end, but no
        // program is started, so input.txt is not created again.
        const int a = engine.speak(QStringLiteral(" \r\n\t"), SpeechEngine::Async);
        const int b = engine.speak(QString(), SpeechEngine::Async);
        const int c = engine.speak(QStringLiteral("<silence msec=\"500\"/>"), SpeechEngine::Async);
        QTRY_COMPARE_WITH_TIMEOUT(log.ends, (QList<int>{a, b, c}), SpeechTimeout);
        QVERIFY(log.words.isEmpty());
        QVERIFY(log.errors.isEmpty());
        QVERIFY(!QFile::exists(m_dir.filePath("input.txt")));
    }

    void oneEndPerSpeakCallInOrder()
    {
        CommandVoiceEngine engine(m_dir.path());
        EventLog log(engine);
        QVERIFY(engine.setVoice(QStringLiteral("Sine raw")));
        const int a = engine.speak(QStringLiteral("Раз."), SpeechEngine::Async);
        QVERIFY(engine.setVoice(QStringLiteral("Espeak WAV")));
        const int b = engine.speak(QString(), SpeechEngine::Async);
        const int c = engine.speak(QStringLiteral("Три четыре."), SpeechEngine::Async);
        QVERIFY(a > 0 && b > a && c > b);
        QTRY_COMPARE_WITH_TIMEOUT(log.ends.size(), 3, SpeechTimeout);
        QTest::qWait(200);
        // The empty middle call has only its end. "Раз." gives one word on Sine raw and "Три
        // четыре." gives two on Espeak WAV, all strictly in call order.
        QCOMPARE(log.sequence, (QStringList{"w1", "end1", "end2", "w3", "w3", "end3"}));
    }

    void synchronousSpeakReturnsWhenSpoken()
    {
        CommandVoiceEngine engine(m_dir.path());
        QVERIFY(engine.setVoice(QStringLiteral("Espeak WAV")));
        EventLog log(engine);
        // Without Async, speak returns only once the text has been spoken, so nothing is pending
        // afterwards. The end signal is still waited for with QTRY.
        const int stream = engine.speak(QStringLiteral("Один, два."), SpeechEngine::IsNotXml);
        QVERIFY(stream > 0);
        QVERIFY(engine.waitUntilDone(0));
        QTRY_COMPARE_WITH_TIMEOUT(log.ends, QList<int>{stream}, SpeechTimeout);
        QCOMPARE(log.words.size(), 2);
    }

    void purgeKillsTheProgramAndWhatItStarted()
    {
        CommandVoiceEngine engine(m_dir.path());
        QVERIFY(engine.setVoice(QStringLiteral("Hang")));
        const QString pidFile = m_dir.filePath("pids");
        QFile::remove(pidFile);
        EventLog log(engine);
        QVERIFY(engine.speak(QStringLiteral("Ждём."), SpeechEngine::Async) > 0);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pidFile), SpeechTimeout);
        // The Hang script writes two ids: its shell and the process the shell started.
        const QStringList pids = QString::fromLatin1(readFile(pidFile)).split(u' ', Qt::SkipEmptyParts);
        QCOMPARE(pids.size(), 2);
        const qint64 shell = pids[0].toLongLong();
        const qint64 sleeper = pids[1].trimmed().toLongLong();
        QVERIFY(alive(shell) && alive(sleeper));
        // Hang never finishes on its own, so after 100 ms it is still not done.
        QVERIFY(!engine.waitUntilDone(100));

        engine.purge();
        // The program itself is gone when purge returns; what it started goes with it.
        QVERIFY(!alive(shell));
        // The started process may take a moment longer to go, up to 5 s.
        QTRY_VERIFY_WITH_TIMEOUT(!alive(sleeper), 5000);
        QVERIFY(engine.waitUntilDone(0));
        // A further 300 ms confirms the purged stream sends no late end, word or error.
        QTest::qWait(300);
        QVERIFY(log.ends.isEmpty());
        QVERIFY(log.errors.isEmpty());
        QVERIFY(log.words.isEmpty());

        // After the purge the engine still works with another voice.
        QVERIFY(engine.setVoice(QStringLiteral("Sine raw")));
        const int next = engine.speak(QStringLiteral("Снова."), SpeechEngine::Async);
        QTRY_COMPARE_WITH_TIMEOUT(log.ends, QList<int>{next}, SpeechTimeout);
    }

    void purgeWhileSpeakingStopsEveryEvent()
    {
        CommandVoiceEngine engine(m_dir.path());
        QVERIFY(engine.setVoice(QStringLiteral("Espeak WAV")));
        EventLog log(engine);
        QVERIFY(engine.speak(longRussianText(), SpeechEngine::Async) > 0);
        QVERIFY(engine.speak(longRussianText(), SpeechEngine::Async) > 0);
        QTRY_VERIFY_WITH_TIMEOUT(!log.words.isEmpty(), SpeechTimeout);
        QVERIFY(!engine.waitUntilDone(50));

        // An empty purge-only call returns 0 and ends both long streams at once.
        QCOMPARE(engine.speak(QString(), SpeechEngine::PurgeBeforeSpeak), 0);
        QVERIFY(engine.waitUntilDone(0));
        const auto wordsAtPurge = log.words.size();
        QTest::qWait(500);
        QCOMPARE(log.words.size(), wordsAtPurge);
        QVERIFY(log.ends.isEmpty());

        // Async with PurgeBeforeSpeak purges (nothing is left to purge) and then queues the new
        // text. It adds exactly two words, "Новый" and "текст", and its own end.
        const int replacing = engine.speak(QStringLiteral("Новый текст."),
                                           SpeechEngine::Async | SpeechEngine::PurgeBeforeSpeak);
        QTRY_COMPARE_WITH_TIMEOUT(log.ends, QList<int>{replacing}, SpeechTimeout);
        QCOMPARE(log.words.size(), wordsAtPurge + 2);
    }

    void purgeWhileRecordingLeavesTheFileToTheCaller()
    {
        // The program writes one second of sound, then stalls: the purge comes in the middle of its stream.
        CommandVoiceEngine engine(m_dir.path());
        QVERIFY(engine.setVoice(QStringLiteral("Stall")));
        EventLog log(engine);
        QTemporaryDir out;
        auto file = std::make_shared<WaveFileStream>();
        QVERIFY(file->open(out.filePath("stopped.wav")));
        engine.setAudioOutputStream(file);
        QVERIFY(engine.speak(QStringLiteral("Раз два три."), SpeechEngine::Async) > 0);
        // Bytes per second in the file's format; nine tenths of it means 0.9 s of sound has
        // reached the file.
        const qint64 oneSecond = file->format().bytesPerSecond();
        QTRY_VERIFY_WITH_TIMEOUT(file->dataSize() > oneSecond * 9 / 10, SpeechTimeout);
        QTest::qWait(100);
        // The Stall program is still running, so the purge below stops a live stream.
        QVERIFY(!engine.waitUntilDone(0));
        engine.purge();
        QVERIFY(engine.waitUntilDone(0));
        // Nothing more reaches the file once purge has returned.
        const qint64 size = file->dataSize();
        QTest::qWait(200);
        // The size is unchanged 200 ms after the purge.
        QCOMPARE(file->dataSize(), size);
        QVERIFY(file->close());
        QTest::qWait(100);
        QVERIFY(log.ends.isEmpty());
        QVERIFY(log.words.isEmpty());
        QVERIFY(log.errors.isEmpty());
        const double kept = seconds(out.filePath("stopped.wav"));
        // The file keeps exactly the one second the program wrote before it stalled, within 2 ms,
        // and it stays usable.
        QVERIFY2(std::abs(kept - 1.0) < 0.002, qPrintable(QString::number(kept)));
    }

    void pauseHoldsEverythingUntilResume()
    {
        CommandVoiceEngine engine(m_dir.path());
        QVERIFY(engine.setVoice(QStringLiteral("Espeak WAV")));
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
        QVERIFY(!engine.waitUntilDone(0));

        engine.resume();
        QVERIFY(!engine.isPaused());
        QTRY_COMPARE_WITH_TIMEOUT(log.ends, QList<int>{stream}, SpeechTimeout);
        QVERIFY(log.words.size() > wordsAtPause);
    }

    void failuresAreReportedAndTheStreamStillEnds_data()
    {
        QTest::addColumn<QString>("voice");
        QTest::addColumn<QString>("error");
        QTest::addColumn<double>("recorded"); ///< seconds of sound that still reach a file
        // The Fail voice still gets 0.3 s of sound into the file before it exits with an error.
        QTest::newRow("exit code, with the program's last words")
            << "Fail"
            << "the program ended with exit code 3: voice model missing" << 0.3;
        QTest::newRow("not a WAV stream") << "Garbage"
                                          << "not a WAV stream" << 0.0;
        QTest::newRow("no sound for words") << "Mute"
                                            << "the program wrote no sound" << 0.0;
        QTest::newRow("no output in time") << "Silent"
                                           << "the program wrote nothing for 1 s and was stopped" << 0.0;
    }

    void failuresAreReportedAndTheStreamStillEnds()
    {
        QFETCH(QString, voice);
        QFETCH(QString, error);
        QFETCH(double, recorded);
        CommandVoiceEngine engine(m_dir.path());
        QVERIFY(engine.setVoice(voice));
        EventLog log(engine);
        QTemporaryDir out;
        auto file = std::make_shared<WaveFileStream>();
        QVERIFY(file->open(out.filePath("failed.wav")));
        engine.setAudioOutputStream(file);
        const int stream = engine.speak(QStringLiteral("Раз два."), SpeechEngine::Async);
        QVERIFY(stream > 0);
        QTRY_COMPARE_WITH_TIMEOUT(log.ends, QList<int>{stream}, SpeechTimeout);
        // Every failure gives exactly one error, for this stream, with the voice's name as source
        // and the expected cause in its message.
        QCOMPARE(log.errors.size(), 1);
        QCOMPARE(log.errors[0].first, stream);
        const SpeechError reported = log.errors[0].second;
        QCOMPARE(reported.source, voice);
        QVERIFY2(reported.message.contains(error), qPrintable(reported.message));
        // text() is the translated prefix, a space, the voice name, ": " and then the message.
        QCOMPARE(reported.text(),
                 vocitor::i18n::msg(u"Msg_VoiceEngineError") + u' ' + voice + ": " + reported.message);
        // lastError holds the same source and message as the signal.
        QCOMPARE(engine.lastError().source, reported.source);
        QCOMPARE(engine.lastError().message, reported.message);
        // A failed stream has no word times to tell.
        QCOMPARE(log.sequence,
                 (QStringList{QStringLiteral("error%1").arg(stream), QStringLiteral("end%1").arg(stream)}));
        engine.setAudioOutputStream(nullptr);
        QVERIFY(file->close());
        // The file holds exactly the sound that arrived before the failure.
        QVERIFY2(std::abs(seconds(out.filePath("failed.wav")) - recorded) < 0.002,
                 qPrintable(QString::number(seconds(out.filePath("failed.wav")))));
    }

    void punctuationAloneMayGiveNoSound()
    {
        CommandVoiceEngine engine(m_dir.path());
        QVERIFY(engine.setVoice(QStringLiteral("Mute")));
        EventLog log(engine);
        // Punctuation alone on the Mute voice gives no error, whereas words on that voice fail
        // with "the program wrote no sound".
        const int stream = engine.speak(QStringLiteral("— … !"), SpeechEngine::Async);
        QTRY_COMPARE_WITH_TIMEOUT(log.ends, QList<int>{stream}, SpeechTimeout);
        QVERIFY(log.errors.isEmpty());
    }

    void aProgramThatDoesNotReadItsInput()
    {
        // 300 KB that the program never reads: writing it fails once the program has gone, and nothing else.
        CommandVoiceEngine engine(m_dir.path());
        QVERIFY(engine.setVoice(QStringLiteral("Deaf")));
        EventLog log(engine);
        QTemporaryDir out;
        auto file = std::make_shared<WaveFileStream>();
        QVERIFY(file->open(out.filePath("deaf.wav")));
        engine.setAudioOutputStream(file);
        // 100000 em dashes, three bytes each in UTF-8: 300000 bytes of input.
        const int stream = engine.speak(QString(100000, QChar(0x2014)), SpeechEngine::Async);
        QTRY_COMPARE_WITH_TIMEOUT(log.ends, QList<int>{stream}, SpeechTimeout);
        QVERIFY(log.errors.isEmpty());
        engine.setAudioOutputStream(nullptr);
        QVERIFY(file->close());
        // The Deaf program's half second of sound still reaches the file.
        QVERIFY(std::abs(seconds(out.filePath("deaf.wav")) - 0.5) < 0.002);
    }

    void aProgramRemovedAfterLoadingFails()
    {
        // A folder of its own, so that removing the script leaves m_dir untouched.
        QTemporaryDir dir;
        QVERIFY(writeFile(QDir(dir.path()).filePath("gone.sh"), "#!/bin/sh\ncat\n", true));
        QVERIFY(writeFile(QDir(dir.path()).filePath("gone.voice"), "name = Gone\ncommand = ./gone.sh\n"));
        CommandVoiceEngine engine(dir.path());
        QCOMPARE(engine.voices().size(), 1);
        // The script is removed after loading: the voice is still listed, but its program fails to
        // start only when speak runs it, reported as one error followed by the end.
        QVERIFY(QFile::remove(QDir(dir.path()).filePath("gone.sh")));
        EventLog log(engine);
        const int stream = engine.speak(QStringLiteral("Да."), SpeechEngine::Async);
        QVERIFY(stream > 0);
        QTRY_COMPARE_WITH_TIMEOUT(log.ends, QList<int>{stream}, SpeechTimeout);
        QCOMPARE(log.sequence,
                 (QStringList{QStringLiteral("error%1").arg(stream), QStringLiteral("end%1").arg(stream)}));
        QVERIFY2(log.errors[0].second.message.contains("cannot be started"),
                 qPrintable(log.errors[0].second.message));
    }

    void speakingIntoAClosedFileFails()
    {
        CommandVoiceEngine engine(m_dir.path());
        QVERIFY(engine.setVoice(QStringLiteral("Sine raw")));
        engine.setAudioOutputStream(std::make_shared<WaveFileStream>());
        // A file that was never opened is refused at once with -1, and the error's source is the
        // voice's name.
        QCOMPARE(engine.speak(QStringLiteral("Да."), SpeechEngine::Async), -1);
        QCOMPARE(engine.lastError().source, QStringLiteral("Sine raw"));
        QVERIFY(engine.lastError().message.contains("not open"));
        // With the default output back, the same call speaks and ends normally.
        engine.setAudioOutputStream(nullptr);
        EventLog log(engine);
        const int stream = engine.speak(QStringLiteral("Да."), SpeechEngine::Async);
        QTRY_COMPARE_WITH_TIMEOUT(log.ends, QList<int>{stream}, SpeechTimeout);
    }

    void fragmentsOfDifferentRatesFollowEachOtherInOneFile()
    {
        CommandVoiceEngine engine(m_dir.path());
        QTemporaryDir out;
        auto file = std::make_shared<WaveFileStream>();
        // Both fragments are converted into this one format, even though their own sample formats
        // differ.
        file->setFormatIndex(35);
        QVERIFY(file->open(out.filePath("joined.wav")));
        engine.setAudioOutputStream(file);
        EventLog log(engine);
        QVERIFY(engine.setVoice(QStringLiteral("Sine raw")));
        engine.speak(QStringLiteral("Первый."), SpeechEngine::Async);
        QVERIFY(engine.setVoice(QStringLiteral("Float raw")));
        const int last = engine.speak(QStringLiteral("Второй."), SpeechEngine::Async);
        QTRY_VERIFY_WITH_TIMEOUT(log.ends.contains(last), SpeechTimeout);
        engine.setAudioOutputStream(nullptr);
        QVERIFY(file->close());
        const double joined = seconds(out.filePath("joined.wav"));
        // The joined file is the sum of both fragments, SineSeconds plus 1.5 s, within 4 ms:
        // neither fragment is lost or stretched where they meet.
        QVERIFY2(std::abs(joined - (SineSeconds + 1.5)) < 0.004, qPrintable(QString::number(joined)));
    }
};

QTEST_GUILESS_MAIN(CommandVoiceEngineTest)
#include "tst_commandvoiceengine.moc"
