#pragma once
// "Вставить таблицу": the column count, the row count, invisible borders and the widths of the columns in
// millimetres. The count and the widths stay in step while the user types; the table itself is built and
// inserted by the caller from what the dialog holds when it is confirmed.

#include <QDialog>
#include <QList>
#include <QPlainTextEdit>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace vocitor::documents {

/// The widths field: only digits, spaces and backspace can be typed, and a paste keeps only digits and
/// spaces.
class WidthsMemo : public QPlainTextEdit
{
    Q_OBJECT
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
};

class TInta : public QDialog
{
    Q_OBJECT
public:
    explicit TInta(QWidget* parent = nullptr);

    /// A count typed larger than this refills the widths with this many, so that a slip of the keyboard
    /// cannot fill the field with millions of them.
    static constexpr int kMaxRefill = 100;

    /// Before showing: the borders visible again and one default width for each column of the count.
    void prepare();

    int columns() const; ///< the count as typed (1 when it is not a number), before clamping
    int rows() const;    ///< likewise
    QList<int> widths() const;
    bool invisibleBorders() const;

private:
    void countEdited();
    void widthsEdited();
    int defaultWidth() const;

    QLineEdit* m_colCount;
    QLineEdit* m_rowCount;
    QCheckBox* m_invisible;
    WidthsMemo* m_widths;
    QLabel* m_total;
    QLineEdit* m_defaultWidth;
    bool m_syncing = false;
};

} // namespace vocitor::documents
