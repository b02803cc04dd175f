// Recording a text into a wave file with the real espeak-ng voice, and encoding it with real encoders;
// the files are read back with sox, a reader independent of ours.

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "i18n/Messages.h"
#include "speech/EncoderJob.h"
#include "speech/EspeakEngine.h"
#include "speech/FragmentPipeline.h"
#include "speech/RecordingJob.h"
#include "speech/VoiceSession.h"
#include "speech/tests/FfprobeTool.h"
#include "speech/tests/SoxTool.h"
#include "support/TestSupport.h"

using namespace vocitor;
using namespace vocitor::speech;
using Status = RecordingJob::Result::Status;

namespace {

/// Eight paragraphs, one fragment each with a fragment length of 80.
QString document()
{
    QStringList paragraphs;
    for (int i = 1; i <= 8; ++i)
        paragraphs << QStringLiteral("This is paragraph number %1 of the document.").arg(i);
    return paragraphs.join(u'\r');
}

} // namespace

class RecordingJobTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_home.reset(new QTemporaryDir);
        m_engine.reset(new EspeakEngine);
        m_session.reset(new VoiceSession(m_engine.get()));
        QVERIFY(m_session->loadVoices({}, QStringLiteral("English (Great Britain)"), std::nullopt, "en_GB"));
        m_road.reset(new FragmentPipeline(*m_session));
        m_options.fragmentLength = 80;
        m_options.dicFolder = m_home->filePath("dic");
    }
    void cleanup()
    {
        m_road.reset();
        m_session.reset();
        m_engine.reset();
    }

    // A part of a document goes into the file fragment by fragment; a stop asked for in the middle ends it
    // there, and what was spoken is a complete wave file, shorter than the whole part.
    void partOfATextWithAStopInTheMiddle()
    {
        const QString text = document();
        const int from = int(text.indexOf(QStringLiteral("This is paragraph number 3")));
        const QString part = text.mid(from);
        const QString whole = m_home->filePath("whole.wav");
        const QString stopped = m_home->filePath("stopped.wav");
        const int format = 18; // 22050 Hz, 16 bits, mono

        QList<int> positions;
        RecordingJob job(*m_engine, *m_road);
        job.setProgress([&](int index, int count, const common::TFrag& fragment) {
            QCOMPARE(index, positions.size());
            QCOMPARE(count, 6);
            positions << fragment.Pos;
        });
        const RecordingJob::Result done = job.run(part, whole, format, m_options);
        QCOMPARE(done.status, Status::Done);
        QCOMPARE(done.fragmentsSpoken, 6);
        QCOMPARE(positions.first(), 1); // positions are the part's own
        QVERIFY(positions.last() < part.size());

        int asked = 0;
        job.setProgress([&](int index, int, const common::TFrag&) { asked = index; });
        job.setStopRequested([&] { return asked >= 3; });
        const RecordingJob::Result result = job.run(part, stopped, format, m_options);
        QCOMPARE(result.status, Status::Stopped);
        QCOMPARE(result.fragmentsSpoken, 3);
        QCOMPARE(asked, 3);
        QVERIFY(!m_engine->audioOutputStream()); // the voice speaks to the sound device again

        QString error;
        const auto all = test::soxInfo(whole, error);
        QVERIFY2(all, qPrintable(error));
        const auto half = test::soxInfo(stopped, error);
        QVERIFY2(half, qPrintable(error));
        QCOMPARE(half->sampleRate, 22050);
        QCOMPARE(half->bits, 16);
        QCOMPARE(half->channels, 1);
        QVERIFY2(half->seconds > 1.0, qPrintable(QString::number(half->seconds)));
        QVERIFY2(half->seconds < all->seconds * 0.75 && half->seconds > all->seconds * 0.3,
                 qPrintable(QStringLiteral("%1 of %2").arg(half->seconds).arg(all->seconds)));
        const auto loudness = test::soxStat(stopped, error);
        QVERIFY2(loudness, qPrintable(error));
        QVERIFY(loudness->rms > 0.01); // speech, not silence
    }

    void nothingToSayMakesNoFile()
    {
        RecordingJob job(*m_engine, *m_road);
        const QString wave = m_home->filePath("blank.wav");
        QCOMPARE(job.run(QStringLiteral(" \r \r\n\t"), wave, 18, m_options).status, Status::Nothing);
        QVERIFY(!QFile::exists(wave));
    }

    void aFolderThatCannotTakeTheFileSaysWhy()
    {
        RecordingJob job(*m_engine, *m_road);
        const RecordingJob::Result result =
            job.run(document(), m_home->filePath("no/such/folder/x.wav"), 18, m_options);
        QCOMPARE(result.status, Status::WriteFailed);
        QVERIFY(!result.reason.isEmpty());
        QVERIFY(!m_engine->audioOutputStream());
    }

    // An encoder that fails leaves the wave file, and an older audio file of the same name, as they were;
    // one that works replaces the audio file and removes the wave file.
    void encoderKeepsTheWaveWhenItFails_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("parameters");
        QTest::addColumn<QString>("reason"); // the message key of the reason; empty: success
        QTest::newRow("exits with an error") << "false"
                                             << "%1 %2"
                                             << "Msg_EncoderExitCode";
        QTest::newRow("writes nothing") << "true"
                                        << "%1 %2"
                                        << "Msg_EncoderNoFile";
        QTest::newRow("not installed") << "no-such-encoder-vocitor"
                                       << "%1 %2"
                                       << "Msg_EncoderNotFound";
        QTest::newRow("lame") << "lame"
                              << "--quiet %1 %2"
                              << "";
    }
    void encoderKeepsTheWaveWhenItFails()
    {
        QFETCH(QString, program);
        QFETCH(QString, parameters);
        QFETCH(QString, reason);
        const QString wave = m_home->filePath("speech.wav");
        const QString output = m_home->filePath("speech.mp3");
        QString error;
        QVERIFY2(test::runSox(QStringLiteral("sox"),
                              {"-n", "-r", "22050", "-b", "16", "-c", "1", wave, "synth", "1", "sine", "440"},
                              error),
                 qPrintable(error));
        const QByteArray waveBytes = testing::readFile(wave);
        testing::writeFile(output, "an older recording");

        EncoderJob job({program, parameters, QStringLiteral("mp3")}, m_home->path() + QStringLiteral("/"));
        const EncoderJob::Result result = job.run(wave, output);
        if (reason.isEmpty()) {
            QVERIFY2(result.ok, qPrintable(result.message));
            QVERIFY(!QFile::exists(wave));
            const auto info = test::probe(output, error);
            QVERIFY2(info, qPrintable(error));
            QCOMPARE(info->codec, QStringLiteral("mp3"));
            QVERIFY2(info->seconds > 0.9 && info->seconds < 1.2, qPrintable(QString::number(info->seconds)));
        } else {
            QVERIFY(!result.ok);
            const QString why = i18n::msg(reason).section(u'%', 0, 0);
            QVERIFY2(result.reason.startsWith(why), qPrintable(result.reason));
            QVERIFY(result.message.startsWith(i18n::msg(u"Msg_CannotExecute") + u' '));
            QVERIFY(result.message.endsWith(i18n::msg(u"Msg_WaveKept").section(u'%', 0, 0) + wave));
            QCOMPARE(testing::readFile(wave), waveBytes);
            QCOMPARE(testing::readFile(output), QByteArray("an older recording"));
        }
        // Nothing of the encoder's own is left beside the output.
        QCOMPARE(
            QDir(m_home->path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("~vocitor")),
            QStringList());
    }

private:
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<EspeakEngine> m_engine;
    std::unique_ptr<VoiceSession> m_session;
    std::unique_ptr<FragmentPipeline> m_road;
    FragmentOptions m_options;
};

QTEST_MAIN(RecordingJobTest)
#include "tst_recordingjob.moc"
