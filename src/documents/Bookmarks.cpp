/*
 * Reads and edits a tab's "|"-joined bookmark string and builds the bookmarks window's lines from
 * it. parse() turns one item into a start and an optional length through number(), and lines()
 * pairs each parsed item with its snippet(). The editing functions work on the raw string, so the
 * indexes withoutItems takes are those of items().
 */
#include "documents/Bookmarks.h"

#include <algorithm>

namespace vocitor::documents::Bookmarks {

namespace {

// At most 18 digits keeps the value below 10^18, so it cannot overflow qint64; any other
// character, a sign included, gives nothing.
std::optional<qint64> number(QStringView digits)
{
    if (digits.isEmpty() || digits.size() > 18) return std::nullopt;
    qint64 value = 0;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

} // namespace

QStringList items(const QString& bookmarks)
{
    return bookmarks.split(u'|', Qt::SkipEmptyParts);
}

std::optional<Item> parse(const QString& item)
{
    const qsizetype colon = item.indexOf(u':');
    // "12" gives start 12 and no length, "12:5" start 12 and length 5; "12:" and ":5" give nothing
    // because an empty part fails number().
    const std::optional<qint64> start = number(QStringView(item).left(colon < 0 ? item.size() : colon));
    if (!start) return std::nullopt;
    Item parsed{*start, std::nullopt};
    if (colon >= 0) {
        parsed.length = number(QStringView(item).mid(colon + 1));
        if (!parsed.length) return std::nullopt;
    }
    return parsed;
}

QString itemFor(qint64 selectionStart, qint64 selectionLength)
{
    // A selection from 0-based 9 of 4 characters gives "10:4"; a bare caret at 9 gives "10".
    QString item = QString::number(selectionStart + 1);
    if (selectionLength > 0) item += u':' + QString::number(selectionLength);
    return item;
}

QString withItem(const QString& bookmarks, const QString& item)
{
    return bookmarks.isEmpty() ? item : bookmarks + u'|' + item;
}

QString withoutItems(const QString& bookmarks, const QList<int>& indexes)
{
    QStringList kept;
    // Indexes count only non-empty items, and empty parts are not rejoined: removing index 1 from
    // "a||b|c" gives "a|c".
    const QStringList all = items(bookmarks);
    for (int i = 0; i < all.size(); ++i)
        if (!indexes.contains(i)) kept << all[i];
    return kept.join(u'|');
}

QString snippet(QStringView text, const Item& item)
{
    const qint64 from = item.start - 1;
    // Start 0, a start past the text or a length of 0 all give an empty snippet, which lines()
    // leaves out.
    if (from < 0 || from >= text.size()) return {};
    const QStringView part = text.mid(from, item.length.value_or(SnippetLength));
    QString result;
    result.reserve(part.size());
    for (QChar c : part) {
        // "ab\r\ncd" becomes "ab cd": both breaks turn into spaces and the second is dropped as a
        // repeat.
        if (c == u'\r' || c == u'\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator) c = u' ';
        if (c == u' ' && result.endsWith(u' ')) continue;
        result += c;
    }
    return result;
}

QList<Line> lines(const QString& bookmarks, QStringView text)
{
    struct Entry
    {
        qint64 start;
        Line line;
    };
    QList<Entry> entries;
    const QStringList all = items(bookmarks);
    for (int i = 0; i < all.size(); ++i) {
        const std::optional<Item> item = parse(all[i]);
        if (!item) continue;
        const QString shown = snippet(text, *item);
        if (shown.trimmed().isEmpty()) continue;
        qsizetype lead = 0;
        // The check above proved the snippet holds a character other than a space, so this loop
        // stops inside it.
        while (shown[lead] == u' ')
            ++lead;
        entries.append({item->start, {shown.mid(lead), i, all[i]}});
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.start < b.start; });
    QList<Line> result;
    result.reserve(entries.size());
    for (Entry& entry : entries)
        result.append(std::move(entry.line));
    return result;
}

qint64 caretFor(const Item& item, qint64 length)
{
    // Start 0 and start 1 both lead to 0; a start beyond the text leads to its end.
    return std::clamp<qint64>(item.start - 1, 0, length);
}

} // namespace vocitor::documents::Bookmarks
