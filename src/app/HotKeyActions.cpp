#include "app/HotKeyActions.h"

#include "workbench/Workbench.h"

#include <QClipboard>
#include <QGuiApplication>

namespace vocitor::app {

HotKeyActions::HotKeyActions(workbench::Workbench& workbench, bool copySelectionFirst)
    : m_wb(workbench), m_copySelectionFirst(copySelectionFirst)
{
    otherProgramSelection = [] {
        // On X11 whatever is selected in any program is the primary selection; there is no need to
        // send that program a copy key and wait for it.
        QClipboard* clipboard = QGuiApplication::clipboard();
        return clipboard->supportsSelection() ? clipboard->text(QClipboard::Selection) : QString();
    };
}

void HotKeyActions::trigger(const char* id)
{
    m_wb.commands.run(QString::fromLatin1(id));
}

void HotKeyActions::run(int id)
{
    switch (id) {
    case 1:
    case 2:
        trigger("EditPaste");
        break;
    case 3:
        trigger(m_wb.run.Pause ? "ASpeak" : "APause");
        break;
    case 4:
        trigger(m_wb.run.Speak ? "AStop" : "ASpeak");
        break;
    case 5:
        // As a copy key would: the selection replaces the clipboard, which is then read; with nothing
        // selected the clipboard stays as it was.
        if (m_copySelectionFirst && otherProgramSelection) {
            const QString selected = otherProgramSelection();
            if (!selected.isEmpty()) QGuiApplication::clipboard()->setText(selected);
        }
        trigger("ACBSpeak");
        break;
    case 6:
        m_wb.run.Basta = true;
        break;
    default:
        break;
    }
}

} // namespace vocitor::app
