#pragma once
// Writing a whole file so that a failure can never cost the old version: the bytes go to a temporary file
// beside the target, which replaces the target only once everything is on disk.

#include <QByteArrayView>
#include <QString>

namespace vocitor::documents {

/// False, with the system's reason in `error`, when the file could not be written; the old file, if any, is
/// then unchanged.
bool writeFileAtomically(const QString& path, QByteArrayView bytes, QString* error = nullptr);

} // namespace vocitor::documents
