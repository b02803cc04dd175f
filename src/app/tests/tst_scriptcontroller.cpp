/*
 * Drives the script controller through a real main form backed by a temporary home folder,
 * checking Lua output in the report tab, numbered script slots, settings text with snapshot and
 * restore, voice queries and the find dialog state. The test case swaps in a scripted interaction
 * once and restores the old one at the end, and each test builds a fresh form, settings controller
 * and script controller on a new folder. Scripts are started through the form's named actions, and
 * results are read back from editor 16 and from the interaction log.
 */
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include "app/SettingsController.h"
#include "app/TForm1.h"
#include "common/RawEditorText.h"
#include "common/ScriptedInteraction.h"
#include "scripting/ui/ScriptController.h"
#include "search/ui/SearchController.h"
#include "search/ui/TFR.h"
#include "speech/VoiceSession.h"

using namespace vocitor;
using namespace vocitor::app;
using vocitor::scripting::ScriptController;

class ScriptControllerTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The scripted interaction records messages instead of showing them, so tests can count
        // them through m_log.
        auto scripted = std::make_unique<common::ScriptedInteraction>();
        scripted->setEchoToStandardError(false);
        m_log = scripted.get();
        // setInstance hands back the interaction it replaces; it is kept so cleanupTestCase can
        // put it back.
        m_previous = common::Interaction::setInstance(std::move(scripted));
    }
    void cleanupTestCase() { common::Interaction::setInstance(std::move(m_previous)); }

    void init()
    {
        m_home.reset(new QTemporaryDir);
        const QString folder = m_home->path() + QStringLiteral("/");
        QDir(folder).mkpath(QStringLiteral("profiles"));
        // Each test needs the calculator profile in its own profiles folder, because the form
        // reads profiles from the home folder it is given.
        QVERIFY(QFile::copy(QStringLiteral(VOCITOR_SOURCE_DIR "/data/defaults/profiles/calculator.lua"),
                            folder + QStringLiteral("profiles/calculator.lua")));
        m_form.reset(new TForm1(folder));
        m_settings = new SettingsController(*m_form, folder + QStringLiteral("$.cfg"));
        m_scripts = new ScriptController(*m_form, *m_settings);
        // Clears the log so message counts start at zero in every test.
        m_log->clearLog();
    }
    void cleanup() { m_form.reset(); }

    void scriptInTheWindowReportsToTheStatisticsTab()
    {
        // Successive print calls add no separator, and the arguments of one call are joined by
        // tabs, so the expected body is "ab" then "1\tnil\ttrue".
        m_form->editor(1)->setPlainText(QStringLiteral("print(\"a\") print(\"b\") print(1, nil, true)"));
        m_form->workspace().FNames[1] = m_home->path() + QStringLiteral("/t.lua");
        m_form->PageControl1Change();
        m_form->action(QStringLiteral("AArgoDebug"))->trigger();
        // The report goes to tab number 16, which then becomes active; its header carries only the
        // file name of FNames[1], not the folder.
        QCOMPARE(m_form->activeNumber(), 16);
        QCOMPARE(common::rawEditorText(*m_form->editor(16)->document()),
                 QStringLiteral("# Lua>t.lua\r\rab1\tnil\ttrue"));
        // The report tab gets no file name but is marked modified.
        QVERIFY(m_form->workspace().FNames[16].isEmpty());
        QVERIFY(m_form->workspace().Modi[16]);
        // Running the report itself is refused.
        m_form->action(QStringLiteral("AArgoDebug"))->trigger();
        // With the report tab active, the second trigger adds exactly one message, keyed
        // Msg_Calc00, to the log.
        QCOMPARE(m_log->log().size(), 1);
        QCOMPARE(m_log->log().first().key, QStringLiteral("Msg_Calc00"));
    }

    void defaultSlotRunsItsLine()
    {
        const QString folder = m_home->path() + QStringLiteral("/");
        QFile script(folder + QStringLiteral("slot.lua"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("print('slot A')");
        script.close();
        QFile list(folder + QStringLiteral("profiles/defs.lst"));
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write(QByteArray("\r\n").repeated(9) + folder.toUtf8() + "slot.lua\r\n");
        list.close();
        // Slot 7 points at an empty line, so nothing runs and the report stays empty.
        m_form->action(QStringLiteral("AArgoDef7"))->trigger();
        QCOMPARE(m_form->editor(16)->document()->isEmpty(), true);
        m_form->action(QStringLiteral("AArgoDefA"))->trigger();
        QCOMPARE(common::rawEditorText(*m_form->editor(16)->document()), QStringLiteral("# Lua>\r\rslot A"));
    }

    void settingsTextChangesAndTheSnapshotBringsBack()
    {
        common::Prefs& prefs = m_settings->prefs();
        speech::VoiceSession session(nullptr);
        session.setVoices({QStringLiteral("Anna")});
        session.selectVoice(0);
        session.restoreVoiceSets(QStringLiteral("Boris=b.dic||Anna=a.rex|a.dic"));
        session.replaceDictionarySet(QStringLiteral("user.dic"));
        m_scripts->setVoiceSession(&session);
        prefs.CustomAudioEnc[0] = QStringLiteral("||");
        // The snapshot is taken after CustomAudioEnc[0] and the dictionary set are changed, so
        // restoring must bring back "||" and "user.dic", not the defaults.
        const QString snapshot = m_scripts->StorePrefs();

        // Encoder_Param is split on '|' into encoder, parameters and file type and is also stored
        // whole in CustomAudioEnc[0]. Dictionary_Auto=-1 picks Anna's set, "a.rex|a.dic", from the
        // restored voice sets. The last line, with a leading space and a lower-case key, must not
        // override the encoder.
        m_scripts->applySettingsText(
            QStringLiteral("Encoder_Param=oggenc|-q 4 %1 %2|ogg\r\nDictionary_Auto=-1\r\n"
                           "Reading_BlockSize=x\r\nFile_Encoding=3\r\n"
                           "Reading_Multilingva=-1\r\n encoder_param=ignored"));
        QCOMPARE(prefs.AudioConverter, 5);
        QCOMPARE(prefs.Encoder, QStringLiteral("oggenc"));
        QCOMPARE(prefs.AllPar, QStringLiteral("-q 4 %1 %2"));
        QCOMPARE(prefs.AudioType, QStringLiteral("ogg"));
        QCOMPARE(prefs.CustomAudioEnc[0], QStringLiteral("oggenc|-q 4 %1 %2|ogg"));
        QCOMPARE(session.dictionarySet(), QStringLiteral("a.rex|a.dic"));
        // The non-numeric block size "x" leaves BytesInFrag at 10000.
        QCOMPARE(prefs.BytesInFrag, 10000);
        QCOMPARE(prefs.DefaultEncodingNumber, 3);
        QVERIFY(prefs.Multilingva);

        // An empty Encoder_Param sets AudioConverter back to 0, and Dictionary_Auto=0 clears the
        // dictionary set.
        m_scripts->applySettingsText(QStringLiteral("Encoder_Param=\r\nDictionary_Auto=0"));
        QCOMPARE(prefs.AudioConverter, 0);
        QCOMPARE(session.dictionarySet(), QString());

        m_scripts->RestorePrefs(snapshot);
        QCOMPARE(prefs.AudioConverter, common::Prefs().AudioConverter);
        QCOMPARE(prefs.Encoder, common::Prefs().Encoder);
        QCOMPARE(prefs.CustomAudioEnc[0], QStringLiteral("||"));
        QCOMPARE(session.dictionarySet(), QStringLiteral("user.dic"));
        QCOMPARE(prefs.DefaultEncodingNumber, common::Prefs().DefaultEncodingNumber);
        QVERIFY(!prefs.Multilingva);
    }

    void voiceInformation()
    {
        speech::VoiceSession session(nullptr);
        session.setVoices({QStringLiteral("Anna, Russian"), QStringLiteral("Boris, Russian")});
        m_scripts->setVoiceSession(&session);
        QCOMPARE(m_scripts->voiceList(), (QStringList{"Anna, Russian", "Boris, Russian"}));
        // Fields of voiceInfo are separated by character code 3. The query "Boris, 3" resolves to
        // the full voice name "Boris, Russian".
        QCOMPARE(m_scripts->voiceInfo(QStringLiteral("Boris, 3")).section(QChar(3), 0, 0),
                 QStringLiteral("Boris, Russian"));
        // Three separators mean four fields.
        QCOMPARE(m_scripts->voiceInfo(QStringLiteral("Boris")).count(QChar(3)), 3);
    }

    void scriptsReadTheFindDialogThroughTheWorkbench()
    {
        // Returns nothing until a search controller has shown its dialog.
        QVERIFY(!m_scripts->findDialogState());
        auto* search = new search::SearchController(*m_form, *m_settings);
        m_form->editor(1)->setPlainText(QStringLiteral("кот и кит"));
        m_form->activateTab(0);
        m_form->editor(1)->selectAll();
        m_form->action(QStringLiteral("AFind"))->trigger();
        const std::optional<QString> state = m_scripts->findDialogState();
        QVERIFY(state);
        QCOMPARE(*state, search->dialog()->scriptState());
        QVERIFY(state->contains(QStringLiteral("кот и кит")));
        delete search;
        // Deleting the search controller makes the state unavailable again.
        QVERIFY(!m_scripts->findDialogState());
    }

private:
    // The interaction that was installed before the test case, held only so it can be put back.
    std::unique_ptr<common::Interaction> m_previous;
    // Non-owning; the object it points to is owned by the interaction singleton while installed.
    common::ScriptedInteraction* m_log = nullptr;
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<TForm1> m_form;
    SettingsController* m_settings = nullptr;
    ScriptController* m_scripts = nullptr;
};

QTEST_MAIN(ScriptControllerTest)
#include "tst_scriptcontroller.moc"
