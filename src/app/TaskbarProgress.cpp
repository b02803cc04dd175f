/*
 * Reports progress on the program's launcher entry by sending the Unity LauncherEntry Update
 * signal over the D-Bus session bus. The state and the last fraction are both kept in members,
 * because every signal carries visibility, progress and the urgent flag together. Because of this,
 * a state change resends the last value, and a value change keeps the error state's urgent flag.
 */
#include "app/TaskbarProgress.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantMap>

namespace vocitor::app {

TaskbarProgress::TaskbarProgress(QObject* parent) : QObject(parent) {}

bool TaskbarProgress::send(bool visible, double progress, bool urgent)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/vocitor/launcher"),
                                                     QStringLiteral("com.canonical.Unity.LauncherEntry"),
                                                     QStringLiteral("Update"));
    QVariantMap properties;
    properties.insert(QStringLiteral("progress-visible"), visible);
    properties.insert(QStringLiteral("progress"), progress);
    properties.insert(QStringLiteral("urgent"), urgent);
    signal << QStringLiteral("application://vocitor.desktop") << properties;
    return bus.send(signal);
}

bool TaskbarProgress::SetTaskbarProgressState(int kind)
{
    m_state = kind;
    const bool visible = kind >= 1 && kind <= 4;
    // Indeterminate (1) sends a progress of 0, error (3) sets urgent, and kinds outside 1..4 hide
    // the progress.
    return send(visible, kind == 1 ? 0.0 : m_progress, kind == 3);
}

bool TaskbarProgress::SetTaskbarProgressValue(qint64 done, qint64 total)
{
    // The value is a fraction clamped to 0..1, for example 50 of 200 gives 0.25; a total of zero
    // or less gives 0 and avoids dividing by zero.
    m_progress = total > 0 ? qBound(0.0, double(done) / double(total), 1.0) : 0.0;
    // Always sends visible, whatever state was set before.
    return send(true, m_progress, m_state == 3);
}

} // namespace vocitor::app
