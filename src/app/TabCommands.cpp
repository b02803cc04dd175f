#include "app/TabCommands.h"

#include "app/TForm1.h"
#include "app/TabEditor.h"
#include "app/core/TabLogic.h"
#include "common/Interaction.h"
#include "common/RawEditorText.h"
#include "common/TextUtil.h"
#include "i18n/Messages.h"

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

namespace vocitor::app {

using i18n::msg;

TabCommands::TabCommands(TForm1& form) : QObject(&form), m_form(form)
{
    auto bind = [this](const char* id, void (TabCommands::*handler)()) {
        m_form.setHandler(QString::fromLatin1(id), [this, handler] { (this->*handler)(); });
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
    bind("AFastTools", &TabCommands::AFastToolsExecute);
    bind("AShowStatusBar", &TabCommands::AShowStatusBarExecute);
    m_form.setHandler(QStringLiteral("AExit"), [this] { m_form.close(); });

    auto editorOp = [this](const char* id, auto op) {
        m_form.setHandler(QString::fromLatin1(id), [this, op] {
            if (m_form.RichEdit)
                op(m_form.RichEdit);
        });
    };
    editorOp("EditUndo", [](QTextEdit* e) { e->undo(); });
    editorOp("EditRedo", [](QTextEdit* e) { e->redo(); });
    editorOp("EditCut", [](QTextEdit* e) { e->cut(); });
    editorOp("EditCopy", [](QTextEdit* e) { e->copy(); });
    editorOp("EditDelete", [](QTextEdit* e) { e->textCursor().removeSelectedText(); });
    editorOp("EditSelectAll", [](QTextEdit* e) { e->selectAll(); });

    if (QAction* accept = m_form.action(QStringLiteral("AGetFromTab")))
        accept->setEnabled(false);
    if (QAction* a = m_form.action(QStringLiteral("AFastTools")))
        a->setChecked(true);
    if (QAction* a = m_form.action(QStringLiteral("AShowStatusBar")))
        a->setChecked(true);
}

bool TabCommands::askSaveActive()
{
    if (!m_form.activeModified() || m_form.NoModiSave)
        return true;
    const auto answer = common::Interaction::instance().question(
        QStringLiteral("Msg_SaveQuery"), msg(u"Msg_SaveQuery") + QStringLiteral("?"),
        common::Button::Yes | common::Button::No | common::Button::Cancel, common::Button::Yes);
    if (answer == common::Button::Cancel)
        return false;
    if (answer == common::Button::Yes)
        return m_form.ASaveExecute && m_form.ASaveExecute();
    m_form.Modi[m_form.activeNumber()] = false;
    return true;
}

bool TabCommands::askSaveDisappearing(int visibleTabs)
{
    if (m_form.NoModiSave)
        return true;
    QTabWidget* tabs = m_form.pageControl();
    const int original = tabs->currentIndex();
    if (m_form.RichEdit && m_form.RichEdit->document()->isModified())
        m_form.Modi[m_form.activeNumber()] = true;
    bool keep = true;
    for (int n = visibleTabs; keep && n < m_form.NTS && n < StatisticsTab; ++n) {
        const QTextDocument* document = m_form.editor(n)->document();
        if (!m_form.Modi[n] && !document->isModified())
            continue;
        if (m_form.FNames[n].isEmpty() && common::isBlankText(common::rawEditorText(*document)))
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
            keep = m_form.ASaveExecute && m_form.ASaveExecute(); // unsaved, it is not dropped
    }
    m_form.activateTab(original);
    return keep;
}

void TabCommands::ANewExecute()
{
    if (!askSaveActive())
        return;
    const int n = m_form.activeNumber();
    m_form.clearTab(n);
    m_form.sFileName.clear();
    m_form.PageControl1Change();
}

void TabCommands::ANewAllExecute()
{
    for (int n = 1; n <= TabCount; ++n)
        m_form.clearTab(n);
    m_form.sFileName.clear();
    if (m_moveSource >= 0)
        AGetFromTabExecute();
    m_form.PageControl1Change();
}

void TabCommands::ANewAllExCurExecute()
{
    const int current = m_form.activeNumber();
    for (int n = 1; n <= TabCount; ++n)
        if (n != current)
            m_form.clearTab(n);
    m_form.StatusExecute();
}

void TabCommands::AInsAsNewExecute()
{
    ANewExecute();
    if (!m_form.activeModified() && m_form.FNames[m_form.activeNumber()].isEmpty())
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
    if (auto* text = qobject_cast<QTextEdit*>(focus); text && text->window() != &m_form) {
        text->paste();
        return;
    }
    QTextEdit* edit = m_form.RichEdit;
    if (!edit)
        return;
    const QString ext = QFileInfo(m_form.sFileName).suffix().toLower();
    const bool rich = ext == QLatin1String("vok") || ext == QLatin1String("rtf");
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data)
        return;
    // A plain document never receives formatting; the clipboard itself is left as it is.
    pasteInto(*edit, *data, rich);
    m_form.Modi[m_form.activeNumber()] = true;
    m_form.StatusExecute();
}

void TabCommands::APasteAsTextExecute()
{
    if (m_form.RichEdit)
        m_form.RichEdit->textCursor().insertText(QApplication::clipboard()->text());
}

void TabCommands::AMoveToAnotherTabExecute()
{
    m_moveSource = m_form.pageControl()->currentIndex();
    const QTextCursor c = m_form.RichEdit->textCursor();
    m_moveSelStart = c.selectionStart();
    m_moveSelLength = c.selectionEnd() - c.selectionStart();
    QAction* move = m_form.action(QStringLiteral("AMoveToAnotherTab"));
    QAction* accept = m_form.action(QStringLiteral("AGetFromTab"));
    move->setEnabled(false);
    accept->setEnabled(true);
    accept->setText(accept->text() + QStringLiteral(" <--") + tabLabel(m_moveSource + 1));
}

void TabCommands::AGetFromTabExecute()
{
    if (m_moveSource < 0)
        return;
    const int target = m_form.pageControl()->currentIndex();
    if (target != m_moveSource)
        WMove(m_moveSource + 1, target + 1, m_moveSelStart, m_moveSelLength);
    m_moveSource = -1;
    QAction* move = m_form.action(QStringLiteral("AMoveToAnotherTab"));
    QAction* accept = m_form.action(QStringLiteral("AGetFromTab"));
    move->setEnabled(true);
    accept->setEnabled(false);
    const QString text = accept->text();
    accept->setText(text.left(text.lastIndexOf(u' ')));
}

bool TabCommands::WMove(int from, int to, int selStart, int selLength)
{
    if (from < 1 || from > TabCount)
        from = TabCount;
    if (to < 1 || to > TabCount || from == to)
        return false;
    const auto inUse = [this](int n) { return n == StatisticsTab || n < m_form.NTS; };
    if (!inUse(from) || !inUse(to))
        return false;
    QTextEdit* source = m_form.editor(from);
    QTextEdit* target = m_form.editor(to);
    // The document moves in memory with its formatting: no transfer file, nothing saved on the user's behalf.
    const bool modified = m_form.Modi[from] || source->document()->isModified();
    const QString name = m_form.FNames[from];
    target->setAcceptRichText(source->acceptRichText());
    auto* tabTarget = qobject_cast<TabEditor*>(target);
    if (tabTarget)
        tabTarget->prepareForLoading();
    target->clear();
    QTextCursor(target->document()).insertFragment(QTextDocumentFragment(source->document()));
    if (tabTarget)
        tabTarget->chooseLineBreaking();
    target->document()->setModified(false);
    m_form.FNames[to] = name;
    m_form.BookMarks[to] = m_form.BookMarks[from];
    m_form.Modi[to] = modified || name.isEmpty();
    m_form.PicIndex[to] = m_form.PicIndex[from];
    m_form.GalleryList.moveTab(from - 1, to - 1);
    m_form.APTitle(name, to - 1);
    m_form.clearTab(from);
    m_form.CharPos[to] = selStart;
    QTextCursor c = target->textCursor();
    const int end = target->document()->characterCount() - 1;
    c.setPosition(qBound(0, selStart, end));
    c.setPosition(qBound(0, selStart + selLength, end), QTextCursor::KeepAnchor);
    target->setTextCursor(c);
    m_form.activateTab(to - 1);
    target->ensureCursorVisible();
    target->setFocus();
    return true;
}

void TabCommands::ANumTabsExecute()
{
    const auto answer = common::Interaction::instance().inputText(
        QStringLiteral("Msg_NumTabs1"), msg(u"Msg_NumTabs1"), msg(u"Msg_NumTabs2"), QString::number(m_form.NTS));
    if (!answer)
        return;
    bool ok = false;
    const int value = answer->trimmed().toInt(&ok);
    if (!ok)
        return;
    const int wanted = qBound(2, value, TabCount);
    if (!askSaveDisappearing(wanted))
        return;
    m_form.NTS = wanted;
    m_form.SetNumberOfTabs();
    m_form.StatusExecute();
}

void TabCommands::AFastToolsExecute()
{
    auto* bar = m_form.findChild<QToolBar*>(QStringLiteral("ToolBar1"));
    bar->setVisible(!bar->isVisible());
    m_form.action(QStringLiteral("AFastTools"))->setChecked(bar->isVisible());
    m_form.PageControl1Change();
}

void TabCommands::AShowStatusBarExecute()
{
    QStatusBar* bar = m_form.statusBar();
    bar->setVisible(!bar->isVisible());
    m_form.action(QStringLiteral("AShowStatusBar"))->setChecked(bar->isVisible());
    m_form.PageControl1Change();
}

} // namespace vocitor::app
