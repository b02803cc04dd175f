/*
 * Tests the script library by running Lua snippets through ScriptHost against a FakeEnvironment.
 * Each test checks either what the script printed or which environment calls it recorded.
 * runAndPrint puts in the program folder, clears the report, runs the script without a name and
 * cuts off the fixed header, leaving only the printed text. Table-driven tests pair a snippet with
 * its expected output or with the single call expected in env.calls; the other tests cover the
 * open dialog, the stop key, the gauge, folder and file listing, and dictionary rules. A quiet
 * ScriptedInteraction is installed for the whole class, so boxes get scripted answers instead of
 * being shown.
 */
#include <QDir>
#include <QFile>
#include <QTest>

#include "FakeEnvironment.h"
#include "common/ScriptedInteraction.h"
#include "scripting/ScriptHost.h"
#include "support/TestSupport.h"

using namespace vocitor;
using namespace vocitor::scripting;
using vocitor::scripting::testing::FakeEnvironment;
using vocitor::testing::writeFile;

namespace {

/// What the script printed; "%PF%" in the script stands for the program folder.
QString runAndPrint(FakeEnvironment& env, QString script)
{
    // The placeholder is replaced inside the Lua source, so snippets compare against the program
    // folder in Lua itself, e.g. OtherUtils('', 0) == '%PF%'.
    script.replace(QStringLiteral("%PF%"), env.programFolder());
    // Cleared so that a run which writes no report returns an empty string rather than the text of
    // an earlier run on the same env.
    env.report.clear();
    // The empty name makes the header exactly "# Lua>" plus two CRLFs, which is the length cut off
    // on the next line.
    ScriptHost(env).Argot(script, QString());
    // When the report is empty, mid past its end gives an empty string, which compares equal to an
    // expected "".
    return env.report.mid(QStringLiteral("# Lua>\r\n\r\n").size());
}

} // namespace

// Each test builds its own FakeEnvironment. The Interaction instance set in initTestCase is shared
// by all tests and put back in cleanupTestCase.
class LuaLibraryTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Echo is switched off so scripted boxes do not write to standard error during the run.
        auto scripted = std::make_unique<common::ScriptedInteraction>();
        scripted->setEchoToStandardError(false);
        // setInstance hands back the instance it replaced; it is kept in m_previous and restored
        // on cleanup.
        m_previous = common::Interaction::setInstance(std::move(scripted));
    }
    void cleanupTestCase() { common::Interaction::setInstance(std::move(m_previous)); }

    // Every row relies on the fixture built in functions(): tab 1 holds "Привет" named doc.txt,
    // tab 0 is named buffer.txt, tab 2 holds "Hello world" and the clipboard holds "old".
    void functions_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("printed");

        // Mode 3 strips punctuation from both ends only, including the guillemets and the trailing
        // "!".
        QTest::newRow("SuperRepl 3 trims punctuation") << "print(SuperRepl('«слово»!', '', false, 3))"
                                                       << "слово";
        // The text is all punctuation, so nothing is left. The brackets make the empty result
        // visible in the output.
        QTest::newRow("SuperRepl 3 punctuation only")
            << "print('[' .. SuperRepl('?!-\\173', '', false, 3) .. ']')"
            << "[]";
        QTest::newRow("SuperRepl 3 keeps inner punctuation") << "print(SuperRepl('(a, b)', '', false, 3))"
                                                             << "a, b";
        // Mode 5 removes every {{...}} marker, including one with a comma part such as {{Boris,
        // 2}}.
        QTest::newRow("SuperRepl 5 removes voice markers")
            << "print(SuperRepl('{{Anna}}Привет {{Boris, 2}}мир', '', false, 5))"
            << "Привет мир";
        // Lua decimal escapes put raw UTF-8 bytes into the string; mode 10 turns them into the
        // text "При".
        QTest::newRow("SuperRepl 10 decodes UTF-8")
            << "print(SuperRepl('\\208\\159\\209\\128\\208\\184', '', false, 10))"
            << "При";
        // The # operator counts bytes, so three Cyrillic letters encoded as UTF-8 give 6.
        QTest::newRow("SuperRepl 11 encodes UTF-8") << "print(#SuperRepl('При', '', false, 11))"
                                                    << "6";
        // Rules are "from=to" lines separated by CRLF. Matching ignores case, so "КОТ" is replaced
        // too, and the replacement is inserted as written.
        QTest::newRow("SuperRepl 1 applies REX rules")
            << "print(SuperRepl('кот и КОТ', 'кот=пёс\\r\\nи=или', false, 1))"
            << "пёс или пёс";
        // Leading blanks of a following line are dropped when paragraphs are laid out.
        QTest::newRow("SuperRepl 1 lays out paragraphs") << "print(SuperRepl('a\\r\\n  b', 'x=y', false, 1))"
                                                         << "a\r\nb";
        // The second argument lists two voice names separated by "|". Cyrillic runs get the first
        // voice and Latin runs the second; the old {{Old}} marker is replaced and a trailing space
        // is expected.
        QTest::newRow("SuperRepl 4 marks up two voices")
            << "local t = SuperRepl('{{Old}}Привет, John Smith! Как дела?', 'Russian|English (America)', "
               "false, 4) "
               "print(t)"
            << "{{Russian}}Привет, {{English (America)}}John Smith! {{Russian}}Как дела? ";
        // The comparison is done in Lua, so the embedded zero byte is checked without printing it.
        QTest::newRow("SuperRepl other mode leaves the text")
            << "print(SuperRepl('a\\0b', '', false, 99) == 'a\\0b')"
            << "true";
        // Masks are separated by "|" and letter case is ignored, so "*.txt" matches "book.TXT". A
        // match returns an empty string and -1.
        QTest::newRow("SuperMatch 0 matches a mask")
            << "local s, p = SuperMatch('book.TXT', '*.doc|*.txt', 1, 0) print('[' .. s .. ']', p)"
            << "[]\t-1";
        // "b?ok" must match the whole name, so "book.txt" fails, as does "*.doc", and the position
        // is 0.
        QTest::newRow("SuperMatch 0 no mask matches")
            << "local s, p = SuperMatch('book.txt', '*.doc|b?ok', 1, 0) print('[' .. s .. ']', p)"
            << "[]\t0";
        // The position is 1-based and counted in characters: "один" fills 1 to 4, a space is 5,
        // "два" fills 6 to 8, a space is 9, so "три" starts at 10.
        QTest::newRow("SuperMatch 1 finds an expression")
            << "print(SuperMatch('один два три', 'т\\\\w+', 1, 1))"
            << "три\t10";
        // The search starts at character 3 and ignores case, so "x" finds the "X" at position 4.
        QTest::newRow("SuperMatch 1 from a position") << "print(SuperMatch('aXbX', 'x', 3, 1))"
                                                      << "X\t4";
        QTest::newRow("SuperMatch 1 no match") << "print('[' .. SuperMatch('один', 'т', 1, 1) .. ']')"
                                               << "[]";
        QTest::newRow("SuperMatch other mode") << "print(select(2, SuperMatch('a', 'a', 1, 7)))"
                                               << "0";
        QTest::newRow("SuperMatch 0 question mark") << "print(select(2, SuperMatch('book', 'b??k', 1, 0)))"
                                                    << "-1";
        QTest::newRow("OtherUtils 0") << "print(OtherUtils('', 0) == '%PF%')"
                                      << "true";
        // Backslashes in the subfolder become slashes, and a trailing slash is appended after the
        // program folder.
        QTest::newRow("OtherUtils 0 with a folder") << "print(OtherUtils('dic\\\\ru', 0) == '%PF%dic/ru/')"
                                                    << "true";
        QTest::newRow("OtherUtils 1") << "print(OtherUtils('', 1))"
                                      << "Russian";
        // Each voice name is followed by CRLF, including the last one.
        QTest::newRow("OtherUtils 3") << "print(OtherUtils('', 3))"
                                      << "Anna\r\nBoris\r\n";
        // Selector -4 turns the text into CP866, one byte per letter, so "Привет" becomes 6 bytes.
        QTest::newRow("OtherUtils -4 is CP866") << "local s = OtherUtils('Привет', -4) print(#s, s:byte(1))"
                                                << "6\t143";
        // Selector -5 reverses -4, so the round trip gives back the original text.
        QTest::newRow("OtherUtils -5 back") << "print(OtherUtils(OtherUtils('Привет', -4), -5))"
                                            << "Привет";
        // Selector -7 reports whether a file exists as 1 or 0; the backslash path in the next row
        // is accepted as well.
        QTest::newRow("OtherUtils -7 missing file") << "print(OtherUtils('%PF%none.txt', -7))"
                                                    << "0";
        QTest::newRow("OtherUtils -7 existing file")
            << "print(OtherUtils('%PF%profiles\\\\calculator.lua', -7))"
            << "1";
        QTest::newRow("OtherUtils unknown selector") << "print('[' .. OtherUtils('x', -6) .. ']')"
                                                     << "[]";
        // The argument is "program|arguments". The result is 1 when the program ran and 0 when it
        // could not be started.
        QTest::newRow("OtherUtils -1 runs a program")
            << "print(OtherUtils('/bin/sh|-c \"exit 0\"', -1), OtherUtils('/no/such/program|', -1))"
            << "1\t0";
        QTest::newRow("MsgDlg kind 9 does nothing") << "print(MsgDlg('x', '', 0, 0, 0, 9))"
                                                    << "0";
        // Kind 1 asks a question; the scripted answer makes it return 0.
        QTest::newRow("MsgDlg kind 1 answered No") << "print(MsgDlg('Go on?', '', 0, 0, 0, 1))"
                                                   << "0";
        // Tab 1 holds six Cyrillic letters: one byte each as ANSI and two each as UTF-8, giving 6
        // and 12.
        QTest::newRow("WText is ANSI unless asked for UTF-8") << "print(#WText(1), #WText(1, true))"
                                                              << "6\t12";
        // WSel(2, 6, 5) selects "world" in "Hello world". WSetSelText given only the tab returns
        // the selection and changes nothing.
        QTest::newRow("WSetSelText with the tab only reads") << "WSel(2, 6, 5) print(WSetSelText(2))"
                                                             << "world";
        // The replacement text is returned, and the tab then reads "Hello x".
        QTest::newRow("WSetSelText returns its text") << "WSel(2, 6, 5) print(WSetSelText(2, 'x'), WText(2))"
                                                      << "x\tHello x";
        // All six letters of tab 1 are selected and replaced with UTF-8 bytes. The bytes are
        // returned unchanged and the tab shows "Д".
        QTest::newRow("WSetSelText with UTF-8")
            << "WSel(1, 0, 6) print(WSetSelText(1, '\\208\\148', true) == '\\208\\148', WText(1))"
            << "true\tД";
        QTest::newRow("WSetSelText on a hidden tab") << "print('[' .. WSetSelText(12, 'x') .. ']')"
                                                     << "[]";
        QTest::newRow("WActive reports the statistics tab as 0") << "WActive(16) print(WActive())"
                                                                 << "0";
        // Each call returns the tab that was active before it: 1, then 3 after WActive(3), then 2
        // after WActive(2, false).
        QTest::newRow("WActive returns the tab before") << "print(WActive(3), WActive(2, false), WActive())"
                                                        << "1\t3\t2";
        // WName(-1) reads the name of tab 0.
        QTest::newRow("WName") << "print(WName(1), WName(-1))"
                               << "doc.txt\tbuffer.txt";
        // Clipboard returns the old content and then sets the new one, so the second call reads
        // back "x".
        QTest::newRow("Clipboard returns the text before") << "print(Clipboard('x'), Clipboard())"
                                                           << "old\tx";
        QTest::newRow("Folders cancelled") << "print(Folders('t', '', true))"
                                           << "false";
    }

    // Each row gets a fresh environment, so tab and clipboard changes made by one row never reach
    // the next.
    void functions()
    {
        QFETCH(QString, script);
        QFETCH(QString, printed);
        FakeEnvironment env;
        env.tabs[1].text = QStringLiteral("Привет");
        env.tabs[1].name = QStringLiteral("doc.txt");
        env.tabs[0].name = QStringLiteral("buffer.txt");
        env.tabs[2].text = QStringLiteral("Hello world");
        env.clipboard = QStringLiteral("old");
        QCOMPARE(runAndPrint(env, script), printed);
    }

    // Each row must record exactly one call in env.calls, written as name(args) with Booleans as 1
    // or 0 and missing arguments filled with their defaults.
    void argumentsFollowTheConventions_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("call");
        // A non-integer number read as an integer becomes 0, not 2.
        QTest::newRow("a fraction reads as 0") << "WSel(1, 2.5, 3)"
                                               << "WSel(1,0,3)";
        QTest::newRow("a number for a Boolean reads as false") << "WOpen(1, 'f', 1)"
                                                               << "WOpen(1,f,0)";
        QTest::newRow("a table for a string reads as empty") << "WOpen(1, {}, true)"
                                                             << "WOpen(1,,1)";
        // Strings holding numbers are accepted wherever an integer is expected.
        QTest::newRow("a numeric string is a number") << "WSel('2', '4', '1')"
                                                      << "WSel(2,4,1)";
        // With only the tab given, the position defaults to -1 and the length to 0, which reads
        // the selection.
        QTest::newRow("WSel with the tab only reads the selection") << "WSel(3)"
                                                                    << "WSel(3,-1,0)";
        QTest::newRow("WSel with a position places the caret") << "WSel(3, 7)"
                                                               << "WSel(3,7,0)";
        QTest::newRow("WNew defaults to a new document") << "WNew(2, 'abc')"
                                                         << "WNew(2,abc,1)";
        QTest::newRow("WNew keeps the name when told") << "WNew(2, 'abc', false)"
                                                       << "WNew(2,abc,0)";
        // The fourth argument marks the text as UTF-8, so the bytes arrive as the letter "П".
        QTest::newRow("WNew decodes UTF-8") << "WNew(2, '\\208\\159', true, true)"
                                            << "WNew(2,П,1)";
        // Backslashes become slashes, letter case is kept and the omitted flag is recorded as 0.
        QTest::newRow("WSave turns backslashes into slashes") << "WSave(1, 'a\\\\b.TXT')"
                                                              << "WSave(1,a/b.TXT,0)";
        // WSuperFilter, WSuperStat and WAppend are recorded under the names WFilter, WStat and
        // WAdd.
        QTest::newRow("WSuperFilter shows the gauge by default") << "WSuperFilter(1, 2, 'a.rex')"
                                                                 << "WFilter(1,2,a.rex,1)";
        QTest::newRow("WSuperStat") << "WSuperStat(1, 2, 2, 'a.rex', false)"
                                    << "WStat(1,2,2,a.rex,0)";
        QTest::newRow("WAppend") << "WAppend(1, -2, 'end')"
                                 << "WAdd(1,-2,end)";
        QTest::newRow("WActive with one argument makes the tab editable") << "WActive(3)"
                                                                          << "WActive(3,1)";
        // Too many arguments turn into WActive(16,0) instead of the requested tab.
        QTest::newRow("WActive with too many arguments") << "WActive(3, true, 1)"
                                                         << "WActive(16,0)";
        // With no path, the call records "?" as the folder and -1 for the split flag.
        QTest::newRow("WAudio defaults") << "WAudio(1)"
                                         << "WAudio(1,?,-1)";
        QTest::newRow("WAudio split") << "WAudio(1, 'c:\\\\out', true)"
                                      << "WAudio(1,c:/out,1)";
        QTest::newRow("WGoodText defaults") << "WGoodText(4)"
                                            << "WGoodText(4,0,1)";
        QTest::newRow("WSpeak waits when told") << "WSpeak(1, true)"
                                                << "WSpeak(1,1)";
        QTest::newRow("MsgDlg kind 5 sets the voice") << "MsgDlg('Anna, 2', '', 0, 0, 0, 5)"
                                                      << "voice(Anna, 2)";
        // The kind is reduced modulo 256: 263 - 256 = 7, which plays the completion sound.
        QTest::newRow("MsgDlg kind is taken modulo 256") << "MsgDlg('x', '', 0, 0, 0, 263)"
                                                         << "playCompleteSound";
        // The argument is split on "|" into path, an empty middle field and 3, and the path gets
        // slashes.
        QTest::newRow("OtherUtils -2 opens a file") << "OtherUtils('a\\\\b.txt||3', -2)"
                                                    << "shellOpen(a/b.txt,,3)";
        // The prompt shown is the title, a line break and the start folder. The start folder is
        // passed again, and false becomes 0.
        QTest::newRow("Folders shows the start folder") << "Folders('Pick', '/', false)"
                                                        << "chooseFolder(Pick\n/,/,0)";
    }

    // The printed text is ignored here; only the recorded call is compared.
    void argumentsFollowTheConventions()
    {
        QFETCH(QString, script);
        QFETCH(QString, call);
        FakeEnvironment env;
        runAndPrint(env, script);
        QCOMPARE(env.calls, QStringList{call});
    }

    // Selector -9 takes "multiple|title|folder|filter|index". Several chosen names are joined by
    // "|", one name comes back alone and a cancelled dialog gives an empty string.
    void openDialogJoinsSeveralNames()
    {
        FakeEnvironment env;
        env.openAnswer = {QStringLiteral("/a/one.txt"), QStringLiteral("/b/two words.txt")};
        QCOMPARE(runAndPrint(env, QStringLiteral("print(OtherUtils('true|Pick|c:\\\\in|*.txt|2', -9))")),
                 QStringLiteral("/a/one.txt|/b/two words.txt"));
        // true becomes 1 and the backslash in the folder becomes a slash.
        QCOMPARE(env.calls, QStringList{QStringLiteral("openAsDialog(1,Pick,c:/in,*.txt,2)")});
        env.openAnswer = {QStringLiteral("/a/one.txt")};
        QCOMPARE(runAndPrint(env, QStringLiteral("print(OtherUtils('false||||', -9))")),
                 QStringLiteral("/a/one.txt"));
        env.openAnswer = {};
        QCOMPARE(runAndPrint(env, QStringLiteral("print('[' .. OtherUtils('true', -9) .. ']')")),
                 QStringLiteral("[]"));
    }

    // MsgDlg kind 8 reports whether the stop key was pressed, and reading it clears it.
    void stopKeyIsReportedOnce()
    {
        FakeEnvironment env;
        // The flag is set before the run starts, so both queries in the next run see 0.
        env.stop = true;
        QCOMPARE(
            runAndPrint(env, QStringLiteral("print(MsgDlg('', '', 0, 0, 0, 8), MsgDlg('', '', 0, 0, 0, 8))")),
            QStringLiteral("0\t0"));
        // The run clears the flag at its start; the key pressed during the run is seen once.
        QCOMPARE(runAndPrint(env, QStringLiteral("Clipboard() print(MsgDlg('', '', 0, 0, 0, 8))")),
                 QStringLiteral("0"));
        // The ExecPy hook sets the flag in the middle of the run. The first query after it sees 1
        // and the second sees 0.
        env.onExecPython = [&](const QString&) { env.stop = true; };
        QCOMPARE(runAndPrint(env, QStringLiteral("ExecPy('') print(MsgDlg('', '', 0, 0, 0, 8), "
                                                 "MsgDlg('', '', 0, 0, 0, 8))")),
                 QStringLiteral("1\t0"));
        // These runs must have pumped events at least twice.
        QVERIFY(env.pumps >= 2);
    }

    // The pump count adds up over the runs on one env: 0, then 1, then 2.
    void gauge()
    {
        FakeEnvironment env;
        // A negative argument sets the range to its absolute value and the position to -1, without
        // pumping events.
        runAndPrint(env, QStringLiteral("Gauge(-200)"));
        QCOMPARE(env.gaugeRange, 200);
        QCOMPARE(env.gaugePosition, -1);
        QCOMPARE(env.pumps, 0);
        runAndPrint(env, QStringLiteral("Gauge(0)"));
        QCOMPARE(env.gaugeRange, 0);
        // A positive argument moves the position and pumps events once.
        runAndPrint(env, QStringLiteral("Gauge(5)"));
        QCOMPARE(env.gaugePosition, 5);
        QCOMPARE(env.pumps, 1);
        // With no argument the position is reset to 0, and events are pumped again.
        runAndPrint(env, QStringLiteral("Gauge()"));
        QCOMPARE(env.gaugePosition, 0);
        QCOMPARE(env.pumps, 2);
    }

    // A trailing slash is appended to the chosen folder unless it already ends with one, so "/" is
    // returned as is.
    void folders()
    {
        FakeEnvironment env;
        env.folderAnswer = QStringLiteral("/tmp/x");
        QCOMPARE(runAndPrint(env, QStringLiteral("print(Folders('t'))")), QStringLiteral("/tmp/x/"));
        env.folderAnswer = QStringLiteral("/");
        QCOMPARE(runAndPrint(env, QStringLiteral("print(Folders('t'))")), QStringLiteral("/"));
    }

    // Checks that FilesReview lists files or folders by mask and separates the names with "|".
    void filesReview()
    {
        FakeEnvironment env;
        const QString folder = env.programFolder() + QStringLiteral("files/");
        // mkpath makes "sub.txt" a folder, so it must not show up among the .txt files despite its
        // extension.
        QDir().mkpath(folder + QStringLiteral("sub.txt"));
        QDir().mkpath(env.programFolder() + QStringLiteral("empty"));
        for (const char* name : {"a.txt", "b.TXT", "c.doc", "noext"})
            writeFile(folder + QString::fromLatin1(name), "x");
        // The trailing "|" leaves an empty last item, which is dropped. The list is sorted because
        // listing order is not fixed.
        const auto names = [&](const QString& call) {
            QStringList list = runAndPrint(env, call).split(u'|');
            if (list.last().isEmpty()) list.removeLast();
            list.sort();
            return list;
        };
        const QString f = QStringLiteral("'%PF%files'");
        // ".txt" and "*.txt" select the same files, and case is ignored, so "b.TXT" is included.
        QCOMPARE(names(QStringLiteral("print(FilesReview(%1, '.txt'))").arg(f)),
                 (QStringList{"a.txt", "b.TXT"}));
        QCOMPARE(names(QStringLiteral("print(FilesReview(%1, '*.txt'))").arg(f)),
                 (QStringList{"a.txt", "b.TXT"}));
        QCOMPARE(names(QStringLiteral("print(FilesReview(%1, ''))").arg(f)),
                 (QStringList{"a.txt", "b.TXT", "c.doc", "noext"}));
        // With false as the third argument only folders are listed, including "." and "..".
        QCOMPARE(names(QStringLiteral("print(FilesReview(%1, '*.*', false))").arg(f)),
                 (QStringList{".", "..", "sub.txt"}));
        // Each name, including the last, is followed by "|".
        QVERIFY(runAndPrint(env, QStringLiteral("print(FilesReview(%1, '*.txt'))").arg(f)).endsWith(u'|'));
        // An empty folder yields an empty string with no separator.
        QCOMPARE(runAndPrint(env, QStringLiteral("print('[' .. FilesReview('%PF%empty', '*.*') .. ']')")),
                 QStringLiteral("[]"));
    }

    // All three engine settings must produce the same result.
    void superReplAppliesDicRules_data()
    {
        QTest::addColumn<bool>("hashed");
        QTest::addColumn<bool>("ordered");
        QTest::newRow("hashed engine") << true << true;
        QTest::newRow("plain engine in rule order") << false << true;
        QTest::newRow("plain engine in file order") << false << false;
    }

    void superReplAppliesDicRules()
    {
        QFETCH(bool, hashed);
        QFETCH(bool, ordered);
        FakeEnvironment env;
        env.hashed = hashed;
        env.ordered = ordered;
        env.indent = 2;
        // With the third argument true, a lone CR becomes CRLF and each paragraph gets the
        // two-space indent set on env.
        QCOMPARE(runAndPrint(env, QStringLiteral("print(SuperRepl('кот спит\\rкот', 'кот=пёс', true, 2))")),
                 QStringLiteral("  пёс спит\r\n  пёс"));
        // The gauge is back at 0 once the rules have been applied.
        QCOMPARE(env.gaugePosition, 0);
    }

    void superReplReadsAFile()
    {
        FakeEnvironment env;
        // The file starts with a UTF-8 byte order mark, and mode 9 must not return it as part of
        // the text.
        writeFile(env.programFolder() + QStringLiteral("f.txt"), "\xEF\xBB\xBFмир");
        QCOMPARE(runAndPrint(env, QStringLiteral("print(SuperRepl('%PF%f.txt', '', false, 9))")),
                 QStringLiteral("мир"));
    }

private:
    // Holds the instance that was replaced, from initTestCase until cleanupTestCase.
    std::unique_ptr<common::Interaction> m_previous;
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(LuaLibraryTest)
#include "tst_lualibrary.moc"
