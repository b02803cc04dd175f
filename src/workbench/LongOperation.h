#pragma once
// The one guard of a long operation (a conversion, a search over a text, a recording, a script). While it
// lives the operation is marked as running under its name, a second start under the same name is refused,
// the stop request is cleared at the start, the progress bar moves and events keep running. Whatever way
// the operation leaves (return, exception), the flags it set are put back and the progress bar is reset.
// A stop request stays set when it leaves, so that a script around it stops too; an operation that must
// leave none behind holds Basta at false.

#include "workbench/RunState.h"

#include <QElapsedTimer>
#include <atomic>
#include <functional>
#include <vector>

namespace vocitor::workbench {

class LongOperation
{
public:
    LongOperation(RunState& state, const QString& name);
    ~LongOperation();
    LongOperation(const LongOperation&) = delete;
    LongOperation& operator=(const LongOperation&) = delete;

    /// An operation of the same name was already running: this one must not start.
    bool refused() const { return !m_entered; }
    explicit operator bool() const { return m_entered; }

    /// Sets a state flag for the operation's life; the value it had before comes back on exit.
    template <class T> void hold(Observed<T, RunState>& field, const T& value)
    {
        T previous = field.get();
        field = value;
        m_restore.push_back([&field, previous] { field = previous; });
    }
    void hold(std::atomic_bool& flag, bool value);
    /// Disables the commands that would start another reading for the operation's life.
    void forbidUserFeatures();

    /// Moves the progress bar to `done` of `total` and lets pending events run (at most every 30 ms);
    /// false when a stop was requested.
    bool step(qint64 done, qint64 total);
    /// Whether step() would let events run now: a loop of many small steps reports its progress only then.
    bool stepDue() const { return m_sincePump.elapsed() >= PumpIntervalMs; }
    /// Lets pending events run at once; false when a stop was requested.
    bool pumpEvents();
    bool stopRequested() const { return m_state.Basta; }

private:
    static constexpr qint64 PumpIntervalMs = 30;

    RunState& m_state;
    QString m_name;
    bool m_entered = false;
    bool m_forbade = false;
    std::vector<std::function<void()>> m_restore;
    QElapsedTimer m_sincePump;
};

} // namespace vocitor::workbench
