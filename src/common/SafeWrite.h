#pragma once
// Writing a whole file so that a failure can never cost the old version: the bytes go to a temporary file
// beside the target, which replaces the target only once every byte is known to be on disk.

#include <QByteArrayView>
#include <QString>

namespace vocitor::common {

/// False, with the system's reason in `error` ("No space left on device"), when the file could not be
/// written; the old file, if any, is then unchanged and no temporary file stays behind.
bool writeFileAtomically(const QString& path, QByteArrayView bytes, QString* error = nullptr);

} // namespace vocitor::common
