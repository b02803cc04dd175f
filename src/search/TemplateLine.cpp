/*
 * Converts a TemplateLine to one text line and back. compose writes the mode letter, an optional
 * fuzzy level, the C and W flags, a space, the pattern, a separator and the second side. parse
 * splits at the first space after leading blanks, then looks for a separator, then maps the second
 * side to a page. Unknown flag letters and a missing separator are tolerated.
 */
#include "search/TemplateLine.h"

namespace vocitor::search {

const QString TemplateLine::SearchOnly = QStringLiteral("_SEARCH_ONLY_");
const QString TemplateLine::LibrarianOnly = QStringLiteral("_LIBRARIAN_");

namespace {

const QChar kSafeSeparator(0x0006);
const QString kDefaultLevel = QStringLiteral("40");

bool needsSafeSeparator(const QString& side)
{
    return side.contains(u'=') || side.contains(u"::");
}

} // namespace

QString TemplateLine::compose() const
{
    if (pattern.isEmpty()) return {};
    QString flags = modeLetter(mode);
    // The level is appended as text: "F" followed by "70" gives "F70".
    if (mode == SearchMode::Fuzzy) flags += level;
    if (matchCase) flags += u'C';
    if (wholeWords) flags += u'W';
    QString second;
    switch (page) {
    case Page::Find:
        second = SearchOnly;
        break;
    case Page::Librarian:
        second = LibrarianOnly;
        break;
    case Page::Replace:
        second = replacement;
        break;
    }
    // U+0006 is needed when either side holds "=" or "::": with "=" as separator, pattern "a=b"
    // would read back as pattern "a" and replacement "b=…", since parse splits at the first such
    // mark.
    const bool safe = needsSafeSeparator(pattern) || needsSafeSeparator(second);
    return flags + u' ' + pattern + (safe ? kSafeSeparator : QChar(u'=')) + second;
}

bool TemplateLine::isComment(const QString& line)
{
    // Only leading spaces are skipped; the first other character decides, so a line of spaces
    // alone is not a comment.
    for (QChar c : line) {
        if (c == u' ') continue;
        return c == u'#';
    }
    return false;
}

std::optional<TemplateLine> TemplateLine::parse(const QString& line)
{
    if (line.trimmed().isEmpty() || isComment(line)) return std::nullopt;
    qsizetype at = 0;
    while (at < line.size() && line[at] == u' ')
        ++at;
    const qsizetype space = line.indexOf(u' ', at);
    const QString flags = line.mid(at, space < 0 ? -1 : space - at);
    const QString rest = space < 0 ? QString() : line.mid(space + 1);

    TemplateLine t;
    // Separators are tried in the order U+0006, "::", "="; the first kind present wins, at its
    // first occurrence.
    qsizetype separator = rest.indexOf(kSafeSeparator);
    qsizetype separatorLength = 1;
    if (separator < 0) {
        separator = rest.indexOf(u"::");
        separatorLength = 2;
    }
    if (separator < 0) {
        separator = rest.indexOf(u'=');
        separatorLength = 1;
    }
    if (separator < 0) {
        // Without a separator the pattern stays empty and the whole rest becomes the replacement.
        t.replacement = rest;
    } else {
        t.pattern = rest.left(separator);
        t.replacement = rest.mid(separator + separatorLength);
    }
    if (t.replacement == SearchOnly) {
        t.page = Page::Find;
        t.replacement.clear();
    } else if (t.replacement == LibrarianOnly) {
        t.page = Page::Librarian;
        t.replacement.clear();
    } else {
        t.page = Page::Replace;
    }

    t.level = kDefaultLevel;
    // Only the first letter that names a mode counts; other letters before it are skipped.
    for (qsizetype i = 0; i < flags.size(); ++i) {
        SearchMode mode;
        if (!modeFromLetter(flags[i], &mode)) continue;
        t.mode = mode;
        if (mode == SearchMode::Fuzzy) {
            qsizetype end = i + 1;
            // At most three digits after "F" are read: "F70" gives 70, while no digits or a value
            // of 0 keeps the default "40".
            while (end < flags.size() && end - i <= 3 && flags[end].isDigit())
                ++end;
            const int level = flags.mid(i + 1, end - i - 1).toInt();
            if (level > 0) t.level = QString::number(level);
        }
        break;
    }
    // "C" and "W" count anywhere in the flags, before or after the mode letter.
    t.matchCase = flags.contains(u'C');
    t.wholeWords = flags.contains(u'W');
    return t;
}

} // namespace vocitor::search
