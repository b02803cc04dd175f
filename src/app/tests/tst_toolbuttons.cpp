// Which buttons the main toolbar shows (the setting ToolButtons) and the button chooser that edits it.

#include "app/Assembly.h"
#include "app/SettingsController.h"
#include "app/TForm1.h"
#include "support/TestSupport.h"
#include "workbench/ui/TToolList.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

using namespace vocitor;
using namespace vocitor::app;
using vocitor::workbench::ui::TToolList;

using testing::readFile;
using testing::writeFile;

namespace {

const QString DefaultButtons =
    QStringLiteral("TBNew|TBOpen|TBSave|TBSaveAll|TBSep1|TBMP3|TBSep2|TBSpeak|TBPause|TBStop|TBDic|TBSep3|"
                   "TBUndo|TBCut|TBCopy|"
                   "TBPaste|TBDelete|TBChangeSel|TBSeleAll|TBFind|TBLiterary|TBFont|TBService|TBHelp|TBSep4");

/// The names of the buttons and separators of a row of the toolbar, all or only those shown.
QStringList rowButtons(TForm1& form, const char* row, bool onlyShown)
{
    QStringList names;
    auto* bar = form.findChild<QToolBar*>(QLatin1String(row));
    // A missing row gives a one-item list naming it, so the comparison using it fails with a
    // readable message instead of dereferencing a null bar.
    if (!bar) return {QStringLiteral("no toolbar row ") + QLatin1String(row)};
    // An action counts only if the toolbar made a widget for it. With onlyShown, hidden actions
    // are skipped, so one helper gives both a row's full layout and what the setting made visible.
    for (QAction* action : bar->actions()) {
        QWidget* widget = bar->widgetForAction(action);
        if (widget && (action->isVisible() || !onlyShown)) names << widget->objectName();
    }
    return names;
}

/// The names of the toolbar's buttons and separators that are shown, in toolbar order.
QStringList shownButtons(TForm1& form)
{
    // Joining the two rows keeps toolbar order across the row break. This is why TBYY lands
    // between first-row and second-row names whatever order the setting uses.
    return rowButtons(form, "ToolBar1", true) + rowButtons(form, "ToolBar1Row2", true);
}

// The chooser's checklist, found by object name; null if absent.
QListWidget* lines(TToolList& chooser)
{
    return chooser.findChild<QListWidget*>(QStringLiteral("CheckListBox1"));
}

} // namespace

class ToolButtons : public QObject
{
    Q_OBJECT
private slots:
    // Each test gets a fresh temporary home, and replacing the pointer deletes the previous folder
    // with its $.cfg, so no setting leaks between tests.
    void init() { m_home = std::make_unique<QTemporaryDir>(); }

    // The first row holds the buttons up to TBSep4 and ends with TBYY; the others make the second row.
    void theYinYangButtonEndsTheFirstRow()
    {
        TForm1 form(m_home->path() + u'/');
        // The full first row, hidden buttons included, is the default list followed by TBYY.
        QCOMPARE(rowButtons(form, "ToolBar1", false), DefaultButtons.split(u'|') << QStringLiteral("TBYY"));
        const QStringList second = rowButtons(form, "ToolBar1Row2", false);
        // These 25 second-row buttons plus the 25 of the first row make the 50 chooser lines.
        QCOMPARE(second.size(), 25);
        QCOMPARE(second.first(), QStringLiteral("TBBold"));
        QCOMPARE(second.last(), QStringLiteral("TBOrfoSel"));
        // toolBarBreak being true puts the second bar on its own line below the first.
        QVERIFY(form.toolBarBreak(form.findChild<QToolBar*>(QStringLiteral("ToolBar1Row2"))));
    }

    // Names are whole and case-sensitive; unknown ones are passed over; TBYY is always there.
    void theSettingChoosesTheButtons_data()
    {
        QTest::addColumn<QByteArray>("setting");
        QTest::addColumn<QStringList>("shown");
        // An empty value still shows TBYY, which no setting hides.
        QTest::newRow("empty") << QByteArray("ToolButtons=\r\n") << QStringList{"TBYY"};
        QTest::newRow("unknown name among known ones") << QByteArray("ToolButtons=TBBold|Nonsense|TBSep5\r\n")
                                                       << QStringList{"TBYY", "TBBold", "TBSep5"};
        QTest::newRow("no part of a longer name")
            << QByteArray("ToolButtons=TBOrfoSel\r\n") << QStringList{"TBYY", "TBOrfoSel"};
        // tbnew does not match TBNew. TBOpen precedes TBYY because shown order follows the toolbar
        // rather than the setting, as TBSep1, TBYY, TBSep7 also shows.
        QTest::newRow("case counts") << QByteArray("ToolButtons=tbnew|TBOpen\r\n")
                                     << QStringList{"TBOpen", "TBYY"};
        QTest::newRow("only separators")
            << QByteArray("ToolButtons=TBSep1|TBSep7\r\n") << QStringList{"TBSep1", "TBYY", "TBSep7"};
        QStringList standard = DefaultButtons.split(u'|');
        standard << QStringLiteral("TBYY");
        // With no ToolButtons line at all the defaults apply, unlike the empty value of the first
        // row.
        QTest::newRow("not stored") << QByteArray() << standard;
    }
    void theSettingChoosesTheButtons()
    {
        QFETCH(QByteArray, setting);
        QFETCH(QStringList, shown);
        // The file holds a [Form] section with CRLF line ends, followed by the row's line.
        writeFile(m_home->filePath("$.cfg"), "[Form]\r\n" + setting);
        TForm1 form(m_home->path() + u'/');
        SettingsController settings(form, m_home->filePath("$.cfg"));
        settings.GetOtherPrefs();
        settings.GetGeneralPrefs();
        QCOMPARE(shownButtons(form), shown);
    }

    // Fifty lines in toolbar order without TBYY: the command's caption, or asterisks for a separator, and the
    // command's description, the texts users know, slips included.
    void theChooserLines_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("description");
        // A separator's caption is 150 asterisks and its description is empty.
        const QString stars(150, u'*');
        QTest::newRow("first") << 0 << "TBNew"
                               << "Новый"
                               << "Создать новый документ";
        QTest::newRow("separator") << 4 << "TBSep1" << stars << "";
        QTest::newRow("drop-down") << 17 << "TBChangeSel"
                                   << "Изменить"
                                   << "Изменить выделенное";
        QTest::newRow("last of the first row") << 24 << "TBSep4" << stars << "";
        // TBYY has no line, so TBBold follows TBSep4 directly at index 25.
        QTest::newRow("after TBYY") << 25 << "TBBold"
                                    << "Жирный"
                                    << "Жирный шрифт";
        QTest::newRow("slip kept") << 31 << "TBRight"
                                   << "Вправо"
                                   << "Ввыравнивание по правому краю";
        QTest::newRow("no description") << 40 << "TBStat4"
                                        << "Нестандартные слова"
                                        << "";
        QTest::newRow("menu") << 42 << "TBFCompare"
                              << "Сравнение файлов"
                              << "Операции сравнения 2-х файлов";
        QTest::newRow("last") << 49 << "TBOrfoSel"
                              << "Орфография в выделенном тексте"
                              << "Список орфографических ошибок в выделенном тексте";
    }
    void theChooserLines()
    {
        QFETCH(int, row);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, description);
        TForm1 form(m_home->path() + u'/');
        // buttonLines builds the lines from the form, so a default form is enough.
        const QList<TToolList::Line> all = TToolList::buttonLines(form);
        QCOMPARE(all.size(), 50);
        QCOMPARE(all.at(row).name, name);
        QCOMPARE(all.at(row).caption, caption);
        QCOMPARE(all.at(row).description, description);
        TToolList chooser(all, DefaultButtons, nullptr);
        QCOMPARE(lines(chooser)->count(), 50);
        QCOMPARE(lines(chooser)->item(row)->text(), caption);
        QCOMPARE(lines(chooser)->item(row)->checkState(), row <= 24 ? Qt::Checked : Qt::Unchecked);
    }

    // The memo pushes a short description down: one line break for every 45 characters below 300.
    void theDescriptionPadding_data()
    {
        // The rows fit (300 - length) / 45 rounded down and never below zero. For example, 30
        // gives 270/45 = 6, 31 gives 269/45 = 5, 255 gives 1 and 256 gives 0, while 400 gives 0
        // rather than a negative count.
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("breaks");
        QTest::newRow("empty") << 0 << 6;
        QTest::newRow("22, the first line") << 22 << 6;
        QTest::newRow("30") << 30 << 6;
        QTest::newRow("31") << 31 << 5;
        QTest::newRow("255") << 255 << 1;
        QTest::newRow("256") << 256 << 0;
        QTest::newRow("300") << 300 << 0;
        QTest::newRow("400") << 400 << 0;
    }
    void theDescriptionPadding()
    {
        QFETCH(int, length);
        QFETCH(int, breaks);
        const QString description(length, u'д');
        // The breaks go before the text, pushing it down in the memo.
        QCOMPARE(TToolList::paddedDescription(description), QString(breaks, u'\n') + description);
    }

    // The first line is selected with its description shown; selecting another line shows its own.
    void theMemoFollowsTheSelection()
    {
        TForm1 form(m_home->path() + u'/');
        TToolList chooser(TToolList::buttonLines(form), QString(), nullptr);
        auto* memo = chooser.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
        QCOMPARE(memo->toPlainText(), QStringLiteral("\n\n\n\n\n\nСоздать новый документ"));
        lines(chooser)->setCurrentRow(1);
        QCOMPARE(memo->toPlainText(), QStringLiteral("\n\n\n\n\n\nОткрыть документ"));
        lines(chooser)->setCurrentRow(40);
        QCOMPARE(memo->toPlainText(), QStringLiteral("\n\n\n\n\n\n"));
    }

    void theThreeButtons_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("result");
        QStringList all;
        TForm1 form(m_home->path() + u'/');
        // All fifty names in line order, the expected result of checking everything; this data
        // slot builds its own form to learn them.
        for (const TToolList::Line& line : TToolList::buttonLines(form))
            all << line.name;
        QTest::newRow("check all") << "TBBold"
                                   << "TBCheckAll" << all.join(u'|');
        QTest::newRow("clear all") << DefaultButtons << "TBUncheckAll"
                                   << "";
        // The stored lists name TBSAPI, which has no line.
        QTest::newRow("default") << "TBBold|TBOrfo|TBSAPI"
                                 << "TBCheckDefault" << DefaultButtons;
        // checkedButtons lists names in line order, not the given order. It drops TBSAPI and the
        // miscased tbnew because no line matches them.
        QTest::newRow("nothing pressed") << "TBSAPI|TBOrfo|TBBold|tbnew"
                                         << ""
                                         << "TBBold|TBOrfo";
    }
    void theThreeButtons()
    {
        QFETCH(QString, shown);
        QFETCH(QString, button);
        QFETCH(QString, result);
        TForm1 form(m_home->path() + u'/');
        TToolList chooser(TToolList::buttonLines(form), shown, nullptr);
        // The button column names a QPushButton by object name; an empty value presses nothing.
        if (!button.isEmpty()) chooser.findChild<QPushButton*>(button)->click();
        QCOMPARE(chooser.checkedButtons(), result);
    }

    // OK stores the checked buttons, shows them and writes the setting; Esc changes nothing.
    void theCommandAppliesTheChoice_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("setting");
        QTest::newRow("ok") << "ToolList = CheckListBox1=0|25; TBOK"
                            << "TBNew|TBBold";
        // Esc and no answer both keep the stored default, which includes TBSAPI.
        QTest::newRow("esc") << "ToolList = CheckListBox1=0|25; TBESC" << DefaultButtons + "|TBSAPI";
        QTest::newRow("unanswered") << "" << DefaultButtons + "|TBSAPI";
    }
    void theCommandAppliesTheChoice()
    {
        QFETCH(QString, answer);
        QFETCH(QString, setting);
        testing::ScopedAnswers answers(answer);
        const QString cfg = m_home->filePath("$.cfg");
        // Assembly builds the whole program on the temporary home and config path, so the command
        // runs with its real dialog and settings.
        Assembly app(m_home->path() + u'/', cfg);
        QVERIFY(app.workbench.commands.run(QStringLiteral("AShowButtons")));
        QCOMPARE(app.workbench.prefs.sToolButtons, setting);
        QStringList shown = setting.split(u'|');
        // TBSAPI has no button, so it cannot appear among shown names.
        shown.removeAll(QStringLiteral("TBSAPI"));
        // TBYY goes right after TBSep4, or at index 1 when the setting lacks TBSep4; for example,
        // TBNew|TBBold becomes TBNew, TBYY, TBBold.
        shown.insert(shown.contains(QStringLiteral("TBSep4")) ? shown.indexOf(QStringLiteral("TBSep4")) + 1
                                                              : 1,
                     QStringLiteral("TBYY"));
        QCOMPARE(shownButtons(app.form), shown);
        const QByteArray written = readFile(cfg);
        // Only the OK row writes its choice into the file; for the other rows that line must be
        // absent.
        QCOMPARE(written.contains("ToolButtons=TBNew|TBBold\r\n"), setting == QLatin1String("TBNew|TBBold"));
    }

private:
    std::unique_ptr<QTemporaryDir> m_home;
};

QTEST_MAIN(ToolButtons)
#include "tst_toolbuttons.moc"
