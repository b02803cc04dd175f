/*
 * Drives the main window in-process. Each test builds a TForm1 on a fresh temporary start folder,
 * attaches the command objects it needs (TabCommands, DocumentCommands, SettingsController) and
 * works it through its actions, editors and workspace. Questions and input boxes are answered from
 * a scripted Answers list. Editors, FNames, Modi, BookMarks and PicIndex count tabs from 1, while
 * page indexes, activateTab, YOpen and GalleryList count from 0, so tab n is page n - 1. Two tests
 * also start the built program as a separate process to check which copy receives documents
 * through SingleInstance.
 */
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLocalSocket>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>

#include "app/SettingsController.h"
#include "app/SingleInstance.h"
#include "app/TForm1.h"
#include "app/TabCommands.h"
#include "common/IniFile.h"
#include "common/Prefs.h"
#include "common/ui/WindowPlacement.h"
#include "documents/ui/DocumentCommands.h"
#include "support/ProgramRun.h"
#include "support/TestSupport.h"

using namespace vocitor;
using namespace vocitor::app;
using vocitor::documents::DocumentCommands;
using vocitor::workbench::StatisticsTab;

using testing::readFile;
using testing::writeFile;
using Answers = testing::ScopedAnswers;

// Every window is built on the home folder plus a trailing slash, which serves as the program
// folder for that test.
class MainWindowTest : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test function; reset removes the previous home folder and everything
    // written into it.
    void init() { m_home.reset(new QTemporaryDir); }

    // Sixteen pages exist whatever the number of tabs, and the last is the statistics tab,
    // labelled 0. With no settings loaded, ten of the sixteen are shown.
    void windowIsPutTogether()
    {
        TForm1 form(m_home->path() + "/");
        QCOMPARE(form.objectName(), QStringLiteral("Form1"));
        QCOMPARE(form.pageControl()->count(), 16);
        QCOMPARE(form.pageControl()->tabText(15), QStringLiteral("0 - Статистика"));
        for (const char* name :
             {"ToolBar1", "ToolBar2", "ComboBox1", "cbX", "trSpeed", "trPitch", "CheckListBox1",
              "PageControl1", "Panel1", "StatusBar1", "RichEdit1", "RichEdit16", "TabSheetW16", "BufferEdit"})
            QVERIFY2(form.findChild<QObject*>(QString::fromLatin1(name)), name);
        int visible = 0;
        for (int i = 0; i < 16; ++i)
            visible += form.pageControl()->isTabVisible(i);
        QCOMPARE(visible, 10);
        QCOMPARE(form.windowTitle(), QStringLiteral("Vocitor"));
    }

    void redo_data()
    {
        QTest::addColumn<QKeySequence>("key");
        QTest::newRow("Ctrl+Y") << QKeySequence(Qt::CTRL | Qt::Key_Y);
        QTest::newRow("Ctrl+Shift+Z") << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    }
    // Ctrl+Z undoes the three typed characters as one step, leaving the editor empty, and each
    // redo shortcut brings all three back. The second half checks the Edit menu: its second item
    // is the redo action, and triggering it redoes the undo made just before.
    void redo()
    {
        QFETCH(QKeySequence, key);
        TForm1 form(m_home->path() + "/");
        TabCommands commands(form);
        // The window must be shown and exposed for key events to reach the focused editor.
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTextEdit* edit = form.editor(1);
        edit->setFocus();
        QTest::keyClicks(edit, "abc");
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(edit->toPlainText(), QString());
        QTest::keySequence(edit, key);
        QCOMPARE(edit->toPlainText(), QStringLiteral("abc"));
        // The menu item, right after undo.
        edit->undo();
        const QList<QAction*> items = form.menu("NEdit")->actions();
        QCOMPARE(items.at(1)->objectName(), QStringLiteral("NEditRedo"));
        QVERIFY(items.at(1)->text().startsWith(QStringLiteral("Повторить\t")));
        items.at(1)->trigger();
        QCOMPARE(edit->toPlainText(), QStringLiteral("abc"));
    }

    // The language submenu stays disabled until it is filled, while the encoding submenu is usable
    // from the start.
    void submenusNotBuiltYetAreDisabled()
    {
        TForm1 form(m_home->path() + "/");
        QVERIFY(!form.menu("NPrefsLang")->menuAction()->isEnabled());
        QVERIFY(form.menu("NFileEncoding")->menuAction()->isEnabled());
    }

    // The scripted inputs 3, abc and 40 are consumed one per trigger. Lowering to three hides page
    // 4 and empties tab 5 along with its file name. Modi[5] is never set, so no question is asked.
    void numberOfTabsDiscardsHiddenDocuments()
    {
        Answers answers("input = 3\ninput = abc\ninput = 40\n");
        TForm1 form(m_home->path() + "/");
        TabCommands commands(form);
        form.editor(5)->setPlainText("discarded");
        form.workspace().FNames[5] = "/x/five.txt";
        form.action("ANumTabs")->trigger();
        QCOMPARE(form.workspace().NTS, 3);
        QVERIFY(!form.pageControl()->isTabVisible(4));
        QVERIFY(form.editor(5)->document()->isEmpty());
        QVERIFY(form.workspace().FNames[5].isEmpty());
        form.action("ANumTabs")->trigger(); // not a number: unchanged
        QCOMPARE(form.workspace().NTS, 3);
        form.action("ANumTabs")->trigger(); // clamped
        QCOMPARE(form.workspace().NTS, 16);
        QVERIFY(form.pageControl()->isTabVisible(14));
    }

    // Lowering the number of tabs asks about each unsaved document that would disappear: Yes saves it, No
    // drops it, Cancel keeps the number and every document.
    void numberOfTabsAsksAboutUnsavedDocuments_data()
    {
        // Each row gives the save answers that follow the input 3, the resulting number of tabs,
        // the expected content of five.txt, and the questions asked in order. A Cancel ends the
        // questions, so the row that cancels at once never asks about tab 7.
        QTest::addColumn<QString>("answers");
        QTest::addColumn<int>("tabs");
        QTest::addColumn<QByteArray>("savedFile");
        QTest::addColumn<QStringList>("asked");
        const QString five = "Сохранить изменения в окне 5 ?";
        const QString seven = "Сохранить изменения в окне 7 ?";
        QTest::newRow("yes saves") << "Msg_SaveQuery = Yes\nMsg_SaveQuery = No" << 3 << QByteArray("edited")
                                   << QStringList{five, seven};
        QTest::newRow("no drops") << "Msg_SaveQuery = No\nMsg_SaveQuery = No" << 3 << QByteArray("old")
                                  << QStringList{five, seven};
        QTest::newRow("cancel keeps the number")
            << "Msg_SaveQuery = Cancel" << 10 << QByteArray("old") << QStringList{five};
        QTest::newRow("cancel on the second") << "Msg_SaveQuery = No\nMsg_SaveQuery = Cancel" << 10
                                              << QByteArray("old") << QStringList{five, seven};
    }
    void numberOfTabsAsksAboutUnsavedDocuments()
    {
        QFETCH(QString, answers);
        QFETCH(int, tabs);
        QFETCH(QByteArray, savedFile);
        QFETCH(QStringList, asked);
        Answers scripted("input = 3\n" + answers);
        TForm1 form(m_home->path() + "/");
        common::Prefs prefs;
        prefs.DefaultEncodingNumber = 1;
        DocumentCommands documents(form, prefs);
        TabCommands commands(form);
        const QString file = m_home->filePath("five.txt");
        writeFile(file, "old");
        // YOpen takes the page index, so 4 loads the file into tab 5.
        QVERIFY(documents.YOpen(4, file, false));
        form.workspace().FNames[5] = file;
        form.editor(5)->setPlainText("edited");
        form.workspace().Modi[5] = true;
        form.editor(6)->setPlainText("saved already"); // not modified: dropped unasked
        form.editor(6)->document()->setModified(false);
        form.workspace().Modi[6] = false;
        form.workspace().FNames[6] = "/x/six.txt";
        form.editor(7)->setPlainText("typed, untitled");
        form.workspace().Modi[7] = true;
        form.editor(8)->setPlainText(" \n "); // blank and untitled: nothing to lose
        form.workspace().Modi[8] = true;
        // Page 1 is tab 2, and it must still be the active tab afterwards, whatever the answers
        // were.
        form.activateTab(1);
        form.action("ANumTabs")->trigger();
        QCOMPARE(scripted.texts("question"), asked);
        QCOMPARE(form.workspace().NTS, tabs);
        QCOMPARE(readFile(file), savedFile);
        // Page 4 (tab 5) stays visible only when Cancel kept ten tabs, and editor 7 is emptied
        // only when three were taken.
        QCOMPARE(form.pageControl()->isTabVisible(4), tabs == 10);
        QCOMPARE(form.editor(7)->toPlainText().isEmpty(), tabs == 3);
        if (tabs == 10)
            QVERIFY(form.workspace().Modi[5] && form.workspace().Modi[7]); // still unsaved, still marked
        QCOMPARE(form.activeNumber(), 2);
    }

    // A tab that is cleared loses the pictures and bookmarks of its document, so that nothing of it is saved
    // with the next one.
    void clearedTabLosesPicturesAndBookmarks_data()
    {
        // number is the tab to clear. BookMarks and PicIndex take the tab number, GalleryList the
        // page index. The ANumTabs row answers 3, which by the row's name hides tab 3, and any
        // save question gets No. The report row clears the statistics tab by handing a report to
        // it.
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("number");
        QTest::newRow("Новый") << "ANew" << 2;
        QTest::newRow("Все новые") << "ANewAll" << 2;
        QTest::newRow("Все новые, кроме текущего") << "ANewAllExCur" << 3;
        QTest::newRow("hidden by the number of tabs") << "ANumTabs" << 3;
        QTest::newRow("report hand-off") << "report" << 16;
    }
    void clearedTabLosesPicturesAndBookmarks()
    {
        QFETCH(QString, how);
        QFETCH(int, number);
        Answers answers("input = 3\nMsg_SaveQuery = No");
        TForm1 form(m_home->path() + "/");
        common::Prefs prefs;
        DocumentCommands documents(form, prefs);
        TabCommands commands(form);
        form.workbench().prefs.PicImport = true;
        form.editor(number)->setPlainText("a book with a picture");
        form.workspace().BookMarks[number] = "3:4";
        form.workspace().GalleryList.add(number - 1, 2, "cover.png", "PNGDATA");
        form.workspace().PicIndex[number] = 1;
        form.workspace().GalleryList.add(0, 1, "other.png",
                                         "OTHER"); // tab 1 keeps its own, except for "Все новые"
        // ANewAllExCur spares the current tab, so for that row tab 1 is made current and tab 3 is
        // the one cleared. Every other way acts on the current tab itself.
        form.activateTab(how == "ANewAllExCur" ? 0 : number - 1);
        if (how == "report") {
            form.editor(number)->setPlainText("report text");
            form.ReportReady(true);
        } else {
            form.action(how)->trigger();
        }
        QVERIFY(form.workspace().GalleryList.picturesOf(number - 1).isEmpty());
        QCOMPARE(form.workspace().BookMarks[number], QString());
        QCOMPARE(form.workspace().PicIndex[number], 0);
        // The picture on page 0 survives every way except ANewAll, which clears tab 1 as well.
        QCOMPARE(form.workspace().GalleryList.picturesOf(0).size(), how == "ANewAll" ? 0 : 1);

        // The next document saved from the tab carries none of them.
        const QString vok = m_home->filePath("next.vok");
        form.editor(number)->setPlainText("next");
        // Saving as .vok and loading the file back into the same tab shows whether any bookmark or
        // picture was written into it.
        QVERIFY(documents.SaveVOK(form.editor(number), number, vok, true));
        QVERIFY(documents.YOpen(number - 1, vok, true));
        QCOMPARE(form.editor(number)->toPlainText(), QStringLiteral("next"));
        QCOMPARE(form.workspace().BookMarks[number], QString());
        QVERIFY(form.workspace().GalleryList.picturesOf(number - 1).isEmpty());
    }

    // Pasting into a rich document keeps the formatting of RTF on the clipboard (preferred to its HTML);
    // a plain document receives the plain text, by the menu command as by the editor's own key.
    void pasteRtf_data()
    {
        // text is what the editor must hold after the paste, and bold is whether its last
        // character is bold.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("bold");
        QTest::newRow("rtf document, command") << "a.rtf" << false << "При жир" << true;
        QTest::newRow("vok document, key") << "a.vok" << true << "При жир" << true;
        QTest::newRow("text document, command") << "a.txt" << false << "plain words" << false;
        QTest::newRow("text document, key") << "a.txt" << true << "plain words" << false;
    }
    void pasteRtf()
    {
        QFETCH(QString, name);
        QFETCH(bool, byKey);
        QFETCH(QString, text);
        QFETCH(bool, bold);
        TForm1 form(m_home->path() + "/");
        TabCommands commands(form);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.workspace().FNames[1] = m_home->filePath(name);
        form.activateTab(0);
        QTextEdit* edit = form.editor(1);
        // The test sets rich text itself: every name except a .txt one accepts it.
        edit->setAcceptRichText(!name.endsWith(".txt"));
        // The clipboard takes ownership of this QMimeData, which offers RTF, HTML and plain text
        // at once.
        auto* data = new QMimeData;
        data->setData("text/rtf", "{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8 {\\b \\'e6\\'e8\\'f0}}");
        data->setHtml("<i>html words</i>");
        data->setText("plain words");
        QApplication::clipboard()->setMimeData(data);
        edit->setFocus();
        if (byKey)
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        else
            form.action("EditPaste")->trigger();
        QCOMPARE(edit->toPlainText(), text);
        // A cursor placed at the end of the pasted text reports the format of the character before
        // it, which is the last pasted one.
        QTextCursor c(edit->document());
        c.setPosition(text.size());
        QCOMPARE(c.charFormat().fontWeight() == QFont::Bold, bold);
        // Either the workspace flag or the document's own modified flag counts as marking the
        // paste.
        QVERIFY(form.workspace().Modi[1] || edit->document()->isModified());
    }

    // The text is 200 characters: 199 letters and a comma. With the caret at 199, before the
    // comma, panel 1 shows that character as decimal 44 and hex 2C. Panel 2 shows the position as
    // a share of the length: 199 of 200 is 99.5, shown as 99%, so the percentage is cut down, not
    // rounded.
    void statusShowsCaretAndCharacter()
    {
        TForm1 form(m_home->path() + "/");
        form.editor(1)->setPlainText(QString(199, u'a') + u',');
        QTextCursor c = form.editor(1)->textCursor();
        c.setPosition(199);
        form.editor(1)->setTextCursor(c);
        form.StatusExecute();
        QCOMPARE(form.statusPanelText(1), QStringLiteral("44 (2C) *"));
        QCOMPARE(form.statusPanelText(2), QStringLiteral("199=99%"));
        c.movePosition(QTextCursor::End);
        form.editor(1)->setTextCursor(c);
        form.StatusExecute();
        QCOMPARE(form.statusPanelText(2), QStringLiteral("200=100%"));
        QCOMPARE(form.statusPanelText(0), QStringLiteral("1: 201"));
    }

    // The questions name tab 2 and the statistics tab, which is shown as window 0. A Cancel
    // refuses the close, yet the remaining question is still asked. With no scripted answer, a
    // question counts as No.
    void closeQuestion_data()
    {
        QTest::addColumn<QString>("answers");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QByteArray>("savedFile");
        const QStringList all{"Сохранить изменения в окне 2 ?", "Сохранить изменения в окне 0 ?"};
        QTest::newRow("no to all") << "Msg_SaveQuery = No\nMsg_SaveQuery = No\n"
                                   << all << true << QByteArray("old");
        QTest::newRow("cancel first, others still asked") << "Msg_SaveQuery = Cancel\nMsg_SaveQuery = No\n"
                                                          << all << false << QByteArray("old");
        QTest::newRow("unanswered means no") << "" << all << true << QByteArray("old");
        QTest::newRow("yes saves the named document") << "Msg_SaveQuery = Yes\nMsg_SaveQuery = No\n"
                                                      << all << true << QByteArray("new");
    }
    void closeQuestion()
    {
        QFETCH(QString, answers);
        QFETCH(QStringList, asked);
        QFETCH(bool, closes);
        QFETCH(QByteArray, savedFile);
        Answers scripted(answers);
        TForm1 form(m_home->path() + "/");
        common::Prefs prefs;
        prefs.DefaultEncodingNumber = 1; // text is saved in the default encoding
        DocumentCommands documents(form, prefs);
        const QString file = m_home->filePath("two.txt");
        writeFile(file, "old");
        // Tab 1: blank untitled and modified: never asked. Tab 2: a named modified document.
        // Tab 12: hidden and modified: not asked. Tab 16: statistics, always asked when modified.
        form.editor(1)->setPlainText("  \n ");
        form.workspace().Modi[1] = true;
        // YOpen(1) loads two.txt into tab 2, and its text is then changed to new, so only a Yes
        // writes new into the file.
        QVERIFY(documents.YOpen(1, file, false));
        form.workspace().FNames[2] = file;
        form.editor(2)->setPlainText("new");
        form.editor(12)->setPlainText("hidden text");
        form.workspace().Modi[12] = true;
        form.editor(16)->setPlainText("report");
        // ReportReady hands the text in tab 16 over as a report, and the close then asks about it.
        form.ReportReady(true);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // close returns whether the window accepted closing; a Cancel on any question makes it
        // false.
        QCOMPARE(form.close(), closes);
        QCOMPARE(scripted.texts("question"), asked);
        QCOMPARE(readFile(file), savedFile);
    }

    // A report replaces whatever the statistics tab held (a named rich document with pictures here) and is
    // shown as the program's own unsaved text.
    void aReportTakesTheStatisticsTab()
    {
        TForm1 form(m_home->path() + "/");
        QTextEdit* tab = form.editor(StatisticsTab);
        tab->setAcceptRichText(true);
        tab->setHtml("<b>old</b> document");
        form.workspace().FNames[StatisticsTab] = "/x/old.rtf";
        form.workspace().BookMarks[StatisticsTab] = "1|2";
        form.workspace().GalleryList.add(StatisticsTab - 1, 0, "p.png", "PNGDATA");
        // Page 0 is active beforehand, so the checks below show that the report switches to the
        // statistics page, index StatisticsTab - 1.
        form.activateTab(0);
        form.showReport("line one\nline <b>two</b>");
        // The report goes in as plain text: the <b> stays as characters, and rich text is switched
        // off for the tab.
        QCOMPARE(tab->toPlainText(), QStringLiteral("line one\nline <b>two</b>"));
        QVERIFY(!tab->acceptRichText());
        QCOMPARE(form.activeNumber(), int(StatisticsTab));
        QCOMPARE(form.pageControl()->currentIndex(), StatisticsTab - 1);
        QVERIFY(form.workspace().FNames[StatisticsTab].isEmpty());
        QVERIFY(form.workspace().BookMarks[StatisticsTab].isEmpty());
        QVERIFY(form.workspace().GalleryList.picturesOf(StatisticsTab - 1).isEmpty());
        QVERIFY(form.workspace().Modi[StatisticsTab]);
    }

    // Tab 3 (page 2) holds a named, modified document with a picture and a selection from 6 to 10,
    // the word text. AMoveToAnotherTab marks it as the source, which the AGetFromTab label shows
    // as <--3. AGetFromTab on page 4 then moves the text, selection, file name and modified flag
    // into tab 5 and empties tab 3.
    void moveDocumentBetweenTabs()
    {
        TForm1 form(m_home->path() + "/");
        TabCommands commands(form);
        form.editor(3)->setPlainText("moved text");
        form.workspace().FNames[3] = "/x/three.txt";
        form.workspace().Modi[3] = true;
        form.workspace().GalleryList.add(2, 6, "p.png", "PNGDATA");
        form.workspace().GalleryList.add(4, 0, "replaced.png", "OLD");
        form.activateTab(2);
        QTextCursor c = form.editor(3)->textCursor();
        c.setPosition(6);
        c.setPosition(10, QTextCursor::KeepAnchor);
        form.editor(3)->setTextCursor(c);
        form.action("AMoveToAnotherTab")->trigger();
        QVERIFY(form.action("AGetFromTab")->text().endsWith(" <--3"));
        form.activateTab(4);
        form.action("AGetFromTab")->trigger();
        QCOMPARE(form.editor(5)->toPlainText(), QStringLiteral("moved text"));
        QCOMPARE(form.editor(5)->textCursor().selectedText(), QStringLiteral("text"));
        QCOMPARE(form.workspace().FNames[5], QStringLiteral("/x/three.txt"));
        QVERIFY(form.workspace().Modi[5]);
        QVERIFY(form.editor(3)->document()->isEmpty());
        QVERIFY(form.workspace().FNames[3].isEmpty());
        // The pictures go with the document; those of the document it replaced are gone.
        QVERIFY(form.workspace().GalleryList.picturesOf(2).isEmpty());
        const QList<workbench::GalleryPicture> pictures = form.workspace().GalleryList.picturesOf(4);
        QCOMPARE(pictures.size(), 1);
        QCOMPARE(pictures[0].name, QStringLiteral("p.png"));
        // Once the document is taken, the label drops its marker and a new move can start.
        QVERIFY(!form.action("AGetFromTab")->text().contains("<--"));
        QVERIFY(form.action("AMoveToAnotherTab")->isEnabled());
    }

    void newAskesBeforeDiscarding()
    {
        // There are two answers for two triggers: Cancel leaves the typed text, and No empties the
        // tab and clears its modified flag.
        Answers answers("Msg_SaveQuery = Cancel\nMsg_SaveQuery = No\n");
        TForm1 form(m_home->path() + "/");
        TabCommands commands(form);
        form.editor(1)->setPlainText("typed");
        form.workspace().Modi[1] = true;
        form.action("ANew")->trigger();
        QCOMPARE(form.editor(1)->toPlainText(), QStringLiteral("typed"));
        form.action("ANew")->trigger();
        QVERIFY(form.editor(1)->document()->isEmpty());
        QVERIFY(!form.workspace().Modi[1]);
    }

    // The test's own SingleInstance plays the running copy: it listens on the name derived from
    // the start folder, and a second listener on that name is refused. A second process started
    // with the book must hand it over and exit with 0. The window opens the book in tab 1 without
    // its UTF-8 byte order mark and names the tab after the file's base name.
    void secondCopyHandsOverItsDocument()
    {
        const QString app = testing::programPath();
        QVERIFY2(QFile::exists(app), "VOCITOR_APP must name the built program");
        const QString startDir = m_home->path() + "/";
        const QString book = m_home->filePath("book one.txt");
        writeFile(book, "\xEF\xBB\xBFТекст книги");

        TForm1 form(startDir);
        common::Prefs prefs;
        DocumentCommands documents(form, prefs);
        SingleInstance instance;
        QVERIFY(instance.listen(startDir));
        QVERIFY2(!SingleInstance().listen(startDir),
                 "a copy started with work switches must not take the name");
        connect(&instance, &SingleInstance::fileReceived, &form, &TForm1::openFromOtherCopy);

        QProcess second;
        second.setProcessEnvironment(testing::programEnvironment({m_home->path()}));
        second.start(app, {book});
        QVERIFY(second.waitForStarted());
        // The test allows up to 15 seconds each for the hand-over and for the second copy's exit.
        QTRY_COMPARE_WITH_TIMEOUT(form.workspace().FNames[1], book, 15000);
        QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 15000);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(form.editor(1)->toPlainText(), QStringLiteral("Текст книги"));
        QCOMPARE(form.pageControl()->tabText(0), QStringLiteral("1 - book one"));
    }

    void aCopyAtWorkTakesNoDocuments()
    {
        // A copy running a script (reading a long text meanwhile) must not take the document of a
        // later normal start: that start opens its own window and is the one that receives documents.
        const QString app = testing::programPath();
        QVERIFY2(QFile::exists(app), "VOCITOR_APP must name the built program");
        const QString startDir = m_home->path() + "/";
        writeFile(m_home->filePath("book.txt"), "\xEF\xBB\xBFКнига");
        // The script fills tab 1 with a long text, writes ready.txt and then reads aloud, so the
        // copy is still busy while the test probes it.
        writeFile(m_home->filePath("work.lua"), R"(
local home = OtherUtils('', 0)
WNew(1, string.rep('Это длинное предложение для чтения вслух. ', 200))
local f = io.open(home .. 'ready.txt', 'w') f:write('ready') f:close()
WSpeak(1, true)
)");
        const QProcessEnvironment env = testing::programEnvironment({m_home->path()});
        QProcess working;
        working.setProcessEnvironment(env);
        working.start(app, {"/a", m_home->filePath("work.lua"), "/q"});
        QProcess normal;
        normal.setProcessEnvironment(env);
        // Both processes are killed on every way out of the test, including a failed check.
        const auto stop = qScopeGuard([&] {
            for (QProcess* p : {&working, &normal}) {
                p->kill();
                p->waitForFinished();
            }
        });
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_home->filePath("ready.txt")), 30000);
        QVERIFY2(working.state() == QProcess::Running, "the script is reading aloud");
        {
            // No one may answer on the single-instance name while only the working copy runs.
            QLocalSocket probe;
            probe.connectToServer(SingleInstance::serverName(startDir));
            QVERIFY2(!probe.waitForConnected(2000), "the working copy must not wait for documents");
        }
        normal.start(app, {m_home->filePath("book.txt")});
        QVERIFY(normal.waitForStarted());
        // The normal start keeps its own window and from now on takes the documents of later starts.
        QTRY_VERIFY_WITH_TIMEOUT(SingleInstance::handOver(startDir, QString(), 500), 20000);
        QCOMPARE(normal.state(), QProcess::Running);
        QCOMPARE(working.state(), QProcess::Running);
    }

    // Two windows in turn use the same $.cfg. The first starts without the file, opens book.txt in
    // tab 3 with the caret at 7, and saves. The second loads the file and must get the tab, the
    // text and the caret back. GetGeneralPrefs returns true on the first start and false on the
    // second.
    void settingsAtStartAndExit()
    {
        const QString cfg = m_home->filePath("$.cfg");
        const QString book = m_home->filePath("book.txt");
        writeFile(book, "\xEF\xBB\xBFПервая строка\nвторая");
        {
            // First start: no settings file.
            TForm1 form(m_home->path() + "/");
            SettingsController settings(form, cfg);
            DocumentCommands documents(form, settings.prefs());
            settings.GetOtherPrefs();
            QVERIFY(settings.GetGeneralPrefs());
            QCOMPARE(form.workspace().NTS, 10);
            // Nothing stored: centred on the screen, wide enough for the whole toolbar.
            const QRect area = common::WindowPlacement::screenAreas().value(0);
            const QRect placed(form.pos(), form.size());
            QVERIFY(area.contains(placed));
            // Centred means within 2 pixels, counted as the sum of the horizontal and vertical
            // offsets.
            QVERIFY((placed.center() - area.center()).manhattanLength() <= 2);
            QCOMPARE(form.height(), 560);
            const int toolbar = form.findChild<QToolBar*>("ToolBar1")->sizeHint().width();
            QVERIFY(form.width() >= std::min(area.width(), toolbar));
            QVERIFY(form.width() >= 745);
            QVERIFY(documents.YOpen(2, book, false));
            form.workspace().FNames[3] = book;
            form.activateTab(2);
            QTextCursor c = form.editor(3)->textCursor();
            c.setPosition(7);
            form.editor(3)->setTextCursor(c);
            QVERIFY(settings.SavePrefs());
        }
        const QString written = QString::fromUtf8(readFile(cfg));
        // The file starts with a UTF-8 byte order mark, followed directly by the [SpeechEngine]
        // section.
        QVERIFY(readFile(cfg).startsWith("\xEF\xBB\xBF[SpeechEngine]"));
        QVERIFY(written.contains("FileName3=" + book));
        QVERIFY(written.contains("CharPos3=7"));
        QVERIFY(written.contains("NumberOfTabs=10"));
        QVERIFY(written.contains("ActivePageIndex=2"));
        {
            // Second start: the document comes back into its tab with its caret.
            TForm1 form(m_home->path() + "/");
            SettingsController settings(form, cfg);
            DocumentCommands documents(form, settings.prefs());
            settings.GetOtherPrefs();
            QVERIFY(!settings.GetGeneralPrefs());
            // restoreStartupTabs reopens the file named for tab 3 and makes that tab current
            // again.
            form.restoreStartupTabs();
            QCOMPARE(form.activeNumber(), 3);
            QCOMPARE(form.editor(3)->toPlainText(), QStringLiteral("Первая строка\nвторая"));
            QCOMPARE(form.editor(3)->textCursor().position(), 7);
            QCOMPARE(form.pageControl()->tabText(2), QStringLiteral("3 - book"));
            // Nothing is written while saving at exit is switched off.
            settings.file().setSaveOnExit(false);
            // NTS is changed so that any write would alter the file; the check after the block
            // finds $.cfg exactly as the first window left it.
            form.workspace().NTS = 4;
            QVERIFY(!settings.SavePrefs());
        }
        QCOMPARE(QString::fromUtf8(readFile(cfg)), written);
    }

    // There are three stored places: one on screen, which is kept; one larger than the screen, cut
    // to the first screen's area; and one off every screen, moved to the area's left edge with its
    // bottom on the area's bottom. QRect's bottom is top + height - 1, so for an area whose bottom
    // is 1039 the top becomes 1039 + 1 - 400 = 640.
    void storedPlaceComesOnScreen_data()
    {
        QTest::addColumn<QByteArray>("form");
        QTest::addColumn<QRect>("expected"); // left, top, width, height as placed and as written back
        const QRect area = common::WindowPlacement::screenAreas().value(0);
        QTest::newRow("on screen: kept")
            << QByteArray("LeftCorner=20\r\nTopCorner=30\r\nWidth=600\r\nHeight=400\r\n")
            << QRect(20, 30, 600, 400);
        QTest::newRow("huge: cut to the screen")
            << QByteArray("LeftCorner=0\r\nTopCorner=0\r\nWidth=30000\r\nHeight=30000\r\n") << area;
        QTest::newRow("off every screen: moved onto one")
            << QByteArray("LeftCorner=-5000\r\nTopCorner=9000\r\nWidth=600\r\nHeight=400\r\n")
            << QRect(area.left(), area.bottom() + 1 - 400, 600, 400);
    }
    void storedPlaceComesOnScreen()
    {
        QFETCH(QByteArray, form);
        QFETCH(QRect, expected);
        const QString cfg = m_home->filePath("$.cfg");
        // Only NumberOfTabs and the stored place are written beforehand.
        writeFile(cfg, "[Text]\r\nNumberOfTabs=4\r\n[Form]\r\n" + form);
        {
            TForm1 window(m_home->path() + "/");
            SettingsController settings(window, cfg);
            settings.GetOtherPrefs();
            settings.GetGeneralPrefs();
            // The place is checked right after loading, and again as SavePrefs writes it back
            // after the window has been shown.
            QCOMPARE(QRect(window.pos(), window.size()), expected);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QVERIFY(settings.SavePrefs());
        }
        common::IniFile written;
        QVERIFY(written.load(cfg));
        QCOMPARE(QRect(written.readInt(u"Form", u"LeftCorner", -1),
                       written.readInt(u"Form", u"TopCorner", -1), written.readInt(u"Form", u"Width", -1),
                       written.readInt(u"Form", u"Height", -1)),
                 expected);
    }

private:
    std::unique_ptr<QTemporaryDir> m_home;
};

// QTEST_MAIN creates the application object that the windows and the clipboard need.
QTEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
