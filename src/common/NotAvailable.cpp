/*
 * Prints the notice once per distinct function and feature pair, remembering each printed line in
 * a process-wide set.
 */
#include "common/NotAvailable.h"

#include <QMutex>
#include <QSet>
#include <QString>

#include <cstdio>

namespace vocitor::common {

void notAvailable(const char* function, const char* feature)
{
    static QMutex mutex;
    static QSet<QString> told;
    const QString line = QStringLiteral("Vocitor: %1: %2 is not available yet")
                             .arg(QString::fromUtf8(function), QString::fromUtf8(feature));
    {
        QMutexLocker lock(&mutex);
        // Only the set check and insert are under the mutex; printing happens after it is
        // released.
        if (told.contains(line)) return;
        told.insert(line);
    }
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
    std::fflush(stderr);
}

} // namespace vocitor::common
