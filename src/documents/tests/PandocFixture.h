#pragma once
// Real documents for the importer tests, written by pandoc from a small markdown text at test time.
// pandoc is a checker the tests require: when it is missing, the test fails rather than skips.

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace vocitor::documents::tests {

/// Runs `pandoc -f markdown -t <format> -s [extra...] -o <file>` in `folder` (a temporary one when empty, so
/// that pictures the markdown names can lie beside it) and returns the file's bytes; empty on failure, with
/// the reason in `failure`.
inline QByteArray pandoc(const QString& markdown, const QString& format, QString* failure,
                         const QStringList& extra = {}, const QString& folder = QString())
{
    QTemporaryDir own;
    const QString dir = folder.isEmpty() ? own.path() : folder;
    const QString input = dir + QStringLiteral("/book.md");
    const QString output = dir + QStringLiteral("/book.") + format;
    QFile md(input);
    if (!md.open(QIODevice::WriteOnly) || md.write(markdown.toUtf8()) < 0) {
        *failure = QStringLiteral("cannot write ") + input;
        return {};
    }
    md.close();
    QProcess process;
    process.setWorkingDirectory(dir);
    process.start(QStringLiteral("pandoc"), QStringList{QStringLiteral("-f"), QStringLiteral("markdown"),
                                                        QStringLiteral("-t"), format, QStringLiteral("-s")}
                                                << extra << QStringList{QStringLiteral("-o"), output, input});
    if (!process.waitForStarted() || !process.waitForFinished(60000) || process.exitCode() != 0) {
        *failure = QStringLiteral("pandoc failed: ") + process.errorString() + u' ' +
                   QString::fromUtf8(process.readAllStandardError());
        return {};
    }
    QFile out(output);
    if (!out.open(QIODevice::ReadOnly)) {
        *failure = QStringLiteral("pandoc wrote no ") + output;
        return {};
    }
    return out.readAll();
}

} // namespace vocitor::documents::tests
