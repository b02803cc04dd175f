/*
 * Records espeak-ng speech into WAV files through WaveFileStream and checks each file with the sox
 * helpers for header format, length, loudness, and how a stop or a closed file is handled.
 * initTestCase records Sentence once at the default format and keeps its length in
 * m_sentenceSeconds, and the duration checks in everyFormat and fragmentsFollowEachOtherInOneFile
 * are relative to it. QTest runs initTestCase before every other slot. All files go into m_dir,
 * which lives as long as the test object. The record helper waits out each fragment, while the
 * last two tests drive the engine by hand so they can purge or pause it.
 */
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "SoxTool.h"
#include "speech/EspeakEngine.h"
#include "speech/WaveFileStream.h"

using namespace vocitor::speech;
using namespace vocitor::speech::test;

namespace {

// Eight words long, which fragmentsFollowEachOtherInOneFile relies on when it expects 2 * 8 word
// signals.
const QString Sentence = QStringLiteral("Запись речи в звуковой файл: проверяем все форматы.");
// Milliseconds, the upper bound for the QTRY_*_WITH_TIMEOUT waits on engine signals.
constexpr int SpeechTimeout = 60000;

} // namespace

class SpeechRecordingTest : public QObject
{
    Q_OBJECT
private:
    // Holds every recorded file, and the directory goes away with the test object.
    QTemporaryDir m_dir;
    // Length of Sentence at the default format, set in initTestCase and used as the reference for
    // every duration check.
    double m_sentenceSeconds = 0;

    /// Speaks texts one after the other into a new file, as a recording does: each fragment continues at the
    /// position where the previous one ended.
    bool record(EspeakEngine& engine, const QString& path, int formatIndex, const QStringList& fragments)
    {
        // The stream is passed to the engine as a shared pointer and stays attached until it is
        // reset to nullptr below.
        auto file = std::make_shared<WaveFileStream>();
        file->setFormatIndex(formatIndex);
        if (!file->open(path)) return false;
        engine.setAudioOutputStream(file);
        // Starts at the end of whatever open left in the file, and the returned offset is the
        // writing position for the first fragment.
        qint64 position = file->seek(0, WaveFileStream::SeekOrigin::End);
        for (const QString& fragment : fragments) {
            // Goes back to the end of the previous fragment before each speak, so fragments follow
            // one another without a gap or an overlap.
            file->seek(position, WaveFileStream::SeekOrigin::Begin);
            // A stream number of zero or less fails the whole recording. IsNotXml keeps the text
            // from being read as markup.
            if (engine.speak(fragment, SpeechEngine::Async | SpeechEngine::IsNotXml) <= 0) return false;
            // Polls in 100 ms steps and pumps the event loop between them, so signals delivered
            // through it reach the spies.
            while (!engine.waitUntilDone(100))
                QCoreApplication::processEvents();
            // Where this fragment ended is where the next one starts. After an empty fragment it
            // stays the same.
            position = file->seek(0, WaveFileStream::SeekOrigin::Current);
        }
        // The stream is detached before it is closed, and close decides the helper's result.
        engine.setAudioOutputStream(nullptr);
        return file->close();
    }

private slots:
    void initTestCase()
    {
        // Set before any engine is built, and it stays set for every later test in the process.
        qputenv("VOCITOR_AUDIO_OUTPUT", "null");
        QVERIFY(m_dir.isValid());
        EspeakEngine engine;
        const QString path = m_dir.filePath(QStringLiteral("reference.wav"));
        QVERIFY(record(engine, path, WaveFormat::DefaultIndex, {Sentence}));
        QString error;
        const auto info = soxInfo(path, error);
        QVERIFY2(info, qPrintable(error));
        m_sentenceSeconds = info->seconds;
        // Makes sure the reference is real speech, since later duration checks are fractions of
        // it.
        QVERIFY(m_sentenceSeconds > 2.0);
    }

    void everyFormat_data()
    {
        QTest::addColumn<int>("index");
        // Gives one data row per WaveFormat index from 0 to Count - 1, named after the format.
        for (int i = 0; i < WaveFormat::Count; ++i)
            QTest::newRow(qPrintable(WaveFormat::fromIndex(i).name())) << i;
    }

    void everyFormat()
    {
        QFETCH(int, index);
        const WaveFormat format = WaveFormat::fromIndex(index);
        EspeakEngine engine;
        const QString path = m_dir.filePath(format.name() + QStringLiteral(".wav"));
        QVERIFY(record(engine, path, index, {Sentence}));

        QString error;
        const auto info = soxInfo(path, error);
        QVERIFY2(info, qPrintable(error));
        // The header sox reads must match the format that was asked for.
        QCOMPARE(info->sampleRate, format.sampleRate);
        QCOMPARE(info->bits, format.bitsPerSample);
        QCOMPARE(info->channels, format.channels);
        // espeak-ng varies by a few samples from one call to the next.
        QVERIFY2(std::abs(info->seconds - m_sentenceSeconds) < 0.01 * m_sentenceSeconds,
                 qPrintable(QStringLiteral("%1 s against %2 s").arg(info->seconds).arg(m_sentenceSeconds)));
        const auto stat = soxStat(path, error);
        QVERIFY2(stat, qPrintable(error));
        // An rms above 0.02 shows that sound was written, and a mean within 0.01 of zero rules out
        // a constant offset in the samples.
        QVERIFY2(stat->rms > 0.02, qPrintable(QString::number(stat->rms))); // speech, not silence
        QVERIFY2(std::abs(stat->mean) < 0.01, qPrintable(QString::number(stat->mean)));
    }

    void fragmentsFollowEachOtherInOneFile()
    {
        EspeakEngine engine;
        QSignalSpy words(&engine, &SpeechEngine::word);
        QSignalSpy ends(&engine, &SpeechEngine::endStream);
        const QString path = m_dir.filePath(QStringLiteral("fragments.wav"));
        // The empty middle fragment still ends its own stream but adds no sound and no words, so
        // three endStream signals and the words of two sentences are expected.
        QVERIFY(record(engine, path, 34, {Sentence, QString(), Sentence}));
        QTRY_COMPARE_WITH_TIMEOUT(ends.size(), 3, SpeechTimeout);
        // Eight words in each of the two spoken Sentences.
        QCOMPARE(words.size(), 2 * 8);
        QString error;
        const auto info = soxInfo(path, error);
        QVERIFY2(info, qPrintable(error));
        // Both sentences lie back to back, so the length is about twice the reference. The 2%
        // tolerance allows for per-call variation in each of the two sentences.
        QVERIFY2(std::abs(info->seconds - 2 * m_sentenceSeconds) < 0.02 * m_sentenceSeconds,
                 qPrintable(QString::number(info->seconds)));
    }

    void stopWhileRecordingKeepsWhatWasWritten()
    {
        EspeakEngine engine;
        QSignalSpy words(&engine, &SpeechEngine::word);
        QSignalSpy ends(&engine, &SpeechEngine::endStream);
        auto file = std::make_shared<WaveFileStream>();
        const QString path = m_dir.filePath(QStringLiteral("stopped.wav"));
        QVERIFY(file->open(path));
        engine.setAudioOutputStream(file);
        // About an hour of speech, of which only the start is written before the stop.
        QString text;
        for (int i = 0; i < 1000; ++i)
            text += QStringLiteral("Очень длинная книга читается, пока её не остановят. ");
        QVERIFY(engine.speak(text, SpeechEngine::Async) > 0);
        // Waits for the first word, so the purge cuts a synthesis that is already running.
        QTRY_VERIFY_WITH_TIMEOUT(!words.isEmpty(), SpeechTimeout);
        engine.purge();
        // A zero-time wait that succeeds right after purge shows the engine is already idle.
        QVERIFY(engine.waitUntilDone(0));
        QVERIFY(file->close());
        // The 100 ms pause lets any late endStream arrive, and a purged stream must emit none.
        QTest::qWait(100);
        QVERIFY(ends.isEmpty());

        QString error;
        const auto info = soxInfo(path, error);
        QVERIFY2(info, qPrintable(error));
        // Much shorter than the full text, so writing stopped at the purge and the file closed
        // above is still readable by sox.
        QVERIFY2(info->seconds < 1800, qPrintable(QString::number(info->seconds)));
    }
    void speechIntoAClosedFileIsAnError()
    {
        qputenv("VOCITOR_NULL_SINK_SPEED", "50");
        EspeakEngine engine;
        QSignalSpy errors(&engine, &SpeechEngine::speechError);
        QSignalSpy ends(&engine, &SpeechEngine::endStream);
        // Paused, the voice holds the synthesis of a long text (a minute and a half) for the sound device, so
        // the file below is closed before the text meant for it is synthesised.
        engine.pause();
        QString text;
        for (int i = 0; i < 40; ++i)
            text += QStringLiteral("Длинный текст для звукового устройства. ");
        // No file stream is set yet, so this text goes to the sound device.
        const int first = engine.speak(text, SpeechEngine::Async);
        auto file = std::make_shared<WaveFileStream>();
        QVERIFY(file->open(m_dir.filePath(QStringLiteral("closed.wav"))));
        engine.setAudioOutputStream(file);
        const int second = engine.speak(Sentence, SpeechEngine::Async);
        // Stream numbers increase, so the second speak is the later stream.
        QVERIFY(second > first);
        QVERIFY(file->close());
        engine.resume();
        // Both streams end, including the one whose file was closed.
        QTRY_COMPARE_WITH_TIMEOUT(ends.size(), 2, SpeechTimeout);
        // The second endStream belongs to the stream meant for the file.
        QCOMPARE(ends.at(1).at(0).toInt(), second);
        QCOMPARE(errors.size(), 1);
        // Only the file's stream fails, and the error signal's first argument is its stream
        // number.
        QCOMPARE(errors.at(0).at(0).toInt(), second);
        const auto error = errors.at(0).at(1).value<SpeechError>();
        QCOMPARE(error.source, QStringLiteral("espeak-ng"));
        QVERIFY(!error.message.isEmpty());
        // lastError keeps the same message as the signal.
        QCOMPARE(engine.lastError().message, error.message);
    }
};

QTEST_GUILESS_MAIN(SpeechRecordingTest)
#include "tst_speechrecording.moc"
