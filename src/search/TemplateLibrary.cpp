/*
 * Reads and writes the template file as a whole. load decodes it and splits it into lines, and
 * save joins the lines and writes them. store loads, checks for a duplicate, then saves, so each
 * store sees the file as it currently is on disk.
 */
#include "search/TemplateLibrary.h"

#include "common/SafeWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vocitor::search {

using common::Encoding;
namespace TextCodec = common::TextCodec;

TemplateLibrary::TemplateLibrary(QString path, Encoding encoding)
    : m_path(std::move(path)), m_encoding(encoding)
{
}

QStringList TemplateLibrary::load() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QString text = TextCodec::decodeOwnFile(file.readAll()).text;
    // A leading byte-order mark character left by decoding is dropped, so the first line compares
    // equal to stored lines.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    // CR LF is replaced before lone CR, so it becomes one line break rather than two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    QStringList lines = text.split(u'\n');
    // The line end after the last line leaves an empty final piece, which is removed here.
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    return lines;
}

bool TemplateLibrary::save(const QStringList& lines, QString* error) const
{
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    Encoding encoding = m_encoding;
    // ANSI is kept only if the text survives the encode/decode round trip; otherwise UTF-8 is
    // written.
    if (encoding == Encoding::Ansi && TextCodec::decodeAnsi(TextCodec::encodeAnsi(text)) != text)
        encoding = Encoding::Utf8;
    // The parent directory is created, so the first save also works when the folder is missing.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    return common::writeFileAtomically(m_path, TextCodec::encode(text, encoding), error);
}

qsizetype TemplateLibrary::store(const QString& line, QString* error) const
{
    QStringList lines = load();
    const qsizetype existing = lines.lastIndexOf(line);
    if (existing >= 0) return existing;
    lines.append(line);
    // Returns the index of the appended line, or -1 when saving failed.
    return save(lines, error) ? lines.size() - 1 : -1;
}

} // namespace vocitor::search
