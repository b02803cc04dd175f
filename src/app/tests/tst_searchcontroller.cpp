// The find/replace dialog on the main window: the find command, reports in the statistics tab, replace
// all on the active tab.

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include "app/SettingsController.h"
#include "app/TForm1.h"
#include "common/RawEditorText.h"
#include "search/ui/SearchController.h"
#include "search/ui/TFR.h"
#include "workbench/RunState.h"

using namespace vocitor;
using namespace vocitor::app;
using vocitor::search::SearchController;

class SearchControllerTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        m_form = std::make_unique<TForm1>(m_home->path() + "/");
        auto* settings = new SettingsController(*m_form, m_home->filePath("$.cfg"));
        new SearchController(*m_form, *settings);
        m_form->editor(1)->setPlainText("кот, кит; КОТ.");
        m_form->workspace().FNames[1] = "/books/t.txt";
        m_form->activateTab(0);
        m_form->action("AFind")->trigger();
        m_dialog = m_form->findChild<search::TFR*>("FR");
        QVERIFY(m_dialog && m_dialog->isVisible());
    }
    // Resetting the form at the end of each test keeps dialogs and editors from leaking into the
    // next test.
    void cleanup() { m_form.reset(); }

    void reportsGoToTheStatisticsTab_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("report");
        // Normal mode counts case-insensitively: "кот" and "КОТ" give 2.
        QTest::newRow("count") << "rbFindNormal"
                               << "btFindCalc"
                               << "# Подсчет совпадений в \"t.txt\"\r\rкот - 2";
        // Each entry in the all-matching report ends with \r, so the report ends with a trailing
        // \r.
        QTest::newRow("all matching") << "rbFindFE"
                                      << "btFindAllMatches"
                                      << "# Все подходящие из \"t.txt\"\r\rкот\rкот\r";
    }
    void reportsGoToTheStatisticsTab()
    {
        QFETCH(QString, mode);
        QFETCH(QString, button);
        QFETCH(QString, report);
        control<QRadioButton>(mode)->click();
        control<QLineEdit>("eFR1")->setText("кот");
        control<QPushButton>(button)->click();
        // Reports switch the page control to index 15, the tab whose editor is number 16.
        QCOMPARE(m_form->pageControl()->currentIndex(), 15);
        QCOMPARE(common::rawEditorText(*m_form->editor(16)->document()), report);
        // Reports must leave the searched text untouched.
        QCOMPARE(m_form->editor(1)->toPlainText(), QStringLiteral("кот, кит; КОТ."));
    }

    void replaceAllMarksTheTabAndUndoesInOneStep()
    {
        m_dialog->setCurrentPage(search::TFR::Page::Replace);
        control<QLineEdit>("eFR2")->setText("кот");
        control<QLineEdit>("eFR3")->setText("пёс");
        // Replace all matches both "кот" and "КОТ".
        control<QPushButton>("btReplReplAll")->click();
        QCOMPARE(m_form->editor(1)->toPlainText(), QStringLiteral("пёс, кит; пёс."));
        QVERIFY(m_form->workspace().Modi[1]);
        // One undo restores the whole text, so replace all must be a single edit block.
        m_form->editor(1)->undo();
        QCOMPARE(m_form->editor(1)->toPlainText(), QStringLiteral("кот, кит; КОТ."));
    }

    void findCommandTakesTheSelection()
    {
        QTextCursor cursor = m_form->editor(1)->textCursor();
        // Characters 10 to 13 are the upper-case "КОТ" after "кот, кит; ".
        cursor.setPosition(10);
        cursor.setPosition(13, QTextCursor::KeepAnchor);
        m_form->editor(1)->setTextCursor(cursor);
        m_form->action("AFind")->trigger();
        // Opening the dialog copies the editor selection into the find field.
        QCOMPARE(control<QLineEdit>("eFR1")->text(), QStringLiteral("КОТ"));
        control<QPushButton>("btFindFindNext")->click();
        // Find next ends with the selection starting at 0, the lower-case match.
        QCOMPARE(m_form->editor(1)->textCursor().selectionStart(), 0);
    }

    void searchesRunAsTheProgramsLongOperation_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("button");
        QTest::newRow("find next") << "find"
                                   << "eFR1"
                                   << "btFindFindNext";
        QTest::newRow("count") << "find"
                               << "eFR1"
                               << "btFindCalc";
        QTest::newRow("all matches") << "find"
                                     << "eFR1"
                                     << "btFindAllMatches";
        QTest::newRow("replace all") << "replace"
                                     << "eFR2"
                                     << "btReplReplAll";
    }
    void searchesRunAsTheProgramsLongOperation()
    {
        QFETCH(QString, page);
        QFETCH(QString, field);
        QFETCH(QString, button);
        workbench::RunState& run = m_form->runState();
        if (page == "replace") {
            m_dialog->setCurrentPage(search::TFR::Page::Replace);
            control<QLineEdit>("eFR3")->setText("пёс");
        }
        if (button == "btFindAllMatches") control<QRadioButton>("rbFindFE")->click();
        control<QLineEdit>(field)->setText("кот");
        bool seenRunning = false;
        // Samples RunState on every change, because the search starts and ends within the click
        // and cannot be seen afterwards.
        const auto watch = connect(&run, &workbench::RunState::changed, this,
                                   [&] { seenRunning = seenRunning || run.isRunning("search"); });
        // A stop asked for before belongs to something else: the search still runs to its end.
        run.Basta = true;
        control<QPushButton>(button)->click();
        // The lambda holds seenRunning and run by reference, so it is disconnected before they go
        // out of scope.
        disconnect(watch);
        QVERIFY(seenRunning);
        // Once the click returns, nothing is running, progress is back to 0 and the stop flag is
        // cleared.
        QVERIFY(!run.longOperationRunning());
        QCOMPARE(run.progressValue(), 0);
        QVERIFY(!run.Basta);
        if (button == "btFindAllMatches")
            QCOMPARE(common::rawEditorText(*m_form->editor(16)->document()),
                     QStringLiteral("# Все подходящие из \"t.txt\"\r\rкот\rкот\r"));
        if (button == "btReplReplAll")
            QCOMPARE(m_form->editor(1)->toPlainText(), QStringLiteral("пёс, кит; пёс."));
    }

private:
    // Looks up a dialog control by object name and aborts the run with qFatal when it is absent,
    // so a renamed widget fails loudly rather than through a null pointer.
    template <class T> T* control(const QString& name) const
    {
        T* w = m_dialog->findChild<T*>(name);
        if (!w) qFatal("no control %s", qPrintable(name));
        return w;
    }

    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<TForm1> m_form;
    search::TFR* m_dialog = nullptr;
};

QTEST_MAIN(SearchControllerTest)
#include "tst_searchcontroller.moc"
