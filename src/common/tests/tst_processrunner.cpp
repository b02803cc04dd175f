// The process runner: templates split before placeholders go in, arguments reach the program verbatim,
// nothing waits on standard input, and a stop, a time limit or endless output ends the program and what
// it started.

#include "common/ProcessRunner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <sys/types.h>

using namespace vocitor::common;

namespace {

// Writes a shell script under the temporary directory and makes it executable by everyone, so the
// runner can start it directly. If the file cannot be opened it returns an empty path, and the
// test that uses it then fails on the run result.
QString writeScript(const QTemporaryDir& dir, const QString& name, const QByteArray& body)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write("#!/bin/sh\n" + body);
    file.close();
    file.setPermissions(file.permissions() | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    return path;
}

// Returns the "<missing>" marker when the file cannot be read, so a comparison fails visibly
// instead of matching an empty expectation. In stops(), toInt() of the marker gives 0, which fails
// the child > 0 check.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

class TestProcessRunner : public QObject
{
    Q_OBJECT
private slots:
    // Blanks separate words and double quotes group a word and are dropped. A backslash is an
    // ordinary character, so in the third row the quote after "C:\a b\" still closes the word.
    // Placeholders such as %1 stay as plain words, and an empty template gives an empty list.
    void splitCommand_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("words") << "conv -f %1 %2" << QStringList{"conv", "-f", "%1", "%2"};
        QTest::newRow("quotes group and go")
            << "conv \"%1\" \"out put\"" << QStringList{"conv", "%1", "out put"};
        QTest::newRow("backslash is ordinary")
            << "tools\\conv.exe \"C:\\a b\\\"" << QStringList{"tools\\conv.exe", "C:\\a b\\"};
        QTest::newRow("extra blanks") << "  conv   %1  " << QStringList{"conv", "%1"};
        QTest::newRow("empty") << "" << QStringList{};
    }
    void splitCommand()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, arguments);
        QCOMPARE(ProcessRunner::splitCommand(command), arguments);
    }

    // Each row is run against the placeholder list in substitute(). The %1 and %~n1 values contain
    // "%2", and the results show that inserted text is never scanned again.
    void substitute_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("result");
        QTest::newRow("inside an argument") << "--in=%1"
                                            << "--in=/b/x %2.pdf";
        QTest::newRow("put-in text is not looked at again") << "%1"
                                                            << "/b/x %2.pdf";
        QTest::newRow("every occurrence") << "%2;%2"
                                          << "/t/o.txt;/t/o.txt";
        // Placeholder names match in any case, so %~P1 takes "/b/" and %~n1 takes "x %2", giving
        // "/b/x %2"; the %2 inside the inserted text stays as it is.
        QTest::newRow("any case, longest first") << "%~P1%~n1"
                                                 << "/b/x %2";
        // Both an unknown placeholder and a lone percent sign pass through unchanged.
        QTest::newRow("unknown placeholder stays") << "%3 100%"
                                                   << "%3 100%";
    }
    void substitute()
    {
        QFETCH(QString, argument);
        QFETCH(QString, result);
        const QList<Placeholder> placeholders{
            {"%1", "/b/x %2.pdf"}, {"%~p1", "/b/"}, {"%~n1", "x %2"}, {"%2", "/t/o.txt"}};
        QCOMPARE(ProcessRunner::substitute(argument, placeholders), result);
    }

    // The script writes each argument it receives in brackets on its own line. The expected log
    // shows that quotes, $(...), backticks, %2, an empty argument, blanks and shell metacharacters
    // all arrive unchanged.
    void argumentsArriveVerbatim()
    {
        QTemporaryDir dir;
        const QString log = dir.filePath("log");
        const QString script =
            writeScript(dir, "record", "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$LOG\"\n");
        // LOG is set in this test process, and the child sees it because, as environment() shows,
        // a runner passes this process's environment on.
        qputenv("LOG", log.toUtf8());
        const QStringList arguments{"a \"b\" $(touch pwned) `id` %2", "'single'", "", "two words",
                                    "Жёлтый;|&"};
        const ProcessResult result = ProcessRunner().run(script, arguments);
        QVERIFY(result.ok());
        QCOMPARE(
            QString::fromUtf8(readAll(log)),
            QStringLiteral("[a \"b\" $(touch pwned) `id` %2]\n['single']\n[]\n[two words]\n[Жёлтый;|&]\n"));
        // The marker file must not exist in either the temporary directory or the current
        // directory, which shows the $(touch ...) text was never run by a shell.
        QVERIFY(!QFile::exists(dir.filePath("pwned")));
        QVERIFY(!QFile::exists(QDir::current().filePath("pwned")));
    }

    // Variables given to the program join this program's environment, which itself stays as it was.
    void environment()
    {
        QTemporaryDir dir;
        const QString script =
            writeScript(dir, "env", "printf '%s|%s|%s' \"$TMPDIR\" \"$KEPT\" \"$EXTRA\"\n");
        // TMPDIR is set here and also overridden on the runner, so the output shows which of the
        // two values the child receives.
        qputenv("KEPT", "kept");
        qputenv("TMPDIR", "/own");
        ProcessRunner runner;
        runner.setEnvironmentVariable("TMPDIR", "/private tmp");
        runner.setEnvironmentVariable("EXTRA", "Жёлтый $(id)");
        const ProcessResult result = runner.run(script, {});
        QVERIFY(result.ok());
        QCOMPARE(QString::fromUtf8(result.standardOutput), QStringLiteral("/private tmp|kept|Жёлтый $(id)"));
        // The runner's variable does not leak into this process, whose TMPDIR is still "/own".
        QCOMPARE(qgetenv("TMPDIR"), QByteArray("/own"));
        // A fresh runner passes on only the inherited variables, so EXTRA is empty and the output
        // ends in "|".
        QCOMPARE(ProcessRunner().run(script, {}).standardOutput, QByteArray("/own|kept|"));
        qunsetenv("KEPT");
        qunsetenv("TMPDIR");
    }

    // Statuses are stored as int and compared after a cast. The rows show that stderr is not part
    // of standardOutput, and that "cat" ends at once, which proves standard input is closed. kill
    // -9 on the shell itself reports Crashed.
    void results_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("output");
        QTest::newRow("success") << QByteArray("echo out; echo err >&2\n")
                                 << int(ProcessResult::Status::Finished) << 0 << QByteArray("out\n");
        QTest::newRow("exit code") << QByteArray("exit 3\n") << int(ProcessResult::Status::Finished) << 3
                                   << QByteArray();
        QTest::newRow("standard input is closed")
            << QByteArray("cat; echo done\n") << int(ProcessResult::Status::Finished) << 0
            << QByteArray("done\n");
        QTest::newRow("killed by a signal")
            << QByteArray("kill -9 $$\n") << int(ProcessResult::Status::Crashed) << -1 << QByteArray();
    }
    void results()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, output);
        QTemporaryDir dir;
        const ProcessResult result = ProcessRunner().run(writeScript(dir, "s", body), {});
        QCOMPARE(int(result.status), status);
        // The exit code is checked only for Finished, so the -1 in the crash row is never
        // compared.
        if (status == int(ProcessResult::Status::Finished)) QCOMPARE(result.exitCode, exitCode);
        QCOMPARE(result.standardOutput, output);
        // ok() holds only for a Finished run with exit code 0.
        QCOMPARE(result.ok(), status == int(ProcessResult::Status::Finished) && exitCode == 0);
    }

    // A missing file and a file without execute permission both report NotFound. The command line
    // quotes the argument that contains a blank.
    void notStarted()
    {
        QTemporaryDir dir;
        QFile plain(dir.filePath("not-executable"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        for (const QString& program : {dir.filePath("missing"), dir.filePath("not-executable")}) {
            const ProcessResult result = ProcessRunner().run(program, {"x y"});
            QCOMPARE(result.status, ProcessResult::Status::NotFound);
            QVERIFY(result.notStarted());
            QCOMPARE(result.commandLine, program + QStringLiteral(" \"x y\""));
        }
        // Executable but not a program the system can start.
        const QString broken = dir.filePath("broken");
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The literal is split in two because a \x escape keeps reading hex digits, so "\x7fE..."
        // would swallow the E.
        file.write("\x7f"
                   "ELF garbage");
        file.close();
        file.setPermissions(file.permissions() | QFile::ExeOwner);
        QCOMPARE(ProcessRunner().run(broken, {}).status, ProcessResult::Status::FailedToStart);
    }

    // Stopping ends the program and whatever it started.
    void stops_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("status");
        QTest::newRow("stop flag") << "stop" << int(ProcessResult::Status::Cancelled);
        QTest::newRow("time limit") << "timeout" << int(ProcessResult::Status::TimedOut);
        QTest::newRow("endless output") << "output" << int(ProcessResult::Status::OutputTooLarge);
    }
    // Each stop row gives the script a background "sleep 60" whose pid is written to a file, and
    // the output row gives it an endless printing loop. The result must report the expected
    // status, return well before the sleep would end, and carry no output.
    void stops()
    {
        QFETCH(QString, how);
        QFETCH(int, status);
        QTemporaryDir dir;
        const QString pidFile = dir.filePath("child");
        const QByteArray body = how == "output" ? QByteArray("while :; do echo yyyyyyyyyyyyyyyyyyyy; done\n")
                                                : "sleep 60 & echo $! > '" + pidFile.toUtf8() + "'; wait\n";
        ProcessRunner runner;
        // The flag is given to every row, but only the "stop" row sets it.
        std::atomic_bool stop{false};
        runner.setStopFlag(&stop);
        if (how == "timeout") runner.setTimeout(500);
        // The limit is 1 << 20 = 1,048,576 bytes. Each loop line is 21 bytes, so it is exceeded
        // after about 50,000 lines.
        if (how == "output") runner.setOutputLimit(1 << 20);
        // This row can pass only if the timer fires while run() is waiting, which needs events to
        // be delivered during run().
        if (how == "stop") QTimer::singleShot(500, [&stop] { stop = true; });
        QElapsedTimer clock;
        clock.start();
        const ProcessResult result = runner.run(writeScript(dir, "s", body), {});
        QCOMPARE(int(result.status), status);
        QVERIFY(clock.elapsed() < 20000);
        QVERIFY(result.standardOutput.isEmpty());
        if (how != "output") {
            const pid_t child = pid_t(readAll(pidFile).trimmed().toInt());
            QVERIFY(child > 0);
            // kill with signal 0 only probes the process. QTRY_VERIFY polls until the probe fails,
            // which shows the background sleep was ended too.
            QTRY_VERIFY(::kill(child, 0) != 0);
        }
    }

    // "sh" is found on the search path. A bare name is found only in the base directory that is
    // passed in. Relative paths with either slash resolve against that base, an absolute path
    // comes back unchanged, and a missing or blank name gives an empty string.
    void findProgram()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("tools"));
        const QString inTools = writeScript(dir, "tools/conv", "exit 0\n");
        const QString inBase = writeScript(dir, "vocitor-test-only-here", "exit 0\n");
        QVERIFY(!ProcessRunner::findProgram("sh").isEmpty());
        QCOMPARE(ProcessRunner::findProgram("vocitor-test-only-here", dir.path()), inBase);
        QCOMPARE(ProcessRunner::findProgram("vocitor-test-only-here"), QString());
        QCOMPARE(ProcessRunner::findProgram("tools/conv", dir.path()), inTools);
        QCOMPARE(ProcessRunner::findProgram("tools\\conv", dir.path()), inTools);
        QCOMPARE(ProcessRunner::findProgram(inTools), inTools);
        QCOMPARE(ProcessRunner::findProgram("tools/missing", dir.path()), QString());
        QCOMPARE(ProcessRunner::findProgram("  "), QString());
    }
};

QTEST_GUILESS_MAIN(TestProcessRunner)
#include "tst_processrunner.moc"
