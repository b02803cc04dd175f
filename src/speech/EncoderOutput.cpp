#include "speech/EncoderOutput.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <signal.h>

namespace vocitor::speech {

namespace {

std::atomic_int g_next{0};

/// What sets a temporary of run `pid` apart from every name a user would give a file.
QString marker(qint64 pid, int n)
{
    return QStringLiteral(".~vocitor-%1-%2~").arg(pid).arg(n);
}

QString noteName(qint64 pid, int n)
{
    return QStringLiteral("~encoder-%1-%2~.lst").arg(pid).arg(n);
}

bool processRunning(qint64 pid)
{
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

bool existsOrLinks(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

EncoderOutput::EncoderOutput(const QString& target, const QString& noteFolder) : m_target(target)
{
    const QFileInfo info(target);
    const qint64 pid = QCoreApplication::applicationPid();
    const QString extension = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    QString base = info.completeBaseName();
    int n = 0;
    do {
        n = g_next++;
        // A file name holds at most 255 bytes; the target's own name is shortened to leave room.
        while (!base.isEmpty() &&
               (QLatin1Char('.') + base + marker(pid, n) + extension).toUtf8().size() > 255)
            base.chop(1);
        m_temporary = info.dir().filePath(QLatin1Char('.') + base + marker(pid, n) + extension);
    } while (existsOrLinks(m_temporary));

    if (noteFolder.isEmpty()) return;
    m_note = QDir(noteFolder).filePath(noteName(pid, n));
    QFile note(m_note);
    const QByteArray bytes = QFileInfo(m_temporary).absoluteFilePath().toUtf8();
    // Without its note the temporary is still removed by this run; only a crash would leave it.
    if (!note.open(QIODevice::WriteOnly | QIODevice::Truncate) || note.write(bytes) != bytes.size() ||
        !note.flush()) {
        note.close();
        QFile::remove(m_note);
        m_note.clear();
    }
}

EncoderOutput::~EncoderOutput()
{
    if (!m_committed && existsOrLinks(m_temporary)) QFile::remove(m_temporary);
    if (!m_note.isEmpty()) QFile::remove(m_note);
}

bool EncoderOutput::commit()
{
    // rename() replaces the target in one step: at no moment is there no file, or half a file, under its
    // name.
    if (std::rename(QFile::encodeName(m_temporary).constData(), QFile::encodeName(m_target).constData()) !=
        0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    m_committed = true;
    return true;
}

int EncoderOutput::removeLeftovers(const QString& noteFolder)
{
    if (noteFolder.isEmpty()) return 0;
    static const QRegularExpression noteForm(QStringLiteral("^~encoder-(\\d+)-(\\d+)~\\.lst$"));
    const qint64 own = QCoreApplication::applicationPid();
    int removed = 0;
    const QFileInfoList notes =
        QDir(noteFolder).entryInfoList({QStringLiteral("~encoder-*~.lst")}, QDir::Files | QDir::Hidden);
    for (const QFileInfo& noteInfo : notes) {
        const QRegularExpressionMatch m = noteForm.match(noteInfo.fileName());
        if (!m.hasMatch()) continue;
        const qint64 pid = m.captured(1).toLongLong();
        const int n = m.captured(2).toInt();
        // A run still going owns its temporary (another copy of the program may be encoding now).
        if (pid == own || processRunning(pid)) continue;
        QFile note(noteInfo.filePath());
        if (noteInfo.size() > 64 * 1024 || !note.open(QIODevice::ReadOnly)) continue;
        const QString temporary = QString::fromUtf8(note.readAll());
        note.close();
        const QString name = QFileInfo(temporary).fileName();
        if (name.startsWith(u'.') && name.contains(marker(pid, n)) && existsOrLinks(temporary) &&
            QFileInfo(temporary).isFile() && QFile::remove(temporary))
            ++removed;
        QFile::remove(noteInfo.filePath());
    }
    return removed;
}

} // namespace vocitor::speech
