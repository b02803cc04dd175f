#pragma once
// Temporary files named "~...~.tmp" in the program folder. Each run removes at exit only the
// files it created itself, so a second running copy never loses its own.

#include <QString>
#include <QStringList>

namespace vocitor::common::TempFiles {

/// A new, unused path "<folder>~<stem><n>~.tmp" recorded as this run's own.
QString create(const QString& folder, const QString& stem = QString());
/// Records a path this run created by other means.
void adopt(const QString& path);
/// Deletes the recorded files that still exist; returns how many were deleted.
int removeOwn();
QStringList own();

} // namespace vocitor::common::TempFiles
