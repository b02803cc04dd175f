#pragma once
// One running copy per user and program folder. A second start hands its document to the
// running copy through a local socket and ends; a start with work switches runs on its own.

#include <QObject>

class QLocalServer;

namespace vocitor::app {

class SingleInstance : public QObject
{
    Q_OBJECT
public:
    /// The socket name for a program folder: unique per user and folder.
    static QString serverName(const QString& startDir);

    /// Sends `fileName` (possibly empty) to a running copy; true when one took it.
    static bool handOver(const QString& startDir, const QString& fileName, int timeoutMs = 3000);

    explicit SingleInstance(QObject* parent = nullptr);
    /// Starts listening; false when another copy already listens for this folder (it keeps its name).
    /// A stale socket left by a crashed copy is replaced.
    bool listen(const QString& startDir);

signals:
    /// A second copy handed over a file name (empty when it was started without one).
    void fileReceived(const QString& fileName);

private:
    QLocalServer* m_server = nullptr;
};

} // namespace vocitor::app
