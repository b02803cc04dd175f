/*
 * Finds the program folder and the folder of installed defaults, and fills the program folder with
 * the defaults it lacks. Both finders try an environment variable first, then places relative to
 * the executable's folder; seedProgramFolder takes a start folder and a defaults folder and copies
 * only files not already there.
 */
#include "app/core/ProgramFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace vocitor::app {

namespace {

QString withSlash(QString path)
{
    if (!path.endsWith(u'/')) path += u'/';
    return path;
}

} // namespace

QString resolveStartDir(const QString& executableDir)
{
    const QString home = qEnvironmentVariable("VOCITOR_HOME");
    // The variable is made absolute against the current folder; no marker or write check applies
    // to it.
    if (!home.isEmpty()) return withSlash(QDir(home).absolutePath());
    const QDir exe(executableDir);
    // A marker alone is not enough: a read-only executable folder falls through to the per-user
    // folder.
    if ((exe.exists(QStringLiteral("$.cfg")) || exe.exists(QStringLiteral("portable"))) &&
        QFileInfo(executableDir).isWritable())
        return withSlash(exe.absolutePath());
    return withSlash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                     QStringLiteral("/vocitor"));
}

QString defaultsDir(const QString& executableDir)
{
    const QString fromEnv = qEnvironmentVariable("VOCITOR_DEFAULTS");
    if (!fromEnv.isEmpty()) return withSlash(fromEnv);
    const QString installed =
        QDir(executableDir).absoluteFilePath(QStringLiteral("../share/vocitor/defaults"));
    // cleanPath removes the "..", so "/usr/bin/../share/vocitor/defaults" becomes
    // "/usr/share/vocitor/defaults".
    if (QFileInfo(installed).isDir()) return withSlash(QDir::cleanPath(installed));
#ifdef VOCITOR_SOURCE_DEFAULTS
    // A build that runs from its build tree takes the defaults from the source tree.
    return withSlash(QStringLiteral(VOCITOR_SOURCE_DEFAULTS));
#else
    return {};
#endif
}

QStringList seedProgramFolder(const QString& startDir, const QString& defaults)
{
    QStringList copied;
    QDir root(startDir);
    // Creates the start folder itself, with any parents, before its subfolders.
    root.mkpath(QStringLiteral("."));
    for (const char* sub : {"dic", "profiles", "languages", "sounds"})
        root.mkpath(QString::fromLatin1(sub));
    // Without defaults the folders are still created and an empty list is returned.
    if (defaults.isEmpty() || !QFileInfo(defaults).isDir()) return copied;
    const QDir source(defaults);
    QDirIterator it(defaults, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString relative = source.relativeFilePath(from);
        const QString to = root.filePath(relative);
        if (QFileInfo::exists(to)) continue;
        // The subfolder is made first because copying does not create folders; a failed copy is
        // skipped and not listed.
        root.mkpath(QFileInfo(relative).path());
        if (QFile::copy(from, to)) {
            // Installed defaults are read-only; the user's copies must be editable.
            QFile::setPermissions(to, QFile::permissions(to) | QFile::WriteOwner | QFile::ReadOwner);
            copied << relative;
        }
    }
    return copied;
}

} // namespace vocitor::app
