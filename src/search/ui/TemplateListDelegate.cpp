/*
 * Paints one row of the template list by hand. The background is light blue with a red or blue
 * frame when selected; otherwise rows alternate white and light grey. Text is drawn in grey when
 * TemplateLine::isComment holds and black otherwise. Every row has the fixed height RowHeight.
 */
#include "search/ui/TemplateListDelegate.h"

#include "search/TemplateLine.h"

#include <QPainter>

namespace vocitor::search {

void TemplateListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const
{
    const QRect rect = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    if (selected) {
        painter->fillRect(rect, QColor(0xA6, 0xCA, 0xF0));
        const bool focused = option.widget && option.widget->hasFocus();
        // The frame is red only while the view widget has the keyboard focus, so the frame shows
        // whether Enter would go to the list.
        painter->setPen(focused ? Qt::red : Qt::blue);
        // The rectangle is shrunk by one pixel on the right and bottom so the frame's outline
        // stays inside the row.
        painter->drawRect(rect.adjusted(0, 0, -1, -1));
    } else {
        // Odd rows are grey and even rows are white.
        painter->fillRect(rect, index.row() % 2 ? QColor(0xF0, 0xF0, 0xF0) : QColor(Qt::white));
    }
    const QString text = index.data(Qt::DisplayRole).toString();
    painter->setPen(TemplateLine::isComment(text) ? Qt::gray : Qt::black);
    painter->setFont(option.font);
    // The 4-pixel left inset keeps the text off the frame. TextSingleLine keeps each template on
    // one line.
    painter->drawText(rect.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    painter->restore();
}

QSize TemplateListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The default width is kept, but the height is always RowHeight.
    return {QStyledItemDelegate::sizeHint(option, index).width(), RowHeight};
}

} // namespace vocitor::search
