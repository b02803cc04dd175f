/*
 * Path helpers for writing many files without replacing one, and for showing long folder names on
 * two lines.
 */
#include "common/FileNames.h"

#include <QFileInfo>

namespace vocitor::common {

QString withoutExtension(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    const qsizetype dot = path.lastIndexOf(u'.');
    // The dot must come after the file name's first character, so 'a/.x' and '.x' stay whole;
    // slash is -1 when there is none.
    return dot > slash + 1 ? path.left(dot) : path;
}

QString numberedName(const QString& base, int n, const QString& extension)
{
    return n < 2 ? base + extension : base + QStringLiteral(" (%1)").arg(n) + extension;
}

QString freeFileName(const QString& path)
{
    const QString base = withoutExtension(path);
    const QString extension = path.mid(base.size());
    // n = 1 gives the path itself; the numbered names follow.
    for (int n = 1;; ++n) {
        const QString candidate = numberedName(base, n, extension);
        if (!QFileInfo::exists(candidate)) return candidate;
    }
}

QString shortFolderCaption(const QString& folder)
{
    if (folder.size() <= 50) return folder;
    if (folder.size() <= 100) return folder.left(50) + QLatin1Char('\n') + folder.mid(50);
    return folder.left(47) + QStringLiteral("...\n") + folder.right(50);
}

} // namespace vocitor::common
