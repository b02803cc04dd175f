#include "documents/formats/doc/DocToHtml.h"

#include "common/ProcessRunner.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

namespace vocitor::documents {
namespace {

using common::ProcessRunner;

constexpr int kTimeoutMs = 180 * 1000;

} // namespace

QString DocToHtml::program()
{
    for (const char* name : {"soffice", "libreoffice"}) {
        const QString path = ProcessRunner::findProgram(QString::fromLatin1(name));
        if (!path.isEmpty()) return path;
    }
    return {};
}

QString DocToHtml::convert(const QString& documentPath, const QString& targetFolder,
                           const std::atomic_bool* stop)
{
    const QString office = program();
    if (office.isEmpty()) return {};
    const QFileInfo document(documentPath);
    const QString folder =
        targetFolder.isEmpty() ? document.absolutePath() : QDir(targetFolder).absolutePath();
    // The office's profile, and the folder for its temporary files: an office that is stopped leaves them
    // behind, and they go with this folder.
    QTemporaryDir profile;
    const QString temporary = profile.filePath(QStringLiteral("tmp"));
    if (!profile.isValid() || !QDir().mkpath(temporary)) return {};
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
    ProcessRunner runner;
    runner.setTimeout(kTimeoutMs);
    runner.setStopFlag(stop);
    runner.setEnvironmentVariable(QStringLiteral("TMPDIR"), temporary);
    const QString page = QDir(folder).filePath(document.completeBaseName() + QStringLiteral(".html"));
    if (!runner.run(office, arguments).ok() || !QFileInfo(page).isFile()) return {};
    return page;
}

} // namespace vocitor::documents
