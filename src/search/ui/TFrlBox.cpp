/*
 * A tool dialog that lists the lines of a TemplateLibrary, lets the user apply one, and lets the
 * user edit the whole list as plain text. A stacked widget switches between the list page and the
 * editor page. TBEditClick copies the list into the editor. TBSaveClick writes the editor text
 * through the library and copies it back into the list only when the save succeeds. The Apply
 * button, a double click and Enter (caught by eventFilter) all go through TBGOTOClick, which emits
 * templateChosen. The Save button is enabled only while the editor page is shown.
 */
#include "search/ui/TFrlBox.h"

#include "common/Interaction.h"
#include "i18n/Messages.h"
#include "search/TemplateLine.h"
#include "search/ui/TemplateListDelegate.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>

namespace vocitor::search {

namespace {

// Auto-default is turned off so that Enter in the dialog does not click a default button; Enter in
// the list is handled by eventFilter instead.
QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QString& hint)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hint);
    b->setAutoDefault(false);
    return b;
}

} // namespace

TFrlBox::TFrlBox(QWidget* parent) : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("FrlBox"));
    setWindowTitle(QStringLiteral("Шаблоны"));

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("ListBox1"));
    QFont font = m_list->font();
    font.setPointSize(10);
    m_list->setFont(font);
    // Uniform item sizes let the list skip measuring each row. This holds because the delegate's
    // sizeHint always returns RowHeight as the height.
    m_list->setItemDelegate(new TemplateListDelegate(m_list));
    m_list->setUniformItemSizes(true);
    // The filter turns Return and Enter in the list into applying the current line, like a double
    // click.
    m_list->installEventFilter(this);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { TBGOTOClick(); });

    m_editor = new QPlainTextEdit(this);
    m_editor->setObjectName(QStringLiteral("MemoFrl"));
    m_editor->setLineWrapMode(QPlainTextEdit::NoWrap);

    m_pages = new QStackedWidget(this);
    // The list is added first, so it is the page shown when the dialog opens.
    m_pages->addWidget(m_list);
    m_pages->addWidget(m_editor);

    auto* go = button(this, "TBGOTO", QStringLiteral("Перейти (Enter, LeftDblClick)"),
                      QStringLiteral("Применить выбранный шаблон"));
    auto* edit = button(this, "TBEdit", QStringLiteral("Редактировать"),
                        QStringLiteral("Редактировать список шаблонов"));
    m_save = button(this, "TBSave", QStringLiteral("Сохранить"), QStringLiteral("Сохранить список шаблонов"));
    // Save stays disabled until TBEditClick shows the editor page.
    m_save->setEnabled(false);
    auto* quit = button(this, "TBESC", QStringLiteral("Выйти"), QStringLiteral("Закрыть окно"));
    connect(go, &QPushButton::clicked, this, &TFrlBox::TBGOTOClick);
    connect(edit, &QPushButton::clicked, this, &TFrlBox::TBEditClick);
    connect(m_save, &QPushButton::clicked, this, &TFrlBox::TBSaveClick);
    connect(quit, &QPushButton::clicked, this, &TFrlBox::TBESCClick);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {go, edit, m_save})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(quit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_pages);
    resize(686, 512);
}

// Clearing also drops the current row, so callers choose the selection afterwards, as TBSaveClick
// does.
void TFrlBox::setLines(const QStringList& lines)
{
    m_list->clear();
    m_list->addItems(lines);
}

// These are the rows as shown in the list, not the file, and they are what TBEditClick puts into
// the editor.
QStringList TFrlBox::lines() const
{
    QStringList result;
    for (int i = 0; i < m_list->count(); ++i)
        result << m_list->item(i)->text();
    return result;
}

void TFrlBox::reload()
{
    setLines(m_library.load());
}

void TFrlBox::selectRow(int row)
{
    m_list->setCurrentRow(row);
}

QString TFrlBox::currentLine() const
{
    const QListWidgetItem* item = m_list->currentItem();
    // With no current item (an empty list or nothing selected) the result is an empty string,
    // which TBGOTOClick ignores.
    return item ? item->text() : QString();
}

void TFrlBox::TBGOTOClick()
{
    const QString line = currentLine();
    // Lines of whitespace only and comment lines, as judged by TemplateLine::isComment, are never
    // emitted.
    if (line.trimmed().isEmpty() || TemplateLine::isComment(line)) return;
    emit templateChosen(line);
}

void TFrlBox::TBEditClick()
{
    // Rows are joined with the same '\n' that TBSaveClick splits on, so each row becomes one
    // editor line.
    m_editor->setPlainText(lines().join(u'\n'));
    m_pages->setCurrentWidget(m_editor);
    m_save->setEnabled(true);
    m_editor->setFocus();
}

void TFrlBox::TBSaveClick()
{
    // Splitting gives one entry per editor line, and the loop then drops empty entries at the end
    // only. For example, "a\n\nb\n\n" gives ["a","","b","",""] and is saved as ["a","","b"].
    QStringList edited = m_editor->toPlainText().split(u'\n');
    while (!edited.isEmpty() && edited.back().isEmpty())
        edited.removeLast();
    QString why;
    if (!m_library.save(edited, &why)) {
        // The edited list stays in the editor, so that nothing typed is lost and saving can be tried again.
        common::Interaction::instance().message(QStringLiteral("Msg_CannotCreate"),
                                                i18n::msg(u"Msg_CannotCreate") + QStringLiteral(" \"") +
                                                    m_library.path() + QStringLiteral("\"\n") + why,
                                                common::MessageKind::Error);
        return;
    }
    setLines(edited);
    // After a successful save the first row is selected, or no row when the list is empty.
    selectRow(edited.isEmpty() ? -1 : 0);
    m_pages->setCurrentWidget(m_list);
    m_save->setEnabled(false);
    m_list->setFocus();
}

// Unsaved editor text is not copied back, so leaving this way drops any edits.
void TFrlBox::TBESCClick()
{
    m_pages->setCurrentWidget(m_list);
    m_save->setEnabled(false);
    close();
}

bool TFrlBox::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses aimed at the list are intercepted. Return and keypad Enter are consumed so
    // the list never sees them, and every other event goes on to QDialog.
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            TBGOTOClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace vocitor::search
