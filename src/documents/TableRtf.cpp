/*
 * Builds the RTF text of an empty table and hands it to RtfReader for insertion. Widths arrive in
 * millimetres and become running cell edges in twips; the parsing helpers clamp or default
 * whatever is typed, so the builder always gets usable numbers.
 */
#include "documents/TableRtf.h"

#include "documents/formats/rtf/RtfReader.h"

#include <QRegularExpression>
#include <QTextCursor>

#include <algorithm>

namespace vocitor::documents::TableRtf {

int twips(int millimetres)
{
    // In whole numbers: 56.693 has no exact binary form, and a half must be seen as one to go to even.
    const qint64 thousandths = qint64(std::clamp(millimetres, 0, kMaxWidth)) * 56693;
    qint64 whole = thousandths / 1000;
    const qint64 rest = thousandths % 1000;
    if (rest > 500 || (rest == 500 && whole % 2 != 0)) ++whole;
    return int(whole);
}

QList<int> parseWidths(const QString& memo)
{
    QList<int> widths;
    static const QRegularExpression number(QStringLiteral("[0-9]+"));
    for (auto it = number.globalMatch(memo); it.hasNext();) {
        const QStringView digits = it.next().capturedView();
        // More than nine digits are taken as the maximum without converting, since a longer number
        // could overflow the conversion: "123456789012" gives 99999.
        const qint64 value = digits.size() > 9 ? kMaxWidth : digits.toLongLong();
        widths.append(int(std::min<qint64>(value, kMaxWidth)));
    }
    return widths;
}

QString widthsForCount(int count, int defaultWidth)
{
    // Example: count 3 gives "30 30 30 " with a trailing space; a negative count gives an empty
    // text.
    return QString::number(defaultWidth).append(u' ').repeated(std::max(count, 0));
}

int countFromText(const QString& text)
{
    bool ok = false;
    const int count = text.trimmed().toInt(&ok);
    // Zero and negative numbers pass through unchanged; build clamps them later.
    return ok ? count : 1;
}

QString totalWidthText(const QList<int>& widths)
{
    // Summed in 64 bits, so many large widths cannot overflow; {30, 40} gives "= 70".
    qint64 total = 0;
    for (int width : widths)
        total += width;
    return QStringLiteral("= ") + QString::number(total);
}

QByteArray build(int columns, int rows, const QList<int>& widths, bool invisibleBorders)
{
    columns = std::clamp(columns, 1, kMaxColumns);
    rows = std::clamp(rows, 1, kMaxRows);
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1251\\deff0\\nouicompat\\deflang1049\\deflangfe1049{\\fonttbl{}}"
                     "{\\colortbl ;\\red0\\green0\\blue0;}\\viewkind4\\uc1\\pard\\nowidctlpar\\cf1\\f0\\fs20";
    rtf += "\\trowd\\trgaph10\\trbrdrl\\brdrs\\brdrw10 \\trbrdrt\\brdrs\\brdrw10 \\trbrdrr\\brdrs\\brdrw10 "
           "\\trbrdrb\\brdrs\\brdrw10 \\trpaddl10\\trpaddr10\\trpaddfl3\\trpaddfr3";
    // The visible variant gives each cell border a width, which the invisible one leaves out.
    const char* cellPrefix =
        invisibleBorders ? "\\clbrdrl\\brdrs\\clbrdrt\\brdrs\\clbrdrr\\brdrs\\clbrdrb\\brdrs \\cellx"
                         : "\\clbrdrl\\brdrw10\\brdrs\\clbrdrt\\brdrw10\\brdrs\\clbrdrr\\brdrw10\\brdrs"
                           "\\clbrdrb\\brdrw10\\brdrs \\cellx";
    // \cellx takes a cell's right edge from the row's left, so edges accumulate: widths {30, 40}
    // give 1701, then 1701 + 2268 = 3969.
    qint64 edge = 0;
    for (int column = 0; column < columns; ++column) {
        // Widths beyond the column count are ignored; missing ones take the default width.
        edge += twips(column < widths.size() ? widths[column] : kDefaultWidth);
        rtf += cellPrefix;
        rtf += QByteArray::number(edge);
    }
    // A row is one table paragraph with a \cell per column, closed by \row; all rows repeat this
    // text under the single row definition written above.
    QByteArray row = "\\pard\\intbl\\nowidctlpar";
    for (int column = 0; column < columns; ++column)
        row += " \\cell";
    row += "\\row\r\n";
    rtf += row.repeated(rows);
    // Ends with an ordinary paragraph outside the table before the closing brace.
    rtf += "\\pard\\nowidctlpar}";
    return rtf;
}

bool insert(QTextCursor& cursor, int columns, int rows, const QList<int>& widths, bool invisibleBorders)
{
    RtfReader reader;
    return reader.insert(build(columns, rows, widths, invisibleBorders), cursor);
}

} // namespace vocitor::documents::TableRtf
