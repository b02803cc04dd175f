/*
 * Parses the converter list file into Converter records and answers lookups on them. Each line is
 * split at its key/value separator: the key gives the description and normalised extensions, and
 * the value is split into program and arguments once, at parse time. Lookups, the dialog filter
 * and the argument lists all read the parsed records and never re-parse the command.
 */
#include "documents/ConverterList.h"

#include "common/KeyValue.h"
#include "common/ProcessRunner.h"
#include "common/TextCodec.h"

#include <QFile>
#include <QFileInfo>

namespace vocitor::documents {

using common::ProcessRunner;

namespace {

bool isBlankLine(QStringView line)
{
    for (const QChar c : line)
        if (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n') return false;
    return true;
}

} // namespace

ConverterList ConverterList::load(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened counts as missing: no converters, and no error is reported.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return parse(common::TextCodec::decodeOwnFile(file.readAll()).text);
}

ConverterList ConverterList::parse(const QString& text)
{
    ConverterList list;
    for (QStringView line : QStringView(text).split(u'\n')) {
        if (line.endsWith(u'\r')) line.chop(1);
        if (isBlankLine(line) || line.startsWith(u'#')) continue;
        const common::KeyValue kv = common::splitKeyValue(line);
        // A line without a separator is skipped, and so is one whose command splits into no words.
        if (!kv.hasSeparator) continue;
        Converter c;
        const QStringList keyParts = kv.key.split(u'|');
        c.description = keyParts.first().trimmed();
        // Extensions are trimmed, lowercased and given a dot: "Text| pdf |.PDF|" gives ".pdf"
        // twice, and the empty last part is dropped.
        for (qsizetype i = 1; i < keyParts.size(); ++i) {
            QString extension = keyParts[i].trimmed().toLower();
            if (extension.isEmpty()) continue;
            if (!extension.startsWith(u'.')) extension.prepend(u'.');
            c.extensions << extension;
        }
        c.command = kv.value.trimmed();
        QStringList words = ProcessRunner::splitCommand(c.command);
        if (words.isEmpty()) continue;
        c.program = words.takeFirst();
        c.arguments = words;
        list.m_converters << c;
    }
    return list;
}

const Converter* ConverterList::find(const QString& extension) const
{
    const QString wanted = extension.toLower();
    if (wanted.isEmpty() || wanted == QLatin1String(".")) return nullptr;
    for (const Converter& c : m_converters)
        if (c.extensions.contains(wanted)) return &c;
    return nullptr;
}

QString ConverterList::extendFilter(const QString& filter, const QString& baseDir) const
{
    QStringList parts = filter.split(u'|');
    QString supported;
    QString entries;
    for (const Converter& c : m_converters) {
        // A program that cannot be found keeps its converter out of the dialog, though find()
        // still returns it.
        if (c.description.isEmpty() || c.extensions.isEmpty() || programPath(c, baseDir).isEmpty()) continue;
        QStringList patterns;
        for (const QString& extension : c.extensions) {
            patterns << u'*' + extension;
            supported += QStringLiteral(";*") + extension;
        }
        entries += u'|' + c.description + u'|' + patterns.join(u';');
    }
    // Part 3 is the pattern list of the second entry: "A|*.*|B|*.txt" with a ".pdf" converter
    // labelled "P" gives "A|*.*|B|*.txt;*.pdf|P|*.pdf". Shorter filters only get the new entries.
    if (parts.size() > 3) parts[3] += supported;
    return parts.join(u'|') + entries;
}

QString ConverterList::programPath(const Converter& converter, const QString& baseDir)
{
    return ProcessRunner::findProgram(converter.program, baseDir);
}

QStringList ConverterList::arguments(const Converter& converter, const QString& source, const QString& output)
{
    const QFileInfo info(source);
    QString folder = info.absolutePath();
    // The folder always ends with "/", so a template can join "%~p1" directly to a file name.
    if (!folder.endsWith(u'/')) folder += u'/';
    return ProcessRunner::substitute(converter.arguments, {{QStringLiteral("%1"), source},
                                                           {QStringLiteral("%~p1"), folder},
                                                           {QStringLiteral("%~n1"), info.completeBaseName()},
                                                           {QStringLiteral("%2"), output}});
}

} // namespace vocitor::documents
