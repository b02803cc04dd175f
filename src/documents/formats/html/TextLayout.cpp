/*
 * Builds the laid-out text line by line. Each non-empty trimmed line gets a CR LF before it (none
 * before the first) and four spaces, and blank lines between text become one. Mark characters are
 * copied as spaces while position records where they land. position counts each CR LF as one, so
 * recorded positions are editor positions, not indices into the returned string.
 */
#include "documents/formats/html/TextLayout.h"

namespace vocitor::documents {
namespace {

QStringView trimmed(QStringView s)
{
    qsizetype b = 0, e = s.size();
    // Every character up to U+0020, control characters included, counts as white space.
    while (b < e && s[b].unicode() <= ' ')
        ++b;
    while (e > b && s[e - 1].unicode() <= ' ')
        --e;
    return s.sliced(b, e - b);
}

QString withSingleSpaces(QStringView s)
{
    QString out;
    out.reserve(s.size());
    for (QChar c : s)
        if (!(c == u' ' && out.endsWith(u' '))) out += c;
    return out;
}

} // namespace

TextLayout::Result TextLayout::layOut(QStringView scanned, bool authorLine)
{
    Result r;
    r.text.reserve(scanned.size() + scanned.size() / 8 + 16);
    qsizetype position = 0;
    qsizetype bookmarkStart = -1;
    bool anyLine = false;
    bool pendingBlank = false;
    bool firstLineSeen = !authorLine;
    QString firstLine;

    qsizetype lineStart = 0;
    // The <= reads the part after the last line feed too, even when it is empty; an empty one
    // there only sets pendingBlank.
    while (lineStart <= scanned.size()) {
        qsizetype lineEnd = scanned.indexOf(u'\n', lineStart);
        if (lineEnd < 0) lineEnd = scanned.size();
        QStringView line = trimmed(scanned.sliced(lineStart, lineEnd - lineStart));
        lineStart = lineEnd + 1;

        if (line.isEmpty()) {
            // Blanks before the first text never set pendingBlank, and one still pending at the
            // end is never written, so no blank line leads or trails.
            pendingBlank = anyLine;
            continue;
        }
        if (!firstLineSeen) {
            firstLineSeen = true;
            firstLine = withSingleSpaces(line);
            // E.g. "A  B," becomes "A B" and replaces the line; without a trailing comma the line
            // stays as it was, doubled spaces included.
            if (firstLine.endsWith(u',')) {
                firstLine.chop(1);
                line = trimmed(firstLine);
            }
        }
        if (anyLine) {
            r.text += QLatin1StringView("\r\n");
            ++position;
            if (pendingBlank) {
                r.text += QLatin1StringView("\r\n");
                ++position;
            }
        }
        pendingBlank = false;
        anyLine = true;
        r.text += QLatin1StringView("    ");
        position += 4;
        // Marks are rare: the text between them goes over in one piece.
        qsizetype runStart = 0;
        for (qsizetype k = 0; k < line.size(); ++k) {
            const QChar c = line[k];
            if (c != kPictureMark && c != kBookmarkStart && c != kBookmarkEnd) continue;
            // position already includes the indent and earlier lines, so at is the mark's editor
            // position.
            const qsizetype at = position + k;
            if (c == kPictureMark) {
                r.picturePositions.append(at);
            } else if (c == kBookmarkStart) {
                bookmarkStart = at;
            } else if (bookmarkStart >= 0) {
                if (!r.bookmarks.isEmpty()) r.bookmarks += u'|';
                // Starts are counted from 1 and the length covers both marks; e.g. marks at 10 and
                // 14 give "11:5". An end mark with no open start records nothing.
                r.bookmarks +=
                    QString::number(bookmarkStart + 1) + u':' + QString::number(at - bookmarkStart + 1);
                bookmarkStart = -1;
            }
            r.text += line.sliced(runStart, k - runStart);
            // Each mark becomes exactly one space, so it keeps the editor position that was
            // recorded for it.
            r.text += u' ';
            runStart = k + 1;
        }
        r.text += line.sliced(runStart);
        position += line.size();
    }
    return r;
}

} // namespace vocitor::documents
