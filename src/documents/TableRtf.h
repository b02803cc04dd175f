#pragma once
// The table the "Таблица" command inserts: its RTF text, built from the dialog's column count, row count and
// column widths in millimetres, and the dialog's rules for keeping the count and the widths in step.

#include <QByteArray>
#include <QList>
#include <QString>

class QTextCursor;

namespace vocitor::documents::TableRtf {

inline constexpr int kMaxColumns = 10;
inline constexpr int kMaxRows = 100;
inline constexpr int kDefaultWidth = 30; ///< millimetres of a column the dialog adds
/// A width beyond this many millimetres (a slip of the keyboard) is taken as this many.
inline constexpr int kMaxWidth = 99999;

/// Twips of a width in millimetres: round(mm × 56.693), a half rounded to the even number.
int twips(int millimetres);

/// The widths typed in the dialog: the numbers between spaces (anything but digits is a separator).
QList<int> parseWidths(const QString& memo);
/// The widths the dialog shows for a column count: the default width and a space, `count` times.
QString widthsForCount(int count, int defaultWidth = kDefaultWidth);
/// The column count a typed text stands for: its number, or 1 when it is not one.
int countFromText(const QString& text);
/// The dialog's "= " line under the widths.
QString totalWidthText(const QList<int>& widths);

/// The RTF of a table of `columns` × `rows` empty cells (clamped to 1..10 and 1..100). Cell n ends at the
/// running total of the first n widths in twips; missing widths are the default width, and at most
/// `columns` boundaries are written, so every row has as many boundaries as cells.
QByteArray build(int columns, int rows, const QList<int>& widths, bool invisibleBorders);

/// Inserts the table at the cursor, in place of its selection, as one undo step, through the RTF reader
/// (the clipboard is not used). True when the document changed.
bool insert(QTextCursor& cursor, int columns, int rows, const QList<int>& widths, bool invisibleBorders);

} // namespace vocitor::documents::TableRtf
