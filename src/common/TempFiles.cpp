/*
 * Keeps one mutex-guarded list, shared by the whole process, of the temporary paths this run owns.
 * create picks a free name and records it, adopt records a path made elsewhere, and removeOwn
 * deletes the listed files and empties the list.
 */
#include "common/TempFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutex>

namespace vocitor::common::TempFiles {

namespace {

QMutex g_mutex;
QStringList g_files;

} // namespace

QString create(const QString& folder, const QString& stem)
{
    const QDir dir(folder);
    // Names look like ~<stem><pid>-<n>~.tmp, e.g. ~ed4321-0~.tmp. The process id keeps two running
    // copies apart.
    const QString base = QStringLiteral("~%1%2-").arg(stem).arg(QCoreApplication::applicationPid());
    for (int n = 0;; ++n) {
        const QString path = dir.filePath(base + QString::number(n) + QStringLiteral("~.tmp"));
        QMutexLocker lock(&g_mutex);
        if (!QFile::exists(path) && !g_files.contains(path)) {
            g_files << path;
            return path;
        }
    }
}

void adopt(const QString& path)
{
    QMutexLocker lock(&g_mutex);
    if (!g_files.contains(path)) g_files << path;
}

int removeOwn()
{
    QMutexLocker lock(&g_mutex);
    int removed = 0;
    for (const QString& path : std::as_const(g_files))
        if (QFile::exists(path) && QFile::remove(path)) ++removed;
    // The list is emptied even for files that could not be deleted.
    g_files.clear();
    return removed;
}

QStringList own()
{
    QMutexLocker lock(&g_mutex);
    return g_files;
}

} // namespace vocitor::common::TempFiles
