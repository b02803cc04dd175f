// Scripts transcribe Russian text into IPA and IPA into the phone symbols of profiles/ipa2ups.lst: the real
// program runs "vocitor /a t.lua /q" and the script writes its results to a file, one a line.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "common/TextCodec.h"
#include "support/ProgramRun.h"
#include "support/TestSupport.h"

using namespace vocitor;
using vocitor::testing::readFile;
using vocitor::testing::writeFile;
using Run = vocitor::testing::ProgramRun;

namespace {

// The calls the script makes, in order; the expected lines are in the test.
const char* const Script = R"(
local out = io.open(OtherUtils('', 0) .. 'out.txt', 'wb')
local function put(s) out:write(s, '\n') out:flush() end
put(SuperRepl('молокО', '', false, 6))
put(SuperRepl('в пОле', '', false, 6))
put(SuperRepl('', '', false, 6))
put(SuperRepl('молокО', '', false, 7))
put(SuperRepl('мОлоко', '', false, 7))
put(SuperRepl('t\202\131t', '', false, 8))
put(SuperRepl('t x', '', false, 8))
put(SuperRepl('t*', '', false, 8))
out:close()
)";

const char* const SmallTable = "# a small table\nm=M\nə=AX\nl=L\nɐ=A\nk=K\nˈ=1\no=O\nt=t\ntʃ=ch\n";

} // namespace

class TranscriptionScriptsTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY2(!qEnvironmentVariableIsEmpty("VOCITOR_APP"), "VOCITOR_APP names the built program");
        m_home.reset(new QTemporaryDir);
        QVERIFY(m_home->isValid());
        m_folder = m_home->path() + QStringLiteral("/");
        writeFile(m_folder + QStringLiteral("t.lua"), Script);
        writeFile(m_folder + QStringLiteral("answers.txt"), "question = Cancel\n");
    }

    void modesSixToEight()
    {
        writeFile(m_folder + QStringLiteral("profiles/ipa2ups.lst"),
                  common::TextCodec::encode(QString::fromUtf8(SmallTable), common::Encoding::Utf16LE, true));
        const Run run = runScript({});
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 0);
        const QStringList lines =
            QString::fromUtf8(readFile(m_folder + QStringLiteral("out.txt"))).split(u'\n');
        const QStringList expected = {
            "məlɐkˈo",         // 6: the vowel before the stress is ɐ, the other inner о is ə
            "f‿ pˈolʲɪ",       // 6: a preposition devoiced and linked
            "",                // 6: nothing
            "M AX L A K 1 O",  // 7: through the table
            "M 1 O L AX K AX", // 7: a final о is ə
            "ch t",            // 8: longest key first
            "t * *",           // 8: signs without an entry
            "",                // 8: a converted text is not converted again
            "",
        };
        QCOMPARE(lines, expected);
    }

    void aMissingTableEndsTheRunWithItsName()
    {
        // No defaults to seed the program folder from: profiles/ipa2ups.lst is missing.
        QTemporaryDir noDefaults;
        writeFile(m_folder + QStringLiteral("profiles/calculator.lua"),
                  readFile(QStringLiteral(VOCITOR_SOURCE_DIR "/data/defaults/profiles/calculator.lua")));
        const Run run = runScript({{QStringLiteral("VOCITOR_DEFAULTS"), noDefaults.path()}});
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.errors.contains(QStringLiteral("ipa2ups.lst")), qPrintable(run.errors));
        // Mode 6 needs no table; the run stopped at the first mode 7.
        const QStringList lines =
            QString::fromUtf8(readFile(m_folder + QStringLiteral("out.txt"))).split(u'\n');
        QCOMPARE(lines.mid(0, 3), (QStringList{"məlɐkˈo", "f‿ pˈolʲɪ", ""}));
        QCOMPARE(lines.size(), 4);
    }

private:
    Run runScript(QList<std::pair<QString, QString>> environment)
    {
        testing::ProgramSetup setup{m_home->path(), m_folder + QStringLiteral("answers.txt")};
        setup.environment = environment;
        return testing::runProgram(
            {QStringLiteral("/a"), m_folder + QStringLiteral("t.lua"), QStringLiteral("/q")}, setup);
    }

    std::unique_ptr<QTemporaryDir> m_home;
    QString m_folder;
};

QTEST_GUILESS_MAIN(TranscriptionScriptsTest)
#include "tst_transcriptionscripts.moc"
