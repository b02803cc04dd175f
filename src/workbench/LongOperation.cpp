/*
 * Implements the scoped guard. The constructor registers the name, clears Basta, resets progress
 * and emits changed. The destructor runs the held restorers in reverse, lifts a forbid only it
 * made, resets progress, unregisters the name and emits changed again.
 */
#include "workbench/LongOperation.h"

#include <QCoreApplication>

namespace vocitor::workbench {

LongOperation::LongOperation(RunState& state, const QString& name) : m_state(state), m_name(name)
{
    // A refused guard changes nothing, and its destructor returns at once, so it cannot remove the
    // running operation's name.
    if (m_state.m_running.contains(name)) return;
    m_entered = true;
    m_state.m_running.insert(name);
    m_state.Basta = false;
    m_state.setProgress(0);
    m_sincePump.start();
    emit m_state.changed();
}

LongOperation::~LongOperation()
{
    if (!m_entered) return;
    // Reverse order makes a flag held twice end at its value from before the first hold.
    for (auto it = m_restore.rbegin(); it != m_restore.rend(); ++it)
        (*it)();
    if (m_forbade) m_state.UnForbidUserFeatures();
    m_state.setProgress(0);
    m_state.m_running.remove(m_name);
    emit m_state.changed();
}

void LongOperation::hold(std::atomic_bool& flag, bool value)
{
    const bool previous = flag.exchange(value);
    m_restore.push_back([&flag, previous] { flag = previous; });
}

void LongOperation::forbidUserFeatures()
{
    // Only the guard that forbade lifts the forbid, so an inner operation leaves an outer one's
    // forbid in place.
    if (!m_state.userFeaturesForbidden()) {
        m_forbade = true;
        m_state.ForbidUserFeatures();
    }
}

bool LongOperation::step(qint64 done, qint64 total)
{
    // The bar takes int: large totals are scaled down together with the position.
    qint64 scale = 1;
    // For example, total 5,000,000,000 exceeds INT_MAX, so scale becomes 1024. The bar then gets
    // 2441406 of 4882812 for done 2,500,000,000.
    while (total / scale > std::numeric_limits<int>::max())
        scale *= 1024;
    m_state.setProgress(int(done / scale), int(total / scale));
    if (m_sincePump.elapsed() >= PumpIntervalMs) return pumpEvents();
    return !m_state.Basta;
}

bool LongOperation::pumpEvents()
{
    QCoreApplication::processEvents();
    m_sincePump.restart();
    return !m_state.Basta;
}

} // namespace vocitor::workbench
