#pragma once
// A tab's bookmarks: items "pos" or "pos:len" (the 1-based position of the start, and the length of a
// marked passage), joined by "|" in the order they were made. The bookmarks window lists them by position
// with a snippet of the text; a line keeps its item by its index, so that what the snippet says never
// decides where a line leads.

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace vocitor::documents::Bookmarks {

/// The longest snippet a line of the window shows.
inline constexpr int SnippetLength = 150;

struct Item
{
    qint64 start = 0; ///< 1-based
    std::optional<qint64> length;
};

/// The items of a tab's bookmarks, in their order; empty ones left out.
QStringList items(const QString& bookmarks);
/// "pos" or "pos:len" with digits only; nothing otherwise.
std::optional<Item> parse(const QString& item);
/// The item for the caret or selection at `selectionStart` (0-based) of `selectionLength` characters.
QString itemFor(qint64 selectionStart, qint64 selectionLength);
/// The bookmarks with an item added at the end.
QString withItem(const QString& bookmarks, const QString& item);
/// The bookmarks without the items at these indexes (of items()).
QString withoutItems(const QString& bookmarks, const QList<int>& indexes);

/// The snippet of an item in the editor's text (one character a paragraph break): from its start, its
/// length or SnippetLength characters, line breaks as spaces, runs of spaces as one.
QString snippet(QStringView text, const Item& item);

struct Line
{
    QString snippet;
    int index = 0; ///< of the item in items()
    QString item;
};
/// The lines of the bookmarks window (snippets without leading spaces): the items ordered by their start
/// (items of one start in their order), those whose snippet is blank (beyond the text, or over blanks only)
/// left out.
QList<Line> lines(const QString& bookmarks, QStringView text);

/// The 0-based caret position an item leads to, within a text of `length` characters.
qint64 caretFor(const Item& item, qint64 length);

} // namespace vocitor::documents::Bookmarks
