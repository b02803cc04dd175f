#pragma once
// What the five global hot keys do in the main window: paste, pause or resume, stop or start reading,
// read the clipboard, and the stop request for long operations.

#include <QString>
#include <functional>

namespace vocitor::workbench {
class Workbench;
}

namespace vocitor::app {

class HotKeyActions
{
public:
    /// With `copySelectionFirst` (the GK3Advanced setting) the clipboard key first copies what the other
    /// program has selected.
    HotKeyActions(workbench::Workbench& workbench, bool copySelectionFirst);

    /// Whether the clipboard key first copies what the other program has selected (GK3Advanced).
    void setCopySelectionFirst(bool on) { m_copySelectionFirst = on; }

    /// Runs the action of hot key `id` (1 and 2 paste, 3 pause/resume, 4 stop/start, 5 clipboard, 6 stop).
    void run(int id);

    /// What another program has selected: on X11 the primary selection, elsewhere nothing. Replaceable.
    std::function<QString()> otherProgramSelection;

private:
    void trigger(const char* id);

    workbench::Workbench& m_wb;
    bool m_copySelectionFirst;
};

} // namespace vocitor::app
