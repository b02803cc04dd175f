#pragma once
// Profiles: copies of the settings file kept in the program folder's `profiles` folder. What a saved profile
// is called and which files may be loaded as one.

#include <QByteArrayView>
#include <QDateTime>
#include <QString>

namespace vocitor::workbench::ProfileFiles {

/// The name the save dialog suggests: the date and time as "yyyyMMdd-HHmmss".
QString suggestedName(const QDateTime& when);

/// The file a chosen name is saved to: its extension (the part after the last dot of the file name, if any)
/// becomes ".cfg", so "mine.txt" is saved as "mine.cfg". Asking about overwriting concerns this name.
QString withProfileExtension(const QString& chosen);

/// Whether bytes can be a settings file: text (no NUL character once decoded as the program's own files
/// are) with at least one "[Section]" line. Anything else is refused instead of replacing the settings.
bool isSettingsText(QByteArrayView bytes);

} // namespace vocitor::workbench::ProfileFiles
