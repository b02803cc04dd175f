#include "app/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace vocitor::app {

QString SingleInstance::serverName(const QString& startDir)
{
    const QByteArray folder = QDir::cleanPath(startDir).toUtf8();
    const QByteArray digest = QCryptographicHash::hash(folder, QCryptographicHash::Sha1).toHex().left(16);
    return QStringLiteral("vocitor-%1-%2").arg(uint(getuid())).arg(QString::fromLatin1(digest));
}

bool SingleInstance::handOver(const QString& startDir, const QString& fileName, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(serverName(startDir));
    if (!socket.waitForConnected(timeoutMs)) return false;
    QByteArray message = fileName.toUtf8();
    message.append('\n');
    socket.write(message);
    if (!socket.waitForBytesWritten(timeoutMs)) return false;
    // The running copy answers once it has taken the name.
    if (!socket.waitForReadyRead(timeoutMs)) return false;
    return socket.readAll().startsWith("ok");
}

SingleInstance::SingleInstance(QObject* parent) : QObject(parent) {}

bool SingleInstance::listen(const QString& startDir)
{
    const QString name = serverName(startDir);
    // A running copy keeps its name. This must be asked before listening: with access options the
    // server puts its socket in place by renaming, which would silently take the name over.
    {
        QLocalSocket probe;
        probe.connectToServer(name);
        if (probe.waitForConnected(500)) return false;
    }
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(name)) {
        QLocalServer::removeServer(name); // a socket left by a copy that crashed
        if (!m_server->listen(name)) return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (!socket->canReadLine()) return;
                const QString fileName = QString::fromUtf8(socket->readLine()).chopped(1);
                socket->write("ok\n");
                socket->waitForBytesWritten(1000);
                emit fileReceived(fileName);
            });
        }
    });
    return true;
}

} // namespace vocitor::app
