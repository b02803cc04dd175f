#include "documents/formats/doc/DocToHtml.h"

#include "documents/formats/doc/ConverterProcess.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace vocitor::documents {
namespace {

constexpr int kTimeoutMs = 180 * 1000;

} // namespace

QString DocToHtml::program()
{
    for (const char* name : {"soffice", "libreoffice"}) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!path.isEmpty()) return path;
    }
    return {};
}

QString DocToHtml::convert(const QString& documentPath, const QString& targetFolder)
{
    const QString office = program();
    if (office.isEmpty()) return {};
    const QFileInfo document(documentPath);
    const QString folder =
        targetFolder.isEmpty() ? document.absolutePath() : QDir(targetFolder).absolutePath();
    QTemporaryDir profile;
    if (!profile.isValid()) return {};
    // An absolute path never starts with "-", so the document is never taken for an option.
    const QStringList arguments{
        QStringLiteral("--headless"),
        QStringLiteral("--norestore"),
        QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
        QStringLiteral("--convert-to"),
        QStringLiteral("html"),
        QStringLiteral("--outdir"),
        folder,
        document.absoluteFilePath(),
    };
    const ConverterProcess::Outcome outcome = ConverterProcess::run(office, arguments, kTimeoutMs);
    const QString page = QDir(folder).filePath(document.completeBaseName() + QStringLiteral(".html"));
    if (!outcome.finished || outcome.exitCode != 0 || !QFileInfo(page).isFile()) return {};
    return page;
}

} // namespace vocitor::documents
