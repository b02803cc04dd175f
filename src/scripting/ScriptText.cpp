/*
 * Window-free string and file-name helpers for the script library: slash conversion, paragraph
 * re-indenting, punctuation trimming, voice-marker removal, case-blind wildcard masks, folder
 * listing and short display forms. Every function returns a new value and keeps no state; only
 * FilesReview reads the file system.
 */
#include "scripting/ScriptText.h"

#include "common/Fragments.h"

#include <QDir>

namespace vocitor::scripting {

QString forwardSlashes(QString path)
{
    path.replace(u'\\', u'/');
    return path;
}

QString IndentParagraphs(const QString& text, int indent)
{
    // The indent is clamped, so 25 gives 20 blanks and -3 gives none.
    const QString blanks(qBound(0, indent, 20), u' ');
    QString plain = text;
    plain.remove(u'\n');
    // Example with indent 2: "a\r\n  b" loses its LF, splits into "a" and "  b", and becomes "
    // a\r\n  b"; a bare LF just joins two lines.
    const QStringList lines = plain.split(u'\r');
    QString result;
    result.reserve(text.size() + lines.size() * (blanks.size() + 1));
    for (qsizetype n = 0; n < lines.size(); ++n) {
        if (n > 0) result += QStringLiteral("\r\n");
        QStringView line = lines.at(n);
        qsizetype start = 0;
        while (start < line.size() && line.at(start) == u' ')
            ++start;
        result += blanks;
        result += line.sliced(start);
    }
    return result;
}

namespace {

bool isPunctuationAt(const QString& text, qsizetype index, qsizetype* width)
{
    char32_t code = text.at(index).unicode();
    *width = 1;
    // A surrogate pair is tested as one code point, and a width of 2 tells the caller to step over
    // both halves.
    if (QChar::isHighSurrogate(code) && index + 1 < text.size() && text.at(index + 1).isLowSurrogate()) {
        code = QChar::surrogateToUcs4(text.at(index), text.at(index + 1));
        *width = 2;
    }
    return code == 0x00AD || QChar::isPunct(code);
}

} // namespace

QString TrimPunctuation(const QString& text)
{
    qsizetype start = 0;
    qsizetype width = 1;
    while (start < text.size() && isPunctuationAt(text, start, &width))
        start += width;
    qsizetype end = text.size();
    while (end > start) {
        qsizetype from = end - 1;
        // Steps back over a whole pair at the end, but never into the part already trimmed from
        // the front.
        if (text.at(from).isLowSurrogate() && from > start && text.at(from - 1).isHighSurrogate()) --from;
        if (!isPunctuationAt(text, from, &width)) break;
        end = from;
    }
    return text.mid(start, end - start);
}

QString RemoveVoiceMarkers(const QString& text)
{
    const QList<common::VoiceMarker> markers = common::findVoiceMarkers(text);
    if (markers.isEmpty()) return text;
    QString result;
    result.reserve(text.size());
    int from = 0;
    for (const common::VoiceMarker& marker : markers) {
        result += QStringView(text).sliced(from, marker.start - from);
        // marker.end is the index of the marker's last character, so copying resumes right after
        // it.
        from = marker.end + 1;
    }
    result += QStringView(text).sliced(from);
    return result;
}

namespace {

/// "*" any run of characters, "?" any one character, everything else itself without regard to case.
bool wildcardMatch(QStringView text, QStringView mask)
{
    qsizetype t = 0;
    qsizetype m = 0;
    qsizetype starMask = -1;
    qsizetype starText = 0;
    // Backtracking match: the last "*" is remembered, and each mismatch lets it swallow one more
    // text character. Example "abc" against "a*c": "*" first takes nothing, 'c' fails on 'b', then
    // "*" takes "b" and 'c' matches.
    while (t < text.size()) {
        if (m < mask.size() && mask.at(m) == u'*') {
            starMask = m++;
            starText = t;
        } else if (m < mask.size() && (mask.at(m) == u'?' || QChar::toCaseFolded(mask.at(m).unicode()) ==
                                                                 QChar::toCaseFolded(text.at(t).unicode()))) {
            ++m;
            ++t;
        } else if (starMask >= 0) {
            m = starMask + 1;
            t = ++starText;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask.at(m) == u'*')
        ++m;
    return m == mask.size();
}

} // namespace

bool MatchesMasks(const QString& text, const QString& masks)
{
    // Empty alternatives, as in "*.txt||*.md", never match.
    for (QStringView mask : QStringView(masks).split(u'|'))
        if (!mask.isEmpty() && wildcardMatch(text, mask)) return true;
    return false;
}

QString FilesReview(const QString& folder, const QString& mask, bool files)
{
    // "*.*" becomes "*" so names without a dot are listed too; ".txt" becomes "*.txt".
    QString pattern = mask;
    if (pattern.isEmpty() || pattern == QLatin1String("*.*"))
        pattern = QStringLiteral("*");
    else if (pattern.startsWith(u'.'))
        pattern.prepend(u'*');
    const QDir dir(forwardSlashes(folder));
    if (!dir.exists()) return {};
    QDir::Filters filters = files ? (QDir::Files | QDir::Hidden | QDir::System) : (QDir::Dirs | QDir::Hidden);
    const QStringList names = dir.entryList({pattern}, filters, QDir::Unsorted);
    QString result;
    // The last name also gets its "|"; a missing folder or no match gives an empty string.
    for (const QString& name : names)
        result += name + u'|';
    return result;
}

QString FolderHint(const QString& folder)
{
    const qsizetype n = folder.size();
    // Example: 80 characters give the first 50, a line break and the remaining 30; 120 give the
    // first 47, "..." and, on a second line, the last 50.
    if (n <= 50) return folder;
    if (n <= 100) return folder.left(50) + u'\n' + folder.mid(50);
    return folder.left(47) + QStringLiteral("...") + u'\n' + folder.right(50);
}

QString TimeStampFileName(const QDateTime& when)
{
    return when.toString(QStringLiteral("yyyyMMdd-hhmmss")) + QStringLiteral(".txt");
}

} // namespace vocitor::scripting
