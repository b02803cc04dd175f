// The multilingual markup switch and dialog in the main window.

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include "app/SettingsController.h"
#include "app/TForm1.h"
#include "common/RawEditorText.h"
#include "common/ScriptedInteraction.h"
#include "speech/EspeakEngine.h"
#include "speech/VoiceSession.h"
#include "speech/ui/MultilingvaController.h"
#include "speech/ui/TBil.h"
#include "speech/ui/VoiceController.h"

using namespace vocitor;
using namespace vocitor::app;

// Each test builds its own MultilingvaController on a fresh TForm1 and reaches the dialog through
// `markup->dialog()`, so no dialog state carries over between tests.
class ReadingMarkupTest : public QObject
{
    Q_OBJECT
private slots:
    // Swaps the process-wide Interaction for a scripted one for the whole run. The raw pointer is
    // kept to read its log, and the replaced instance is kept for `cleanupTestCase` to put back.
    // Echo to standard error is off, so messages only go to the log.
    void initTestCase()
    {
        auto scripted = std::make_unique<common::ScriptedInteraction>();
        scripted->setEchoToStandardError(false);
        m_log = scripted.get();
        m_previous = common::Interaction::setInstance(std::move(scripted));
    }
    void cleanupTestCase() { common::Interaction::setInstance(std::move(m_previous)); }

    void init()
    {
        m_home.reset(new QTemporaryDir);
        const QString folder = m_home->path() + QStringLiteral("/");
        QDir(folder).mkpath(QStringLiteral("profiles"));
        // Only the default `voices.re` profile is copied in, so each test starts from the same
        // voice settings in an otherwise empty folder.
        QVERIFY(QFile::copy(QStringLiteral(VOCITOR_SOURCE_DIR "/data/defaults/profiles/voices.re"),
                            folder + QStringLiteral("profiles/voices.re")));
        // The form, settings, engine and voice controller are built in this order because each
        // takes the ones before it.
        m_form.reset(new TForm1(folder));
        m_settings = new SettingsController(*m_form, folder + QStringLiteral("$.cfg"));
        m_engine = new speech::EspeakEngine(m_form.get());
        m_voices = new speech::VoiceController(*m_form, *new speech::VoiceSession(m_engine, m_form.get()));
        // The voice list must be filled before any controller is made, since the dialog test
        // searches it for an English voice.
        m_voices->VoicesListCreate();
        // Messages from setup are dropped here, so `alphabetCheck` can count exactly the messages
        // its own clicks produce.
        m_log->clearLog();
    }
    void cleanup() { m_form.reset(); }

    void switchShowsItsMarkAndCaption()
    {
        // Constructing the controller is what wires up the AMultilingva action; the pointer itself
        // is not needed afterwards.
        auto* markup = new speech::MultilingvaController(*m_form, *m_voices, *m_settings);
        Q_UNUSED(markup);
        QAction* toggle = m_form->action("AMultilingva");
        QVERIFY(toggle->isEnabled());
        QVERIFY(!toggle->isChecked());
        QCOMPARE(m_form->statusPanelText(3), QString());
        toggle->trigger();
        QVERIFY(m_settings->prefs().Multilingva);
        QVERIFY(toggle->isChecked());
        QCOMPARE(m_form->statusPanelText(3), QStringLiteral("Мультилингва"));
        toggle->trigger();
        QVERIFY(!m_settings->prefs().Multilingva);
        QVERIFY(!toggle->isChecked());
        QCOMPARE(m_form->statusPanelText(3), QString());
        // A settings snapshot that turns it on is shown at the next refresh.
        m_settings->prefs().Multilingva = true;
        // The refresh is what copies a prefs value set directly into the action's check state; the
        // caption is not looked at after this.
        m_form->StatusExecute();
        QVERIFY(toggle->isChecked());
    }

    void dialogTakesTheStoredVoicesOrFindsThem()
    {
        // Stored before the controller exists, because the dialog reads the strings when it is
        // created. The string splits at commas into voice, speed, pitch and volume, so
        // "Russian,2,-1,90" gives 2, -1 and 90 below.
        m_settings->prefs().BilingvaRusVoice = QStringLiteral("Russian,2,-1,90");
        auto* markup = new speech::MultilingvaController(*m_form, *m_voices, *m_settings);
        speech::TBil* dialog = markup->dialog();
        QCOMPARE(dialog->objectName(), QStringLiteral("Bil"));
        QVERIFY(dialog->windowFlags() & Qt::WindowStaysOnTopHint);
        // Filled at creation from the stored strings.
        QCOMPARE(field(dialog, "eRuVoice")->text(), QStringLiteral("Russian"));
        QCOMPARE(spin(dialog, "seRuSpeed")->value(), 2);
        QCOMPARE(spin(dialog, "seRuPitch")->value(), -1);
        QCOMPARE(spin(dialog, "seRuVolume")->value(), 90);
        QVERIFY(field(dialog, "eEnVoice")->text().isEmpty());

        // Opening the dialog writes both voice strings back to prefs: the stored Russian one
        // unchanged, and an English one found in the voice list.
        m_form->action("ABilingvaOptions")->trigger();
        QVERIFY(dialog->isVisible());
        QCOMPARE(m_settings->prefs().BilingvaRusVoice, QStringLiteral("Russian,2,-1,90"));
        // No English voice was stored: the first voice list entry with "english" in its name, shortened.
        const QString english = m_settings->prefs().BilingvaEngVoice;
        QVERIFY2(english.startsWith(QStringLiteral("English")) &&
                     english.endsWith(QStringLiteral(",0,0,100")),
                 qPrintable(english));
        QVERIFY(!english.contains(u'('));
        QCOMPARE(dialog->englishVoiceString(), english);
        QCOMPARE(dialog->russianVoiceString(), QStringLiteral("Russian,2,-1,90"));
        // The markers the dialog writes with these strings select their voices.
        m_voices->session().setVoiceFromStr(english);
        QVERIFY2(m_form->currentVoiceName().startsWith(QStringLiteral("English (")),
                 qPrintable(m_form->currentVoiceName()));
        // `shortVoiceName` maps the full list name back to the short name the dialog stored, so a
        // marker written with that string selects the same voice again.
        QCOMPARE(m_voices->session().shortVoiceName(m_form->currentVoiceName()), english.section(u',', 0, 0));
        m_voices->session().setVoiceFromStr(QStringLiteral("English GB,0,0,100"));
        QCOMPARE(m_form->currentVoiceName(), QStringLiteral("English (Great Britain)"));

        // The "..." button offers the short names; choosing one fills the field.
        dialog->findChild<QToolButton*>("btVoiceList2")->click();
        auto* menu = dialog->findChild<QMenu*>("VoiceMenu");
        QVERIFY(menu);
        QAction* gb = nullptr;
        // Matches the exact caption; if it appeared twice, the last match would win.
        for (QAction* a : menu->actions())
            if (a->text() == QStringLiteral("English GB")) gb = a;
        QVERIFY(gb);
        gb->trigger();
        QCOMPARE(field(dialog, "eEnVoice")->text(), QStringLiteral("English GB"));
        dialog->findChild<QPushButton*>("btESC")->click();
        QVERIFY(!dialog->isVisible());
    }

    void insertAndRemoveRoundTrip()
    {
        auto* markup = new speech::MultilingvaController(*m_form, *m_voices, *m_settings);
        speech::TBil* dialog = markup->dialog();
        // Set directly so the expected markers are known in advance, rather than depending on what
        // the voice list offers.
        dialog->setVoiceStrings(QStringLiteral("Russian,0,0,100"), QStringLiteral("English,0,0,100"));
        QTextEdit* editor = m_form->editor(1);
        // Tab 0 holds editor 1, as `alphabetCheck` also shows with `activeNumber()` being 1.
        m_form->activateTab(0);
        editor->setPlainText(QStringLiteral("Привет IBM мир\n— abc 123"));
        // Cleared so the check that follows proves it was btIns that marked the tab modified.
        m_form->workspace().Modi[1] = false;

        dialog->findChild<QPushButton*>("btIns")->click();
        // Each word gets the marker of its alphabet: Latin words get the English string, and other
        // words, including "123", get the Russian one. The dash gets no marker. Every word is
        // followed by a space, and the line break comes out as "\r".
        const QString marked =
            QStringLiteral("{{Russian,0,0,100}}Привет {{English,0,0,100}}IBM {{Russian,0,0,100}}мир "
                           "\r— {{English,0,0,100}}abc {{Russian,0,0,100}}123 ");
        QCOMPARE(common::rawEditorText(*editor->document()), marked);
        QVERIFY(m_form->workspace().Modi[1]);
        QCOMPARE(m_settings->prefs().BilingvaRusVoice, QStringLiteral("Russian,0,0,100"));
        QCOMPARE(m_settings->prefs().BilingvaEngVoice, QStringLiteral("English,0,0,100"));
        // Again: never doubled. One undo step takes the whole change back.
        dialog->findChild<QPushButton*>("btIns")->click();
        QCOMPARE(common::rawEditorText(*editor->document()), marked);

        dialog->findChild<QPushButton*>("btDel")->click();
        QCOMPARE(common::rawEditorText(*editor->document()), QStringLiteral("Привет IBM мир \r— abc 123 "));
        editor->undo();
        QCOMPARE(common::rawEditorText(*editor->document()), marked);
    }

    void alphabetCheck()
    {
        auto* markup = new speech::MultilingvaController(*m_form, *m_voices, *m_settings);
        speech::TBil* dialog = markup->dialog();
        m_form->activateTab(0);
        m_form->editor(1)->setPlainText(QStringLiteral("Привет мир, hello"));
        // A file name and a tab change are set up so the report header can carry the path
        // "/texts/book.txt".
        m_form->workspace().FNames[1] = QStringLiteral("/texts/book.txt");
        m_form->PageControl1Change();
        dialog->findChild<QPushButton*>("btVeriify")->click();
        QCOMPARE(m_log->log().size(), 1);
        QCOMPARE(m_log->log().first().key, QStringLiteral("Msg_Valid"));
        QCOMPARE(m_log->log().first().text, QStringLiteral("Правильно"));
        QCOMPARE(m_form->activeNumber(), 1);

        // These words mix Latin letters into Cyrillic ones; only such mixed words are listed in
        // the report below.
        m_form->editor(1)->setPlainText(QString::fromUtf8("Пpивет мир, cлово."));
        dialog->findChild<QPushButton*>("btVeriify")->click();
        // No further message is logged: a failing check writes its report into editor 16 and makes
        // that tab active instead.
        QCOMPARE(m_log->log().size(), 1);
        QCOMPARE(m_form->activeNumber(), 16);
        QCOMPARE(common::rawEditorText(*m_form->editor(16)->document()),
                 QStringLiteral("# Внимание! Кириллица и латиница /texts/book.txt\r\rПpивет\rcлово"));
    }

private:
    static QLineEdit* field(QWidget* dialog, const char* name) { return dialog->findChild<QLineEdit*>(name); }
    static QSpinBox* spin(QWidget* dialog, const char* name) { return dialog->findChild<QSpinBox*>(name); }

    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<TForm1> m_form;
    SettingsController* m_settings = nullptr;
    speech::EspeakEngine* m_engine = nullptr;
    speech::VoiceController* m_voices = nullptr;
    // Not owned here: the Interaction instance owns it once `setInstance` has taken it.
    common::ScriptedInteraction* m_log = nullptr;
    std::unique_ptr<common::Interaction> m_previous;
};

QTEST_MAIN(ReadingMarkupTest)
#include "tst_readingmarkup.moc"
