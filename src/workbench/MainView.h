#pragma once
// The main window as the program's parts see it: the editors of the tabs, the status bar, captions and
// progress. Controllers are given this and the workbench, never the window's class, so that they live
// beside their subsystem and the window can change without them.

#include "workbench/Workbench.h"

#include <QString>
#include <functional>

class QAction;
class QMenu;
class QTabWidget;
class QTextEdit;
class QWidget;

namespace vocitor::workbench {

struct StatusInput;

class MainView
{
public:
    virtual ~MainView() = default;

    virtual Workbench& workbench() = 0;
    Workspace& workspace() { return workbench().workspace; }
    RunState& runState() { return workbench().run; }
    const QString& StartDir() { return workbench().StartDir; }

    /// The window itself: the parent of the controllers' objects and dialogs.
    virtual QWidget* widget() = 0;
    /// The window is on screen (a headless run never shows it).
    virtual bool isShown() const = 0;
    /// Closes the window as the user would (unsaved documents are asked about); false when it stays.
    virtual bool closeWindow() = 0;
    /// Asks about saving every modified tab, as closing does; false when the user cancelled.
    virtual bool askSaveAll() = 0;
    /// Memory ran out: says so and closes the window once the work has unwound.
    virtual void OutOfMemory() = 0;

    /// The editor most operations work on: the active tab's, or the one an operation took up.
    virtual QTextEdit* RichEdit() const = 0;
    virtual void setRichEdit(QTextEdit* editor) = 0;
    /// The hidden editor for conversions and scripts.
    virtual QTextEdit* BufferEdit() const = 0;
    virtual QTextEdit* editor(int number) const = 0; ///< tab number 1..16
    virtual int activeNumber() const = 0;            ///< 1..16
    virtual QTabWidget* pageControl() const = 0;
    /// Activates a tab by index 0..15 (a hidden tab is not activated) and runs PageControl1Change.
    virtual void activateTab(int index) = 0;
    virtual void PageControl1Change() = 0;
    /// Clears a tab's document and state (the editor, name, bookmarks, pictures, modified mark, caption).
    virtual void clearTab(int number) = 0;
    /// Moves the document of tab `from` (1..16; outside: the statistics tab) with its state to tab `to`,
    /// selects selLength characters from selStart there and shows it; `from` is left empty. False when
    /// either tab is hidden or they are the same.
    virtual bool WMove(int from, int to, int selStart, int selLength) = 0;
    virtual void SetNumberOfTabs() = 0;
    /// Shows the paste-as-text and insert-picture items only where rich text can be saved.
    virtual void SetRTFFeatures() = 0;
    /// Shows the tool buttons named in `names` ("TBNew|TBOpen|..."), whole names, case-sensitive; TBYY is
    /// always shown.
    virtual void SetToolButtonsFeatures(const QString& names) = 0;

    virtual QAction* action(const QString& id) const = 0; ///< nullptr for an unknown id
    virtual QMenu* menu(const QString& name) const = 0;   ///< a menu or submenu by objectName

    virtual void StatusExecute() = 0;
    virtual void ReportReady(bool pageupd) = 0;
    /// Puts a plain-text report into the statistics tab, in place of what it held, and shows that tab.
    virtual void showReport(const QString& text) = 0;
    virtual void APTitle(const QString& fileName, int index) = 0;
    virtual void GoodMainFormCap() = 0;
    /// Sets the text of a status bar panel (0..4) until the next status refresh.
    virtual void setStatusPanelText(int panel, const QString& text) = 0;
    virtual QString statusPanelText(int panel) const = 0;
    /// Lets a controller add what it knows to every status refresh (read position, markup caption, ...).
    virtual void addStatusContributor(std::function<void(StatusInput&)> contributor) = 0;
    /// Sets the thin progress bar of the status bar (0 resets it).
    virtual void setProgress(int value, int maximum = 100) = 0;
    /// Shows a recording's percentage in status panel 2, the application title and the taskbar.
    virtual void showAudioProgress(int percent) = 0;
    /// Sets the taskbar's progress (0 clears it).
    virtual void showTaskbarProgress(int percent) = 0;
};

} // namespace vocitor::workbench
