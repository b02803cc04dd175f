#pragma once
// The texts that counting and "all matching" put into the statistics tab.

#include <QString>
#include <QStringList>

namespace vocitor::search {

/// "# Подсчет совпадений в "<file>"", a blank line, then "<pattern> - <count>". `fileName` is the name
/// and extension of the searched document, empty for an unsaved one.
QString countReport(const QString& fileName, const QString& pattern, qsizetype count);
/// "# Все подходящие из "<file>"", a blank line, then every item on a line of its own.
QString allMatchesReport(const QString& fileName, const QStringList& items);

} // namespace vocitor::search
