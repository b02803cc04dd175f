/*
 * Tests ScriptHost itself: the checks made before a run, the layout of the report, how Lua errors
 * and program errors are shown, and how settings are restored. It also covers nested runs, a fresh
 * Lua state for each run and the default script slots. Boxes installs a quiet ScriptedInteraction
 * for one test and restores the previous one on destruction, so each test can read back the boxes
 * it caused as log entries with key, title, kind and text. Results are compared through
 * FakeEnvironment fields such as report, reports, calls, settings and restored.
 */
#include <QTest>

#include "FakeEnvironment.h"
#include "common/ScriptedInteraction.h"
#include "common/TextCodec.h"
#include "scripting/LuaLibrary.h"
#include "scripting/ScriptHost.h"

using namespace vocitor;
using namespace vocitor::scripting;
using testing::FakeEnvironment;

namespace {

/// Records the boxes of a test instead of showing them.
struct Boxes
{
    // log keeps a raw pointer while ownership passes to the Interaction singleton. It stays valid
    // while this instance is installed, which is for the lifetime of Boxes.
    Boxes()
    {
        auto scripted = std::make_unique<common::ScriptedInteraction>();
        scripted->setEchoToStandardError(false);
        log = scripted.get();
        previous = common::Interaction::setInstance(std::move(scripted));
    }
    // Restores the previous instance, so the next test starts with whatever was installed before.
    ~Boxes() { common::Interaction::setInstance(std::move(previous)); }
    QList<common::ScriptedInteraction::LogEntry> entries() const { return log->log(); }
    common::ScriptedInteraction* log;
    std::unique_ptr<common::Interaction> previous;
};

} // namespace

class ScriptHostTest : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives the script, its document name, whether a prelude exists, and the one box key
    // and report expected.
    void guards_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("prelude");
        QTest::addColumn<QString>("box");    // key of the one box shown, empty for none
        QTest::addColumn<QString>("report"); // report text, empty for none

        QTest::newRow("empty text runs nothing") << ""
                                                 << "t.txt" << true << ""
                                                 << "";
        // A document with a .txt name holding only blanks or plain text is refused with a box and
        // no report.
        QTest::newRow("blanks in a text document") << " \r\n\t "
                                                   << "t.txt" << true << "Msg_CannotExecute"
                                                   << "";
        QTest::newRow("Russian text in a text document") << "Привет"
                                                         << "t.txt" << true << "Msg_CannotExecute"
                                                         << "";
        // A .lua name makes the host run the text even when it is not valid Lua, which gives a Lua
        // error box. The next row shows the extension's case does not matter.
        QTest::newRow("Russian text in a Lua document runs") << "Привет"
                                                             << "t.lua" << true << "LuaError"
                                                             << "";
        QTest::newRow("extension in capitals") << "Привет"
                                               << "T.LUA" << true << "LuaError"
                                               << "";
        // Text that begins with the report header is refused with Msg_Calc00.
        QTest::newRow("earlier result") << "# Lua>t.lua\r\n\r\nab"
                                        << "" << true << "Msg_Calc00"
                                        << "";
        // "--" plus MaxScriptLength - 2 characters is exactly MaxScriptLength long and is one Lua
        // comment, so it runs with no box and no output.
        QTest::newRow("longest script runs")
            << "--" + QString(ScriptHost::MaxScriptLength - 2, u'x') << "" << true << ""
            << "";
        // One character more than MaxScriptLength is refused with Msg_Calc01.
        QTest::newRow("one character too long")
            << "--" + QString(ScriptHost::MaxScriptLength - 1, u'x') << "" << true << "Msg_Calc01"
            << "";
        // FakeEnvironment(false) has no prelude file, so Msg_NoFile is shown and nothing runs.
        QTest::newRow("no prelude") << "print(1)"
                                    << "" << false << "Msg_NoFile"
                                    << "";
        // A script without a name runs, and the header carries no name.
        QTest::newRow("a script without a name") << "print(1)"
                                                 << "" << true << ""
                                                 << "# Lua>\r\n\r\n1";
    }

    void guards()
    {
        QFETCH(QString, script);
        QFETCH(QString, name);
        QFETCH(bool, prelude);
        QFETCH(QString, box);
        QFETCH(QString, report);
        Boxes boxes;
        FakeEnvironment env(prelude);
        // The settings before the run are what the single restore must hand back.
        const QString before = env.settings;
        ScriptHost(env).Argot(script, name);

        QStringList keys;
        for (const auto& entry : boxes.entries()) {
            keys << entry.key;
            // Every box shown by the host uses the same title.
            QCOMPARE(entry.title, QStringLiteral("Vocitor - Script"));
        }
        QCOMPARE(keys, box.isEmpty() ? QStringList() : QStringList{box});
        QCOMPARE(env.report, report);
        // The snapshot is taken and read back whatever the checks decided.
        QCOMPARE(env.restored, QStringList{before});
        if (box == QLatin1String("Msg_Calc00"))
            QCOMPARE(boxes.entries().first().kind, QStringLiteral("message"));
        if (box == QLatin1String("Msg_NoFile"))
            QVERIFY(boxes.entries().first().text.contains(ScriptHost::preludePath(env.programFolder())));
    }

    // Separate print calls are joined with nothing between them. Values within one call are joined
    // by a tab, and print() adds nothing.
    void printJoinsWithTabAndAddsNoLineBreak()
    {
        Boxes boxes;
        FakeEnvironment env;
        ScriptHost(env).Argot(QStringLiteral("print(\"a\") print(\"b\") print(1, nil, true) print()"),
                              QStringLiteral("t.lua"));
        QCOMPARE(env.report, QStringLiteral("# Lua>t.lua\r\n\r\nab1\tnil\ttrue"));
        QVERIFY(boxes.entries().isEmpty());
    }

    // print uses whatever global tostring the script has set at the time of the call.
    void printUsesTheScriptsTostring()
    {
        Boxes boxes;
        FakeEnvironment env;
        ScriptHost(env).Argot(
            QStringLiteral("tostring = function(v) return '<' .. type(v) .. '>' end print(1, {})"),
            QString());
        QCOMPARE(env.report, QStringLiteral("# Lua>\r\n\r\n<number>\t<table>"));
    }

    // An error raised in __tostring ends the run with one box that holds its message. Text printed
    // earlier stays in the report.
    void errorInTostringIsALuaError()
    {
        Boxes boxes;
        FakeEnvironment env;
        ScriptHost(env).Argot(
            QStringLiteral(
                "print('x') print(setmetatable({}, {__tostring = function() error('bad value') end}))"),
            QString());
        QCOMPARE(boxes.entries().size(), 1);
        QVERIFY(boxes.entries().first().text.contains(QStringLiteral("bad value")));
        QCOMPARE(env.report, QStringLiteral("# Lua>\r\n\r\nx"));
    }

    // The error text carries the chunk name and line, "t.lua:1:", and the output printed before
    // the error is kept.
    void luaErrorKeepsWhatWasPrinted()
    {
        Boxes boxes;
        FakeEnvironment env;
        ScriptHost(env).Argot(QStringLiteral("print(\"x\") error(\"boom\")"), QStringLiteral("t.lua"));
        QCOMPARE(boxes.entries().size(), 1);
        QCOMPARE(boxes.entries().first().kind, QStringLiteral("message"));
        QCOMPARE(boxes.entries().first().text, QStringLiteral("t.lua:1: boom"));
        QCOMPARE(env.report, QStringLiteral("# Lua>t.lua\r\n\r\nx"));
    }

    // Level 0 leaves out the position, so the box must show exactly the decoded Cyrillic text.
    void luaErrorTextIsDecodedWithTheScriptsCodePage()
    {
        Boxes boxes;
        FakeEnvironment env;
        ScriptHost(env).Argot(QStringLiteral("error(\"Привет, мир\", 0)"), QString());
        QCOMPARE(boxes.entries().size(), 1);
        QCOMPARE(boxes.entries().first().text, QStringLiteral("Привет, мир"));
    }

    // OtherUtils with "zz" where an integer is expected raises a program error. pcall, xpcall with
    // a handler and coroutines must not catch it.
    void programErrorEndsTheRunWithoutOutput_data()
    {
        QTest::addColumn<QString>("script");
        QTest::newRow("plain call") << "print('x') OtherUtils('p|a|zz', -1) WNew(1, 'reached')";
        QTest::newRow("caught by pcall") << "print('x') pcall(OtherUtils, 'p|a|zz', -1) WNew(1, 'reached')";
        QTest::newRow("caught in a loop")
            << "print('x') for i = 1, 3 do pcall(OtherUtils, 'p|a|zz', -1) end WNew(1, 'reached')";
        QTest::newRow("inside a coroutine")
            << "print('x') coroutine.resume(coroutine.create(function() OtherUtils('p|a|zz', -1) end)) "
               "WNew(1, 'reached')";
        QTest::newRow("caught by xpcall with a handler")
            << "print('x') xpcall(OtherUtils, function(m) return m end, 'p|a|zz', -2) WNew(1, 'reached')";
    }

    // The run stops at the error with one box. WNew is never reached, no report is written even
    // though print('x') ran, and the settings are restored once.
    void programErrorEndsTheRunWithoutOutput()
    {
        QFETCH(QString, script);
        Boxes boxes;
        FakeEnvironment env;
        ScriptHost(env).Argot(script, QString());
        QCOMPARE(boxes.entries().size(), 1);
        QCOMPARE(boxes.entries().first().text,
                 QStringLiteral("ConversionError: 'zz' is not a valid integer value"));
        QVERIFY(!env.calls.contains(QStringLiteral("WNew(1,reached,1)")));
        QCOMPARE(env.reports, 0);
        QCOMPARE(env.restored.size(), 1);
    }

    // os.exit, even called through pcall, ends only the script, so "b" is never printed and no box
    // appears.
    void osExitEndsTheRunNotTheProgram_data()
    {
        QTest::addColumn<QString>("script");
        QTest::newRow("plain") << "print('a') os.exit(3) print('b')";
        QTest::newRow("caught by pcall") << "print('a') pcall(os.exit, 3) print('b')";
    }

    void osExitEndsTheRunNotTheProgram()
    {
        QFETCH(QString, script);
        Boxes boxes;
        FakeEnvironment env;
        ScriptHost(env).Argot(script, QString());
        // Still running: this test process would have ended with exit code 3.
        QCOMPARE(env.report, QStringLiteral("# Lua>\r\n\r\na"));
        QVERIFY(boxes.entries().isEmpty());
    }

    // Both runs on the same host must see x unset, so each prints 1.
    void everyRunHasAFreshState()
    {
        FakeEnvironment env;
        ScriptHost host(env);
        for (int run = 0; run < 2; ++run) {
            host.Argot(QStringLiteral("x = (x or 0) + 1 print(x)"), QString());
            QCOMPARE(env.report, QStringLiteral("# Lua>\r\n\r\n1"));
        }
    }

    // A program error in the prelude stops the run before the script. No calls are recorded, and
    // the setting the script would change to 777 stays at 10000.
    void programErrorInThePreludeStillRestoresTheSnapshot()
    {
        Boxes boxes;
        FakeEnvironment env(true, "OtherUtils('p|a|zz', -1)");
        ScriptHost(env).Argot(
            QStringLiteral("MsgDlg('Reading_BlockSize=777', '', 0, 0, 0, 10) WNew(1, 'reached')"), QString());
        QCOMPARE(boxes.entries().size(), 1);
        QVERIFY(boxes.entries().first().text.startsWith(QStringLiteral("ConversionError: ")));
        QVERIFY(env.calls.isEmpty());
        QCOMPARE(env.settings, QStringLiteral("Reading_BlockSize=10000"));
        QCOMPARE(env.restored.size(), 1);
    }

    // A Lua error in the prelude is shown in one box, and the script still runs and prints.
    void luaErrorInThePreludeIsShownAndTheScriptRuns()
    {
        Boxes boxes;
        FakeEnvironment env(true, "error('prelude broken', 0)");
        ScriptHost(env).Argot(QStringLiteral("print('ran')"), QString());
        QCOMPARE(boxes.entries().size(), 1);
        QCOMPARE(boxes.entries().first().text, QStringLiteral("prelude broken"));
        QCOMPARE(env.report, QStringLiteral("# Lua>\r\n\r\nran"));
    }

    // MsgDlg kind 10 changes a setting during the run, and restoring the snapshot brings back
    // 10000.
    void settingsChangedByAScriptComeBack()
    {
        FakeEnvironment env;
        ScriptHost(env).Argot(QStringLiteral("MsgDlg('Reading_BlockSize=777', '', 0, 0, 0, 10)"), QString());
        QCOMPARE(env.restored, QStringList{QStringLiteral("Reading_BlockSize=10000")});
        QCOMPARE(env.settings, QStringLiteral("Reading_BlockSize=10000"));
    }

    // The text starts with the escape byte and "Lua", the signature of a precompiled chunk, and
    // loading it must fail with a message about binary chunks.
    void binaryChunksAreRefused()
    {
        Boxes boxes;
        FakeEnvironment env;
        ScriptHost(env).Argot(QStringLiteral("\x1bLua\x53"), QStringLiteral("t.lua"));
        QCOMPARE(boxes.entries().size(), 1);
        QVERIFY2(boxes.entries().first().text.contains(QStringLiteral("binary")),
                 qPrintable(boxes.entries().first().text));
    }

    // The ExecPy hook runs a second script on the same host. Inside it the depth is 1 and the
    // inner report holds only "inner".
    void nestedRunKeepsTheOuterOutput()
    {
        FakeEnvironment env;
        ScriptHost host(env);
        QStringList reports;
        env.onExecPython = [&](const QString& source) {
            host.Argot(source, QStringLiteral("inner.lua"));
            reports << env.report;
            QCOMPARE(host.depth(), 1);
        };
        host.Argot(QStringLiteral("print('a') ExecPy(\"print('inner')\") print('b')"),
                   QStringLiteral("outer.lua"));
        QCOMPARE(reports, QStringList{QStringLiteral("# Lua>inner.lua\r\n\r\ninner")});
        // The outer report holds only "a" and "b", without the inner output, and the depth is back
        // to 0.
        QCOMPARE(env.report, QStringLiteral("# Lua>outer.lua\r\n\r\nab"));
        QCOMPARE(host.depth(), 0);
    }

    // LUA_PATH is set before the run to check that package.path ignores it.
    void environmentVariablesDoNotSteerRequire()
    {
        qputenv("LUA_PATH", "/nowhere/?.lua");
        FakeEnvironment env;
        ScriptHost(env).Argot(QStringLiteral("print(package.path:find('/nowhere/', 1, true) == nil)"),
                              QString());
        // Unset before comparing, so a failed comparison does not leave the variable set for later
        // tests.
        qunsetenv("LUA_PATH");
        QCOMPARE(env.report, QStringLiteral("# Lua>\r\n\r\ntrue"));
    }

    // The script prints only names that are not global functions, so no report being written means
    // all 28 library names and print are functions.
    void everyLibraryFunctionIsRegistered()
    {
        const QStringList names = luaLibraryNames();
        QCOMPARE(names.size(), 28);
        FakeEnvironment env;
        ScriptHost(env).Argot(QStringLiteral("for _, n in ipairs({'%1', 'print'}) do "
                                             "if type(_G[n]) ~= 'function' then print(n) end end")
                                  .arg(names.join(QStringLiteral("', '"))),
                              QString());
        QCOMPARE(env.reports, 0);
    }

    void defaultScriptSlots_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("report");
        const QByteArray six = "a.lua\r\n\r\nb.lua\r\nc.lua\r\nd.lua\r\ne.lua\r\n";
        QTest::newRow("slot 1") << six << 1 << "# Lua>\r\n\r\na";
        QTest::newRow("empty line") << six << 2 << "";
        QTest::newRow("slot 7 of six lines") << six << 7 << "";
        QTest::newRow("slot A is line 10")
            << QByteArray("\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\nj.lua\r\n") << 10 << "# Lua>\r\n\r\nj";
        QTest::newRow("missing file") << QByteArray("gone.lua") << 1 << "";
        QTest::newRow("other extension") << QByteArray("a.txt") << 1 << "";
        // The list is UTF-16LE and uses a backslash, which must resolve to sub/a.lua under the
        // program folder.
        QTest::newRow("UTF-16 list with backslashes")
            << common::TextCodec::encode(QStringLiteral("sub\\a.lua\r\n"), common::Encoding::Utf16LE) << 1
            << "# Lua>\r\n\r\nsub";
    }

    // Writes one script per letter that prints its own name, a .txt decoy and sub/a.lua, plus the
    // list at defaultScriptList, then runs the script for the slot.
    void defaultScriptSlots()
    {
        QFETCH(QByteArray, list);
        QFETCH(int, slot);
        QFETCH(QString, report);
        FakeEnvironment env;
        const QString folder = env.programFolder();
        QDir(folder).mkpath(QStringLiteral("sub"));
        const auto write = [](const QString& path, const QByteArray& bytes) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        };
        for (const char* name : {"a", "b", "c", "d", "e", "j"})
            write(folder + QString::fromLatin1(name) + QStringLiteral(".lua"),
                  QByteArray("print('") + name + "')");
        write(folder + QStringLiteral("a.txt"), "print('t')");
        write(folder + QStringLiteral("sub/a.lua"), "print('sub')");
        write(ScriptHost::defaultScriptList(folder), list);
        ScriptHost(env).ArgoDef(slot);
        QCOMPARE(env.report, report);
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(ScriptHostTest)
#include "tst_scripthost.moc"
