/*
 * Exercises the dictionary panel against a voice session: each voice has its own set of ticked
 * dictionaries, kept as names joined by "|" and reported for all voices together by sMetaDict.
 * Each test builds a form on a home whose dic folder holds three small dictionaries, gives a
 * VoiceSession named voices, attaches a DictionaryPanel and drives it through the form's actions.
 * The last two tests add DocumentCommands, so that editing a dictionary opens it in a tab and
 * Ctrl+S writes it back in its own encoding.
 */
#include <QAction>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include "support/TestSupport.h"
#include <QTextCursor>
#include <QTextEdit>

#include "app/TForm1.h"
#include "common/Prefs.h"
#include "common/TextCodec.h"
#include "documents/ui/DocumentCommands.h"
#include "speech/VoiceSession.h"
#include "speech/ui/DictionaryPanel.h"

using namespace vocitor;
using namespace vocitor::app;
using vocitor::documents::DocumentCommands;

// Lets QTest data columns carry an Encoding value.
Q_DECLARE_METATYPE(vocitor::common::Encoding)

using vocitor::testing::writeFile;

namespace {

// Returns the texts of the checked rows in list order.
QStringList ticked(QListWidget* list)
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked) names << list->item(i)->text();
    return names;
}

} // namespace

class DictionaryPanelTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // A fresh home for each test; every dictionary starts with a UTF-8 mark and holds one
        // rule.
        m_home.reset(new QTemporaryDir);
        QVERIFY(QDir(m_home->path()).mkdir("dic"));
        for (const char* name : {"a.dic", "b.rex", "h.hmg"})
            writeFile(m_home->filePath(QStringLiteral("dic/") + name), "\xEF\xBB\xBFкот=кошка\n");
    }

    void eachVoiceKeepsItsTicks()
    {
        TForm1 form(m_home->path() + "/");
        speech::VoiceSession session(nullptr);
        session.setVoices({"Voice one", "Voice two"});
        session.selectVoice(0);
        speech::DictionaryPanel panel(form, session);
        auto* list = form.findChild<QListWidget*>("CheckListBox1");
        // "Voice one=a.dic|gone.dic" ticks a.dic for the first voice; gone.dic has no file and
        // drops out of the set.
        session.restoreVoiceSets("Voice one=a.dic|gone.dic");
        form.show();
        form.action("ADic")->trigger();
        QVERIFY(list->isVisible());
        // The list shows the three files in dic as rows 0 to 2: h.hmg, b.rex, a.dic.
        QCOMPARE(list->count(), 3);
        QCOMPARE(ticked(list), QStringList{"a.dic"});
        QCOMPARE(session.dictionarySet(), QStringLiteral("a.dic")); // the missing file dropped out

        list->item(1)->setCheckState(Qt::Checked); // b.rex comes before a.dic in the panel
        // The set follows the panel's order, not the order of ticking.
        QCOMPARE(session.dictionarySet(), QStringLiteral("b.rex|a.dic"));

        // The second voice shows its own ticks, none yet; ACheckSelDic then ticks the current row,
        // h.hmg.
        session.selectVoice(1);
        QVERIFY(ticked(list).isEmpty());
        QVERIFY(session.dictionarySet().isEmpty());
        list->setCurrentRow(0);
        form.action("ACheckSelDic")->trigger();
        QCOMPARE(session.dictionarySet(), QStringLiteral("h.hmg"));

        session.selectVoice(0);
        // Back on the first voice its ticks return, and sMetaDict joins each voice's "name=set"
        // with "||".
        QCOMPARE(ticked(list), (QStringList{"b.rex", "a.dic"}));
        QCOMPARE(panel.sMetaDict(), QStringLiteral("Voice one=b.rex|a.dic||Voice two=h.hmg"));

        form.action("AUnCheckAllDic")->trigger();
        QVERIFY(session.dictionarySet().isEmpty());
        // A voice with nothing ticked drops out of sMetaDict.
        QCOMPARE(panel.sMetaDict(), QStringLiteral("Voice two=h.hmg"));
        form.action("ADic")->trigger();
        // A second ADic hides the panel.
        QVERIFY(!list->isVisible());
    }

    void oldSingleSetBelongsToTheCurrentVoice()
    {
        TForm1 form(m_home->path() + "/");
        speech::VoiceSession session(nullptr);
        session.setVoices({"Russian"});
        session.selectVoice(0);
        speech::DictionaryPanel panel(form, session);
        // A set without a voice name belongs to the selected voice and keeps its full paths until
        // the panel is shown.
        session.restoreVoiceSets("a.dic|" + m_home->filePath("dic/b.rex"));
        QCOMPARE(session.dictionarySet(), "a.dic|" + m_home->filePath("dic/b.rex"));
        form.show();
        form.action("ADic")->trigger();
        QCOMPARE(panel.sMetaDict(), QStringLiteral("Russian=b.rex|a.dic")); // full paths become bare names
    }

    void editingOpensTheDictionaryInAFreeTab()
    {
        TForm1 form(m_home->path() + "/");
        common::Prefs prefs;
        DocumentCommands documents(form, prefs);
        speech::VoiceSession session(nullptr);
        session.setVoices({"V"});
        session.selectVoice(0);
        speech::DictionaryPanel panel(form, session);
        // Tab 1 already has text, so the dictionary goes to the next tab, number 2.
        form.editor(1)->setPlainText("busy");
        form.show();
        form.action("ADic")->trigger();
        auto* list = form.findChild<QListWidget*>("CheckListBox1");
        // Row 2 is a.dic.
        list->setCurrentRow(2);
        form.action("AEditDic")->trigger();
        QCOMPARE(form.activeNumber(), 2);
        QCOMPARE(form.workspace().FNames[2], m_home->filePath("dic/a.dic"));
        // The mark is not part of the edited text.
        QCOMPARE(form.editor(2)->toPlainText(), QStringLiteral("кот=кошка\n"));
        // The panel records the window number it opened the dictionary in.
        QCOMPARE(panel.LastOpenedDic, 2);
    }

    // A dictionary opened for editing shows its rules as they are and Ctrl+S writes them back in the
    // encoding the file had, so that nothing read from it is garbled or lost.
    void editedDictionaryKeepsItsEncoding_data()
    {
        QTest::addColumn<common::Encoding>("encoding");
        QTest::addColumn<bool>("mark");
        // Each row writes the same rules in one encoding, with or without a byte order mark.
        QTest::newRow("UTF-8 without mark") << common::Encoding::Utf8 << false;
        QTest::newRow("UTF-8 with mark") << common::Encoding::Utf8 << true;
        QTest::newRow("Windows-1251") << common::Encoding::Ansi << false;
        QTest::newRow("UTF-16") << common::Encoding::Utf16LE << true;
    }
    void editedDictionaryKeepsItsEncoding()
    {
        QFETCH(common::Encoding, encoding);
        QFETCH(bool, mark);
        // The rules have CRLF line ends on disk and the editor shows LF; the expected file is
        // encode() of the rules plus the new line, so line ends, mark and encoding must all come
        // back as they were.
        const QString rules = QStringLiteral("*ок=ок!\r\nёж=ёжик\r\n");
        const QString path = m_home->filePath("dic/a.dic");
        writeFile(path, common::TextCodec::encode(rules, encoding, mark));
        TForm1 form(m_home->path() + "/");
        common::Prefs prefs; // UTF-8 for new files: a dictionary in another encoding must not take it
        DocumentCommands documents(form, prefs);
        speech::VoiceSession session(nullptr);
        session.setVoices({"V"});
        session.selectVoice(0);
        speech::DictionaryPanel panel(form, session);
        testing::ScopedAnswers answers;
        form.show();
        form.action("ADic")->trigger();
        form.findChild<QListWidget*>("CheckListBox1")->setCurrentRow(2);
        form.action("AEditDic")->trigger();
        // Every tab is empty here, so the dictionary opens in tab 1.
        QTextEdit* edit = form.editor(1);
        QCOMPARE(edit->toPlainText(), QStringLiteral("*ок=ок!\nёж=ёжик\n"));
        edit->moveCursor(QTextCursor::End);
        edit->insertPlainText(QStringLiteral("дом=дам"));
        form.action("ASave")->trigger();
        QCOMPARE(testing::readFile(path),
                 common::TextCodec::encode(rules + QStringLiteral("дом=дам"), encoding, mark));
        // Ctrl+S writes in place: no Save As dialog is asked for, and the tab no longer counts as
        // modified.
        QVERIFY(answers.texts("save").isEmpty());
        QVERIFY(!form.activeModified());
    }

private:
    std::unique_ptr<QTemporaryDir> m_home;
};

// QTEST_MAIN creates the application object the widgets need.
QTEST_MAIN(DictionaryPanelTest)
#include "tst_dictionarypanel.moc"
