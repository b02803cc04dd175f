#pragma once
// Draws the rows of the template library: alternate white and light grey rows, the selected row sky blue
// in a frame (red while the list has the focus), comment lines in grey.

#include <QStyledItemDelegate>

namespace vocitor::search {

class TemplateListDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr int RowHeight = 18;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace vocitor::search
