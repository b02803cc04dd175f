/*
 * Builds and runs the toolbar button chooser. buttonLines turns the static toolButtons table into
 * lines whose caption and description come from the main window's submenu or action. The
 * constructor makes each line a checkable list item holding the button name and description in
 * item data, checks the names found in the "|"-joined string, and shows the selected line's
 * description in the read-only memo. AShowButtonsExecute ties these together: on OK,
 * checkedButtons rebuilds the string, which is stored in the settings, applied to the toolbar and
 * written to the settings file.
 */
#include "workbench/ui/TToolList.h"

#include "common/PrefsFile.h"
#include "common/ui/ModalDialog.h"
#include "workbench/MainView.h"
#include "workbench/SettingsService.h"
#include "workbench/commands/CommandTable.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vocitor::workbench::ui {

namespace {

// The button name, which checkedButtons and CheckDefault compare, is kept in item data apart from
// the caption shown; the description sits in the next role.
constexpr int NameRole = Qt::UserRole;
constexpr int DescriptionRole = Qt::UserRole + 1;

QPushButton* button(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // With autoDefault off, a button does not become the dialog's default when it takes focus.
    b->setAutoDefault(false);
    return b;
}

} // namespace

bool TToolList::isSeparator(const QString& name)
{
    // Compares the characters at indexes 2 to 4: "TBSep1" gives "Sep" and is a separator, while
    // "TBSave" gives "Sav"; a name shorter than five characters yields a shorter string and is
    // never one.
    return name.mid(2, 3) == QLatin1String("Sep");
}

QStringList TToolList::defaultButtons()
{
    QStringList names;
    // Walks the table in order, skipping TBYY and stopping only after TBSep4 has been added, so
    // TBSep4 is itself a default; without a TBSep4 row, every row but TBYY would be.
    for (const ToolButtonRow& row : toolButtons()) {
        const QString name = QString::fromLatin1(row.name);
        if (name == QLatin1String("TBYY")) continue;
        names << name;
        if (name == QLatin1String("TBSep4")) break;
    }
    return names;
}

QString TToolList::paddedDescription(const QString& description)
{
    const qsizetype length = description.size();
    // Integer division: a 120-character description gets (300 - 120) / 45 = 4 line breaks before
    // it, one of 299 characters gets none, and one of 300 or more is returned unchanged.
    return length < 300 ? QString(int((300 - length) / 45), u'\n') + description : description;
}

QList<TToolList::Line> TToolList::buttonLines(MainView& form)
{
    QList<Line> lines;
    for (const ToolButtonRow& row : toolButtons()) {
        Line line{QString::fromLatin1(row.name), {}, {}};
        if (line.name == QLatin1String("TBYY")) continue;
        // A submenu row wins over a command; when the window has no such menu or action, caption
        // and description stay empty.
        if (row.menu) {
            if (QMenu* menu = form.menu(QString::fromLatin1(row.menu))) {
                line.caption = menu->title();
                line.description = menu->menuAction()->statusTip();
            }
        } else if (row.command) {
            if (QAction* action = form.action(QString::fromLatin1(row.command))) {
                line.caption = action->text();
                line.description = action->statusTip();
            }
        }
        if (isSeparator(line.name)) line.caption = QString(150, u'*');
        lines << line;
    }
    return lines;
}

TToolList::TToolList(const QList<Line>& lines, const QString& shown, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ToolList"));
    setWindowTitle(QStringLiteral("Кнопки"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("CheckListBox1"));
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_memo->setReadOnly(true);
    m_memo->setMaximumWidth(220);
    const QStringList checked = shown.split(u'|');
    for (const Line& line : lines) {
        auto* item = new QListWidgetItem(line.caption, m_list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setData(NameRole, line.name);
        item->setData(DescriptionRole, line.description);
        item->setCheckState(checked.contains(line.name) ? Qt::Checked : Qt::Unchecked);
    }

    QPushButton* ok = button(this, "TBOK", QStringLiteral("OK"));
    QPushButton* esc = button(this, "TBESC", QStringLiteral("Esc"));
    QPushButton* all = button(this, "TBCheckAll", QStringLiteral("Отметить все"));
    QPushButton* none = button(this, "TBUncheckAll", QStringLiteral("Очистить все"));
    QPushButton* standard = button(this, "TBCheckDefault", QStringLiteral("По умолчанию"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(esc, &QPushButton::clicked, this, &QDialog::reject);
    connect(all, &QPushButton::clicked, this, &TToolList::CheckAll);
    connect(none, &QPushButton::clicked, this, &TToolList::UncheckAll);
    connect(standard, &QPushButton::clicked, this, &TToolList::CheckDefault);
    // A click on a line and the arrow keys alike select it.
    connect(m_list, &QListWidget::currentRowChanged, this, &TToolList::showDescription);

    auto* top = new QHBoxLayout;
    top->addWidget(m_list, 1);
    top->addWidget(m_memo);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {all, none, standard})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(esc);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    resize(560, 420);

    if (m_list->count() > 0) m_list->setCurrentRow(0);
    // Selecting row 0 already fires currentRowChanged; this call covers an empty list, where no
    // row change happens and the memo is cleared.
    showDescription();
}

void TToolList::showDescription()
{
    const QListWidgetItem* item = m_list->currentItem();
    m_memo->setPlainText(item ? paddedDescription(item->data(DescriptionRole).toString()) : QString());
}

QString TToolList::checkedButtons() const
{
    QStringList names;
    for (int row = 0; row < m_list->count(); ++row) {
        const QListWidgetItem* item = m_list->item(row);
        // Names come out in list order, not in the order of the string that was read: a saved
        // "TBSave|TBNew" comes back as "TBNew|TBSave" when TBNew comes first in the table.
        if (item->checkState() == Qt::Checked) names << item->data(NameRole).toString();
    }
    return names.join(u'|');
}

void TToolList::CheckAll()
{
    for (int row = 0; row < m_list->count(); ++row)
        m_list->item(row)->setCheckState(Qt::Checked);
}

void TToolList::UncheckAll()
{
    for (int row = 0; row < m_list->count(); ++row)
        m_list->item(row)->setCheckState(Qt::Unchecked);
}

void TToolList::CheckDefault()
{
    const QStringList standard = defaultButtons();
    for (int row = 0; row < m_list->count(); ++row) {
        QListWidgetItem* item = m_list->item(row);
        // Lines outside the default set are unchecked, not left as they were.
        item->setCheckState(standard.contains(item->data(NameRole).toString()) ? Qt::Checked : Qt::Unchecked);
    }
}

void TToolList::AShowButtonsExecute(MainView& form, SettingsService& settings)
{
    TToolList dialog(buttonLines(form), settings.prefs().sToolButtons, form.widget());
    // Esc or closing the window leaves the setting, the toolbar and the file untouched.
    if (common::ui::runModal(dialog) != QDialog::Accepted) return;
    settings.prefs().sToolButtons = dialog.checkedButtons();
    form.SetToolButtonsFeatures(settings.prefs().sToolButtons);
    // The value is written straight under Form/ToolButtons, so it reaches the file without a full
    // settings save.
    settings.file().writeValue(u"Form", u"ToolButtons", settings.prefs().sToolButtons);
}

} // namespace vocitor::workbench::ui
