/*
 * Shows a tab's bookmarks in a tool window that stays on top. fill loads the lines, each carrying
 * its bookmark item and index in data roles, and selects the first one; the caller then reads the
 * choice through selectedItems, currentItem and currentRow. The toolbar buttons, double clicks and
 * the Enter and Delete keys only emit the go-to, delete, delete-all and split signals and leave
 * the work to whatever is connected. place loads the window's placement, and it is stored again
 * through WindowPlacement after key releases.
 */
#include "documents/ui/TZakBox.h"

#include "common/ui/WindowPlacement.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace vocitor::documents {

namespace {

constexpr int ItemRole = Qt::UserRole;      ///< the bookmark item a line leads to
constexpr int IndexRole = Qt::UserRole + 1; ///< its index among the tab's items
// The point size of the list font, also used to compute the line height in sizeHint.
constexpr int FontSize = 10;

/// Lines on alternating white and light grey, the selected one sky blue in a frame: red while the list has
/// the focus, blue otherwise.
class LineDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        const QRect r = option.rect;
        painter->save();
        // Selection takes precedence over the stripes; counting from row 0, odd rows are grey and
        // even rows white.
        painter->fillRect(r, selected          ? QColor(166, 202, 240)
                             : index.row() % 2 ? QColor(240, 240, 240)
                                               : Qt::white);
        if (selected) {
            painter->setPen(option.state & QStyle::State_HasFocus ? Qt::red : Qt::blue);
            // Shrunk by one pixel so the right and bottom edges of the frame fall inside the cell.
            painter->drawRect(r.adjusted(0, 0, -1, -1));
        }
        painter->setPen(Qt::black);
        // The text starts 4 pixels in, is centred vertically and is kept to one line.
        painter->drawText(r.adjusted(4, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                          index.data(Qt::DisplayRole).toString());
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Every line is FontSize * 11 / 6 pixels high, which is 18 with integer division, whatever
        // the font; the width is the default one.
        return {QStyledItemDelegate::sizeHint(option, index).width(), FontSize * 11 / 6};
    }
};

} // namespace

TZakBox::TZakBox(QWidget* owner, common::PrefsFile* settings)
    : QDialog(owner, Qt::Tool | Qt::WindowStaysOnTopHint), m_list(new QListWidget(this)),
      m_placement(new common::WindowPlacement(this, QStringLiteral("BmkWndOptions"), settings))
{
    setObjectName(QStringLiteral("ZakBox"));
    setWindowTitle(QStringLiteral("Закладки"));
    setMinimumSize(298, 96);
    setMaximumWidth(1280);

    auto* tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("ToolBar1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tools);
    layout->addWidget(m_list);
    // Each button gets its object name, text and tool tip, and the buttons go on the toolbar in
    // the order of these calls.
    const auto add = [&](const char* name, const QString& text, const QString& hint) {
        auto* button = new QToolButton(tools);
        button->setObjectName(QLatin1String(name));
        button->setText(text);
        button->setToolTip(hint);
        tools->addWidget(button);
        return button;
    };
    connect(add("TBDele", QStringLiteral("Удалить (Del)"), QStringLiteral("Удалить (Del)")),
            &QToolButton::clicked, this, &TZakBox::deleteRequested);
    connect(
        add("TBDeleAll", QStringLiteral("Удалить все (Ctrl+Del)"), QStringLiteral("Удалить все (Ctrl+Del)")),
        &QToolButton::clicked, this, &TZakBox::deleteAllRequested);
    connect(add("TBGOTO", QStringLiteral("Перейти (Enter, LeftDblClick)"),
                QStringLiteral("Перейти (Enter, LeftDblClick)")),
            &QToolButton::clicked, this, &TZakBox::goToRequested);
    QToolButton* split =
        add("TBSplit", QStringLiteral("Разделить"), QStringLiteral("Разделить текст на файлы по закладкам"));
    connect(split, &QToolButton::clicked, this, &TZakBox::splitRequested);
    // Exit only hides the window, so its list and its placement remain for the next showing.
    connect(add("TBESC", QStringLiteral("Выйти"), QStringLiteral("Выйти")), &QToolButton::clicked, this,
            &QDialog::hide);

    m_list->setObjectName(QStringLiteral("ListBox1"));
    // Several lines can be selected at once; selectedItems returns them together.
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setItemDelegate(new LineDelegate(m_list));
    QFont font = m_list->font();
    font.setPointSize(FontSize);
    m_list->setFont(font);
    // All lines share the delegate's fixed height, so the list need not measure each item.
    m_list->setUniformItemSizes(true);
    // The filter catches Enter and Delete before the list handles them.
    m_list->installEventFilter(this);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &TZakBox::goToRequested);
    m_placement->storeOnEnter(m_list);
    // The starting size, used until place calls m_placement->load.
    resize(686, 512);
}

void TZakBox::place()
{
    m_placement->load();
}

void TZakBox::fill(const QList<Bookmarks::Line>& lines)
{
    // The old lines are removed first, so fill replaces the list; with no lines, nothing is
    // selected.
    m_list->clear();
    for (const Bookmarks::Line& line : lines) {
        auto* item = new QListWidgetItem(line.snippet, m_list);
        item->setData(ItemRole, line.item);
        item->setData(IndexRole, line.index);
    }
    if (m_list->count() > 0) selectRow(0);
}

QList<int> TZakBox::selectedItems() const
{
    QList<int> indexes;
    for (int row = 0; row < m_list->count(); ++row)
        if (m_list->item(row)->isSelected()) indexes << m_list->item(row)->data(IndexRole).toInt();
    return indexes;
}

QString TZakBox::currentItem() const
{
    const QListWidgetItem* item = m_list->currentItem();
    // Empty when the list has no current line.
    return item ? item->data(ItemRole).toString() : QString();
}

void TZakBox::selectRow(int row)
{
    if (m_list->count() == 0) return;
    // A row past the end selects the last line: row 5 of 3 lines selects row 2. ClearAndSelect
    // drops any other selection.
    m_list->setCurrentRow(std::min(row, m_list->count() - 1), QItemSelectionModel::ClearAndSelect);
}

int TZakBox::currentRow() const
{
    return m_list->currentRow();
}

int TZakBox::count() const
{
    return m_list->count();
}

void TZakBox::keyReleaseEvent(QKeyEvent* event)
{
    // Each key released on the dialog stores the placement.
    m_placement->store();
    QDialog::keyReleaseEvent(event);
}

bool TZakBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            emit goToRequested();
            // Consumed, so the list does not also act on Enter.
            return true;
        }
        if (key->key() == Qt::Key_Delete) {
            // Ctrl+Delete emits deleteAllRequested; Delete without Ctrl emits deleteRequested.
            if (key->modifiers() & Qt::ControlModifier)
                emit deleteAllRequested();
            else
                emit deleteRequested();
            return true;
        }
    }
    // Key releases inside the list store the placement here too and are then passed on unchanged.
    if (watched == m_list && event->type() == QEvent::KeyRelease) m_placement->store();
    return QDialog::eventFilter(watched, event);
}

} // namespace vocitor::documents
