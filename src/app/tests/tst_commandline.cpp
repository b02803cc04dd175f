/*
 * Checks how command-line arguments become a CommandLine value, with file existence decided by a
 * lookup passed to parseCommandLine, and how the program home is prepared and located. parse runs
 * once per row of parse_data and encodes the five start flags as a short string; workSwitches
 * checks which arguments count as work for a started copy. seedingKeepsUserFiles copies a defaults
 * tree into a home twice to show that only missing files are added, and startDirFromEnvironment
 * sets and clears VOCITOR_HOME around resolveStartDir.
 */
#include <QTemporaryDir>
#include <QTest>

#include "app/core/CommandLine.h"
#include "app/core/ProgramFolder.h"

using namespace vocitor::app;

class CommandLineTest : public QObject
{
    Q_OBJECT
private slots:
    void parse_data()
    {
        // Existing files in this table: "/archive/b.txt", "/books/war and peace.txt", "/r".
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("flags"); // r s c m q, in this order, when set
        QTest::newRow("document and switches")
            << QStringList{"/archive/b.txt", "/r", "/q"} << "/archive/b.txt"
            << ""
            << "rq";
        QTest::newRow("record") << QStringList{"/archive/b.txt", "/S", "/Q"} << "/archive/b.txt"
                                << ""
                                << "sq";
        // With "/s" before "/r" only the read flag is set.
        QTest::newRow("read wins over record")
            << QStringList{"/archive/b.txt", "/s", "/r"} << "/archive/b.txt"
            << ""
            << "r";
        // Reading needs a document, so "/r" without one sets no flag while "/q" still does.
        QTest::newRow("no document: no reading") << QStringList{"/r", "/q"} << ""
                                                 << ""
                                                 << "q";
        // A first argument the lookup rejects opens nothing and is not taken as a switch; the
        // later switches still count.
        QTest::newRow("missing file opens nothing") << QStringList{"/missing.txt", "/m", "/c"} << ""
                                                    << ""
                                                    << "cm";
        // After "/a" the next argument is the script path as it stands, blanks included, and is
        // not read as a switch.
        QTest::newRow("/a takes the next argument whole")
            << QStringList{"/a", "/home/u/my scripts/run it.lua", "/q"} << ""
            << "/home/u/my scripts/run it.lua"
            << "q";
        // The switch letter is matched in either case, and quotes around the script path are
        // stripped.
        QTest::newRow("/a with quotes kept by the caller") << QStringList{"/A", "\"/tmp/x y.lua\""} << ""
                                                           << "/tmp/x y.lua"
                                                           << "";
        // "/s.lua" after "/a" is the script, not the "/s" switch, and a first argument that merely
        // starts with "/a" is the document.
        QTest::newRow("path beginning with /a is a document")
            << QStringList{"/archive/b.txt", "/a", "/s.lua"} << "/archive/b.txt"
            << "/s.lua"
            << "";
        // "/r" is in the existing list, yet it is parsed as the read switch, which with no
        // document sets nothing.
        QTest::newRow("a file named like a switch is still a switch") << QStringList{"/r"} << ""
                                                                      << ""
                                                                      << "";
        // Letters glued together after one slash are neither switches nor a document.
        QTest::newRow("switch glued to text is not a switch")
            << QStringList{"/archive/b.txt", "/rq"} << "/archive/b.txt"
            << ""
            << "";
        QTest::newRow("document with blanks")
            << QStringList{"/books/war and peace.txt", "/s"} << "/books/war and peace.txt"
            << ""
            << "s";
        // Only the first argument is looked up as a document; a file after a switch is ignored.
        QTest::newRow("document only first") << QStringList{"/q", "/archive/b.txt"} << ""
                                             << ""
                                             << "q";
    }
    void parse()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, document);
        QFETCH(QString, script);
        QFETCH(QString, flags);
        const QStringList existing{"/archive/b.txt", "/books/war and peace.txt", "/r"};
        // The lookup returns the argument for the three names in existing and an empty string for
        // any other, and its result is expected as the document.
        const CommandLine cl =
            parseCommandLine(args, [&](const QString& a) { return existing.contains(a) ? a : QString(); });
        QCOMPARE(cl.document, document);
        QCOMPARE(cl.autoScriptFile, script);
        // Flags are appended in the fixed order r s c m q, so "/S" and "/Q" give "sq".
        QString got;
        if (cl.startReading) got += u'r';
        if (cl.startRecording) got += u's';
        if (cl.startClipboardReading) got += u'c';
        if (cl.startMinimized) got += u'm';
        if (cl.quitAuto) got += u'q';
        QCOMPARE(got, flags);
    }

    void workSwitches()
    {
        const auto none = [](const QString&) { return QString(); };
        // "/m" alone or a document that does not exist is not work; every other switch tried here
        // is, even when it starts nothing.
        QVERIFY(!parseCommandLine({"/m"}, none).hasWorkSwitches());
        QVERIFY(parseCommandLine({"/a", "x.lua"}, none).hasWorkSwitches());
        QVERIFY(parseCommandLine({"/c"}, none).hasWorkSwitches());
        // Without a document "/r" and "/s" start nothing, but the copy was still started for work.
        QVERIFY(parseCommandLine({"/r"}, none).hasWorkSwitches());
        QVERIFY(parseCommandLine({"/s"}, none).hasWorkSwitches());
        QVERIFY(parseCommandLine({"/a"}, none).hasWorkSwitches());
        QVERIFY(!parseCommandLine({"/missing.txt"}, none).hasWorkSwitches());
        QVERIFY(parseCommandLine({"--help"}, none).showHelp);
    }

    void seedingKeepsUserFiles()
    {
        QTemporaryDir defaults;
        QTemporaryDir home;
        QVERIFY(QDir(defaults.path()).mkpath("profiles"));
        QVERIFY(QDir(defaults.path()).mkpath("dic"));
        auto write = [](const QString& path, const QByteArray& bytes) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
        // Both defaults exist, but the home already has its own aliens.lst.
        write(defaults.filePath("profiles/aliens.lst"), "default list");
        write(defaults.filePath("dic/sample.dic"), "default dic");
        QVERIFY(QDir(home.path()).mkpath("profiles"));
        write(home.filePath("profiles/aliens.lst"), "user list");

        // The return value lists copied files relative to the home, here only the dictionary; dic,
        // profiles, languages and sounds exist afterwards although the defaults lack the last two.
        const QStringList copied = seedProgramFolder(home.path() + "/", defaults.path());
        QCOMPARE(copied, QStringList{"dic/sample.dic"});
        for (const char* sub : {"dic", "profiles", "languages", "sounds"})
            QVERIFY2(QFileInfo(home.filePath(sub)).isDir(), sub);
        QFile user(home.filePath("profiles/aliens.lst"));
        QVERIFY(user.open(QIODevice::ReadOnly));
        QCOMPARE(user.readAll(), QByteArray("user list"));
        // A second run finds everything in place and copies nothing.
        QVERIFY(seedProgramFolder(home.path() + "/", defaults.path()).isEmpty());
    }

    void startDirFromEnvironment()
    {
        QTemporaryDir home;
        // With VOCITOR_HOME set, its value plus a slash is returned whatever path is passed.
        qputenv("VOCITOR_HOME", home.path().toUtf8());
        QCOMPARE(resolveStartDir("/nonexistent"), home.path() + "/");
        // Cleared again so the environment goes back to normal, where the result ends in
        // "/vocitor/".
        qunsetenv("VOCITOR_HOME");
        QVERIFY(resolveStartDir("/nonexistent").endsWith("/vocitor/"));
    }
};

// No widgets are involved, so only a core application is created.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_commandline.moc"
