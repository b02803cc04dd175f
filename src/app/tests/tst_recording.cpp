// The program records unattended ("vocitor book.txt /s /q") in a program folder of its own. The files it
// makes are read with sox and ffprobe; the length of the speech is held against espeak-ng's own command
// line speaking the same text; the encoders are the real lame, oggenc and ffmpeg.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include "speech/EspeakEngine.h"
#include "speech/tests/FfprobeTool.h"
#include "speech/tests/SoxTool.h"
#include "support/ProgramRun.h"
#include "support/TestSupport.h"

using namespace vocitor;
using namespace vocitor::speech::test;
using vocitor::testing::readFile;
using vocitor::testing::writeFile;
using Run = vocitor::testing::ProgramRun;

namespace {

// Paragraphs are separated by "\r": `document` turns each one into CR LF, and `referenceSeconds`
// into "\n".
const QString Book =
    QStringLiteral("Первый абзац книги: утро над рекой.\rВторой абзац, в нём два предложения. "
                   "Вот второе!\rТретий и последний абзац.");

/// A document as the program reads UTF-8: with a byte-order mark, paragraphs ended by CR LF.
QByteArray document(const QString& text)
{
    // For example, "a\rb" becomes the byte-order mark followed by "a\r\nb".
    QString crlf = text;
    crlf.replace(QStringLiteral("\r"), QStringLiteral("\r\n"));
    return QByteArray("\xEF\xBB\xBF") + crlf.toUtf8();
}

/// The seconds of speech espeak-ng's command line makes of a text with a voice.
double referenceSeconds(const QString& dir, const QString& text, const QString& voice, QString& error)
{
    // Writes the text to `reference.txt`, has `espeak-ng -v voice -f in -w out` speak it, and
    // measures the length with `soxInfo`. On failure or after 60 s it returns 0 with `error` set;
    // it also returns 0 when `soxInfo` gives nothing.
    const QString in = dir + QStringLiteral("/reference.txt");
    const QString out = dir + QStringLiteral("/reference.wav");
    writeFile(in, QString(text).replace(u'\r', u'\n').toUtf8());
    QProcess espeak;
    // The child reads nothing from the test's own standard input.
    espeak.setStandardInputFile(QProcess::nullDevice());
    espeak.start(QStringLiteral("espeak-ng"),
                 {QStringLiteral("-v"), voice, QStringLiteral("-f"), in, QStringLiteral("-w"), out});
    if (!espeak.waitForFinished(60000) || espeak.exitCode() != 0) {
        error = QStringLiteral("espeak-ng failed: ") + QString::fromUtf8(espeak.readAllStandardError());
        return 0;
    }
    const auto info = soxInfo(out, error);
    // Both files are removed whatever `soxInfo` returned, so calling this with the program folder
    // leaves nothing there afterwards.
    QFile::remove(in);
    QFile::remove(out);
    return info ? info->seconds : 0;
}

} // namespace

// Every test runs the built program as a separate process in a fresh folder and then inspects only
// the files and the log it leaves behind.
class RecordingTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> m_home;
    QString m_folder; ///< the program folder, ending with "/"
    // The index of the voice named exactly "Russian" in EspeakEngine's list; it is written as
    // `[SpeechEngine] Number` so the program speaks Russian. It stays -1 until found.
    int m_russian = -1;
    // The yardstick for every length check; most checks allow 1 % of it.
    double m_bookSeconds = 0;

    /// A $.cfg with the Russian voice and the given lines (section headers included).
    void writeSettings(const QString& lines)
    {
        // Rewrites the whole `$.cfg`. The given lines follow the SpeechEngine section, so lines
        // without a header of their own, like the Dictionary line in
        // `dictionariesApplyAsForReading`, belong to that section. For example,
        // "[Audio]\nXNumber=18\n" yields "[SpeechEngine]\nNumber=<index>\n[Audio]\nXNumber=18\n".
        writeFile(m_folder + QStringLiteral("$.cfg"),
                  (QStringLiteral("[SpeechEngine]\nNumber=%1\n").arg(m_russian) + lines).toUtf8());
    }

    /// The program folder, headless, answering from `answers`, logging what the recording does.
    testing::ProgramSetup setup(const QString& answers = QString())
    {
        // The answers file is rewritten on every call; an empty argument gives an empty file.
        writeFile(m_folder + QStringLiteral("answers.txt"), answers.toUtf8());
        // Home folder, answers file, an environment that enables the recording's info log (the
        // tests look for "completion sound" in `run.errors`), and a timeout of 100000 ms.
        return {m_home->path(),
                m_folder + QStringLiteral("answers.txt"),
                {{QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("vocitor.recording.info=true")}},
                100000};
    }

    Run record(const QStringList& arguments, const QString& answers = QString())
    {
        return testing::runProgram(arguments, setup(answers));
    }

    /// Records `text` from a file of that name in the program folder.
    Run recordText(const QString& name, const QString& text)
    {
        writeFile(m_folder + name, document(text));
        return record({m_folder + name, QStringLiteral("/s"), QStringLiteral("/q")});
    }

    // File names only, sorted by name. Hidden files are included so the dot-prefixed temporary
    // output shows up, while folders such as enc, dic and sounds do not.
    QStringList files() const { return QDir(m_folder).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

private slots:
    void initTestCase()
    {
        // The built program to run is named by this variable; without it no test can start the
        // program.
        QVERIFY2(!qEnvironmentVariableIsEmpty("VOCITOR_APP"), "VOCITOR_APP names the built program");
        // Asks for the null audio output, which the completion-sound message later reports as "the
        // null device".
        qputenv("VOCITOR_AUDIO_OUTPUT", "null");
        const QList<speech::VoiceInfo> voices = speech::EspeakEngine().voices();
        for (int i = 0; i < voices.size() && m_russian < 0; ++i)
            if (voices[i].name == u"Russian") m_russian = i;
        QVERIFY(m_russian >= 0);
        QTemporaryDir dir;
        QString error;
        // The whole book spoken by espeak-ng with voice "ru"; anything of 4 s or less counts as
        // failure and shows the error.
        m_bookSeconds = referenceSeconds(dir.path(), Book, QStringLiteral("ru"), error);
        QVERIFY2(m_bookSeconds > 4, qPrintable(error));
    }

    void init()
    {
        m_home.reset(new QTemporaryDir);
        QVERIFY(m_home->isValid());
        m_folder = m_home->path() + u'/';
    }

    // XNumber is an index into the program's format list, and each row gives the rate, bits and
    // channels sox must report. An empty header column skips the byte comparison.
    void waveInTheChosenFormat_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("bits");
        QTest::addColumn<int>("channels");
        QTest::addColumn<QByteArray>("header"); ///< bytes 20 to 35, when checked
        QTest::newRow("default 22 kHz 16-bit mono") << 18 << 22050 << 16 << 1 << QByteArray();
        QTest::newRow("8 kHz 16-bit stereo")
            << 3 << 8000 << 16 << 2 << QByteArray::fromHex("01000200401f0000007d000004001000");
        QTest::newRow("48 kHz 8-bit stereo")
            << 33 << 48000 << 8 << 2 << QByteArray::fromHex("0100020080bb00000077010002000800");
        QTest::newRow("44 kHz 8-bit mono") << 28 << 44100 << 8 << 1 << QByteArray();
    }
    void waveInTheChosenFormat()
    {
        QFETCH(int, format);
        QFETCH(QByteArray, header);
        // With ACNumber=0 there is no conversion, so the wave file is the result, as the file list
        // below confirms.
        writeSettings(QStringLiteral("[Audio]\nXNumber=%1\n[AudioConverter]\nACNumber=0\n").arg(format));
        const Run run = recordText(QStringLiteral("book.txt"), Book);
        QVERIFY2(run.finished, qPrintable(run.errors));
        QCOMPARE(run.exitCode, 0);
        QString error;
        const QString wave = m_folder + QStringLiteral("book.wav");
        const auto info = soxInfo(wave, error);
        QVERIFY2(info, qPrintable(error));
        QTEST(info->sampleRate, "rate");
        QTEST(info->bits, "bits");
        QTEST(info->channels, "channels");
        // The allowance is 1 % of the reference: a 10 s reference accepts 9.9 to 10.1 s.
        QVERIFY2(qAbs(info->seconds - m_bookSeconds) < 0.01 * m_bookSeconds,
                 qPrintable(QStringLiteral("%1 s against %2 s").arg(info->seconds).arg(m_bookSeconds)));
        if (!header.isEmpty()) QCOMPARE(readFile(wave).mid(20, 16).toHex(), header.toHex());
        const auto stat = soxStat(wave, error);
        // An RMS level above 0.02 rules out a file of silence with the right length.
        QVERIFY2(stat && stat->rms > 0.02, qPrintable(error)); // speech, not silence
        // Nothing else is left behind but the program's own folders and files.
        QCOMPARE(files(), (QStringList{"$.cfg", "$.rec", "answers.txt", "book.txt", "book.wav"}));
        // A successful "/q" run logs its completion sound.
        QVERIFY2(run.errors.contains(QStringLiteral("completion sound")), qPrintable(run.errors));
    }

    void mp3OfABookWithABlankInItsName()
    {
        // From these settings the probe below expects MP3 at 64000 bit/s and 22050 Hz.
        writeSettings(QStringLiteral("[AudioConverter]\nACNumber=1\nBRNumber=4\nQNumber=2\n"));
        const Run run = recordText(QStringLiteral("my book.txt"), Book);
        QVERIFY2(run.finished, qPrintable(run.errors));
        QCOMPARE(run.exitCode, 0);
        // The wave file is removed once the conversion succeeds.
        QVERIFY(!QFileInfo::exists(m_folder + QStringLiteral("my book.wav")));
        QString error;
        const auto info = probe(m_folder + QStringLiteral("my book.mp3"), error);
        QVERIFY2(info, qPrintable(error));
        QCOMPARE(info->codec, QStringLiteral("mp3"));
        QCOMPARE(info->sampleRate, 22050);
        QCOMPARE(info->bitRate, 64000);
        // The encoder adds at most a frame or two of padding.
        QVERIFY2(qAbs(info->seconds - m_bookSeconds) < 0.01 * m_bookSeconds + 0.1,
                 qPrintable(QStringLiteral("%1 s against %2 s").arg(info->seconds).arg(m_bookSeconds)));
        QCOMPARE(files(), (QStringList{"$.cfg", "$.rec", "answers.txt", "my book.mp3", "my book.txt"}));
    }

    void otherPresets_data()
    {
        QTest::addColumn<int>("converter");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("codec");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::newRow("OGG") << 2 << 4 << "book.ogg"
                             << "vorbis" << 22050 << 1;
        QTest::newRow("WMA 64_44_2") << 3 << 15 << "book.wma"
                                     << "wmav2" << 44100 << 2;
        QTest::newRow("WMA 32_32_1") << 3 << 8 << "book.wma"
                                     << "wmav2" << 32000 << 1;
        QTest::newRow("MP4 0.40 - 123") << 4 << 7 << "book.mp4"
                                        << "aac" << 22050 << 1;
    }
    void otherPresets()
    {
        QFETCH(int, converter);
        QFETCH(int, item);
        QFETCH(QString, file);
        // Settings of earlier versions name the Windows programs; the programs here run instead.
        const char* windows[] = {"", "lame.exe", "oggenc2.exe", "wm8eutil.exe", "neroaacenc.exe"};
        // Every %1 and %2 in the template is filled by the same `arg` calls, so AllParam gets the
        // numbers too. For the OGG row it reads "-x 2 4", and the Encoder is "oggenc2.exe", picked
        // by the converter index.
        writeSettings(
            QStringLiteral("[AudioConverter]\nACNumber=%1\nBRNumber=%2\nEncoder=%3\nAllParam=-x %1 %2\n")
                .arg(converter)
                .arg(item)
                .arg(QLatin1String(windows[converter])));
        const Run run = recordText(QStringLiteral("book.txt"), Book);
        QVERIFY2(run.finished, qPrintable(run.errors));
        QCOMPARE(run.exitCode, 0);
        QString error;
        const auto info = probe(m_folder + file, error);
        QVERIFY2(info, qPrintable(error));
        QTEST(info->codec, "codec");
        QTEST(info->sampleRate, "rate");
        QTEST(info->channels, "channels");
        QVERIFY2(qAbs(info->seconds - m_bookSeconds) < 0.01 * m_bookSeconds + 0.1,
                 qPrintable(QStringLiteral("%1 s against %2 s").arg(info->seconds).arg(m_bookSeconds)));
        // Conversion leaves no wave file behind.
        QVERIFY(!QFileInfo::exists(m_folder + QStringLiteral("book.wav")));
    }

    /// An encoder that fails keeps the wave file, removes what it wrote, puts back the file it would have
    /// replaced, says what failed, and a "/q" run ends with a non-zero exit code and no completion sound.
    void failingEncoderKeepsTheWave_data()
    {
        // The encoder column is the CustomAudioEnc1 form "program|arguments|extension". %1 and %2
        // stand for the input wave and the output file, as `customEncoderGetsTheNamesAsTheyAre`
        // shows.
        QTest::addColumn<QString>("encoder");
        QTest::addColumn<QString>("why");
        QTest::newRow("exit code") << "lame|--no-such-switch %1 %2|mp3"
                                   << "Код завершения: 1";
        QTest::newRow("cannot start") << "/nonexistent/encoder|%1 %2|mp3"
                                      << "Программа не найдена.";
        // An empty program name is reported the same way as a path that does not exist.
        QTest::newRow("no custom encoder set") << "||"
                                               << "Программа не найдена.";
        // `touch` makes the output file but leaves it empty; `true` exits 0 without writing
        // anything.
        QTest::newRow("empty output") << "touch|%2|mp3"
                                      << "Файл пуст: ";
        QTest::newRow("no output") << "true|%1 %2|mp3"
                                   << "Файл не создан: ";
    }
    void failingEncoderKeepsTheWave()
    {
        QFETCH(QString, encoder);
        QFETCH(QString, why);
        // ACNumber=5 selects the custom encoder from CustomAudioEnc1.
        writeSettings(QStringLiteral("[AudioConverter]\nACNumber=5\nCustomAudioEnc1=%1\n").arg(encoder));
        const QString earlier = m_folder + QStringLiteral("book.mp3");
        // Stands in the place of the output, so the test can check that a failed conversion puts
        // it back unchanged.
        writeFile(earlier, "an earlier recording");
        const Run run = recordText(QStringLiteral("book.txt"), Book);
        QVERIFY2(run.finished, qPrintable(run.errors));
        QVERIFY2(run.exitCode != 0, qPrintable(run.errors));
        QVERIFY2(run.errors.contains(QStringLiteral("Не удалось выполнить")), qPrintable(run.errors));
        QVERIFY2(run.errors.contains(why), qPrintable(run.errors));
        QVERIFY2(run.errors.contains(QStringLiteral("Звуковой файл сохранён: ") + m_folder +
                                     QStringLiteral("book.wav")),
                 qPrintable(run.errors));
        QVERIFY2(!run.errors.contains(QStringLiteral("completion sound")), qPrintable(run.errors));
        QCOMPARE(readFile(earlier), QByteArray("an earlier recording"));
        QString error;
        const auto info = soxInfo(m_folder + QStringLiteral("book.wav"), error);
        QVERIFY2(info, qPrintable(error));
        QVERIFY(qAbs(info->seconds - m_bookSeconds) < 0.01 * m_bookSeconds);
        // The `book.mp3` listed here is the earlier recording; no temporary output remains.
        QCOMPARE(files(), (QStringList{"$.cfg", "$.rec", "answers.txt", "book.mp3", "book.txt", "book.wav"}));
    }

    /// A wave file of the user's with the name the recording would take stays as it is.
    void aWaveFileAlreadyThereStays()
    {
        // `lame` rejects the unknown switch, so the conversion fails and the wave file is kept and
        // reported.
        writeSettings(QStringLiteral("[AudioConverter]\nACNumber=5\nCustomAudioEnc1=lame|--bad %1 %2|mp3\n"));
        writeFile(m_folder + QStringLiteral("book.wav"), "the user's own sound");
        const Run run = recordText(QStringLiteral("book.txt"), Book);
        QVERIFY2(run.finished && run.exitCode != 0, qPrintable(run.errors));
        QCOMPARE(readFile(m_folder + QStringLiteral("book.wav")), QByteArray("the user's own sound"));
        // Since `book.wav` is taken, the recording goes to "book (2).wav".
        QVERIFY2(run.errors.contains(QStringLiteral("Звуковой файл сохранён: ") + m_folder +
                                     QStringLiteral("book (2).wav")),
                 qPrintable(run.errors));
        QString error;
        QVERIFY2(soxInfo(m_folder + QStringLiteral("book (2).wav"), error), qPrintable(error));
    }

    /// A run killed while its encoder works leaves an older audio file of that name as it was; the next
    /// run removes what the encoder had written so far and records in its place.
    void aKilledRunLeavesTheOlderFile()
    {
        // The script copies the first 5000 bytes of its input to its output, writes its PID to
        // `enc/pid`, then sleeps. Because of `exec`, the sleeping process keeps that same PID.
        const QString script = m_folder + QStringLiteral("enc/slow.sh");
        writeFile(script, "#!/bin/sh\n"
                          "head -c 5000 \"$1\" > \"$2\"\n"
                          "echo $$ > \"$(dirname \"$0\")/pid\"\n"
                          "exec sleep 100\n");
        // The script needs the owner's execute bit to be started directly as a program.
        QFile::setPermissions(script, QFile::permissions(script) | QFile::ExeOwner);
        // "%~" stands for the program folder, so the script is found at `enc/slow.sh` under it.
        writeSettings(
            QStringLiteral("[AudioConverter]\nACNumber=5\nCustomAudioEnc1=%~enc/slow.sh|%1 %2|mp3\n"));
        writeFile(m_folder + QStringLiteral("book.mp3"), "an earlier recording");
        writeFile(m_folder + QStringLiteral("book.txt"), document(Book));
        QProcess program;
        // Started rather than run to completion, so the test can kill the program while the
        // encoder is still working.
        testing::startProgram(
            program, {m_folder + QStringLiteral("book.txt"), QStringLiteral("/s"), QStringLiteral("/q")},
            setup());
        const QString pidFile = m_folder + QStringLiteral("enc/pid");
        // The PID file appears only after the 5000 bytes are written, so once it exists the
        // temporary output holds them.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pidFile) && !readFile(pidFile).trimmed().isEmpty(), 60000);
        // The program's PID becomes part of the temporary file names checked below.
        const qint64 pid = program.processId();
        ::kill(pid_t(pid), SIGKILL);
        QVERIFY(program.waitForFinished());
        // The encoder is killed on its own; otherwise it would keep sleeping for 100 s after the
        // program is gone.
        const pid_t encoder = pid_t(readFile(pidFile).trimmed().toLongLong());
        QVERIFY(encoder > 0);
        ::kill(encoder, SIGKILL);

        // For example, for PID 4242 this is ".book.~vocitor-4242-0~.mp3".
        const QString temporary = QStringLiteral(".book.~vocitor-%1-0~.mp3").arg(pid);
        QCOMPARE(readFile(m_folder + QStringLiteral("book.mp3")), QByteArray("an earlier recording"));
        QCOMPARE(QFileInfo(m_folder + temporary).size(), 5000);
        // After the kill there is no `$.rec`; the temporary output, the finished wave file and the
        // `~encoder` list file are all left.
        QCOMPARE(files(), (QStringList{"$.cfg", temporary, "answers.txt", "book.mp3", "book.txt", "book.wav",
                                       QStringLiteral("~encoder-%1-0~.lst").arg(pid)}));

        // The second run uses `lame` and, per the final file list, clears away both the temporary
        // output and the list file.
        writeSettings(QStringLiteral("[AudioConverter]\nACNumber=1\n"));
        const Run run =
            record({m_folder + QStringLiteral("book.txt"), QStringLiteral("/s"), QStringLiteral("/q")});
        QVERIFY2(run.finished, qPrintable(run.errors));
        QCOMPARE(run.exitCode, 0);
        QString error;
        const auto info = probe(m_folder + QStringLiteral("book.mp3"), error);
        QVERIFY2(info && info->codec == u"mp3", qPrintable(error));
        QVERIFY(qAbs(info->seconds - m_bookSeconds) < 0.01 * m_bookSeconds + 0.1);
        // The wave file the killed run had finished is kept: it holds the whole recording.
        QCOMPARE(files(), (QStringList{"$.cfg", "$.rec", "answers.txt", "book.mp3", "book.txt", "book.wav"}));
    }

    void customEncoderGetsTheNamesAsTheyAre()
    {
        const QString script = m_folder + QStringLiteral("enc/args.sh");
        writeFile(script, "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } > "
                          "\"$(dirname \"$0\")/args.log\"\n"
                          "cp \"$1\" \"$2\"\n");
        QFile::setPermissions(script, QFile::permissions(script) | QFile::ExeOwner);
        writeSettings(
            QStringLiteral("[AudioConverter]\nACNumber=5\nCustomAudioEnc1=%~enc/args.sh|%1 %2|xyz\n"));
        // Shell syntax and a "%2" in the name check that the name reaches the script unchanged.
        // The log shows exactly two arguments, with "%2" kept literally, and no "pwned" file
        // appears.
        const QString name = QStringLiteral("a b;$(touch pwned)`id`%2");
        const Run run = recordText(name + QStringLiteral(".txt"), Book);
        QVERIFY2(run.finished, qPrintable(run.errors));
        QCOMPARE(run.exitCode, 0);
        // The output goes under a name of its own beside the file asked for, which it becomes when complete.
        QCOMPARE(
            QString::fromUtf8(readFile(m_folder + QStringLiteral("enc/args.log")))
                .replace(QRegularExpression(QStringLiteral("~vocitor-\\d+-\\d+~")), QStringLiteral("~T~")),
            QStringLiteral("2\n%1%2.wav\n%1.%2.~T~.xyz\n").arg(m_folder, name));
        QVERIFY(!QFileInfo::exists(m_folder + name + QStringLiteral(".wav")));
        QVERIFY(!QFileInfo::exists(m_folder + QStringLiteral("pwned")));
        QString error;
        const auto info = probe(m_folder + name + QStringLiteral(".xyz"), error);
        // `args.sh` copies the wave file as it is, so the ".xyz" file holds plain 16-bit PCM.
        QVERIFY2(info && info->codec == u"pcm_s16le", qPrintable(error));
        QVERIFY2(run.errors.contains(QStringLiteral("completion sound")), qPrintable(run.errors));
    }

    void refusedBitRateRecordsNothing_data()
    {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("message");
        // Each row's settings are refused before speech starts, with the quoted message and no
        // files left behind.
        QTest::newRow("MP3 350") << "ACNumber=1\nBRNumber=14\n"
                                 << "Битрейд 350 не подходит для MP3 Lame (22050 Гц, моно)";
        QTest::newRow("OGG 96 at 22 kHz mono") << "ACNumber=2\nBRNumber=5\n"
                                               << "oggenc принимает от 16 до 90 кбит/с";
        QTest::newRow("WMA 16_22_1") << "ACNumber=3\nBRNumber=2\n"
                                     << "ffmpeg (wmav2) требует не меньше 24 кбит/с";
        QTest::newRow("MP4 192 at 22 kHz mono") << "ACNumber=4\nBRNumber=10\n"
                                                << "ffmpeg (aac) записал бы не больше 132 кбит/с";
    }
    void refusedBitRateRecordsNothing()
    {
        QFETCH(QString, settings);
        QFETCH(QString, message);
        writeSettings(QStringLiteral("[AudioConverter]\n") + settings);
        const Run run = recordText(QStringLiteral("book.txt"), Book);
        QVERIFY2(run.finished, qPrintable(run.errors));
        QVERIFY(run.exitCode != 0);
        QVERIFY2(run.errors.contains(message), qPrintable(run.errors));
        // Refused before anything was spoken, so before any encoder could run.
        QCOMPARE(files(), (QStringList{"$.cfg", "$.rec", "answers.txt", "book.txt"}));
    }

    void theCompletionSoundNeverDelaysTheExit()
    {
        // Two minutes of sound, played at the real pace on the silent device: waiting for it would hold the
        // run far beyond the time the test allows.
        QProcess sox;
        // Writes 120 s of a 440 Hz sine wave at 8000 Hz, 16-bit, mono, as the completion sound the
        // program plays.
        sox.start(QStringLiteral("sox"),
                  {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("8000"), QStringLiteral("-b"),
                   QStringLiteral("16"), QStringLiteral("-c"), QStringLiteral("1"),
                   m_folder + QStringLiteral("sounds/complete.wav"), QStringLiteral("synth"),
                   QStringLiteral("120"), QStringLiteral("sine"), QStringLiteral("440")});
        QDir().mkpath(m_folder + QStringLiteral("sounds"));
        QVERIFY2(sox.waitForFinished(60000) && sox.exitCode() == 0, sox.readAllStandardError().constData());
        writeSettings(QStringLiteral("[AudioConverter]\nACNumber=0\n"));
        writeFile(m_folder + QStringLiteral("short.txt"), document(QStringLiteral("Короткий текст.")));
        // No answers file, and a 60 s limit that is shorter than the 120 s sound: a run that
        // waited for the sound would time out.
        testing::ProgramSetup unanswered = setup();
        unanswered.answers.clear();
        unanswered.timeoutMs = 60000;
        const Run run = testing::runProgram(
            {m_folder + QStringLiteral("short.txt"), QStringLiteral("/s"), QStringLiteral("/q")}, unanswered);
        QVERIFY2(run.finished, qPrintable(run.errors));
        QCOMPARE(run.exitCode, 0);
        // The log reports the sound's full length, yet the run ends well within the limit.
        QVERIFY2(run.errors.contains(QStringLiteral("completion sound: 120.00 s on the null device")),
                 qPrintable(run.errors));
        QVERIFY(QFileInfo::exists(m_folder + QStringLiteral("short.wav")));
    }

    void nothingToRecordStillEndsTheRun_data()
    {
        QTest::addColumn<QByteArray>("text");
        // A single character and an empty file both leave nothing to speak; the run ends with a
        // non-zero code and writes no wave.
        QTest::newRow("one character") << QByteArray("x");
        QTest::newRow("empty document") << QByteArray();
    }
    void nothingToRecordStillEndsTheRun()
    {
        QFETCH(QByteArray, text);
        writeSettings(QStringLiteral("[AudioConverter]\nACNumber=0\n"));
        writeFile(m_folder + QStringLiteral("tiny.txt"), text);
        const Run run =
            record({m_folder + QStringLiteral("tiny.txt"), QStringLiteral("/s"), QStringLiteral("/q")});
        QVERIFY2(run.finished, qPrintable(run.errors));
        QVERIFY(run.exitCode != 0);
        QCOMPARE(files(), (QStringList{"$.cfg", "$.rec", "answers.txt", "tiny.txt"}));
    }

    void dictionariesApplyAsForReading()
    {
        // The ".rex" dictionary holds a regular expression and the ".dic" one plain word pairs.
        // Both are listed for Russian in the Dictionary line.
        writeFile(m_folder + QStringLiteral("dic/animals.rex"), "\\bкот\\b=гиппопотам\r\n");
        writeFile(m_folder + QStringLiteral("dic/words.dic"), "спит=бежит\r\n");
        writeSettings(
            QStringLiteral("Dictionary=Russian=animals.rex|words.dic\n[AudioConverter]\nACNumber=0\n"));
        const Run run =
            recordText(QStringLiteral("cat.txt"), QStringLiteral("Кот спит. Кот спит и кот спит."));
        QVERIFY2(run.finished && run.exitCode == 0, qPrintable(run.errors));
        QString error;
        // This is what the recording is expected to say after both dictionaries: every "кот",
        // capitalised or not, and every "спит" replaced.
        const double filtered = referenceSeconds(
            m_home->path(), QStringLiteral("гиппопотам бежит. гиппопотам бежит и гиппопотам бежит."),
            QStringLiteral("ru"), error);
        QVERIFY2(filtered > 2, qPrintable(error));
        const auto info = soxInfo(m_folder + QStringLiteral("cat.wav"), error);
        QVERIFY2(info, qPrintable(error));
        QVERIFY2(qAbs(info->seconds - filtered) < 0.01 * filtered,
                 qPrintable(QStringLiteral("%1 s against %2 s").arg(info->seconds).arg(filtered)));
    }

    void scriptsRecordATab()
    {
        writeSettings(QStringLiteral("[AudioConverter]\nACNumber=1\nAudioTarget=1\n"));
        // `OtherUtils('', 0)` gives the program folder ending with "/". `WAudio` with a folder
        // records there and returns true. Without one it asks, and the "folder = cancel" answer
        // makes it return false.
        writeFile(m_folder + QStringLiteral("t.lua"), R"(
local home = OtherUtils('', 0)
WNew(1, 'Текст, записанный скриптом.')
WSave(1, home .. 'doc.txt')
local into = WAudio(1, home .. 'out')
local asked = WAudio(1)
local out = io.open(home .. 'result.txt', 'w')
out:write(tostring(into), ' ', tostring(asked))
out:close()
)");
        const Run run =
            record({QStringLiteral("/a"), m_folder + QStringLiteral("t.lua"), QStringLiteral("/q")},
                   QStringLiteral("folder = cancel\n"));
        QVERIFY2(run.finished, qPrintable(run.errors));
        QCOMPARE(run.exitCode, 0);
        // The script went on after both recordings; the prompt of the second was cancelled.
        QCOMPARE(readFile(m_folder + QStringLiteral("result.txt")), QByteArray("true false"));
        QString error;
        const auto info = probe(m_folder + QStringLiteral("out/doc.mp3"), error);
        QVERIFY2(info && info->codec == u"mp3", qPrintable(error));
        // With ACNumber=1 the MP3 replaces the wave file of the script's recording.
        QVERIFY(!QFileInfo::exists(m_folder + QStringLiteral("out/doc.wav")));
        // A script's recordings play no completion sound.
        QVERIFY2(!run.errors.contains(QStringLiteral("completion sound")), qPrintable(run.errors));
    }
};

// The test process needs no GUI; the program under test runs as a separate process.
QTEST_GUILESS_MAIN(RecordingTest)
#include "tst_recording.moc"
