#pragma once
// The program folder (StartDir): where settings, dictionaries, profiles, languages and sounds live.

#include <QString>

namespace vocitor::app {

/// VOCITOR_HOME when set; else the executable's folder when it holds "$.cfg" or a "portable" marker
/// and is writable; else the per-user data folder. Always ends with "/".
QString resolveStartDir(const QString& executableDir);

/// The folder of the default files installed with the program (lists, rules, scripts, sounds).
QString defaultsDir(const QString& executableDir);

/// Creates dic/, profiles/, languages/ and sounds/ under `startDir` when missing and copies in every
/// default file that is missing there. A file the user already has is never overwritten.
/// Returns the paths of the files copied.
QStringList seedProgramFolder(const QString& startDir, const QString& defaults);

} // namespace vocitor::app
