/*
 * Builds the statistics-tab texts: a "# " heading from a localized message with the file name
 * substituted, a blank line, then the result lines, every line ended by CR LF.
 */
#include "search/SearchReports.h"

#include "i18n/FormatMsg.h"
#include "i18n/Messages.h"

namespace vocitor::search {

namespace {
const QString kLineEnd = QStringLiteral("\r\n");
}

QString countReport(const QString& fileName, const QString& pattern, qsizetype count)
{
    // The pattern and its count share the final line, which gets no line end.
    return QStringLiteral("# ") + i18n::formatMsg(i18n::msg(u"Msg_CountMatch"), {fileName}) + kLineEnd +
           kLineEnd + pattern + QStringLiteral(" - ") + QString::number(count);
}

QString allMatchesReport(const QString& fileName, const QStringList& items)
{
    QString report = QStringLiteral("# ") + i18n::formatMsg(i18n::msg(u"Msg_AllMatches"), {fileName}) +
                     kLineEnd + kLineEnd;
    for (const QString& item : items)
        report += item + kLineEnd;
    return report;
}

} // namespace vocitor::search
