/*
 * Qt Test cases for RunState and the scoped LongOperation guard. RunState fields emit changed only
 * when an assignment alters their value, and commandRule gives RunState's own verdict on a
 * command, or none. A LongOperation registers its name in the RunState for as long as it lives: a
 * second one under a running name is refused, while one under another name may nest inside. On
 * every exit it puts back the fields it held, its progress and any forbidding of user features,
 * and its stopRequested sees only a stop set after it started.
 */
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "workbench/LongOperation.h"
#include "workbench/RunState.h"

#include <stdexcept>

using namespace vocitor::workbench;

class RunStateTest : public QObject
{
    Q_OBJECT
private slots:
    void aChangedFlagIsAnnounced()
    {
        RunState state;
        QSignalSpy changed(&state, &RunState::changed);
        state.Speak = false; // unchanged: nothing to refresh
        // Assigning the value a field already holds emits nothing, for numbers as for flags.
        state.MSpeak = 0;
        QCOMPARE(changed.count(), 0);
        state.Speak = true;
        state.WaveFile = QStringLiteral("/a.wav");
        state.WaveFile = QStringLiteral("/a.wav");
        // One change for Speak and one for the first WaveFile; the repeated path is no change.
        QCOMPARE(changed.count(), 2);
        QVERIFY(state.Speak);
        QCOMPARE(state.WaveFile.get(), QStringLiteral("/a.wav"));
    }

    void aSecondStartUnderTheSameNameIsRefused()
    {
        RunState state;
        LongOperation open(state, QStringLiteral("AOpen"));
        QVERIFY(!open.refused());
        {
            LongOperation again(state, QStringLiteral("AOpen"));
            QVERIFY(again.refused());
            // Another operation may run inside it (a script runs a search).
            LongOperation search(state, QStringLiteral("AFind"));
            QVERIFY(!search.refused());
        }
        // The refused one, leaving, did not end the one that runs.
        QVERIFY(state.isRunning(QStringLiteral("AOpen")));
        QVERIFY(!state.isRunning(QStringLiteral("AFind")));
        // The temporary lives until the end of the full expression, so refused() is asked while it
        // exists, and it is refused because open still runs.
        QVERIFY(LongOperation(state, QStringLiteral("AOpen")).refused());
    }

    void everyExitPutsTheStateBack_data()
    {
        QTest::addColumn<QString>("exit");
        QTest::newRow("return") << "return";
        QTest::newRow("early return") << "early";
        QTest::newRow("exception") << "throw";
    }
    void everyExitPutsTheStateBack()
    {
        QFETCH(QString, exit);
        RunState state;
        state.Basta = true; // a stop left over from before: the operation does not see it
        state.AudioName = QStringLiteral("/last.mp3");
        // Starts true so the check below passes only if the operation ran and its stopRequested
        // returned false; a refused operation returns early and leaves it true.
        bool sawStop = true;
        auto record = [&] {
            LongOperation op(state, QStringLiteral("AMP3"));
            if (op.refused()) return;
            sawStop = op.stopRequested();
            // Each hold sets the field for the operation's lifetime; after record() the checks
            // find ModeIO at 0, WaveFile empty and AudioName at /last.mp3 again, while Basta ends
            // false although it was true before.
            op.hold(state.ModeIO, 1);
            op.hold(state.WaveFile, QStringLiteral("/x.wav"));
            op.hold(state.AudioName, QStringLiteral("/x.mp3"));
            op.hold(state.ExtraStop, false);
            op.hold(state.Basta, false); // a recording leaves no stop request behind
            op.forbidUserFeatures();
            // Progress 50 of 100 reads back as 50 while the operation runs.
            op.step(50, 100);
            QCOMPARE(state.progressValue(), 50);
            // An optional holding false means the rule disables ASpeak; no value would mean
            // RunState has no rule for it.
            QCOMPARE(state.commandRule(QStringLiteral("ASpeak")), std::optional<bool>(false));
            state.Basta = true; // the stop key
            state.ExtraStop = true;
            if (exit == QLatin1String("early")) return;
            if (exit == QLatin1String("throw")) throw std::runtime_error("disk full");
        };
        // Only the throw row reaches the catch; op's destructor has already run during unwinding,
        // so all three exits are checked against the same state.
        try {
            record();
        } catch (const std::runtime_error&) {
        }
        QVERIFY(!sawStop);
        QCOMPARE(state.ModeIO.get(), 0);
        QVERIFY(state.WaveFile->isEmpty());
        QCOMPARE(state.AudioName.get(), QStringLiteral("/last.mp3"));
        QVERIFY(!state.ExtraStop);
        QVERIFY(!state.Basta);
        QCOMPARE(state.progressValue(), 0);
        QVERIFY(!state.userFeaturesForbidden());
        QVERIFY(!state.longOperationRunning());
        // The name is free again, so a new AMP3 operation is accepted.
        QVERIFY(!LongOperation(state, QStringLiteral("AMP3")).refused());
    }

    void whatRunsAroundStillSeesTheStop()
    {
        RunState state;
        LongOperation script(state, QStringLiteral("script"));
        {
            LongOperation search(state, QStringLiteral("AFind"));
            state.Basta = true;
            // pumpEvents returns false once a stop is requested.
            QVERIFY(!search.pumpEvents());
        }
        // The stop stays visible to the enclosing operation after the inner one ends; the inner
        // one does not consume it.
        QVERIFY(script.stopRequested());
        // The next operation starts afresh.
        LongOperation next(state, QStringLiteral("AFind"));
        // While script still runs and still reports the stop, a newly started operation does not
        // see the stop set before it began.
        QVERIFY(!next.stopRequested());
    }

    void stepsLetEventsRunAndSeeTheStopKey()
    {
        RunState state;
        LongOperation op(state, QStringLiteral("work"));
        // The stop key is an event: it reaches the operation only when events run.
        QTimer::singleShot(0, &state, [&state] { state.Basta = true; });
        // The stop is queued by the timer and reaches the state only when events are processed,
        // which step must do.
        QElapsedTimer clock;
        clock.start();
        bool going = true;
        // step returns false once it sees the stop; the two-second bound only keeps a failing run
        // from looping forever.
        for (int i = 0; going && clock.elapsed() < 2000; ++i)
            going = op.step(i, 1000000);
        QVERIFY(!going);
        // Finishing well under the bound shows step handles the queued timer promptly.
        QVERIFY(clock.elapsed() < 1000);
    }

    void progressOfLargeTotals()
    {
        RunState state;
        QSignalSpy progress(&state, &RunState::progressChanged);
        LongOperation op(state, QStringLiteral("conversion"));
        // Totals of 3·2^40 and 4·2^40 (3298534883328 of 4398046511104) do not fit in int; the
        // checks ask only that the ratio survives, with value×4/maximum giving 3.
        op.step(qint64(3) << 40, qint64(4) << 40);
        QVERIFY(state.progressMaximum() > 0);
        QCOMPARE(state.progressValue() * 4 / state.progressMaximum(), 3);
        QVERIFY(progress.count() >= 1);
    }

    void forbiddenCommands_data()
    {
        QTest::addColumn<bool>("forbidden");
        QTest::addColumn<bool>("paused");
        QTest::addColumn<int>("modeIO");
        QTest::addColumn<QString>("enabled"); // ASpeak ALineSpeak ACBSpeak ADic AMP3 ABatch APause AStop
        QTest::newRow("idle") << false << false << 0 << "111111..";
        QTest::newRow("reading") << true << false << 0 << ".....111";
        QTest::newRow("paused: stop stays") << false << true << 0 << "111111.1";
        QTest::newRow("recording: no pause, no second one") << true << false << 1 << ".......1";
    }
    void forbiddenCommands()
    {
        QFETCH(bool, forbidden);
        QFETCH(bool, paused);
        QFETCH(int, modeIO);
        QFETCH(QString, enabled);
        RunState state;
        // Both branches are written so each row sets the forbidden state itself.
        forbidden ? state.ForbidUserFeatures() : state.UnForbidUserFeatures();
        state.Pause = paused;
        state.ModeIO = modeIO;
        QString seen;
        for (const char* id :
             {"ASpeak", "ALineSpeak", "ACBSpeak", "ADic", "AMP3", "ABatch", "APause", "AStop"})
            seen += state.commandRule(QString::fromLatin1(id)).value() ? u'1' : u'.';
        QCOMPARE(seen, enabled);
        // AOpen has no rule in RunState, so commandRule is empty; the ids above all have one,
        // since value() would throw std::bad_optional_access otherwise.
        QVERIFY(!state.commandRule(QStringLiteral("AOpen")).has_value());
    }
};

QTEST_GUILESS_MAIN(RunStateTest)
#include "tst_runstate.moc"
