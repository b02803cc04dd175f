#pragma once
// Progress on the program's launcher entry: the launcher-entry D-Bus signal that docks and task
// bars listen to. Without a session bus every call does nothing and returns false.

#include <QObject>

namespace vocitor::app {

class TaskbarProgress : public QObject
{
    Q_OBJECT
public:
    explicit TaskbarProgress(QObject* parent = nullptr);

    /// 1 indeterminate, 2 normal, 3 error, 4 paused, anything else no progress.
    bool SetTaskbarProgressState(int kind);
    bool SetTaskbarProgressValue(qint64 done, qint64 total);

private:
    bool send(bool visible, double progress, bool urgent);

    int m_state = 0;
    double m_progress = 0.0;
};

} // namespace vocitor::app
