/*
 * Provides the table dialog and its widths field. WidthsMemo lets only digits and spaces into the
 * widths, whether typed or pasted. In TInta, editing the column count rebuilds the widths with
 * default values, and editing the widths rewrites the count to their number; m_syncing stops each
 * update from echoing back through the other field's signal. The total label follows every change
 * to the widths. prepare runs before each showing, and the caller reads the accessors after the
 * dialog is accepted.
 */
#include "documents/ui/TInta.h"

#include "common/ui/WindowPlacement.h"
#include "documents/TableRtf.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vocitor::documents {

namespace {

bool digitOrSpace(QChar c)
{
    return (c >= u'0' && c <= u'9') || c == u' ';
}

QLabel* label(QWidget* parent, const char* name, const QString& text, QWidget* buddy)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setBuddy(buddy);
    return l;
}

} // namespace

void WidthsMemo::keyPressEvent(QKeyEvent* event)
{
    // Keys that type nothing (moving, selecting, deleting, shortcuts) work as usual; of those that type,
    // digits, the space and backspace only. Enter is a character here too and types no line break.
    const QString text = event->text();
    // Return and Enter count as typing even though their text is not printable, so the check below
    // swallows them. Backspace and Delete carry no printable text and pass through.
    const bool types = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                       (!text.isEmpty() && text.at(0).isPrint());
    // Any other character, such as a letter or a comma, makes the whole key press be dropped.
    if (types && !std::all_of(text.begin(), text.end(), digitOrSpace)) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

bool WidthsMemo::canInsertFromMimeData(const QMimeData* source) const
{
    // Only text is accepted from a paste or a drop; anything else is refused before
    // insertFromMimeData runs.
    return source && source->hasText();
}

void WidthsMemo::insertFromMimeData(const QMimeData* source)
{
    if (!source) return;
    QString kept;
    // Every other character is dropped: pasting "12, 30mm" inserts "12 30".
    for (const QChar c : source->text())
        if (digitOrSpace(c)) kept += c;
    insertPlainText(kept);
}

TInta::TInta(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Inta"));
    setWindowTitle(QStringLiteral("Вставить таблицу"));

    m_colCount = new QLineEdit(QStringLiteral("1"), this);
    m_colCount->setObjectName(QStringLiteral("eColCount"));
    m_colCount->setToolTip(QStringLiteral("1..10"));
    m_rowCount = new QLineEdit(QStringLiteral("1"), this);
    m_rowCount->setObjectName(QStringLiteral("eRowCount"));
    m_rowCount->setToolTip(QStringLiteral("1..100"));
    m_invisible = new QCheckBox(QStringLiteral("Невидимые границы"), this);
    m_invisible->setObjectName(QStringLiteral("chkbInvisibleBorders"));
    m_widths = new WidthsMemo(this);
    m_widths->setObjectName(QStringLiteral("MemoColWidth"));
    // Tab moves the focus instead of being typed into the field.
    m_widths->setTabChangesFocus(true);
    m_total = new QLabel(QStringLiteral("="), this);
    m_total->setObjectName(QStringLiteral("lbTotalWidth"));
    // Not shown: the width a new column gets, as the command sets it.
    m_defaultWidth = new QLineEdit(QString::number(TableRtf::kDefaultWidth), this);
    m_defaultWidth->setObjectName(QStringLiteral("sDefaultColWidth"));
    m_defaultWidth->hide();

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Отмена"), this);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* counts = new QFormLayout;
    counts->addRow(label(this, "lbColCount", QStringLiteral("Число колонок"), m_colCount), m_colCount);
    counts->addRow(label(this, "lbRowCount", QStringLiteral("Число строк"), m_rowCount), m_rowCount);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(counts);
    layout->addWidget(m_invisible);
    layout->addWidget(label(this, "lbColWidth", QStringLiteral("Ширина колонок, мм"), m_widths));
    layout->addWidget(m_widths, 1);
    layout->addWidget(m_total);
    layout->addLayout(buttons);

    // The count drives the widths and the widths drive the count; countEdited and widthsEdited
    // break the loop through m_syncing.
    connect(m_colCount, &QLineEdit::textChanged, this, &TInta::countEdited);
    connect(m_widths, &QPlainTextEdit::textChanged, this, &TInta::widthsEdited);
    common::WindowPlacement::placeCentred(this, QSize(214, 255));
}

void TInta::prepare()
{
    m_invisible->setChecked(false);
    // Blocks widthsEdited so that the refill does not write the number of widths back into the
    // count: a kept count of 250 gets 100 widths and still reads 250. For the same reason the
    // total is set by hand.
    const QSignalBlocker quiet(m_widths);
    m_widths->setPlainText(TableRtf::widthsForCount(
        std::min(TableRtf::countFromText(m_colCount->text()), kMaxRefill), defaultWidth()));
    m_total->setText(TableRtf::totalWidthText(widths()));
    // Centres the dialog again at its current size.
    common::WindowPlacement::placeCentred(this, size());
}

void TInta::countEdited()
{
    // Set while widthsEdited writes the count, so that write does not rebuild the widths just
    // typed.
    if (m_syncing) return;
    const int count = TableRtf::countFromText(m_colCount->text());
    // When the count already matches the widths, they stay as the user set them. Otherwise all of
    // them are replaced with default widths, not extended.
    if (count == widths().size()) return;
    m_syncing = true;
    // Setting the widths fires widthsEdited, which updates the total but sees m_syncing and leaves
    // the count text alone.
    m_widths->setPlainText(TableRtf::widthsForCount(std::min(count, kMaxRefill), defaultWidth()));
    m_total->setText(TableRtf::totalWidthText(widths()));
    m_syncing = false;
}

void TInta::widthsEdited()
{
    const QList<int> typed = widths();
    // The total is updated even during a sync, since the widths did change.
    m_total->setText(TableRtf::totalWidthText(typed));
    if (m_syncing) return;
    m_syncing = true;
    // The count becomes the number of widths that parseWidths returns; writing it fires
    // countEdited, which returns because m_syncing is set.
    m_colCount->setText(QString::number(typed.size()));
    m_syncing = false;
}

int TInta::defaultWidth() const
{
    const int width = TableRtf::countFromText(m_defaultWidth->text());
    // A hidden value that does not parse, or is not positive, falls back to kDefaultWidth; a
    // larger one is capped at kMaxWidth.
    return width > 0 ? std::min(width, TableRtf::kMaxWidth) : TableRtf::kDefaultWidth;
}

int TInta::columns() const
{
    return TableRtf::countFromText(m_colCount->text());
}

int TInta::rows() const
{
    return TableRtf::countFromText(m_rowCount->text());
}

QList<int> TInta::widths() const
{
    return TableRtf::parseWidths(m_widths->toPlainText());
}

bool TInta::invisibleBorders() const
{
    return m_invisible->isChecked();
}

} // namespace vocitor::documents
