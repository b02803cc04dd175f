/*
 * Looks for a web page's picture on disk in two steps. First it tries the reference's file name
 * inside the companion folder. Then it reads the reference as a path relative to the page.
 * readPicture gives nothing for directories, missing files or files over 64 MiB.
 */
#include "documents/formats/html/WebPagePictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace vocitor::documents::WebPagePictures {
namespace {

constexpr qint64 kMaxPictureBytes = 64 * 1024 * 1024;

QByteArray readPicture(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > kMaxPictureBytes) return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

QString companionFolder(const QString& pagePath)
{
    // The .files name is returned when neither folder exists, so the read that follows simply
    // finds nothing.
    const QString dotFiles = pagePath + QStringLiteral(".files");
    if (QFileInfo(dotFiles).isDir()) return dotFiles;
    const QFileInfo page(pagePath);
    const QString underscore = page.dir().filePath(page.completeBaseName() + QStringLiteral("_files"));
    return QFileInfo(underscore).isDir() ? underscore : dotFiles;
}

QByteArray find(const QString& pagePath, const QString& reference)
{
    if (pagePath.isEmpty() || reference.isEmpty()) return {};
    QString bare = reference;
    // Only the last path part is used here; e.g. img/a.png looks for a.png in the companion
    // folder.
    bare = bare.sliced(std::max(bare.lastIndexOf(u'/'), bare.lastIndexOf(u'\\')) + 1);
    QByteArray data = readPicture(QDir(companionFolder(pagePath)).filePath(bare));
    if (!data.isEmpty()) return data;
    // Pages that keep their pictures in a folder of their own name them by a relative address.
    const QUrl url(reference);
    // References with another scheme, such as http, are not looked up.
    if (!url.isRelative() && !url.isLocalFile()) return {};
    const QString relative =
        url.isLocalFile() ? url.toLocalFile() : QUrl::fromPercentEncoding(reference.toUtf8());
    QString path = relative;
    path.replace(u'\\', u'/');
    const qsizetype fragment = path.indexOf(u'#');
    // A "#" fragment is cut off before the path is joined to the page's folder.
    if (fragment >= 0) path.truncate(fragment);
    return readPicture(QFileInfo(pagePath).dir().filePath(path));
}

} // namespace vocitor::documents::WebPagePictures
