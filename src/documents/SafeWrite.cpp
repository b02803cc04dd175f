/*
 * Writes through QSaveFile: bytes go to a temporary file that replaces the target only on commit;
 * a failed open, short write or commit discards it.
 */
#include "documents/SafeWrite.h"

#include <QSaveFile>

namespace vocitor::documents {

bool writeFileAtomically(const QString& path, QByteArrayView bytes, QString* error)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes.data(), bytes.size()) == bytes.size() &&
        file.commit())
        return true;
    if (error) *error = file.errorString();
    file.cancelWriting();
    return false;
}

} // namespace vocitor::documents
