/*
 * Keeps the recent-documents list in m_files, newest first and capped at kMaxFiles. RecentLoad
 * rebuilds it from the list file, RecentChange and remove edit it as documents are opened or
 * vanish, and fileBytes and RecentSave turn it back into CR LF text.
 */
#include "workbench/RecentFiles.h"

#include "common/SafeWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace vocitor::workbench {

using common::Encoding;
namespace TextCodec = common::TextCodec;

QString RecentFiles::listPath(const QString& startDir)
{
    return QDir(startDir).filePath(QStringLiteral("$.rec"));
}

void RecentFiles::RecentLoad(const QString& listFile)
{
    m_files.clear();
    QFile file(listFile);
    if (!file.open(QIODevice::ReadOnly)) return;
    const QString text = TextCodec::decodeOwnFile(file.readAll()).text;
    const QDir folder = QFileInfo(listFile).absoluteDir();
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    for (const QString& line : text.split(lineBreak)) {
        // The cap is checked before each line, so a longer file still yields at most kMaxFiles
        // entries.
        if (m_files.size() >= kMaxFiles) break;
        // The repeat check compares the untrimmed line exactly, and it runs before the existence
        // check.
        if (line.trimmed().isEmpty() || m_files.contains(line)) continue;
        if (!QFileInfo::exists(folder.filePath(line))) continue;
        m_files.append(line);
    }
}

void RecentFiles::RecentChange(const QString& name)
{
    if (name.isEmpty()) return;
    // Removing before prepending moves a listed name to the top, so [a, b, c] with b gives [b, a,
    // c].
    m_files.removeAll(name);
    m_files.prepend(name);
    while (m_files.size() > kMaxFiles)
        m_files.removeLast();
}

QByteArray RecentFiles::fileBytes(Encoding encoding) const
{
    // An empty list yields no bytes, so the list file becomes empty.
    if (m_files.isEmpty()) return {};
    QString text;
    for (const QString& name : m_files)
        text += name + QStringLiteral("\r\n");
    // One character missing from the ANSI code page switches the whole file to UTF-8.
    if (encoding == Encoding::Ansi && TextCodec::firstMissingInAnsi(text) >= 0) encoding = Encoding::Utf8;
    return TextCodec::encode(text, encoding, true);
}

bool RecentFiles::RecentSave(const QString& listFile, Encoding encoding, QString* error) const
{
    return common::writeFileAtomically(listFile, fileBytes(encoding), error);
}

bool RecentFiles::remove(const QString& name)
{
    const qsizetype at = m_files.indexOf(name);
    if (at < 0) return false;
    m_files.removeAt(at);
    return true;
}

QString RecentFiles::menuCaption(const QString& name)
{
    QString caption = name;
    // "a&b" becomes "a&&b".
    return caption.replace(u'&', QStringLiteral("&&"));
}

} // namespace vocitor::workbench
