/*
 * Tests for CommandVoiceProfile, which reads a voice description and turns its command into
 * arguments: parsing text into fields or an error message, mapping rate, volume and pitch into
 * argument strings, loading a folder of voice files, decoding file encodings, and checking the
 * README examples. Parsing is given a base directory against which relative programs are resolved.
 * StandardErrorCapture points file descriptor 2 at a file while a folder is loaded, so the test
 * can check that every problem loadFolder reports in its list is also printed to standard error,
 * one line each.
 */
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "speech/CommandVoiceProfile.h"
#include "speech/tests/CommandVoiceTestVoices.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

using namespace vocitor::speech;

namespace {

/// Standard error of this process, caught in a file while it lives.
class StandardErrorCapture
{
public:
    // Flushing first sends bytes already buffered to the old target; dup keeps the old descriptor
    // so restore can put it back; after dup2 the opened file is also reachable through 2, so its
    // own descriptor can be closed.
    explicit StandardErrorCapture(const QString& path) : m_path(path)
    {
        std::fflush(stderr);
        m_saved = ::dup(2);
        const int fd = ::open(path.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 2);
        ::close(fd);
    }
    // Restores on scope exit too, so a failing check cannot leave standard error pointing at the
    // file.
    ~StandardErrorCapture() { restore(); }

    // Restores before reading so everything written has been flushed into the file; an unreadable
    // file gives an empty string.
    QString finish()
    {
        restore();
        QFile file(m_path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private:
    // Safe to call twice: m_saved is -1 once restored, and the second call returns at once. The
    // flush puts buffered captured output into the file before descriptor 2 is swapped back.
    void restore()
    {
        if (m_saved < 0) return;
        std::fflush(stderr);
        ::dup2(m_saved, 2);
        ::close(m_saved);
        m_saved = -1;
    }
    QString m_path;
    // Saved copy of the original descriptor 2, or -1 when nothing is redirected.
    int m_saved = -1;
};

} // namespace

class CommandVoiceProfileTest : public QObject
{
    Q_OBJECT
private slots:
    // Each row is a voice text and a piece of the expected error message; parse only checks that
    // the message contains it.
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error"); ///< a part of the message; empty: the file is valid

        QTest::newRow("smallest voice") << "name = A\ncommand = sh -c true"
                                        << "";
        // Covers a leading byte order mark, both comment marks, CR LF endings, spaces around key
        // and value, and a key in upper case.
        QTest::newRow("comments, blank lines, CR LF, a mark and key case")
            << "\uFEFF# a comment\r\n; another\r\n\r\n  NAME = A  \r\nCommand = sh\r\n"
            << "";
        QTest::newRow("a raw voice") << "name = A\ncommand = sh\noutput = RAW\nsample-rate = 16000\n"
                                        "sample-format = f32le\nchannels = 2"
                                     << "";
        QTest::newRow("every mapping key")
            << "name = A\ncommand = sh\nrate-normal = 1.0\nrate-scale = duration\nrate-min = 0.5\n"
               "rate-max = 2\nvolume-max = 1.0\npitch-normal = 50\npitch-step = 5\ntimeout = 5"
            << "";
        QTest::newRow("no name") << "command = sh"
                                 << "no name";
        QTest::newRow("empty name") << "name =\ncommand = sh"
                                    << "no name";
        QTest::newRow("no command") << "name = A"
                                    << "no command";
        QTest::newRow("empty command") << "name = A\ncommand =   "
                                       << "no command";
        // The temporary directory is empty and the program is not on PATH, so only the first word
        // of the command is checked, not the {rate} after it.
        QTest::newRow("program not installed") << "name = A\ncommand = vocitor-no-such-program {rate}"
                                               << "the program \"vocitor-no-such-program\" is not found";
        QTest::newRow("relative program missing") << "name = A\ncommand = ./nothing.sh"
                                                  << "\"./nothing.sh\" is not found";
        QTest::newRow("line without =") << "name = A\ncommand sh"
                                        << "line 2 is not a \"key = value\" line";
        // An empty key before the '=' counts as a malformed line, reported with its line number.
        QTest::newRow("line starting with =") << "= A\nname = A\ncommand = sh"
                                              << "line 1 is not";
        QTest::newRow("unknown key") << "name = A\ncommand = sh\nvoice = x"
                                     << "line 3: unknown key \"voice\"";
        // Keys compare without case, so "Name" repeats "name"; the message names the key in lower
        // case.
        QTest::newRow("key given twice") << "name = A\nName = B\ncommand = sh"
                                         << "line 2: \"name\" is given twice";
        QTest::newRow("comma in the name") << "name = Anna, fast\ncommand = sh"
                                           << "holds a comma";
        QTest::newRow("unknown output") << "name = A\ncommand = sh\noutput = mp3"
                                        << "output must be wav or raw";
        QTest::newRow("raw without a sample rate") << "name = A\ncommand = sh\noutput = raw"
                                                   << "raw output needs a sample-rate";
        QTest::newRow("sample rate not whole") << "name = A\ncommand = sh\noutput = raw\nsample-rate = 22k"
                                               << "sample-rate must be a whole number";
        QTest::newRow("sample rate too low") << "name = A\ncommand = sh\noutput = raw\nsample-rate = 500"
                                             << "sample-rate must be a whole number from 1000 to 384000";
        QTest::newRow("unknown sample format")
            << "name = A\ncommand = sh\noutput = raw\nsample-rate = 8000\nsample-format = s8"
            << "sample-format must be";
        QTest::newRow("no channels")
            << "name = A\ncommand = sh\noutput = raw\nsample-rate = 8000\nchannels = 0"
            << "channels must be 1 to 8";
        QTest::newRow("nine channels")
            << "name = A\ncommand = sh\noutput = raw\nsample-rate = 8000\nchannels = 9"
            << "channels must be 1 to 8";
        QTest::newRow("rate-normal not a number") << "name = A\ncommand = sh\nrate-normal = fast"
                                                  << "rate-normal must be a number";
        // "nan" would parse as a floating value, so finiteness is part of the number check.
        QTest::newRow("volume-max not finite") << "name = A\ncommand = sh\nvolume-max = nan"
                                               << "volume-max must be a number";
        // A comma is not taken as a decimal separator.
        QTest::newRow("pitch-step not a number") << "name = A\ncommand = sh\npitch-step = 1,5"
                                                 << "pitch-step must be a number";
        QTest::newRow("rate-normal zero") << "name = A\ncommand = sh\nrate-normal = 0"
                                          << "must be above 0";
        // rate-min and rate-max only make sense relative to rate-normal, so on their own they are
        // an error.
        QTest::newRow("rate-min without rate-normal") << "name = A\ncommand = sh\nrate-min = 80"
                                                      << "need rate-normal";
        QTest::newRow("rate-min above rate-max")
            << "name = A\ncommand = sh\nrate-normal = 175\nrate-min = 300\nrate-max = 200"
            << "rate-min is above";
        QTest::newRow("unknown rate scale") << "name = A\ncommand = sh\nrate-scale = inverse"
                                            << "rate-scale must be speed or duration";
        QTest::newRow("timeout zero") << "name = A\ncommand = sh\ntimeout = 0"
                                      << "timeout must be";
        QTest::newRow("timeout not whole") << "name = A\ncommand = sh\ntimeout = 1.5"
                                           << "timeout must be";
    }

    void parse()
    {
        QFETCH(QString, text);
        QFETCH(QString, error);
        // The directory is the base for relative programs; being new and empty, it makes
        // "./nothing.sh" missing.
        QTemporaryDir dir;
        QString message;
        const auto profile = CommandVoiceProfile::parse(text, dir.path(), &message);
        if (error.isEmpty()) {
            QVERIFY2(profile, qPrintable(message));
        } else {
            QVERIFY(!profile);
            QVERIFY2(message.contains(error), qPrintable(message));
        }
    }

    void parsedFields()
    {
        QTemporaryDir dir;
        QString error;
        // The quoted path with a space must stay one argument, and placeholders stay unexpanded in
        // argumentTemplate until arguments() is called.
        const auto profile = CommandVoiceProfile::parse(
            QStringLiteral(
                "name = Голос Анна\nlanguage = ru\n"
                "command = sh \"/opt/my voices/run.sh\" --rate {rate} -v{volume}\n"
                "output = raw\nsample-rate = 22050\nsample-format = s24le\nchannels = 2\ntimeout = 7"),
            dir.path(), &error);
        QVERIFY2(profile, qPrintable(error));
        QCOMPARE(profile->name, QStringLiteral("Голос Анна"));
        QCOMPARE(profile->language, QStringLiteral("ru"));
        // The first command word is resolved to a full path, the same one findExecutable gives.
        QCOMPARE(profile->program, QStandardPaths::findExecutable(QStringLiteral("sh")));
        QCOMPARE(profile->argumentTemplate,
                 (QStringList{"/opt/my voices/run.sh", "--rate", "{rate}", "-v{volume}"}));
        QCOMPARE(profile->workingDirectory, QDir(dir.path()).absolutePath());
        QCOMPARE(profile->output, CommandVoiceProfile::Output::Raw);
        QCOMPARE(profile->raw, (PcmFormat{22050, SampleFormat::S24LE, 2}));
        // s24le takes 3 bytes per sample, times 2 channels gives 6.
        QCOMPARE(profile->raw.bytesPerFrame(), 6);
        QCOMPARE(profile->timeoutSeconds, 7);
        // True because the template holds {volume}; the second voice has none and so reports
        // false.
        QVERIFY(profile->setsVolume());

        const auto wav = CommandVoiceProfile::parse(QStringLiteral("name = B\ncommand = sh {rate} {pitch}"),
                                                    dir.path(), &error);
        QVERIFY(wav);
        QCOMPARE(wav->output, CommandVoiceProfile::Output::Wav);
        // With no output or timeout line the defaults are wav output and 60 seconds.
        QCOMPARE(wav->timeoutSeconds, 60);
        QVERIFY(!wav->setsVolume());
    }

    void arguments_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("volume");
        QTest::addColumn<int>("pitch");
        QTest::addColumn<QStringList>("arguments");

        // Without mapping keys each value goes out as it is, after clamping to the ends of its
        // range.
        const QString plain = QStringLiteral("command = sh {rate} {volume} {pitch}\n");
        QTest::newRow("no mapping: the values themselves")
            << plain << -3 << 40 << 2 << QStringList{"-3", "40", "2"};
        // Clamping traced: rate 15 becomes 10, volume 150 becomes 100, pitch -20 becomes -10.
        QTest::newRow("out of range values are clamped")
            << plain << 15 << 150 << -20 << QStringList{"10", "100", "-10"};
        // The expected values follow rate-normal times 3 to the power rate/10: +5 gives 175 ×
        // 1.732 ≈ 303, -1 gives 175 × 0.896 ≈ 157, +10 gives 525 which is held at 450, -10 gives
        // 58 which is held at 80.
        const QString wpm =
            QStringLiteral("command = sh {rate}\nrate-normal = 175\nrate-min = 80\nrate-max = 450\n");
        QTest::newRow("words per minute, normal") << wpm << 0 << 100 << 0 << QStringList{"175"};
        QTest::newRow("words per minute, +5") << wpm << 5 << 100 << 0 << QStringList{"303"};
        QTest::newRow("words per minute, -1") << wpm << -1 << 100 << 0 << QStringList{"157"};
        QTest::newRow("words per minute, +10 held at rate-max")
            << wpm << 10 << 100 << 0 << QStringList{"450"};
        QTest::newRow("words per minute, -10 held at rate-min")
            << wpm << -10 << 100 << 0 << QStringList{"80"};
        // With rate-scale = duration the factor divides instead: +10 gives 1/3 = 0.33, -10 gives
        // 3.00, +5 gives 1/1.732 = 0.58; the values go out with two decimals, as rate-normal here
        // is written with a decimal point.
        const QString length =
            QStringLiteral("command = sh {rate}\nrate-normal = 1.0\nrate-scale = duration\n");
        QTest::newRow("length scale, normal") << length << 0 << 100 << 0 << QStringList{"1.00"};
        QTest::newRow("length scale, fastest") << length << 10 << 100 << 0 << QStringList{"0.33"};
        QTest::newRow("length scale, slowest") << length << -10 << 100 << 0 << QStringList{"3.00"};
        QTest::newRow("length scale, +5") << length << 5 << 100 << 0 << QStringList{"0.58"};
        // 2 × 3 = 6 is held at 2.5; a decimal bound alone makes the output carry two decimals.
        QTest::newRow("whole rate-normal with a decimal rate-max")
            << QStringLiteral("command = sh {rate}\nrate-normal = 2\nrate-max = 2.5\n") << 10 << 100 << 0
            << QStringList{"2.50"};
        // Volume is scaled from 0–100 onto 0–volume-max: 50 of 200 is 100, and 35 of 1.0 is 0.35.
        QTest::newRow("volume out of 200") << QStringLiteral("command = sh {volume}\nvolume-max = 200\n") << 0
                                           << 50 << 0 << QStringList{"100"};
        QTest::newRow("volume as a fraction") << QStringLiteral("command = sh {volume}\nvolume-max = 1.0\n")
                                              << 0 << 35 << 0 << QStringList{"0.35"};
        // Pitch is pitch-normal plus pitch times pitch-step: -10 gives 50 - 50 = 0, +3 gives 65;
        // without pitch-normal the base is 0, so -3 × 0.5 gives -1.50.
        const QString pitch = QStringLiteral("command = sh {pitch}\npitch-normal = 50\npitch-step = 5\n");
        QTest::newRow("pitch, lowest") << pitch << 0 << 100 << -10 << QStringList{"0"};
        QTest::newRow("pitch, +3") << pitch << 0 << 100 << 3 << QStringList{"65"};
        QTest::newRow("pitch in half steps") << QStringLiteral("command = sh {pitch}\npitch-step = 0.5\n")
                                             << 0 << 100 << -3 << QStringList{"-1.50"};
        // Placeholders match in any letter case and are replaced inside a larger argument,
        // including one that was quoted.
        QTest::newRow("placeholders inside arguments, any letter case")
            << QStringLiteral("command = sh --rate={RATE} \"volume {Volume} of 100\"\n") << 2 << 70 << 0
            << QStringList{"--rate=2", "volume 70 of 100"};
        // The language is substituted once and its text is not scanned again, so the "{rate}" it
        // brings in stays literal.
        QTest::newRow("the language, put in once and never looked at again")
            << QStringLiteral("language = {rate}\ncommand = sh -l {language} {rate}\n") << 4 << 100 << 0
            << QStringList{"-l", "{rate}", "4"};
        QTest::newRow("unknown braces stay") << QStringLiteral("command = sh {text} {speed}\n") << 4 << 100
                                             << 0 << QStringList{"{text}", "{speed}"};
    }

    void arguments()
    {
        QFETCH(QString, lines);
        QFETCH(int, rate);
        QFETCH(int, volume);
        QFETCH(int, pitch);
        QFETCH(QStringList, arguments);
        QTemporaryDir dir;
        QString error;
        // Each row's lines leave out the name, so one is put in front here.
        const auto profile =
            CommandVoiceProfile::parse(QStringLiteral("name = A\n") + lines, dir.path(), &error);
        QVERIFY2(profile, qPrintable(error));
        QCOMPARE(profile->arguments(rate, volume, pitch), arguments);
    }

    void folderSkipsInvalidFilesWithOneLineEach()
    {
        QTemporaryDir dir;
        const QDir folder(dir.path());
        using test::writeFile;
        // run.sh is used both through "./run.sh" and as a bare name; the other files each hit one
        // loading rule.
        QVERIFY(writeFile(folder.filePath("run.sh"), "#!/bin/sh\nexit 0\n", true));
        QVERIFY(writeFile(folder.filePath("b.voice"), "name = Beta\ncommand = sh\n"));
        QVERIFY(writeFile(folder.filePath("a.voice"), "name = alpha\ncommand = ./run.sh\n"));
        QVERIFY(writeFile(folder.filePath("z.voice"), "name = Gamma\ncommand = run.sh {rate}\n"));
        QVERIFY(writeFile(folder.filePath("broken.voice"), "name = Broken\n"));
        // Same name as b.voice; the expected message says b.voice holds it, so c-twin.voice is the
        // one reported.
        QVERIFY(writeFile(folder.filePath("c-twin.voice"), "name = Beta\ncommand = sh\n"));
        // A 70000-byte comment pushes the file over the loader's size limit even though its voice
        // lines are valid.
        QVERIFY(writeFile(folder.filePath("huge.voice"),
                          "# " + QByteArray(70000, 'x') + "\nname = H\ncommand = sh\n"));
        // Only files ending in .voice are read, and a directory with that suffix is not loaded as
        // a voice.
        QVERIFY(writeFile(folder.filePath("notes.txt"), "name = Not a voice\n"));
        QVERIFY(folder.mkdir("sub.voice"));
        // A voice whose program or data is not installed is left out without a word.
        QVERIFY(writeFile(folder.filePath("absent.voice"),
                          "name = Absent\ncommand = no-such-speech-program\nneeds = /no/such/voice/data\n"));
        // Every path under needs exists (run.sh beside the file, and /usr), so Delta loads.
        QVERIFY(writeFile(folder.filePath("d.voice"), "name = Delta\ncommand = sh\nneeds = run.sh /usr\n"));

        QStringList problems;
        // Started after the files are written, so the capture only holds what loadFolder prints.
        StandardErrorCapture capture(folder.filePath("stderr.txt"));
        const QList<CommandVoiceProfile> voices = CommandVoiceProfile::loadFolder(dir.path(), &problems);
        const QString standardError = capture.finish();

        QStringList names;
        for (const CommandVoiceProfile& v : voices)
            names << v.name;
        QCOMPARE(names, (QStringList{"alpha", "Beta", "Delta", "Gamma"}));
        // "./run.sh" is resolved against the voice file's folder to an absolute path.
        QCOMPARE(voices[0].program, folder.absoluteFilePath("run.sh"));
        QCOMPARE(voices[0].filePath, folder.absoluteFilePath("a.voice"));
        // A bare name not on PATH is found beside the voice file.
        QCOMPARE(voices[3].program, folder.absoluteFilePath("run.sh"));

        const QStringList lines = standardError.split(u'\n', Qt::SkipEmptyParts);
        // The problems list and standard error must hold the same lines in the same order: three
        // reports, while absent.voice, notes.txt and sub.voice add none.
        QCOMPARE(lines, problems);
        QCOMPARE(lines.size(), 3);
        QVERIFY2(lines[0].contains(folder.absoluteFilePath("broken.voice")) &&
                     lines[0].contains("no command"),
                 qPrintable(lines[0]));
        QVERIFY2(lines[1].contains("c-twin.voice") && lines[1].contains("\"Beta\" is taken by b.voice"),
                 qPrintable(lines[1]));
        QVERIFY2(lines[2].contains("huge.voice") && lines[2].contains("larger than"), qPrintable(lines[2]));

        // A missing folder gives no voices; the problems argument can be left out.
        QCOMPARE(CommandVoiceProfile::loadFolder(folder.filePath("no-such-folder")).size(), 0);
    }

    void fileEncodings_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("UTF-8") << QByteArray("name = Голос\ncommand = sh\n");
        QTest::newRow("UTF-8 with a mark") << QByteArray("\xEF\xBB\xBFname = Голос\ncommand = sh\n");
        // The name here is in a single-byte code page with no mark; the loader must still give the
        // same name as the UTF-8 rows.
        QTest::newRow("Windows-1251") << QByteArray("name = \xC3\xEE\xEB\xEE\xF1\ncommand = sh\n");
        // 26 UTF-16 code units, the literal's length without its terminator, taken as raw bytes
        // after a little-endian mark.
        QTest::newRow("UTF-16LE with a mark")
            << QByteArray("\xFF\xFE") +
                   QByteArray(reinterpret_cast<const char*>(u"name = Голос\ncommand = sh\n"), 2 * 26);
    }

    void fileEncodings()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath("v.voice");
        QVERIFY(test::writeFile(path, bytes));
        QString error;
        const auto profile = CommandVoiceProfile::load(path, &error);
        QVERIFY2(profile, qPrintable(error));
        QCOMPARE(profile->name, QStringLiteral("Голос"));
        // filePath keeps the path as passed to load.
        QCOMPARE(profile->filePath, path);
    }

    void examplesOfTheShippedReadme()
    {
        // Every example voice of the README in the installed defaults is valid but for a program that is not
        // installed here; the espeak-ng one works as shown.
        QFile readme(QStringLiteral(VOCITOR_SOURCE_DIR "/data/defaults/profiles/voices/README"));
        QVERIFY(readme.open(QIODevice::ReadOnly));
        // An example starts at a line beginning "  name = "; following indented lines with '=' are
        // added trimmed; the first other line closes it.
        const QStringList lines = QString::fromUtf8(readme.readAll()).split(u'\n');
        QStringList examples;
        QString current;
        for (const QString& line : lines) {
            if (line.startsWith(QStringLiteral("  name = ")))
                current = line.trimmed();
            else if (!current.isEmpty() && line.startsWith(QStringLiteral("  ")) && line.contains(u'='))
                current += u'\n' + line.trimmed();
            else if (!current.isEmpty()) {
                examples << current;
                current.clear();
            }
        }
        // Keeps an example that runs to the end of the file.
        if (!current.isEmpty()) examples << current;
        QCOMPARE(examples.size(), 4);
        QTemporaryDir dir;
        for (const QString& example : examples) {
            QString error;
            const auto profile = CommandVoiceProfile::parse(example, dir.path(), &error);
            // A program missing on this machine is the only failure accepted.
            QVERIFY2(profile || error.contains(QStringLiteral("is not found")),
                     qPrintable(example + u'\n' + error));
        }
        QString error;
        const auto espeak = CommandVoiceProfile::parse(examples[0], dir.path(), &error);
        QVERIFY2(espeak, qPrintable(error));
        // The first example must parse here, and at rate 0, volume 100 and pitch 0 it gives its
        // normal values 175, 100 and 50.
        QCOMPARE(espeak->arguments(0, 100, 0), (QStringList{"-v", "ru", "--stdin", "-w", "/dev/stdout", "-s",
                                                            "175", "-a", "100", "-p", "50"}));
        // The second example needs tone.sh in the base directory, so it is written first and
        // parsing must then succeed.
        QVERIFY(test::writeFile(QDir(dir.path()).filePath("tone.sh"), "#!/bin/sh\n", true));
        QVERIFY2(CommandVoiceProfile::parse(examples[1], dir.path(), &error), qPrintable(error));
    }
};

// Runs the tests with a non-GUI application object; the .moc include is needed because the
// Q_OBJECT class sits in this source file.
QTEST_GUILESS_MAIN(CommandVoiceProfileTest)
#include "tst_commandvoiceprofile.moc"
