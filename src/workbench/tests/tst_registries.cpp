/*
 * Qt Test cases for CommandRegistry and WindowRegistry. A CommandRegistry is built over a
 * RunState, and optionally a Workspace, and each case checks how its answers follow from that
 * shared state: a command is enabled only with a handler, and then by its availability, the
 * selection, the RunState flags or the active tab's file name. run() refuses what is disabled or
 * unknown and turns std::bad_alloc into the outOfMemory signal, and statesChanged follows changes
 * in RunState or the active tab. WindowRegistry finds windows and the controls inside them by
 * object name without regard to case, and drops a window once it is deleted.
 */
#include <QSignalSpy>
#include <QTest>

#include "workbench/CommandRegistry.h"
#include "workbench/RunState.h"
#include "workbench/WindowRegistry.h"
#include "workbench/Workspace.h"

#include <new>

using namespace vocitor::workbench;

class RegistriesTest : public QObject
{
    Q_OBJECT
private slots:
    // Each case: the state, then which of the commands are enabled.
    void enabledRules_data()
    {
        // Words in the state are tested with contains(), so one row may combine several, as
        // recording does with forbidden; an empty state leaves every flag off.
        QTest::addColumn<QString>("state"); // handled commands are all but AUnhandled
        QTest::addColumn<QString>(
            "enabled"); // ANew EditCopy ASpeak APause AStop AMP3 ABatch AGetFromTab AUnhandled
        // One character per id, in the order of ids in enabledRules: here ANew, ASpeak, AMP3 and
        // ABatch are on, EditCopy is off without a selection, APause and AStop are off in this
        // state, AGetFromTab is off when not available and AUnhandled is always off.
        QTest::newRow("idle") << ""
                              << "1.1..11..";
        QTest::newRow("selection") << "selection"
                                   << "111..11..";
        // Forbidding user features turns ASpeak and AMP3 off and APause and AStop on, while ABatch
        // stays on.
        QTest::newRow("reading") << "forbidden"
                                 << "1..11.1..";
        QTest::newRow("paused") << "paused"
                                << "1.1.111..";
        // ModeIO 1 on top of forbidden leaves only ANew and AStop, so APause is also refused
        // during a recording.
        QTest::newRow("recording") << "forbidden recording"
                                   << "1...1....";
        QTest::newRow("a tab to accept from") << "accept"
                                              << "1.1..111.";
    }
    void enabledRules()
    {
        QFETCH(QString, state);
        QFETCH(QString, enabled);
        RunState run;
        CommandRegistry commands(run);
        const QStringList ids{"ANew", "EditCopy", "ASpeak",      "APause",    "AStop",
                              "AMP3", "ABatch",   "AGetFromTab", "AUnhandled"};
        // Only the first eight ids get a handler, so AUnhandled shows that a command without one
        // is never enabled, whatever the state.
        for (const QString& id : ids.mid(0, 8))
            commands.setHandler(id, [] {});
        // Set on every row, so AGetFromTab is unavailable unless the state holds accept.
        commands.setAvailable(QStringLiteral("AGetFromTab"), state.contains(QLatin1String("accept")));
        commands.setSelection(state.contains(QLatin1String("selection")));
        if (state.contains(QLatin1String("forbidden"))) run.ForbidUserFeatures();
        run.Pause = state.contains(QLatin1String("paused"));
        run.ModeIO = state.contains(QLatin1String("recording")) ? 1 : 0;
        QString seen;
        // Building one string lets a single QCOMPARE show every command's state when a row fails.
        for (const QString& id : ids)
            seen += commands.isEnabled(id) ? u'1' : u'.';
        QCOMPARE(seen, enabled);
    }

    // Character and paragraph formatting only where the active tab's document keeps it; the font command
    // works everywhere.
    void formattingWhereTheDocumentKeepsIt_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("formats");
        QTest::newRow("untitled") << "" << true;
        QTest::newRow("rtf") << "/home/u/letter.rtf" << true;
        // Upper-case path and extension: the extension is compared without case.
        QTest::newRow("vok, capitals") << "/home/u/BOOK.VOK" << true;
        QTest::newRow("txt") << "/home/u/book.txt" << false;
        QTest::newRow("no extension") << "/home/u/rtf" << false;
        QTest::newRow("docx") << "/home/u/paper.docx" << false;
        // Only the file's own extension counts, not that of a folder in its path.
        QTest::newRow("rtf folder, txt file") << "/home/u/x.rtf/a.txt" << false;
    }
    void formattingWhereTheDocumentKeepsIt()
    {
        QFETCH(QString, fileName);
        QFETCH(bool, formats);
        RunState run;
        Workspace workspace;
        CommandRegistry commands(run, workspace);
        const QStringList formatting{"ABold",       "AItalic",    "AUnderline", "AStrikeout", "AJustLeft",
                                     "AJustCenter", "AJustRight", "AJustify",   "ABullet",    "AInsertTable"};
        for (const QString& id : formatting + QStringList{"AFont"})
            commands.setHandler(id, [] {});
        workspace.FNames[3] = fileName;
        // The spy is created after the name is set, so the count is what setActiveNumber alone
        // announces.
        QSignalSpy states(&commands, &CommandRegistry::statesChanged);
        workspace.setActiveNumber(3);
        QVERIFY(states.count() >= 1);
        for (const QString& id : formatting)
            QVERIFY2(commands.isEnabled(id) == formats, qPrintable(id));
        QVERIFY(commands.isEnabled(QStringLiteral("AFont")));
        // Another tab, untitled, formats again.
        workspace.setActiveNumber(4);
        // Tab 4 has no file name, so it counts as untitled and formatting comes back.
        QVERIFY(commands.isEnabled(QStringLiteral("ABold")));
    }

    void aDisabledCommandDoesNotRun()
    {
        RunState run;
        CommandRegistry commands(run);
        int speaks = 0;
        commands.setHandler(QStringLiteral("ASpeak"), [&] { ++speaks; });
        QSignalSpy triggered(&commands, &CommandRegistry::triggered);
        QVERIFY(commands.run(QStringLiteral("ASpeak")));
        run.ForbidUserFeatures(); // a reading is under way
        // Once features are forbidden ASpeak is disabled, so run returns false and the handler is
        // not called; an unknown id also gives false. Together the two counts show triggered is
        // emitted only for a command that ran.
        QVERIFY(!commands.run(QStringLiteral("ASpeak")));
        QVERIFY(!commands.run(QStringLiteral("ANoSuchCommand")));
        QCOMPARE(speaks, 1);
        QCOMPARE(triggered.count(), 1);
    }

    void memoryRunningOutIsAnnouncedNotFatal()
    {
        RunState run;
        CommandRegistry commands(run);
        commands.setHandler(QStringLiteral("ADicApply"), [] { throw std::bad_alloc(); });
        QSignalSpy oom(&commands, &CommandRegistry::outOfMemory);
        // run must not let the handler's exception out: it reports false and emits outOfMemory
        // exactly once.
        QVERIFY(!commands.run(QStringLiteral("ADicApply")));
        QCOMPARE(oom.count(), 1);
    }

    void statesAreAnnouncedWhenTheRunStateChanges()
    {
        RunState run;
        CommandRegistry commands(run);
        commands.setHandler(QStringLiteral("AStop"), [] {});
        QSignalSpy states(&commands, &CommandRegistry::statesChanged);
        // Only the RunState changes here, so the registry must follow it on its own to emit
        // statesChanged.
        run.Pause = true;
        QVERIFY(states.count() >= 1);
        QVERIFY(commands.isEnabled(QStringLiteral("AStop")));
    }

    void checkedAndCaptions()
    {
        RunState run;
        CommandRegistry commands(run);
        // AGetFromTab has a caption before any setCaption; setCaption replaces it and caption
        // returns the new text.
        QCOMPARE(commands.caption(QStringLiteral("AGetFromTab")), QStringLiteral("Принять"));
        commands.setCaption(QStringLiteral("AGetFromTab"), QStringLiteral("Принять <--3"));
        QCOMPARE(commands.caption(QStringLiteral("AGetFromTab")), QStringLiteral("Принять <--3"));
        // ARepeatSpeak has no handler; its checked flag is kept all the same.
        QVERIFY(!commands.isChecked(QStringLiteral("ARepeatSpeak")));
        commands.setChecked(QStringLiteral("ARepeatSpeak"), true);
        QVERIFY(commands.isChecked(QStringLiteral("ARepeatSpeak")));
    }

    void windowsByNameWithoutCase()
    {
        WindowRegistry windows;
        auto* report = new QObject;
        report->setObjectName(QStringLiteral("Report1"));
        // The pane is a grandchild of report through an unnamed object, so control() looks through
        // all descendants, not only direct children.
        auto* pane = new QObject(new QObject(report));
        pane->setObjectName(QStringLiteral("Memo1"));
        windows.add(report);
        QCOMPARE(windows.window(QStringLiteral("report1")), report);
        QCOMPARE(windows.window(QStringLiteral("REPORT1")), report);
        QCOMPARE(windows.control(QStringLiteral("report1"), QStringLiteral("memo1")), pane);
        QCOMPARE(windows.control(QStringLiteral("report1"), QStringLiteral("Memo2")), nullptr);
        // names() keeps the spelling of the object name, not the spelling used in lookups.
        QCOMPARE(windows.names(), QStringList{QStringLiteral("Report1")});
        // The window is deleted without being removed; the registry forgets it by itself.
        delete report;
        QCOMPARE(windows.window(QStringLiteral("Report1")), nullptr);
        QVERIFY(windows.names().isEmpty());
    }
};

// A GUI-less main: the registries need no widgets.
QTEST_GUILESS_MAIN(RegistriesTest)
#include "tst_registries.moc"
