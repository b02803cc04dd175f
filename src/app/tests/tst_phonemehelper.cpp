// The phonetic alphabet window in the assembled program, offscreen: its controls found by name, the phone
// lists of a small profiles/phoneme.lst, insertion into the document and the test reading with the real
// voice on the silent audio device.

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include "app/Assembly.h"
#include "app/SettingsController.h"
#include "app/TForm1.h"
#include "common/RawEditorText.h"
#include "common/ScriptedInteraction.h"
#include "common/TextCodec.h"
#include "speech/VoiceSession.h"
#include "speech/ui/ReadingController.h"
#include "speech/ui/VoiceController.h"
#include "support/TestSupport.h"

using namespace vocitor;
using namespace vocitor::app;
using vocitor::testing::writeFile;

namespace {

constexpr int Patience = 30000; // ms a reading may take on a slow machine; never a speed target

// "Russian2" comes before "Russian" in the file; the box sorts the names.
const char* const PhoneList = "a line before any section\n"
                              "#lang:Russian2#UPS\n"
                              "r2;[x];второй\n"
                              "#lang:Russian#Universal Phone Set v1\n"
                              "a;[ɑ];фатер\n"
                              "R&D;[r];амперсанд\n"
                              "#lang:English#SAPI\n"
                              "aa;father\n"
                              "eh;pet\n"
                              "#lang:Shouting#UNIVERSAL PHONE SET\n"
                              "b;[b];бак\n";
// Indexes into the language box, which sorts the names: English 0, Russian 1, Russian2 2, Shouting
// 3, whatever their order in PhoneList.
enum Language { English, Russian, Russian2, Shouting };

// The profile lists are written as UTF-16 little-endian through common::TextCodec, so the window
// reads them in that encoding.
QByteArray utf16(const char* text)
{
    return common::TextCodec::encode(QString::fromUtf8(text), common::Encoding::Utf16LE, true);
}

} // namespace

// Each test builds the whole program on a fresh temporary folder and drives the window through its
// named controls and the stored Prefs.
class PhonemeHelperTest : public QObject
{
    Q_OBJECT
private slots:
    // The speed variable is set before any Assembly exists; the scripted answers live for the
    // whole run.
    void initTestCase()
    {
        qputenv("VOCITOR_NULL_SINK_SPEED", "50");
        m_answers = std::make_unique<testing::ScopedAnswers>();
        // m_log points into m_answers and is valid only until cleanupTestCase resets it.
        m_log = &m_answers->interaction();
    }
    void cleanupTestCase() { m_answers.reset(); }

    // The lists are written before the Assembly is built, but missingFilesAreReported deletes them
    // after this and still sees them reported, so they are read when the window opens.
    void init()
    {
        m_home.reset(new QTemporaryDir);
        m_folder = m_home->path() + QStringLiteral("/");
        writeFile(m_folder + QStringLiteral("profiles/phoneme.lst"), utf16(PhoneList));
        writeFile(m_folder + QStringLiteral("profiles/ipa2ups.lst"), utf16("t=t\ntʃ=ch\nm=M\n"));
        writeFile(m_folder + QStringLiteral("profiles/calculator.lua"), "");
        m_app = std::make_unique<Assembly>(m_folder, m_folder + QStringLiteral("$.cfg"));
        m_form = &m_app->form;
        m_editor = m_form->editor(1);
        m_form->activateTab(0);
        // Only what the test itself causes stays in the log; missingFilesAreReported counts its
        // entries exactly.
        m_log->clearLog();
    }
    void cleanup()
    {
        // Any reading still running is stopped before the Assembly that holds it is destroyed.
        m_app->reading->StopSpeech();
        m_app.reset();
    }

    // Two leading blanks and 200 letters are selected; the pronunciation field shows the selection
    // without the blanks, cut to 128 characters.
    void showsTheSelectionAndTheStoredLanguage()
    {
        m_editor->setPlainText(QStringLiteral("  ") + QString(200, u'x'));
        m_editor->selectAll();
        prefs().PhLangNum = Russian;
        showWindow();
        QVERIFY(window()->isVisible());
        QVERIFY(window()->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(window()->width(), 686);
        QCOMPARE(window()->windowTitle(), QStringLiteral("Фонетическая транскрипция"));
        // Traced: "  " + 200 × 'x' gives 128 × 'x', so the blanks were dropped before the cut and
        // count against nothing.
        QCOMPARE(pron()->text(), QString(128, u'x'));
        // Four "#lang:" sections give four names; the line before the first section yields none.
        QCOMPARE(lang()->count(), 4);
        QCOMPARE(lang()->currentText(), QStringLiteral("Russian"));
        // The phones of "Russian" itself, not of "Russian2" before it in the file.
        QCOMPARE(items(), (QStringList{"  a\t[ɑ]\tфатер", "  R&D\t[r]\tамперсанд"}));
        // The first phone is selected at once, and the large label shows its symbol and IPA
        // separated by two blanks.
        QCOMPARE(list()->currentRow(), 0);
        QCOMPARE(child<QLabel>("lbPhoneLarge")->text(), QStringLiteral("a  [ɑ]"));
        // Closing only hides it.
        child<QToolButton>("TBESC")->click();
        QVERIFY(!window()->isVisible());
    }

    // A stored index of -3 is clamped to the first name (English, 0) and 9 to the last (Shouting,
    // 3).
    void languageOutsideTheListIsClamped_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("below") << -3 << "English";
        QTest::newRow("above") << 9 << "Shouting";
    }
    void languageOutsideTheListIsClamped()
    {
        QFETCH(int, stored);
        QFETCH(QString, shown);
        prefs().PhLangNum = stored;
        showWindow();
        QCOMPARE(lang()->currentText(), shown);
        // The clamped index is also written back to the stored preference.
        QCOMPARE(prefs().PhLangNum, lang()->currentIndex());
        QVERIFY(list()->count() > 0);
    }

    // The section's phone set name decides the form: "Universal Phone Set v1", "UNIVERSAL PHONE
    // SET" and "UPS" all count as UPS, "SAPI" does not, and only the section named exactly
    // "Russian" (not "Russian2") shows the Russian-to-IPA button.
    void phoneSetDecidesTheForms_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("ups");
        QTest::addColumn<bool>("ruToIpa");
        QTest::newRow("Universal Phone Set v1") << int(Russian) << true << true;
        QTest::newRow("UNIVERSAL PHONE SET") << int(Shouting) << true << false;
        QTest::newRow("UPS, named Russian2") << int(Russian2) << true << false;
        QTest::newRow("SAPI") << int(English) << false << false;
    }
    void phoneSetDecidesTheForms()
    {
        QFETCH(int, language);
        QFETCH(bool, ups);
        QFETCH(bool, ruToIpa);
        prefs().PhSAPI = false; // the PLS form chosen
        prefs().PhLangNum = language;
        showWindow();
        const QString caption = ups ? QStringLiteral("UPS") : QStringLiteral("SPS");
        QCOMPARE(child<QRadioButton>("rbSAPI")->text(), caption);
        QCOMPARE(child<QLabel>("lbSAPI")->text(), caption);
        QCOMPARE(child<QRadioButton>("rbSAPI")->toolTip(),
                 ups ? QStringLiteral("Universal Phone Set") : QStringLiteral("SAPI Phone Set"));
        QCOMPARE(child<QLabel>("lbIPA")->isVisible(), ups);
        QCOMPARE(child<QPushButton>("btIPAtoUPS")->isVisible(), ups);
        QCOMPARE(child<QRadioButton>("rbPLS")->isEnabled(), ups);
        QCOMPARE(child<QLineEdit>("ePLS")->isEnabled(), ups);
        QCOMPARE(child<QRadioButton>("rbPLS")->isChecked(), ups);
        QCOMPARE(prefs().PhSAPI, !ups); // a SAPI-only section switched to the SAPI form
        QCOMPARE(child<QPushButton>("btRUtoIPA")->isVisible(), ruToIpa);
    }

    // Taking the selected phone: the PLS form inserts the IPA column alone, the SAPI form the
    // symbol with a blank after it.
    void takingAPhone_data()
    {
        QTest::addColumn<bool>("sapi");
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("selectionStart");
        QTest::addColumn<int>("selectionLength");
        QTest::addColumn<QString>("after");
        QTest::newRow("PLS: the IPA, no separator") << false << "" << 0 << 0 << "ɑ";
        QTest::newRow("SAPI: the symbol and a blank") << true << "" << 0 << 0 << "a ";
        // With "xx" wholly selected, the SAPI form replaced it with " a ", a blank on each side,
        // while an empty field gets only the trailing blank.
        QTest::newRow("SAPI: a selection") << true << "xx" << 0 << 2 << " a ";
        QTest::newRow("PLS: at the caret") << false << "tt" << 1 << 0 << "tɑt";
    }
    void takingAPhone()
    {
        QFETCH(bool, sapi);
        QFETCH(QString, before);
        QFETCH(int, selectionStart);
        QFETCH(int, selectionLength);
        QFETCH(QString, after);
        prefs().PhSAPI = sapi;
        prefs().PhLangNum = Russian;
        showWindow();
        pron()->setText(before);
        if (selectionLength > 0)
            pron()->setSelection(selectionStart, selectionLength);
        else
            pron()->setCursorPosition(selectionStart);
        child<QToolButton>("TBInsPhone")->click();
        QCOMPARE(pron()->text(), after);
        // In every row the caret lands right after the inserted text, which is also the end of the
        // field.
        QCOMPARE(pron()->cursorPosition(), int(after.size()));
    }

    // Return and a double click take the current phone; a single click only moves the selection.
    void enterAndDoubleClickTakeThePhone()
    {
        prefs().PhSAPI = true;
        prefs().PhLangNum = Russian;
        showWindow();
        pron()->clear();
        list()->setCurrentRow(1);
        QCOMPARE(child<QLabel>("lbPhoneLarge")->text(), QStringLiteral("R&D  [r]")); // "&" as written
        // Return takes row 1, "R&D", with the SAPI blank after it.
        QTest::keyClick(list(), Qt::Key_Return);
        QCOMPARE(pron()->text(), QStringLiteral("R&D "));
        const QPoint first = list()->visualItemRect(list()->item(0)).center();
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, first);
        QCOMPARE(pron()->text(), QStringLiteral("R&D ")); // a click only selects
        // The double click appends after what is there: "R&D " + "a " gives "R&D a ".
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, first);
        QCOMPARE(pron()->text(), QStringLiteral("R&D a "));
    }

    // Runs of blanks are squeezed and the ends trimmed before the text goes into the tag: "  h  eh
    // l ow  " becomes "h eh l ow".
    void insertionIntoTheDocument_data()
    {
        QTest::addColumn<bool>("sapi");
        QTest::addColumn<QString>("pron");
        QTest::addColumn<QString>("document");
        QTest::newRow("SAPI") << true << "  h  eh  l ow  "
                              << "[<PRON SYM=\"h eh l ow\"/>]";
        QTest::newRow("PLS") << false << " ɑ  ɑ"
                             << "[<phoneme alphabet=\"ipa\" ph=\"ɑ ɑ\"/>]";
    }
    void insertionIntoTheDocument()
    {
        QFETCH(bool, sapi);
        QFETCH(QString, pron);
        QFETCH(QString, document);
        // Positions 1 to 4 select "old" between the brackets; opening the window copies that
        // selection into the pronunciation field.
        m_editor->setPlainText(QStringLiteral("[old]"));
        QTextCursor c = m_editor->textCursor();
        c.setPosition(1);
        c.setPosition(4, QTextCursor::KeepAnchor);
        m_editor->setTextCursor(c);
        prefs().PhSAPI = sapi;
        prefs().PhLangNum = Russian;
        showWindow();
        QCOMPARE(this->pron()->text(), QStringLiteral("old"));
        this->pron()->setText(pron);
        child<QToolButton>("TBOK")->click();
        // Only the selection is replaced; the brackets around it stay.
        QCOMPARE(common::rawEditorText(*m_editor->document()), document);
        // OK inserts but leaves the window open.
        QVERIFY(window()->isVisible());
        // The PLS form writes the alphabet into its template for good.
        const QString pls = sapi ? QStringLiteral("<phoneme alphabet=\"%1\" ph=\"%2\"/>")
                                 : QStringLiteral("<phoneme alphabet=\"ipa\" ph=\"%2\"/>");
        QCOMPARE(child<QLineEdit>("ePLS")->text(), pls);
        QCOMPARE(prefs().PhPLStag, pls);
    }

    // With an empty pronunciation field, OK does not touch the document and Test does not
    // overwrite the clipboard that it otherwise fills.
    void nothingToInsertOrTest()
    {
        m_editor->setPlainText(QStringLiteral("text"));
        showWindow();
        pron()->clear();
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        child<QToolButton>("TBOK")->click();
        child<QToolButton>("TBTest")->click();
        QCOMPARE(common::rawEditorText(*m_editor->document()), QStringLiteral("text"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    }

    void emptiedTemplatesComeBack_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("fallback");
        QTest::newRow("eSAPI") << "eSAPI"
                               << "<PRON SYM=\"%1\"/>";
        QTest::newRow("ePLS") << "ePLS"
                              << "<phoneme alphabet=\"%1\" ph=\"%2\"/>";
    }
    // Typing in a template edit updates the stored template at once; emptying the edit restores
    // the default text in both the edit and the preference.
    void emptiedTemplatesComeBack()
    {
        QFETCH(QString, edit);
        QFETCH(QString, fallback);
        prefs().PhLangNum = Russian; // a UPS section: the PLS template can be edited
        showWindow();
        auto* e = window()->findChild<QLineEdit*>(edit);
        QTest::keyClicks(e, QStringLiteral("X"));
        QCOMPARE(edit == u"eSAPI" ? prefs().PhSAPITag : prefs().PhPLStag, fallback + u'X');
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QCOMPARE(e->text(), fallback);
        QCOMPARE(edit == u"eSAPI" ? prefs().PhSAPITag : prefs().PhPLStag, fallback);
    }

    // The Russian-to-IPA conversion marks stress where the capital letter is: the capital О comes
    // out as ˈo.
    void conversions()
    {
        prefs().PhLangNum = Russian;
        showWindow();
        pron()->setText(QStringLiteral("молокО"));
        child<QPushButton>("btRUtoIPA")->click();
        QCOMPARE(pron()->text(), QStringLiteral("məlɐkˈo"));
        // With ipa2ups.lst, "tʃ" is taken whole as "ch" before "t" alone; the blank and "x", which
        // have no rule, each become "*", and the results are joined by blanks.
        pron()->setText(QStringLiteral("tʃt x"));
        child<QPushButton>("btIPAtoUPS")->click();
        QCOMPARE(pron()->text(), QStringLiteral("ch t * *"));
        // A converted text holding "*" is not converted again.
        child<QPushButton>("btIPAtoUPS")->click();
        QCOMPARE(pron()->text(), QStringLiteral("ch t * *"));
    }

    // A missing list is reported by its path through the interaction log: phoneme.lst when the
    // window opens, ipa2ups.lst only when the conversion is asked for, which then leaves the text
    // as it was.
    void missingFilesAreReported()
    {
        QFile::remove(m_folder + QStringLiteral("profiles/phoneme.lst"));
        QFile::remove(m_folder + QStringLiteral("profiles/ipa2ups.lst"));
        showWindow();
        QCOMPARE(lang()->count(), 0);
        QCOMPARE(list()->count(), 0);
        QCOMPARE(m_log->log().size(), 1);
        QVERIFY(m_log->log().first().text.contains(QStringLiteral("profiles/phoneme.lst")));
        pron()->setText(QStringLiteral("tʃ"));
        child<QPushButton>("btIPAtoUPS")->click();
        QCOMPARE(pron()->text(), QStringLiteral("tʃ"));
        QCOMPARE(m_log->log().size(), 2);
        QVERIFY(m_log->log().last().text.contains(QStringLiteral("profiles/ipa2ups.lst")));
    }

    void testReadsTheTagWithoutDictionaries()
    {
        // A rule that rewrites the tag's name ("<PRON" ends in "PRON"); it is in force for the voice.
        writeFile(m_folder + QStringLiteral("dic/tag.dic"), "*PRON=*PRONOUNCE\n");
        // The dictionary set is bound to the voice before the voice is chosen, and confirmed to be
        // in force.
        speech::VoiceSession& session = m_app->voices->session();
        QVERIFY(m_form->runState().VoiceAvailable);
        session.restoreVoiceSets(QStringLiteral("English (Great Britain)=tag.dic"));
        session.setVoiceFromStr(QStringLiteral("English (Great Britain)"));
        QCOMPARE(session.dictionarySet(), QStringLiteral("tag.dic"));
        const QString tag = QStringLiteral("<PRON SYM=\"h eh 1 l ow\"/>");

        // The clipboard reading alone applies the rule.
        QGuiApplication::clipboard()->setText(tag);
        m_form->workbench().commands.run(QStringLiteral("ACBSpeak"));
        QVERIFY2(m_app->reading->SpeechBuffer.contains(u"PRONOUNCE"),
                 qPrintable(m_app->reading->SpeechBuffer));
        // The first reading must end before the Test button starts another.
        QTRY_VERIFY_WITH_TIMEOUT(!m_form->runState().Speak, Patience);

        prefs().PhSAPI = true;
        prefs().PhLangNum = English;
        showWindow();
        pron()->setText(QStringLiteral("h eh 1 l ow"));
        child<QToolButton>("TBTest")->click();
        // Test builds the SAPI tag from the field and copies it to the clipboard.
        QCOMPARE(QGuiApplication::clipboard()->text(), tag);
        // The reading has already begun when the click returns.
        QVERIFY(m_form->runState().Speak);
        // The tag reaches the voice unchanged, so tag.dic's rule was not applied, while the set
        // stays selected both during and after the reading.
        QCOMPARE(m_app->reading->SpeechBuffer.trimmed(), tag);
        QCOMPARE(session.dictionarySet(), QStringLiteral("tag.dic"));
        QTRY_VERIFY_WITH_TIMEOUT(!m_form->runState().Speak, Patience);
        QCOMPARE(session.dictionarySet(), QStringLiteral("tag.dic"));

        // Only blanks: the selected phone is spoken.
        pron()->setText(QStringLiteral("   "));
        list()->setCurrentRow(1);
        child<QToolButton>("TBTest")->click();
        // Row 1 of the English section is "eh", so the tag is built from that phone alone.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("<PRON SYM=\"eh\"/>"));
        QTRY_VERIFY_WITH_TIMEOUT(!m_form->runState().Speak, Patience);
    }

private:
    common::Prefs& prefs() { return m_app->settings->prefs(); }
    // The window is opened by running its command, as the menu would.
    void showWindow() { m_form->workbench().commands.run(QStringLiteral("APhonemeHelper")); }
    // The window is found by its object name among the main form's children.
    QDialog* window() { return m_form->findChild<QDialog*>(QStringLiteral("PH")); }
    template <typename W> W* child(const char* name)
    {
        W* w = window()->findChild<W*>(QString::fromLatin1(name));
        // QVERIFY cannot be used in a function returning a pointer, so a missing control ends the
        // whole run here instead of crashing later on a null pointer.
        if (!w) qFatal("no control %s", name);
        return w;
    }
    QLineEdit* pron() { return child<QLineEdit>("ePron"); }
    QComboBox* lang() { return child<QComboBox>("cbLang"); }
    QListWidget* list() { return child<QListWidget>("ListBox1"); }
    QStringList items()
    {
        QStringList out;
        for (int i = 0; i < list()->count(); ++i)
            out << list()->item(i)->text();
        return out;
    }

    std::unique_ptr<QTemporaryDir> m_home;
    // Ends in "/", so file names are appended directly.
    QString m_folder;
    std::unique_ptr<Assembly> m_app;
    TForm1* m_form = nullptr;
    QTextEdit* m_editor = nullptr;
    common::ScriptedInteraction* m_log = nullptr;
    std::unique_ptr<testing::ScopedAnswers> m_answers;
};

QTEST_MAIN(PhonemeHelperTest)
#include "tst_phonemehelper.moc"
