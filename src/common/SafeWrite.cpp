#include "common/SafeWrite.h"

#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace vocitor::common {

namespace {

/// Qt's text for the last failure, or the system's own when Qt has none to give.
QString reason(const QSaveFile& file, int systemError)
{
    const QString qtReason = file.errorString();
    if (systemError != 0 && (qtReason.isEmpty() || qtReason == QLatin1String("Unknown error")))
        return QString::fromLocal8Bit(std::strerror(systemError));
    return qtReason;
}

} // namespace

bool writeFileAtomically(const QString& path, QByteArrayView bytes, QString* error)
{
    QSaveFile file(path);
    const auto fail = [&](const QString& why) {
        if (error) *error = why;
        file.cancelWriting();
        return false;
    };
    // Unbuffered, so that a write the disk refuses fails here. With Qt's buffer a small file is written only
    // by the flush inside commit(), which renames the temporary file even when that flush failed.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return fail(reason(file, errno));
    errno = 0;
    if (file.write(bytes.data(), bytes.size()) != bytes.size() || !file.flush())
        return fail(reason(file, errno));
    // Some file systems report a full disk or an I/O error only when the data is forced out; commit() syncs
    // too but does not look at the result. EINVAL: the file cannot be synced at all (a special file).
    if (::fsync(file.handle()) != 0 && errno != EINVAL)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    errno = 0;
    if (!file.commit()) {
        if (error) *error = reason(file, errno);
        return false;
    }
    return true;
}

} // namespace vocitor::common
