#pragma once
// The main window: sixteen document tabs, the hidden editor, toolbars, menus and the status bar.
// It holds the per-tab state and puts the window together; the logic of commands lives in
// controllers (TabCommands, ...) and in the cores.

#include "workbench/MainView.h"
#include "workbench/Workbench.h"

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QProgressBar;
class QSpinBox;
class QSplitter;
class QTabWidget;
class QTextEdit;
class QToolBar;

namespace vocitor::app {

class TForm1 : public QMainWindow, public workbench::MainView
{
    Q_OBJECT
public:
    explicit TForm1(workbench::Workbench& workbench, QWidget* parent = nullptr);
    ~TForm1() override;

    /// The window of a workbench it makes and owns (for tests that need no other part).
    explicit TForm1(const QString& startDir, QWidget* parent = nullptr);

    workbench::Workbench& workbench() override { return m_wb; }
    QWidget* widget() override { return this; }
    bool isShown() const override { return isVisible(); }
    bool closeWindow() override { return close(); }
    void showTaskbarProgress(int percent) override { emit progressChanged(percent); }

    /// The editor most operations work on: the active tab's, or the one an operation took up.
    QTextEdit* RichEdit() const override { return m_richEdit; }
    void setRichEdit(QTextEdit* editor) override { m_richEdit = editor; }
    /// The hidden editor for conversions and scripts.
    QTextEdit* BufferEdit() const override { return m_bufferEdit; }
    /// 1 normal, 3 maximized, 6 minimized.
    int WindowShowState() const { return m_windowShowState; }

    /// Shows a recording's percentage ("Аудио=NN%") in status panel 2, the application title and the
    /// taskbar.
    void showAudioProgress(int percent) override;

    /// Lets a controller add what it knows to every status refresh (read position, markup caption, ...).
    void addStatusContributor(std::function<void(workbench::StatusInput&)> contributor) override;

    QTextEdit* editor(int number) const override; ///< tab number 1..16
    int activeNumber() const override;            ///< 1..16
    QTabWidget* pageControl() const override { return m_pageControl; }
    QAction* action(const QString& id) const override; ///< nullptr for an unknown id
    QMenu* menu(const QString& name) const override;   ///< a menu or submenu by objectName
    /// Memory ran out: says so (Msg_Oops) and closes the main window as soon as the work has unwound, so
    /// that unsaved documents are still asked about.
    void OutOfMemory() override;

    void PageControl1Change() override;
    /// Shows the paste-as-text and insert-picture menu items only where rich text can be saved (.vok, .rtf).
    void SetRTFFeatures() override;
    void StatusExecute() override;
    void SetNumberOfTabs() override;
    void ReportReady(bool pageupd) override;
    void showReport(const QString& text) override;
    void TextModificationReady();
    void APTitle(const QString& fileName, int index) override;
    void GoodMainFormCap() override;
    int WhereToPlace(const QString& fileName) const { return m_ws.WhereToPlace(fileName); }
    /// The name of the voice chosen in the voice list; empty when there is none.
    QString currentVoiceName() const;
    /// The entries of the voice list.
    QStringList voiceNames() const;
    /// The rate and pitch boxes of the voice toolbar.
    int voiceRate() const;
    int voicePitch() const;
    /// Activates a tab by index 0..15 (a hidden tab is not activated) and runs PageControl1Change.
    void activateTab(int index) override;
    /// Moves the document of tab `from` (1..16; outside: the statistics tab) with its name, bookmarks,
    /// pictures and modified mark to tab `to`, selects selLength characters from selStart there and shows
    /// it; `from` is left empty. False when either tab is hidden or they are the same.
    bool WMove(int from, int to, int selStart, int selLength) override;
    /// Sets the text of a status bar panel (0..4) until the next status refresh.
    void setStatusPanelText(int panel, const QString& text) override;
    /// Clears a tab's document and state (the editor, name, bookmarks, pictures, modified mark, caption).
    void clearTab(int number) override;
    /// The active tab has unsaved changes (its editor's own flag or its mark).
    bool activeModified() const { return m_ws.activeModified(); }
    /// Asks about saving every modified tab, as closing does; false when the user cancelled.
    bool askSaveAll() override { return FormCloseQuery(); }

    /// Opens a file handed over by a second copy of the program.
    void openFromOtherCopy(const QString& fileName);
    /// Opens the documents of StartupTabs and activates the last entry.
    void restoreStartupTabs();

    /// Shows the tool buttons named in `names` ("TBNew|TBOpen|..."), whole names, case-sensitive;
    /// TBYY is always shown.
    void SetToolButtonsFeatures(const QString& names) override;

    /// Sets the thin progress bar of the status bar (0 resets it).
    void setProgress(int value, int maximum = 100) override;
    /// The application title of the last status refresh ("Vocitor", "Чтение=40%", ...).
    QString applicationTitle() const { return m_appTitle; }
    QString statusPanelText(int panel) const override;

signals:
    /// Progress of reading or recording in percent, for the taskbar.
    void progressChanged(int percent);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TForm1(std::unique_ptr<workbench::Workbench> owned, workbench::Workbench* shared, QWidget* parent);
    void createEditors();
    void createToolBars();
    void createStatusBar();
    void createActionsAndMenus();
    void placeIndicator();
    /// An action of a menu item or tool button that follows its command's state and triggers it;
    /// one item can then be disabled or hidden without its command.
    QAction* mirror(QAction* command, bool inMenu);
    void updateCommandStates();
    bool FormCloseQuery();

    std::unique_ptr<workbench::Workbench> m_ownedWorkbench;
    workbench::Workbench& m_wb;
    workbench::Workspace& m_ws;
    workbench::RunState& m_run;
    QTextEdit* m_richEdit = nullptr;
    QTextEdit* m_bufferEdit = nullptr;
    QWidget* m_tabSheet = nullptr;
    int m_windowShowState = 1;
    QTabWidget* m_pageControl = nullptr;
    std::array<QTextEdit*, 17> m_editors{};
    QToolBar* m_toolBar1 = nullptr;
    QToolBar* m_toolBar1Row2 = nullptr; ///< the second row of the tool buttons, after TBYY
    QToolBar* m_toolBar2 = nullptr;
    QComboBox* m_voices = nullptr;
    QComboBox* m_formats = nullptr;
    QSpinBox* m_speed = nullptr;
    QSpinBox* m_pitch = nullptr;
    QListWidget* m_dictionaries = nullptr;
    QSplitter* m_splitter1 = nullptr;
    QWidget* m_panel1 = nullptr;
    std::array<QLabel*, 5> m_panels{};
    QProgressBar* m_indicator = nullptr;
    QHash<QString, QAction*> m_actions;
    QHash<QString, QMenu*> m_menus;
    QHash<QString, QAction*> m_toolButtonActions; ///< by tool button name
    std::vector<std::function<void(workbench::StatusInput&)>> m_statusContributors;
    QString m_hint;
    QString m_appTitle;
    bool m_closing = false;
};

} // namespace vocitor::app
