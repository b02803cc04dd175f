// The real program runs a Lua script unattended ("vocitor /a script.lua /q") in a program folder of its
// own, and the script writes what it found to files.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "common/IniFile.h"
#include "common/TextCodec.h"
#include "support/ProgramRun.h"
#include "support/TestSupport.h"

using namespace vocitor;
using vocitor::testing::readFile;
using vocitor::testing::writeFile;
using Run = vocitor::testing::ProgramRun;

// Each test writes a Lua script into a fresh program folder, starts the built program on it
// through runScript, and checks the files the script or the program left there and the program's
// error output. init runs before each test function and cleanup after it.
class LuaScriptsTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY2(!qEnvironmentVariableIsEmpty("VOCITOR_APP"), "VOCITOR_APP names the built program");
        // reset deletes the previous test's folder, with everything its run wrote, so no test
        // starts with an earlier $.cfg or result.
        m_home.reset(new QTemporaryDir);
        QVERIFY(m_home->isValid());
        // The trailing slash is needed because paths below are joined by plain concatenation. It
        // is also the form in which the program reports its folder, as
        // programFolderFromAScriptWhosePathHasABlank compares it.
        m_folder = m_home->path() + QStringLiteral("/");
    }

    // Runs after every test function, including those whose script fails or calls os.exit. Files
    // matching ~*~.tmp are the program's own temporary files.
    void cleanup()
    {
        // No run leaves a temporary file of its own behind.
        QCOMPARE(QDir(m_folder).entryList({QStringLiteral("~*~.tmp")}, QDir::Files | QDir::Hidden),
                 QStringList());
    }

    // The script lies in a subfolder whose name has a blank, yet OtherUtils('', 0) must still give
    // the program folder with its trailing slash. The relative out.txt is expected there as well.
    void programFolderFromAScriptWhosePathHasABlank()
    {
        const QString script = m_folder + QStringLiteral("a folder/t.lua");
        writeFile(script, "local f = io.open('out.txt', 'w') f:write(OtherUtils('', 0)) f:close()");
        const Run run = runScript(script);
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(QString::fromUtf8(readFile(m_folder + QStringLiteral("out.txt"))), m_folder);
        QVERIFY2(!run.errors.contains(QStringLiteral("Vocitor question")), qPrintable(run.errors));
    }

    // Covers the hidden editor -1 and tabs 1 to 16. In the Lua source 'docs\\tab' holds one
    // backslash, while WName and the expected lines give the path with a forward slash.
    void documentsInEveryTabAndTheHiddenEditor()
    {
        // Each tab gets a text, is saved, emptied, opened again from the file and read back.
        writeFile(m_folder + QStringLiteral("t.lua"), R"(
local home = OtherUtils('', 0)
local out = io.open(home .. 'result.txt', 'w')
local tabs = {-1}
for t = 1, 16 do tabs[#tabs + 1] = t end
for _, t in ipairs(tabs) do
  local name = home .. 'docs\\tab' .. t .. '.txt'
  WNew(t, 'Текст ' .. t .. '\r' .. 'вторая строка')
  WSave(t, name)
  WNew(t, '')
  WOpen(t, name)
  out:write(t, '=', WText(t, true), '|', WName(t), '\n')
end
out:close()
)");
        QDir().mkpath(m_folder + QStringLiteral("docs"));
        const Run run = runScript(m_folder + QStringLiteral("t.lua"));
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 0);
        const QStringList lines = QString::fromUtf8(readFile(m_folder + QStringLiteral("result.txt")))
                                      .split(u'\n', Qt::SkipEmptyParts);
        // One line per editor: -1 and the sixteen tabs.
        QCOMPARE(lines.size(), 17);
        int n = 0;
        for (int t : {-1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}) {
            const QString file = m_folder + QStringLiteral("docs/tab%1.txt").arg(t);
            // WText returns the lines joined by \r, as the script wrote them.
            QCOMPARE(lines.at(n++), QStringLiteral("%1=Текст %1\rвторая строка|%2").arg(t).arg(file));
            // On disk the same text has \r\n between its lines.
            QCOMPARE(common::TextCodec::decodeOwnFile(readFile(file)).text,
                     QStringLiteral("Текст %1\r\nвторая строка").arg(t));
        }
    }

    // Tab 2 receives tab 1's text filtered through both dictionaries of the set, and the hidden
    // editor -1 through animals.rex alone. So 'кот спит' becomes 'пёс лает' in the first and 'пёс
    // спит' in the second.
    void filterThroughDictionarySets()
    {
        writeFile(m_folder + QStringLiteral("dic/animals.rex"), "кот=пёс\r\n");
        writeFile(m_folder + QStringLiteral("dic/words.dic"), "спит=лает\r\n");
        writeFile(m_folder + QStringLiteral("t.lua"), R"(
WNew(1, 'кот спит')
WSuperFilter(1, 2, 'animals.rex|words.dic')
WSuperFilter(1, -1, 'animals.rex', false)
local out = io.open('result.txt', 'w')
out:write(WText(2, true), '|', WText(-1, true), '|', SuperRepl('кот', 'кот=мышь', false, 1))
out:close()
)");
        const Run run = runScript(m_folder + QStringLiteral("t.lua"));
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 0);
        // Without the utf8 flag a text leaves the library in the ANSI code page.
        QCOMPARE(readFile(m_folder + QStringLiteral("result.txt")),
                 QStringLiteral("пёс лает|пёс спит|").toUtf8() + common::TextCodec::encodeAnsi(u"мышь"));
    }

    void printedReportAndUnsavedTabsAskNothing()
    {
        // Any question would be answered Cancel and keep the program open: the test would time out.
        writeFile(m_folder + QStringLiteral("t.lua"), "print('x') WNew(1, 'changed') WAppend(1, -2, '!')");
        const Run run = runScript(m_folder + QStringLiteral("t.lua"));
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(!run.errors.contains(QStringLiteral("Vocitor question")), qPrintable(run.errors));
        // The unsaved tab is listed in the error output instead of being asked about.
        QVERIFY2(run.errors.contains(QStringLiteral("unsaved changes in tabs 1 are discarded")),
                 qPrintable(run.errors));
    }

    // Each script creates result.txt first, so its presence proves the script ran before it failed
    // or exited. box is the text the error output must carry; os.exit shows no message, so its row
    // leaves box empty.
    void errorsAndExitEndTheRunNotTheProgramsClose_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QString>("box");
        QTest::newRow("Lua error") << QByteArray("io.open('result.txt', 'w'):close() error('boom')")
                                   << "boom";
        QTest::newRow("program error")
            << QByteArray("io.open('result.txt', 'w'):close() OtherUtils('p|a|zz', -1)")
            << "ConversionError: 'zz' is not a valid integer value";
        QTest::newRow("os.exit") << QByteArray("io.open('result.txt', 'w'):close() os.exit(7)") << "";
    }

    void errorsAndExitEndTheRunNotTheProgramsClose()
    {
        QFETCH(QByteArray, script);
        QFETCH(QString, box);
        writeFile(m_folder + QStringLiteral("t.lua"), script);
        const Run run = runScript(m_folder + QStringLiteral("t.lua"));
        QVERIFY(run.finished);
        // os.exit(7) would have ended the program with 7 and without saving its settings.
        QCOMPARE(run.exitCode, 0);
        QVERIFY(QFile::exists(m_folder + QStringLiteral("result.txt")));
        // A $.cfg in the folder shows that the settings were written when the program closed.
        QVERIFY(QFile::exists(m_folder + QStringLiteral("$.cfg")));
        if (!box.isEmpty()) {
            QVERIFY2(run.errors.contains(box), qPrintable(run.errors));
            QVERIFY2(run.errors.contains(QStringLiteral("\"Vocitor - Script\"")), qPrintable(run.errors));
        }
    }

    // The first run, with a script that does nothing, writes the settings used for comparison. The
    // second script passes setting lines to MsgDlg, and afterwards $.cfg must be the same byte for
    // byte.
    void settingsChangedByAScriptAreNotSaved()
    {
        writeFile(m_folder + QStringLiteral("none.lua"), "-- nothing");
        QCOMPARE(runScript(m_folder + QStringLiteral("none.lua")).exitCode, 0);
        const QByteArray before = readFile(m_folder + QStringLiteral("$.cfg"));
        QVERIFY(!before.isEmpty());
        writeFile(
            m_folder + QStringLiteral("t.lua"),
            "MsgDlg('Encoder_Param=enc|-x %1 %2|ogg\\r\\nReading_BlockSize=777\\r\\nDictionary_Auto=0\\r\\n'"
            " .. 'File_Encoding=4\\r\\nReading_HashAlgorithm=0', '', 0, 0, 0, 10)");
        QCOMPARE(runScript(m_folder + QStringLiteral("t.lua")).exitCode, 0);
        const QByteArray after = readFile(m_folder + QStringLiteral("$.cfg"));
        QCOMPARE(after, before);
    }

    void settingsSavedByAScriptAreTheUsersOwn()
    {
        // OtherUtils 7 puts the user's settings back before it writes them.
        writeFile(m_folder + QStringLiteral("t.lua"),
                  "MsgDlg('Reading_BlockSize=777', '', 0, 0, 0, 10) OtherUtils('', 7)");
        QCOMPARE(runScript(m_folder + QStringLiteral("t.lua")).exitCode, 0);
        common::IniFile cfg;
        cfg.load(m_folder + QStringLiteral("$.cfg"));
        // The script set 777 before the settings were written, yet the stored BytesInFrag is
        // 10000.
        QCOMPARE(cfg.readInt(u"Others", u"BytesInFrag", 0), 10000);
    }

    void aMissingScriptIsReportedAndTheProgramStillCloses()
    {
        const Run run = runScript(m_folder + QStringLiteral("missing.lua"));
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 0);
        // Msg_NoFile is the key of the message reported for the missing script; the close still
        // ends with exit code 0.
        QVERIFY2(run.errors.contains(QStringLiteral("Msg_NoFile")), qPrintable(run.errors));
    }

private:
    // Each run gets a fresh answers.txt that answers every question with Cancel. runProgram
    // receives the command line /a script /q, the home folder and that answers file.
    Run runScript(const QString& script)
    {
        writeFile(m_folder + QStringLiteral("answers.txt"), "question = Cancel\n");
        return testing::runProgram({QStringLiteral("/a"), script, QStringLiteral("/q")},
                                   {m_home->path(), m_folder + QStringLiteral("answers.txt")});
    }

    std::unique_ptr<QTemporaryDir> m_home;
    QString m_folder;
};

QTEST_GUILESS_MAIN(LuaScriptsTest)
#include "tst_luascripts.moc"
