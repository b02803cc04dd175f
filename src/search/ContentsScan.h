#pragma once
// "Создать оглавление": bookmarks at every heading found in a text by the regular expressions of
// profiles/headers.re. Each expression is compiled once and searched in place through the text.

#include <QString>
#include <QStringList>

#include <functional>

namespace vocitor::search::ContentsScan {

/// The lines of a heading-patterns file in the program's own encoding (a mark, else UTF-8, else ANSI),
/// every line kept: blank lines and lines starting with "#" count in the progress, though nothing is
/// searched for them.
QStringList patternLines(const QByteArray& fileBytes);

/// Whether a line of the file holds an expression.
bool isPattern(const QString& line);

/// The bookmark items ("pos:len", joined by "|") of every match of every pattern line, pattern by
/// pattern, each match without the line breaks and spaces it starts with; a match of nothing but them
/// makes no item and ends that pattern's search. `text` is the editor's text (one character a paragraph
/// break). `progress(done, total)` is called after each pattern line; it returns false to stop (the items
/// found so far are kept). A pattern that does not compile is skipped and its error text added to
/// `errors`.
QString scan(const QString& text, const QStringList& lines,
             const std::function<bool(qint64, qint64)>& progress, QStringList* errors = nullptr);

} // namespace vocitor::search::ContentsScan
