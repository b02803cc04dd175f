/*
 * Reads a heading-patterns file into lines and runs each pattern through the whole text, one
 * RexSearch per line, collecting "pos:len" items. Progress is counted as one text length per line,
 * so blank and comment lines still move the bar.
 */
#include "search/ContentsScan.h"

#include "common/TextCodec.h"
#include "search/RexSearch.h"

namespace vocitor::search::ContentsScan {

QStringList patternLines(const QByteArray& fileBytes)
{
    QString text = common::TextCodec::decodeOwnFile(fileBytes).text;
    // CR LF, lone CR and LF each end exactly one line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    QStringList lines = text.split(u'\n');
    // A final line break leaves one empty piece after it, which is not a line.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

bool isPattern(const QString& line)
{
    const QString trimmed = line.trimmed();
    return !trimmed.isEmpty() && !trimmed.startsWith(u'#');
}

QString scan(const QString& text, const QStringList& lines,
             const std::function<bool(qint64, qint64)>& progress, QStringList* errors)
{
    QStringList found;
    const qint64 length = text.size();
    // Each line counts as `length` units of work.
    const qint64 total = qint64(lines.size()) * length;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Stays 0 for lines that are not patterns, so their progress covers only the line's start.
        qint64 position = 0; // 0-based
        if (isPattern(lines[i])) {
            RexSearch search(lines[i], text);
            if (!search.isValid() && errors) *errors << search.errorText();
            while (search.isValid() && position < length) {
                const std::optional<RexHit> hit = search.find(position);
                if (!hit) break;
                qint64 start = hit->match.pos;
                qint64 size = hit->match.length;
                // Leading CR, LF and blanks are cut off the match, so the bookmark lands on the
                // heading text.
                while (size > 0 && (text[start] == u'\r' || text[start] == u'\n' || text[start] == u' ')) {
                    ++start;
                    --size;
                }
                if (size == 0) break;
                // Positions in the items are 1-based.
                found << QStringLiteral("%1:%2").arg(start + 1).arg(size);
                // The next search starts right after the trimmed match, so matches of one pattern
                // never overlap.
                position = start + size;
            }
        }
        // For example, with length 100, i 2 and position 40 this reports 99*2 + 40 + 1 = 239 of
        // 300.
        if (!progress((length - 1) * i + position + 1, total)) break;
    }
    return found.join(u'|');
}

} // namespace vocitor::search::ContentsScan
