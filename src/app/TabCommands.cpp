/*
 * Registers this object's methods as the handlers of the tab and edit commands in the workbench's
 * command registry, so that menus, tool buttons and shortcuts reach them by command id. The
 * methods work on whichever editor the form reports as RichEdit() and on the per-tab lists of the
 * form's workspace (Modi, FNames, NTS), indexed by tab number 1..16, while the page control uses
 * indices 0..15. A move between tabs takes two commands in order: AMoveToAnotherTab records the
 * source tab and selection, and AGetFromTab later moves it to the tab active then. Until
 * AGetFromTab runs, it is the only one of the two commands that is available.
 */
#include "app/TabCommands.h"

#include "app/TForm1.h"
#include "common/Interaction.h"
#include "common/RawEditorText.h"
#include "common/TextUtil.h"
#include "documents/ui/TabEditor.h"
#include "i18n/Messages.h"
#include "workbench/TabLogic.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QToolBar>

using vocitor::workbench::StatisticsTab;
using vocitor::workbench::TabCount;
using vocitor::workbench::tabLabel;

namespace vocitor::app {

using i18n::msg;

TabCommands::TabCommands(TForm1& form) : QObject(&form), m_form(form)
{
    auto bind = [this](const char* id, void (TabCommands::*handler)()) {
        m_form.workbench().commands.setHandler(QString::fromLatin1(id),
                                               [this, handler] { (this->*handler)(); });
    };
    bind("ANew", &TabCommands::ANewExecute);
    bind("ANewAll", &TabCommands::ANewAllExecute);
    bind("ANewAllExCur", &TabCommands::ANewAllExCurExecute);
    bind("AInsAsNew", &TabCommands::AInsAsNewExecute);
    bind("APaste", &TabCommands::AlternatePaste);
    bind("EditPaste", &TabCommands::AlternatePaste);
    bind("AShiftIns", &TabCommands::AlternatePaste);
    bind("APasteAsText", &TabCommands::APasteAsTextExecute);
    bind("AMoveToAnotherTab", &TabCommands::AMoveToAnotherTabExecute);
    bind("AGetFromTab", &TabCommands::AGetFromTabExecute);
    bind("ANumTabs", &TabCommands::ANumTabsExecute);
    m_form.workbench().commands.setHandler(QStringLiteral("AExit"), [this] { m_form.close(); });

    // Each edit command does nothing when no editor is current, so a handler never runs on a null
    // editor.
    auto editorOp = [this](const char* id, auto op) {
        m_form.workbench().commands.setHandler(QString::fromLatin1(id), [this, op] {
            if (m_form.RichEdit()) op(m_form.RichEdit());
        });
    };
    editorOp("EditUndo", [](QTextEdit* e) { e->undo(); });
    editorOp("EditRedo", [](QTextEdit* e) { e->redo(); });
    editorOp("EditCut", [](QTextEdit* e) { e->cut(); });
    editorOp("EditCopy", [](QTextEdit* e) { e->copy(); });
    editorOp("EditDelete", [](QTextEdit* e) { e->textCursor().removeSelectedText(); });
    editorOp("EditSelectAll", [](QTextEdit* e) { e->selectAll(); });

    // Starts unavailable because no move is pending yet; AMoveToAnotherTabExecute enables it.
    m_form.workbench().commands.setAvailable(QStringLiteral("AGetFromTab"), false);
}

bool TabCommands::askSaveActive()
{
    // With the NoModiSave preference set, changes are dropped without a question.
    if (!m_form.activeModified() || m_form.workbench().prefs.NoModiSave) return true;
    const auto answer = common::Interaction::instance().question(
        QStringLiteral("Msg_SaveQuery"), msg(u"Msg_SaveQuery") + QStringLiteral("?"),
        common::Button::Yes | common::Button::No | common::Button::Cancel, common::Button::Yes);
    if (answer == common::Button::Cancel) return false;
    // A Yes answer counts only if saving succeeded, and is false when the workbench has no
    // document controller.
    if (answer == common::Button::Yes)
        return m_form.workbench().documents && m_form.workbench().documents->ASaveExecute();
    // No clears the tab's modified mark, so later questions skip the discarded changes.
    m_form.workspace().Modi[m_form.activeNumber()] = false;
    return true;
}

bool TabCommands::askSaveDisappearing(int visibleTabs)
{
    if (m_form.workbench().prefs.NoModiSave) return true;
    QTabWidget* tabs = m_form.pageControl();
    const int original = tabs->currentIndex();
    // Records the active editor's own modified flag in Modi before other tabs are activated, so
    // that flag is not missed after switching.
    if (m_form.RichEdit() && m_form.RichEdit()->document()->isModified())
        m_form.workspace().Modi[m_form.activeNumber()] = true;
    bool keep = true;
    for (int n = visibleTabs; keep && n < m_form.workspace().NTS && n < StatisticsTab; ++n) {
        const QTextDocument* document = m_form.editor(n)->document();
        if (!m_form.workspace().Modi[n] && !document->isModified()) continue;
        // A tab with no file name and only blank text has nothing worth saving, so no question is
        // asked for it.
        if (m_form.workspace().FNames[n].isEmpty() && common::isBlankText(common::rawEditorText(*document)))
            continue;
        // The document is shown while its question is asked, and saving works on the active tab.
        m_form.activateTab(n - 1);
        const QString text = msg(u"Msg_SaveQuery") + QLatin1Char(' ') + tabLabel(n) + QStringLiteral(" ?");
        const auto answer = common::Interaction::instance().question(
            QStringLiteral("Msg_SaveQuery"), text,
            common::Button::Yes | common::Button::No | common::Button::Cancel, common::Button::Yes);
        // No leaves the document to the hiding, which drops it; until then a later Cancel keeps it unsaved.
        if (answer == common::Button::Cancel)
            keep = false;
        else if (answer == common::Button::Yes)
            keep = m_form.workbench().documents &&
                   m_form.workbench().documents->ASaveExecute(); // unsaved, it is not dropped
    }
    // Brings back the tab that was active before the questions, whatever the answers were.
    m_form.activateTab(original);
    return keep;
}

void TabCommands::ANewExecute()
{
    if (!askSaveActive()) return;
    const int n = m_form.activeNumber();
    // Clears the document only after the save question has passed; Cancel or a failed save leaves
    // it untouched.
    m_form.clearTab(n);
    m_form.workspace().sFileName.clear();
    m_form.PageControl1Change();
}

void TabCommands::ANewAllExecute()
{
    // Clears every tab without asking about unsaved changes.
    for (int n = 1; n <= TabCount; ++n)
        m_form.clearTab(n);
    m_form.workspace().sFileName.clear();
    // Ends a pending move through AGetFromTabExecute, which resets m_moveSource and restores both
    // commands' availability and caption.
    if (m_moveSource >= 0) AGetFromTabExecute();
    m_form.PageControl1Change();
}

void TabCommands::ANewAllExCurExecute()
{
    const int current = m_form.activeNumber();
    for (int n = 1; n <= TabCount; ++n)
        if (n != current) m_form.clearTab(n);
    // Only the status is refreshed here, because the active tab and its document stay the same.
    m_form.StatusExecute();
}

void TabCommands::AInsAsNewExecute()
{
    ANewExecute();
    // Pastes only into a fresh, empty, unnamed tab; if the save question was cancelled, the old
    // document stays modified and nothing is pasted into it.
    if (!m_form.activeModified() && m_form.workspace().FNames[m_form.activeNumber()].isEmpty())
        AlternatePaste();
}

void TabCommands::AlternatePaste()
{
    // A focused text field of a dialog takes the paste itself.
    QWidget* focus = QApplication::focusWidget();
    if (auto* line = qobject_cast<QLineEdit*>(focus)) {
        line->paste();
        return;
    }
    // A text edit in another window, such as a dialog, pastes by itself; the form's own editors
    // take the formatting path below.
    if (auto* text = qobject_cast<QTextEdit*>(focus); text && text->window() != &m_form) {
        text->paste();
        return;
    }
    QTextEdit* edit = m_form.RichEdit();
    if (!edit) return;
    const QString ext = QFileInfo(m_form.workspace().sFileName).suffix().toLower();
    // The suffix is compared in lower case, so "notes.RTF" gives a rich paste and "notes.txt" a
    // plain one.
    const bool rich = ext == QLatin1String("vok") || ext == QLatin1String("rtf");
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data) return;
    // A plain document never receives formatting; the clipboard itself is left as it is.
    documents::pasteInto(*edit, *data, rich);
    m_form.workspace().Modi[m_form.activeNumber()] = true;
    m_form.StatusExecute();
}

void TabCommands::APasteAsTextExecute()
{
    if (m_form.RichEdit()) m_form.RichEdit()->textCursor().insertText(QApplication::clipboard()->text());
}

void TabCommands::AMoveToAnotherTabExecute()
{
    // Stores a page index 0..15; WMove and tabLabel expect tab numbers, hence the +1 where they
    // are called.
    m_moveSource = m_form.pageControl()->currentIndex();
    const QTextCursor c = m_form.RichEdit()->textCursor();
    m_moveSelStart = c.selectionStart();
    m_moveSelLength = c.selectionEnd() - c.selectionStart();
    workbench::CommandRegistry& commands = m_form.workbench().commands;
    commands.setAvailable(QStringLiteral("AMoveToAnotherTab"), false);
    commands.setAvailable(QStringLiteral("AGetFromTab"), true);
    // Appends " <--" and the source tab's label to the caption, so the menu shows where the
    // document will come from.
    commands.setCaption(QStringLiteral("AGetFromTab"), commands.caption(QStringLiteral("AGetFromTab")) +
                                                           QStringLiteral(" <--") +
                                                           tabLabel(m_moveSource + 1));
}

void TabCommands::AGetFromTabExecute()
{
    if (m_moveSource < 0) return;
    const int target = m_form.pageControl()->currentIndex();
    // Getting the document on the tab it came from does no move but still ends the pending move.
    if (target != m_moveSource) m_form.WMove(m_moveSource + 1, target + 1, m_moveSelStart, m_moveSelLength);
    m_moveSource = -1;
    workbench::CommandRegistry& commands = m_form.workbench().commands;
    commands.setAvailable(QStringLiteral("AMoveToAnotherTab"), true);
    commands.setAvailable(QStringLiteral("AGetFromTab"), false);
    const QString text = commands.caption(QStringLiteral("AGetFromTab"));
    // Cuts the caption at its last space, which drops the suffix added when the move began.
    commands.setCaption(QStringLiteral("AGetFromTab"), text.left(text.lastIndexOf(u' ')));
}

void TabCommands::ANumTabsExecute()
{
    const auto answer = common::Interaction::instance().inputText(QStringLiteral("Msg_NumTabs1"),
                                                                  msg(u"Msg_NumTabs1"), msg(u"Msg_NumTabs2"),
                                                                  QString::number(m_form.workspace().NTS));
    if (!answer) return;
    bool ok = false;
    const int value = answer->trimmed().toInt(&ok);
    // Input that is not a number is ignored, and the tab count stays as it is.
    if (!ok) return;
    // Clamps the count, so 1 becomes 2 and a value above TabCount becomes TabCount.
    const int wanted = qBound(2, value, TabCount);
    // The save questions come before NTS changes; a Cancel or a failed save keeps the current
    // number of tabs.
    if (!askSaveDisappearing(wanted)) return;
    m_form.workspace().NTS = wanted;
    m_form.SetNumberOfTabs();
    m_form.StatusExecute();
}

} // namespace vocitor::app
