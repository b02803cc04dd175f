/*
 * Exercises the operations scripts call on editor tabs: selection, text, files, moving, activation
 * and dictionary filtering. Each test gets default preferences and a fresh form in a temporary
 * folder with tab and document commands attached. That folder is also made the current directory,
 * so relative names land there. A scripted interaction stands in for message boxes for the whole
 * run and is put back at the end. Tab numbers run 1 to 16, and -1 is the hidden buffer editor;
 * texts read back with carriage returns as line breaks.
 */
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>

#include "app/TForm1.h"
#include "app/TabCommands.h"
#include "common/Prefs.h"
#include "common/RawEditorText.h"
#include "common/ScriptedInteraction.h"
#include "common/TextCodec.h"
#include "documents/ui/DocumentCommands.h"
#include "scripting/ui/WindowOperations.h"
#include "speech/VoiceSession.h"
#include "speech/ui/SpeechServices.h"
#include "support/TestSupport.h"

using namespace vocitor;
using namespace vocitor::app;
using vocitor::documents::DocumentCommands;
using vocitor::scripting::WindowOperations;
using vocitor::testing::readFile;
using vocitor::testing::writeFile;

namespace {

// Reads a file the program saved and returns only its decoded text, dropping the other decode
// results.
QString textOf(const QString& path)
{
    return common::TextCodec::decodeOwnFile(readFile(path)).text;
}

} // namespace

class WindowOperationsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Echo off keeps scripted questions out of standard error. setInstance hands back the
        // interaction it replaces, which cleanupTestCase restores.
        auto scripted = std::make_unique<common::ScriptedInteraction>();
        scripted->setEchoToStandardError(false);
        m_previous = common::Interaction::setInstance(std::move(scripted));
    }
    void cleanupTestCase() { common::Interaction::setInstance(std::move(m_previous)); }

    void init()
    {
        // Preferences are reset per test because several tests change them and the operations read
        // them by reference.
        m_prefs = common::Prefs();
        m_home.reset(new QTemporaryDir);
        m_form.reset(new TForm1(m_home->path() + QStringLiteral("/")));
        // TabCommands and DocumentCommands are created for their effect on the form; the pointers
        // are not kept.
        new TabCommands(*m_form);
        new DocumentCommands(*m_form, m_prefs);
        m_ops = new WindowOperations(*m_form, m_prefs);
        // The current folder is switched so relative names such as b.txt resolve in the temporary
        // home, and saved so cleanup can restore it.
        m_savedFolder = QDir::currentPath();
        QDir::setCurrent(m_home->path());
    }
    void cleanup()
    {
        // The folder is restored before the next init can delete the temporary home, so the
        // process never sits in a removed directory.
        QDir::setCurrent(m_savedFolder);
        m_form.reset();
    }

    void selection_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("pos");
        QTest::addColumn<int>("len");
        QTest::addColumn<int>("res");
        QTest::addColumn<int>("resLen");
        QTest::addColumn<QString>("selected");
        // Tab 3 holds "0123456789abcdefghij" with "234" selected beforehand.
        QTest::newRow("select from a position") << 3 << 10 << 4 << 14 << 4 << "abcd";
        QTest::newRow("read the selection") << 3 << -1 << 0 << 2 << 3 << "234";
        QTest::newRow("place the caret") << 3 << 5 << 0 << 5 << 0 << "";
        QTest::newRow("lengthen from the selection start") << 3 << -1 << 6 << 2 << 6 << "234567";
        QTest::newRow("beyond the end") << 3 << 18 << 10 << 28 << 10 << "ij";
        // Tab 12 is hidden, so nothing is selected and (0, 0) comes back.
        QTest::newRow("hidden tab") << 12 << 1 << 2 << 0 << 0 << "";
    }

    void selection()
    {
        QFETCH(int, tab);
        QFETCH(int, pos);
        QFETCH(int, len);
        QFETCH(int, res);
        QFETCH(int, resLen);
        QFETCH(QString, selected);
        QTextEdit* edit = m_form->editor(3);
        edit->setPlainText(QStringLiteral("0123456789abcdefghij"));
        QTextCursor c = edit->textCursor();
        c.setPosition(2);
        c.setPosition(5, QTextCursor::KeepAnchor);
        edit->setTextCursor(c);
        QCOMPARE(m_ops->WSel(tab, pos, len), std::make_pair(res, resLen));
        // Only tab 3 holds the prepared text, so the selection is checked there alone.
        if (tab == 3) QCOMPARE(edit->textCursor().selectedText(), selected);
    }

    void numbersOutsideTheTabsMeanTheStatisticsTab()
    {
        m_form->editor(16)->setPlainText(QStringLiteral("report"));
        // 0, 17 and -5 all reach editor 16. Selecting 3 characters from offset 1 of report gives
        // epo and returns (4, 3), and reading with nullopt leaves the text alone.
        for (int number : {0, 17, -5}) {
            QCOMPARE(m_ops->WSel(number, 1, 3), std::make_pair(4, 3));
            QCOMPARE(m_ops->WSetSelText(number, std::nullopt), std::optional<QString>(QStringLiteral("epo")));
        }
    }

    void setSelectedText()
    {
        QTextEdit* edit = m_form->editor(2);
        edit->setPlainText(QStringLiteral("Hello\nworld"));
        // Modi is cleared first to show that reading does not mark the tab modified but replacing
        // does.
        m_form->workspace().Modi[2] = false;
        m_ops->WSel(2, 4, 3);
        // From offset 4 for 3 characters of Hello, line break, world, the selection is o, line
        // break, w; the line break reads back as a carriage return.
        QCOMPARE(m_ops->WSetSelText(2, std::nullopt), std::optional<QString>(QStringLiteral("o\rw")));
        QVERIFY(!m_form->workspace().Modi[2]);
        // Replacing returns the old selection and leaves the caret after X, at 5, with nothing
        // selected.
        QCOMPARE(m_ops->WSetSelText(2, QStringLiteral("X")), std::optional<QString>(QStringLiteral("o\rw")));
        QCOMPARE(common::rawEditorText(*edit->document()), QStringLiteral("HellXorld"));
        QCOMPARE(edit->textCursor().position(), 5);
        QVERIFY(!edit->textCursor().hasSelection());
        QVERIFY(m_form->workspace().Modi[2]);
        // With five tabs shown, tab 7 is refused with nullopt and nothing changes.
        m_form->workspace().NTS = 5;
        QCOMPARE(m_ops->WSetSelText(7, QStringLiteral("X")), std::nullopt);
    }

    void add_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<int>("other");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("result");
        // The other tab's text is appended to tab 1 with the separator between them, skipped when
        // tab 1 is empty. -2 appends the separator alone, and -1 takes the hidden editor's text.
        QTest::newRow("without separator") << "one" << 2 << ""
                                           << "onetwo";
        QTest::newRow("with separator") << "one" << 2 << " + "
                                        << "one + two";
        QTest::newRow("the separator itself") << "one" << -2 << "end"
                                              << "oneend";
        QTest::newRow("to an empty tab") << "" << 2 << " + "
                                         << "two";
        QTest::newRow("from the hidden editor") << "one" << -1 << "\r"
                                                << "one\rbuffer";
    }

    void add()
    {
        QFETCH(QString, first);
        QFETCH(int, other);
        QFETCH(QString, separator);
        QFETCH(QString, result);
        m_form->editor(1)->setPlainText(first);
        m_form->editor(2)->setPlainText(QStringLiteral("two"));
        m_form->BufferEdit()->setPlainText(QStringLiteral("buffer"));
        m_ops->WAdd(1, other, separator);
        QCOMPARE(m_ops->WText(1), result);
        // Any add marks tab 1 modified.
        QVERIFY(m_form->workspace().Modi[1]);
    }

    void newText()
    {
        m_form->workspace().FNames[4] = QStringLiteral("/x/a.txt");
        // With false, WNew replaces the text but keeps the file name and leaves the tab
        // unmodified; the line feed reads back as a carriage return.
        m_ops->WNew(4, QStringLiteral("kept\nname"), false);
        QCOMPARE(m_ops->WText(4), QStringLiteral("kept\rname"));
        QCOMPARE(m_form->workspace().FNames[4], QStringLiteral("/x/a.txt"));
        QVERIFY(!m_form->workspace().Modi[4]);
        // With true the name is cleared and the tab's caption falls back to its label, 4 at index
        // 3.
        m_ops->WNew(4, QStringLiteral("new"), true);
        QCOMPARE(m_form->workspace().FNames[4], QString());
        QCOMPARE(m_form->pageControl()->tabText(3), QStringLiteral("4"));
        // riname is set first so the check can show that WName(-1) comes back empty after WNew on
        // -1 with true.
        m_ops->riname = QStringLiteral("/x/b.txt");
        m_ops->WNew(-1, QString(), true);
        QCOMPARE(m_ops->WName(-1), QString());
        QCOMPARE(m_ops->WText(-1), QString());
    }

    void saveWithoutANameUsesATimeStamp()
    {
        m_form->editor(5)->setPlainText(QStringLiteral("stamped"));
        m_form->workspace().Modi[5] = true;
        // An empty name makes the save pick a date-time name in the current folder: eight digits,
        // a dash, six digits, then .txt. The tab then records the full path and is no longer
        // modified.
        m_ops->WSave(5, QString(), false);
        const QStringList saved = QDir(m_home->path()).entryList({QStringLiteral("*.txt")}, QDir::Files);
        QCOMPARE(saved.size(), 1);
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{8}-\\d{6}\\.txt$")).match(saved.first()).hasMatch(),
                 qPrintable(saved.first()));
        QCOMPARE(m_form->workspace().FNames[5], m_home->path() + u'/' + saved.first());
        QVERIFY(!m_form->workspace().Modi[5]);
        QCOMPARE(textOf(m_form->workspace().FNames[5]), QStringLiteral("stamped"));
    }

    void saveByExtension_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QByteArray>("start");
        // Backslashes in the name become slashes and the extension's case is kept. The start bytes
        // show the format chosen by extension: a UTF-8 byte order mark for text, rules and unknown
        // extensions, an RTF header for .rtf, and PK for .vok.
        QTest::newRow("capital TXT, backslashes") << "sub\\doc.TXT"
                                                  << "sub/doc.TXT" << QByteArray("\xEF\xBB\xBF");
        QTest::newRow("rules file") << "sub/r.rex"
                                    << "sub/r.rex" << QByteArray("\xEF\xBB\xBF");
        QTest::newRow("rich text") << "sub/doc.rtf"
                                   << "sub/doc.rtf" << QByteArray("{\\rtf");
        QTest::newRow("document") << "sub/doc.vok"
                                  << "sub/doc.vok" << QByteArray("PK");
        QTest::newRow("anything else") << "sub/doc.abc"
                                       << "sub/doc.abc" << QByteArray("\xEF\xBB\xBF");
    }

    void saveByExtension()
    {
        QFETCH(QString, name);
        QFETCH(QString, saved);
        QFETCH(QByteArray, start);
        // The sub folder is made beforehand, since each save is expected inside it.
        QDir(m_home->path()).mkpath(QStringLiteral("sub"));
        m_form->editor(1)->setPlainText(QStringLiteral("текст"));
        m_ops->WSave(1, name, false);
        const QString path = m_home->path() + u'/' + saved;
        // On failure the first eight bytes are shown in hex.
        QVERIFY2(readFile(path).startsWith(start), qPrintable(readFile(path).left(8).toHex()));
        QCOMPARE(m_form->workspace().FNames[1], path);
    }

    // A script's save in ANSI asks before losing characters, as the window's save does.
    void scriptSaveInAnsiAsksFirst_data()
    {
        QTest::addColumn<QString>("answers");
        QTest::addColumn<QByteArray>("bytes");
        // α cannot be kept in ANSI, so the save asks first. Cancel leaves the old file, Yes writes
        // ANSI with a question mark in place of α, and no answer writes UTF-8 with a byte order
        // mark.
        QTest::newRow("cancelled") << "Msg_AnsiLoss = Cancel" << QByteArray("old");
        QTest::newRow("ANSI all the same") << "Msg_AnsiLoss = Yes" << QByteArray("? \xE4\xE0");
        QTest::newRow("unanswered: UTF-8") << "" << QByteArray("\xEF\xBB\xBFα да");
    }
    void scriptSaveInAnsiAsksFirst()
    {
        QFETCH(QString, answers);
        QFETCH(QByteArray, bytes);
        auto& scripted = static_cast<common::ScriptedInteraction&>(common::Interaction::instance());
        scripted.setAnswers(answers);
        // Encoding number 1 selects the ANSI save in this test.
        m_prefs.DefaultEncodingNumber = 1;
        const QString path = m_home->filePath(QStringLiteral("g.txt"));
        writeFile(path, "old");
        m_form->editor(1)->setPlainText(QStringLiteral("α да"));
        m_ops->WSave(1, path, false);
        QCOMPARE(readFile(path), bytes);
        // The interaction is shared by the whole run, so its answers are cleared for later tests.
        scripted.setAnswers(QString());
    }

    void saveTheHiddenEditorKeepsItsName()
    {
        m_form->BufferEdit()->setPlainText(QStringLiteral("buffer"));
        // A relative name resolves in the current folder and becomes the hidden editor's name,
        // which the later save without a name reuses.
        m_ops->WSave(-1, QStringLiteral("b.txt"), false);
        QCOMPARE(m_ops->WName(-1), m_home->path() + QStringLiteral("/b.txt"));
        m_form->BufferEdit()->setPlainText(QStringLiteral("again"));
        m_ops->WSave(-1, QString(), false);
        QCOMPARE(textOf(m_home->path() + QStringLiteral("/b.txt")), QStringLiteral("again"));
    }

    void openIntoTheHiddenEditor()
    {
        writeFile(m_home->path() + QStringLiteral("/in.txt"), "\xEF\xBB\xBF"
                                                              "строка 1\nстрока 2");
        // The byte order mark is consumed, and the line feed reads back as a carriage return.
        m_ops->WOpen(-1, QStringLiteral("in.txt"), false);
        QCOMPARE(m_ops->WText(-1), QStringLiteral("строка 1\rстрока 2"));
        QCOMPARE(m_ops->WName(-1), m_home->path() + QStringLiteral("/in.txt"));
        // Opening a missing file leaves the hidden editor's text as it was.
        m_ops->WOpen(-1, QStringLiteral("missing.txt"), false);
        QCOMPARE(m_ops->WText(-1), QStringLiteral("строка 1\rстрока 2"));
    }

    void moveAnUntitledModifiedDocument()
    {
        QTextEdit* source = m_form->editor(2);
        source->setPlainText(QStringLiteral("unsaved"));
        source->document()->setModified(true);
        m_form->workspace().Modi[2] = true;
        // The text and modified flag travel to tab 3 with no name. Tab 2 ends empty and
        // unmodified, and no file starting with ~ is left behind, hidden ones included.
        m_ops->WMove(2, 3);
        QCOMPARE(m_ops->WText(3), QStringLiteral("unsaved"));
        QVERIFY(m_form->workspace().Modi[3]);
        QCOMPARE(m_form->workspace().FNames[3], QString());
        QCOMPARE(m_ops->WText(2), QString());
        QVERIFY(!m_form->workspace().Modi[2]);
        QCOMPARE(QDir(m_home->path()).entryList({QStringLiteral("~*")}, QDir::Files | QDir::Hidden),
                 QStringList());
        // A target that is not a tab is refused.
        m_ops->WMove(3, 0);
        QCOMPARE(m_ops->WText(3), QStringLiteral("unsaved"));
    }

    void activate()
    {
        m_form->workspace().NTS = 5;
        // After these calls tab 2 is active, as the next checks expect.
        m_form->SetNumberOfTabs();
        m_form->activateTab(1);
        // WActive returns the number that was active before the call. 8 lies beyond the five shown
        // tabs and -1 is the hidden editor, so both leave tab 2 active.
        QCOMPARE(m_ops->WActive(8, true), 2);
        QCOMPARE(m_form->activeNumber(), 2);
        QCOMPARE(m_ops->WActive(-1, true), 2);
        QCOMPARE(m_form->activeNumber(), 2);
        // 0 selects the statistics tab: it becomes active and read-only, and RichEdit then returns
        // its editor.
        QCOMPARE(m_ops->WActive(0, false), 2);
        QCOMPARE(m_form->activeNumber(), 16);
        QVERIFY(m_form->editor(16)->isReadOnly());
        QCOMPARE(m_form->RichEdit(), m_form->editor(16));
        // Leaving it reports 16, and tab 4 is editable.
        QCOMPARE(m_ops->WActive(4, true), 16);
        QVERIFY(!m_form->editor(4)->isReadOnly());
    }

    void filterThroughADictionarySet_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("rules");
        QTest::addColumn<QString>("set");
        QTest::addColumn<int>("indent");
        QTest::addColumn<QString>("result");
        // A rule line replaces the word on its left with the one on its right, and indentation 2
        // puts two spaces before each paragraph. A voice map picks the set of the voice in force,
        // Anna, so a.rex. A set whose lines hold no rule leaves the text as it was.
        QTest::newRow("rex set") << "a.rex" << QByteArray("кот=пёс\r\n") << "a.rex" << 0 << "пёс\r\nспит";
        QTest::newRow("rex set with indentation")
            << "a.rex" << QByteArray("кот=пёс\r\n") << "a.rex" << 2 << "  пёс\r\n  спит";
        QTest::newRow("dic set") << "a.dic" << QByteArray("кот=пёс\r\n") << "a.dic" << 0 << "пёс\r\nспит";
        QTest::newRow("a voice's set of a map")
            << "a.rex" << QByteArray("кот=пёс\r\n") << "Boris=b.rex||Anna=a.rex" << 0 << "пёс\r\nспит";
        QTest::newRow("a set without rules")
            << "a.hmg" << QByteArray("кот\r\n") << "a.hmg" << 0 << "кот\r\nспит";
    }

    void filterThroughADictionarySet()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, rules);
        QFETCH(QString, set);
        QFETCH(int, indent);
        QFETCH(QString, result);
        writeFile(m_home->path() + QStringLiteral("/dic/") + file, rules);
        m_prefs.ParagChangeText = indent;
        useVoices({QStringLiteral("Anna")});
        m_form->editor(1)->setPlainText(QStringLiteral("кот\nспит"));
        m_form->workspace().FNames[1] = QStringLiteral("/x/one.txt");
        m_form->workspace().FNames[2] = QStringLiteral("/x/two.txt");
        // Filtering into another tab clears that tab's name and marks it modified; filtering a tab
        // into itself keeps its name.
        m_ops->WFilter(1, 2, set, false);
        // Expected texts are written with CRLF and compared after turning each CRLF into a lone
        // carriage return.
        QCOMPARE(m_ops->WText(2), QString(result).replace(QStringLiteral("\r\n"), QStringLiteral("\r")));
        QCOMPARE(m_form->workspace().FNames[2], QString());
        QVERIFY(m_form->workspace().Modi[2]);
        m_ops->WFilter(1, 1, set, false);
        QCOMPARE(m_form->workspace().FNames[1], QStringLiteral("/x/one.txt"));
    }

    // With voice markers obeyed, each passage is changed by the set of its own voice, as reading would
    // change it; a voice without a set of its own, and a marker naming no voice, take the set of the voice
    // in force.
    void markedPassagesAreChangedByTheirVoicesSets_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        QTest::newRow("a voice with its own set") << "{{Boris}}кот спит"
                                                  << "{{Boris}} пёс спит";
        QTest::newRow("the voice in force") << "кот спит{{Anna}}кот спит"
                                            << "кот сопит{{Anna}} кот сопит";
        QTest::newRow("a voice without a set") << "{{Clara}}кот спит"
                                               << "{{Clara}} кот сопит";
        QTest::newRow("no such voice") << "{{Nobody}}кот спит"
                                       << "{{Nobody}} кот сопит";
        // Bor matches Boris by the start of its name, and the rate after the comma does not stop
        // the match.
        QTest::newRow("by the beginning of its name, with a rate") << "{{Bor,3}}кот{{Anna}}кот спит"
                                                                   << "{{Bor,3}} пёс{{Anna}} кот сопит";
    }
    void markedPassagesAreChangedByTheirVoicesSets()
    {
        QFETCH(QString, text);
        QFETCH(QString, result);
        // b.dic replaces кот and a.rex replaces спит; Anna, first in the list below, is the voice
        // in force.
        writeFile(m_home->path() + QStringLiteral("/dic/b.dic"), "кот=пёс\r\n");
        writeFile(m_home->path() + QStringLiteral("/dic/a.rex"), "спит=сопит\r\n");
        // Setting Multilingva is what makes the filter obey voice markers in this test.
        m_prefs.Multilingva = true;
        useVoices({QStringLiteral("Anna"), QStringLiteral("Boris"), QStringLiteral("Clara")});
        m_form->editor(1)->setPlainText(text);
        m_ops->WFilter(1, 2, QStringLiteral("Boris=b.dic||Anna=a.rex"), false);
        // simplified collapses runs of whitespace, since the output puts a space after each
        // marker.
        QCOMPARE(m_ops->WText(2).simplified(), result);
    }

private:
    /// Voices by name, without an engine; the first is the voice in force.
    void useVoices(const QStringList& names)
    {
        // A session with no engine that holds only the given names; setVoice must accept the first
        // name with 0, 0 and 100.
        m_voices = std::make_unique<speech::VoiceSession>(nullptr);
        m_voices->setVoices(names);
        QVERIFY(m_voices->setVoice(names.first(), 0, 0, 100));
        m_speech = std::make_unique<speech::SpeechServices>(m_voices.get(), nullptr, nullptr);
        // Hooking the services into the form's workbench lets WFilter see these voices.
        m_form->workbench().speech = m_speech.get();
    }

    // Holds the interaction that was in place before initTestCase until cleanupTestCase restores
    // it.
    std::unique_ptr<common::Interaction> m_previous;
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<TForm1> m_form;
    common::Prefs m_prefs;
    WindowOperations* m_ops = nullptr;
    std::unique_ptr<speech::VoiceSession> m_voices;
    std::unique_ptr<speech::SpeechServices> m_speech;
    QString m_savedFolder;
};

QTEST_MAIN(WindowOperationsTest)
#include "tst_windowoperations.moc"
