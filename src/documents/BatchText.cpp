#include "documents/BatchText.h"

#include "common/FileNames.h"
#include "common/Interaction.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace vocitor::documents::BatchText {

namespace {

/// The same file: one path names the other's file, through links too.
bool sameFile(const QString& a, const QString& b)
{
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    return !canonicalA.isEmpty() && canonicalA == QFileInfo(b).canonicalFilePath();
}

bool isDocument(const QString& path, const QStringList& documents)
{
    return std::any_of(documents.begin(), documents.end(),
                       [&](const QString& document) { return sameFile(path, document); });
}

/// The name with its extension replaced by ".txt" when it is a format the program opens, else with ".txt"
/// added.
QString asTextName(const QString& name, const QStringList& opened)
{
    const QString base = common::withoutExtension(name);
    const QString extension = name.mid(base.size()).toLower();
    return (!extension.isEmpty() && opened.contains(extension) ? base : name) + QStringLiteral(".txt");
}

bool write(const Steps& steps, const QString& path, const QString& text, int documents, Outcome& outcome)
{
    QString error;
    if (!steps.write(path, text, &error)) {
        outcome.failedPath = path;
        outcome.failure = error;
        return false;
    }
    outcome.written += documents;
    outcome.outputs << path;
    return true;
}

} // namespace

QStringList openedExtensions(const QString& openFilter)
{
    QStringList extensions;
    for (const common::FileFilterEntry& entry : common::Interaction::parseFilter(openFilter)) {
        for (const QString& pattern : entry.patterns) {
            if (!pattern.startsWith(QLatin1String("*.")) || pattern == QLatin1String("*.*")) continue;
            const QString extension = pattern.mid(1).toLower();
            if (!extensions.contains(extension)) extensions << extension;
        }
    }
    return extensions;
}

QString textName(const QString& folder, const QString& document, const QStringList& opened)
{
    return QDir(folder).filePath(asTextName(QFileInfo(document).fileName(), opened));
}

QString unitedSuggestion(const QString& folder)
{
    const QDir dir(folder);
    for (int n = 1; n <= 9999; ++n) {
        const QString name = QStringLiteral("United%1.txt").arg(n);
        if (!QFileInfo::exists(dir.filePath(name))) return name;
    }
    return QStringLiteral("United.txt");
}

QString mergeName(const QString& answer, const QStringList& opened)
{
    QString name = answer;
    name.remove(QRegularExpression(QStringLiteral("[\"*/:<>?\\\\|]")));
    name = name.trimmed();
    return name.isEmpty() ? QString() : asTextName(name, opened);
}

QString sparingDocuments(const QString& output, const QStringList& documents)
{
    if (!isDocument(output, documents)) return output;
    // The free name is not a document either: a document's name is taken, so the search goes past it.
    return common::freeFileName(output);
}

namespace {

/// Reads the documents in order, giving each text that could be read to `take` (false ends the run), and
/// notes those that could not be read and a stop.
void forEachText(const QStringList& documents, const Steps& steps, Outcome& outcome,
                 const std::function<bool(int, const QString&)>& take)
{
    for (int i = 0; i < documents.size(); ++i) {
        if (!steps.next(i, int(documents.size()), documents[i])) {
            outcome.stopped = true;
            return;
        }
        const std::optional<QString> text = steps.read(documents[i]);
        if (!text)
            outcome.unread << documents[i];
        else if (!take(i, *text))
            return;
    }
}

} // namespace

Outcome convertEach(const QStringList& documents, const QString& folder, const QStringList& opened,
                    const Steps& steps)
{
    Outcome outcome;
    forEachText(documents, steps, outcome, [&](int i, const QString& text) {
        const QString output = sparingDocuments(textName(folder, documents[i], opened), documents);
        return write(steps, output, text, 1, outcome);
    });
    return outcome;
}

Outcome merge(const QStringList& documents, const QString& target, const Steps& steps)
{
    Outcome outcome;
    QString merged;
    int read = 0;
    forEachText(documents, steps, outcome, [&](int, const QString& text) {
        if (read++ > 0) merged += QStringLiteral("\r\n\r\n\r\n");
        merged += text;
        return true;
    });
    if (read > 0) write(steps, sparingDocuments(target, documents), merged, read, outcome);
    return outcome;
}

} // namespace vocitor::documents::BatchText
