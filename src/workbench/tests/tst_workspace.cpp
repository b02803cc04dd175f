/*
 * Qt Test cases for Workspace, whose tabs are numbered 1..16 with tab 16 as StatisticsTab, and for
 * the caption helpers tabLabel, APTitle and GoodMainFormCap. In these cases WhereToPlace returns a
 * zero-based tab index: a visible tab already holding that exact name, else the first visible tab
 * blank in both name and text, else the statistics tab, index 15. The per-tab arrays Modi, FNames,
 * BookMarks, CharPos and PicIndex are checked as documents are edited, cleared, filled by a report
 * or made active, and NTS decides which tabs are visible.
 */
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>

#include "workbench/Workspace.h"

using namespace vocitor::workbench;

class WorkspaceTest : public QObject
{
    Q_OBJECT
private slots:
    void labels()
    {
        // Tabs 1..9 get a digit, 10..15 the letters A..F, and 16 gets 0; anything beyond gives a
        // null string.
        QCOMPARE(tabLabel(1), QStringLiteral("1"));
        QCOMPARE(tabLabel(9), QStringLiteral("9"));
        QCOMPARE(tabLabel(10), QStringLiteral("A"));
        QCOMPARE(tabLabel(15), QStringLiteral("F"));
        QCOMPARE(tabLabel(16), QStringLiteral("0"));
        QCOMPARE(tabLabel(17), QString());
    }

    void whereToPlace_data()
    {
        // Tabs are described as "name:text" per number 1..16 separated by "|".
        QTest::addColumn<int>("visibleTabs");
        QTest::addColumn<QString>("tabs");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<int>("index");
        // Tab 2 holds the name, so the answer is index 1: indexes are the tab number minus one.
        QTest::newRow("already open elsewhere") << 10 << "a.txt:x|/b/c.txt:y|:"
                                                << "/b/c.txt" << 1;
        // Tab 2 has text and is skipped; tab 3 holds only spaces, a tab and line breaks, so it
        // counts as blank.
        QTest::newRow("first free blank tab") << 10 << "a.txt:x|:text|: \t\r\n"
                                              << "/new.txt" << 2;
        // Names differing only in case do not match, so the first blank tab, tab 2, is used.
        QTest::newRow("name compared exactly") << 10 << "/B/C.txt:y|:"
                                               << "/b/c.txt" << 1;
        // With NTS 3 only tabs 1, 2 and 16 are visible, so the hidden tab 3 holding the file is
        // passed over; tabs 1 and 2 are busy, leaving the statistics tab, index 15.
        QTest::newRow("hidden tab holding it is not used") << 3 << "a:x|b:y|/c.txt:z"
                                                           << "/c.txt" << 15;
        QTest::newRow("no free visible tab: statistics") << 3 << "a:x|:y|:"
                                                         << "/n.txt" << 15;
        // With NTS 2 only tabs 1 and 16 show; the blank tabs 2 and 3 are hidden, so the answer is
        // 15.
        QTest::newRow("two tabs: second document") << 2 << "a:x|:|:"
                                                   << "/n.txt" << 15;
        // U+00A0 is not treated as blank, so tab 2 is busy and tab 3, index 2, is chosen.
        QTest::newRow("a no-break space is text") << 10 << "a:x|:\u00a0|:"
                                                  << "/n.txt" << 2;
        QTest::newRow("empty name takes a free tab") << 10 << "a:x|:"
                                                     << "" << 1;
    }
    void whereToPlace()
    {
        QFETCH(int, visibleTabs);
        QFETCH(QString, tabs);
        QFETCH(QString, fileName);
        QFETCH(int, index);
        // Seventeen entries so tab numbers 1..16 index them directly; entry 0 stays unused.
        QStringList names(17), texts(17);
        const QStringList parts = tabs.split(u'|');
        for (int n = 1; n <= 16; ++n) {
            const QString part = n <= parts.size() ? parts[n - 1] : QString();
            // The name is what comes before the first colon and the text everything after it, so
            // text may itself hold colons; a part without a colon gives a name and empty text.
            names[n] = part.section(u':', 0, 0);
            texts[n] = part.section(u':', 1);
        }
        Workspace workspace;
        workspace.NTS = visibleTabs;
        for (int n = 1; n <= 16; ++n) {
            workspace.FNames[n] = names[n];
            // Every tab gets its text, even empty, so a blank tab's document really is empty.
            workspace.document(n)->setPlainText(texts[n]);
        }
        QCOMPARE(workspace.WhereToPlace(fileName), index);
    }

    void captions_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("caption");
        QTest::newRow("first tab") << "/home/u/Книга.txt" << 0 << "1 - Книга";
        // Only the last extension goes: a.b.txt shows as a.b, after label A for index 9.
        QTest::newRow("letter tab") << "/x/a.b.txt" << 9 << "A - a.b";
        // An untitled tab shows only its label.
        QTest::newRow("untitled") << "" << 14 << "F";
        // Backslashes also separate folders.
        QTest::newRow("stored backslash path") << "C:\\books\\war.fb2" << 2 << "3 - war";
        // A 70-letter name is cut to its first 64 letters.
        QTest::newRow("64 characters at most")
            << "/x/" + QString(70, u'ж') + ".txt" << 1 << "2 - " + QString(64, u'ж');
        // Index 15 returns the given statistics caption unchanged, whatever the file.
        QTest::newRow("statistics tab keeps its caption") << "/x/a.txt" << 15 << "0 - Статистика";
    }
    void captions()
    {
        QFETCH(QString, fileName);
        QFETCH(int, index);
        QFETCH(QString, caption);
        QCOMPARE(APTitle(fileName, index, QStringLiteral("0 - Статистика")), caption);
    }

    void mainCaption_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("modified");
        QTest::addColumn<QString>("caption");
        QTest::newRow("untitled") << "" << false << "Vocitor";
        // A modified file puts "* " before the title.
        QTest::newRow("untitled modified") << "" << true << "* Vocitor";
        QTest::newRow("name without its folder") << "/home/u/a.txt" << false << "Vocitor - a.txt";
        QTest::newRow("modified, extension kept") << "/home/u/Книга.fb2" << true << "* Vocitor - Книга.fb2";
        QTest::newRow("stored with backslashes") << "C:\\books\\b.rtf" << false << "Vocitor - b.rtf";
    }
    void mainCaption()
    {
        QFETCH(QString, fileName);
        QFETCH(bool, modified);
        QFETCH(QString, caption);
        QCOMPARE(GoodMainFormCap(fileName, modified), caption);
    }

    void anEditMarksItsTabOnce()
    {
        Workspace tabs;
        QSignalSpy marks(&tabs, &Workspace::modifiedChanged);
        tabs.document(3)->setPlainText(QStringLiteral("x"));
        tabs.document(3)->setPlainText(QStringLiteral("y"));
        // Two edits, one signal carrying tab number 3: the mark is announced only when it first
        // appears.
        QCOMPARE(marks.count(), 1);
        QCOMPARE(marks.at(0).at(0).toInt(), 3);
        QVERIFY(bool(tabs.Modi[3]));
        QVERIFY(!tabs.Modi[2]);
        // The document's own flag may be reset (the tab was shown); the mark stays.
        tabs.document(3)->setModified(false);
        // Modi stays set after the document's own flag is reset.
        QVERIFY(bool(tabs.Modi[3]));
    }

    void clearingATabForgetsItsDocument()
    {
        Workspace tabs;
        tabs.document(4)->setPlainText(QStringLiteral("text"));
        tabs.FNames[4] = QStringLiteral("/a.txt");
        tabs.BookMarks[4] = QStringLiteral("1|x");
        tabs.CharPos[4] = 3;
        tabs.PicIndex[4] = 2;
        QSignalSpy replaced(&tabs, &Workspace::documentReplaced);
        tabs.clearTab(4);
        QCOMPARE(replaced.count(), 1);
        // The new empty document counts one character, the final paragraph separator that
        // QTextDocument always keeps.
        QCOMPARE(tabs.document(4)->characterCount(), 1);
        QVERIFY(!tabs.Modi[4]);
        QVERIFY(tabs.FNames[4].isEmpty() && tabs.BookMarks[4].isEmpty());
        QCOMPARE(tabs.CharPos[4] + tabs.PicIndex[4], 0);
        // The emptied tab takes the next document once the tabs before it are busy.
        for (int n = 1; n <= 3; ++n)
            tabs.document(n)->setPlainText(QStringLiteral("busy"));
        // Tabs 1..3 now have text, so the cleared tab 4 is the first blank one, index 3.
        QCOMPARE(tabs.WhereToPlace(QStringLiteral("/b.txt")), 3);
    }

    void aReportLeavesTheStatisticsTabNamelessAndModified()
    {
        Workspace tabs;
        tabs.FNames[StatisticsTab] = QStringLiteral("/old.vok");
        tabs.BookMarks[StatisticsTab] = QStringLiteral("1|x");
        tabs.document(StatisticsTab)->setPlainText(QStringLiteral("report"));
        tabs.reportReady();
        QVERIFY(tabs.FNames[StatisticsTab].isEmpty() && tabs.BookMarks[StatisticsTab].isEmpty());
        QVERIFY(bool(tabs.Modi[StatisticsTab]));
        // The tab is marked in Modi while its document's own flag is cleared.
        QVERIFY(!tabs.document(StatisticsTab)->isModified());
        // A document is never placed into the statistics tab while a visible tab is free.
        QCOMPARE(tabs.WhereToPlace(QStringLiteral("/old.vok")), 0);
    }

    void activeTab()
    {
        Workspace tabs;
        QSignalSpy active(&tabs, &Workspace::activeChanged);
        tabs.setActiveNumber(1);
        tabs.setActiveNumber(17);
        // Neither setting 1 nor the out-of-range 17 announces a change.
        QCOMPARE(active.count(), 0);
        tabs.setActiveNumber(16);
        QCOMPARE(active.count(), 1);
        QCOMPARE(tabs.activeNumber(), 16);
        QVERIFY(!tabs.activeModified());
        tabs.document(16)->setPlainText(QStringLiteral("x"));
        // activeModified follows the Modi mark of the active tab, set here by an edit.
        QVERIFY(tabs.activeModified());
    }

    void visibleTabs_data()
    {
        QTest::addColumn<int>("nts");
        QTest::addColumn<QString>("visible"); // tab numbers 1..16 as "1" / "."
        // NTS counts the statistics tab: 10 shows tabs 1..9 and 16.
        QTest::newRow("ten") << 10 << "111111111......1";
        QTest::newRow("two") << 2 << "1..............1";
        // Values below 2 behave as 2.
        QTest::newRow("below two counts as two") << 0 << "1..............1";
        QTest::newRow("all") << 16 << "1111111111111111";
    }
    void visibleTabs()
    {
        QFETCH(int, nts);
        QFETCH(QString, visible);
        Workspace tabs;
        tabs.NTS = nts;
        QString seen;
        for (int n = 1; n <= 16; ++n)
            seen += tabs.isVisible(n) ? u'1' : u'.';
        QCOMPARE(seen, visible);
    }
};

QTEST_MAIN(WorkspaceTest)
#include "tst_workspace.moc"
