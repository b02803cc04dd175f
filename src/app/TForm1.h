#pragma once
// The main window: sixteen document tabs, the hidden editor, toolbars, menus and the status bar.
// It holds the per-tab state and puts the window together; the logic of commands lives in
// controllers (TabCommands, ...) and in the cores.

#include "documents/PictureGallery.h"

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <atomic>
#include <functional>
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

struct StatusInput;

class TForm1 : public QMainWindow
{
    Q_OBJECT
public:
    explicit TForm1(const QString& startDir, QWidget* parent = nullptr);
    ~TForm1() override;

    // Per-tab state, indexed by tab number 1..16 (entry 0 unused).
    std::array<QString, 17> FNames;
    std::array<QString, 17> BookMarks;
    std::array<bool, 17> Modi{};
    std::array<int, 17> CharPos{};
    std::array<int, 17> PicIndex{};

    QTextEdit* RichEdit = nullptr;  ///< the editor most operations work on
    QWidget* TabSheet = nullptr;    ///< the active tab's page
    QString sFileName;              ///< file name of the active tab's document
    int NTS = 10;                   ///< visible tabs, the statistics tab included
    bool PicImport = false;
    bool NoModiSave = false;
    bool QuitAuto = false;
    bool QuitUnattended = false;    ///< closing after an unattended script run asks nothing
    int WindowShowState = 1;        ///< 1 normal, 3 maximized, 6 minimized
    QString StartDir;               ///< program folder, ends with "/"
    QStringList StartupTabs;        ///< tab indexes to load at start; the last one is activated
    std::atomic_bool Basta{false};  ///< stop requested for a long operation
    QTextEdit* BufferEdit = nullptr;///< hidden editor for conversions and scripts
    documents::PictureGallery GalleryList; ///< pictures attached to the tabs' documents

    bool VoiceAvailable = false;    ///< a speech engine answered when the voice list was built

    // Reading state shown by the status bar (driven by the speech controller).
    bool Speak = false;
    bool Pause = false;
    int MSpeak = 0;
    int ModeIO = 0;
    /// A stop was asked for: a reading ends, a recording closes its file. Atomic, so that the speech and
    /// dictionary engines can watch it while they work.
    std::atomic_bool ExtraStop{false};

    // Recording state (driven by the recording controller).
    QString WaveFile;  ///< the wave file being recorded; empty when not recording
    QString AudioName; ///< the audio file of the recording under way, or of the last one
    /// Shows a recording's percentage ("Аудио=NN%") in status panel 2, the application title and the
    /// taskbar.
    void showAudioProgress(int percent);

    /// Stops a reading of the document (when the user clicks into the editor or another tab comes up);
    /// true when one was stopped. Set by the reading controller.
    std::function<bool()> StopDocumentReading;
    /// While reading or recording: the commands that would start another reading, the dictionary panel
    /// and recording are disabled, pause and stop enabled. UnForbidUserFeatures does the reverse, except
    /// that stop stays enabled while a reading is paused.
    void ForbidUserFeatures();
    void UnForbidUserFeatures();
    /// Lets a controller add what it knows to every status refresh (read position, markup caption, ...).
    void addStatusContributor(std::function<void(StatusInput&)> contributor);

    QTextEdit* editor(int number) const;        ///< tab number 1..16
    int activeNumber() const;                   ///< 1..16
    QTabWidget* pageControl() const { return m_pageControl; }
    QAction* action(const QString& id) const;   ///< nullptr for an unknown id
    QMenu* menu(const QString& name) const;     ///< a menu or submenu by objectName
    /// Attaches a handler to a command of the command table and enables it.
    void setHandler(const QString& id, std::function<void()> handler);
    bool hasHandler(const QString& id) const { return m_handlers.contains(id); }
    /// Runs a command's work. When memory runs out in it (an engine given a text and dictionary too
    /// large), OutOfMemory() follows instead of the end of the process; false then.
    bool runGuarded(const std::function<void()>& work);
    /// Memory ran out: says so (Msg_Oops) and closes the main window as soon as the work has unwound, so
    /// that unsaved documents are still asked about.
    void OutOfMemory();

    void PageControl1Change();
    /// Shows the paste-as-text and insert-picture menu items only where rich text can be saved (.vok, .rtf).
    void SetRTFFeatures();
    void StatusExecute();
    void SetNumberOfTabs();
    void ReportReady(bool pageupd);
    void TextModificationReady();
    void APTitle(const QString& fileName, int index);
    void GoodMainFormCap();
    int WhereToPlace(const QString& fileName) const;
    /// The name of the voice chosen in the voice list; empty when there is none.
    QString currentVoiceName() const;
    /// Activates a tab by index 0..15 (a hidden tab is not activated) and runs PageControl1Change.
    void activateTab(int index);
    /// Clears a tab's document and state (the editor, name, bookmarks, pictures, modified mark, caption).
    void clearTab(int number);
    /// The active tab has unsaved changes (its editor's own flag or its mark).
    bool activeModified() const;
    /// Asks about saving every modified tab, as closing does; false when the user cancelled.
    bool askSaveAll() { return FormCloseQuery(); }

    /// Opens a document into a tab (0-based index); set by the documents controller.
    std::function<bool(int index, const QString& path)> YOpen;
    /// Saves the active tab; returns false when nothing was saved (cancelled or failed).
    std::function<bool()> ASaveExecute;

    /// Opens a file handed over by a second copy of the program.
    void openFromOtherCopy(const QString& fileName);
    /// Opens the documents of StartupTabs and activates the last entry.
    void restoreStartupTabs();

    /// Shows the tool buttons named in `names` ("TBNew|TBOpen|..."), whole names, case-sensitive;
    /// TBYY is always shown.
    void SetToolButtonsFeatures(const QString& names);

    /// Sets the thin progress bar of the status bar (0 resets it).
    void setProgress(int value, int maximum = 100);
    /// The application title of the last status refresh ("Vocitor", "Чтение=40%", ...).
    QString applicationTitle() const { return m_appTitle; }
    QString statusPanelText(int panel) const;

signals:
    /// Progress of reading or recording in percent, for the taskbar.
    void progressChanged(int percent);
    /// A command of the command table is about to run (menu, key, tool button or program).
    void commandTriggered(const QString& id);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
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

    QTabWidget* m_pageControl = nullptr;
    std::array<QTextEdit*, 17> m_editors{};
    QToolBar* m_toolBar1 = nullptr;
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
    QHash<QString, std::function<void()>> m_handlers;
    std::vector<std::function<void(StatusInput&)>> m_statusContributors;
    QString m_hint;
    QString m_appTitle;
    bool m_closing = false;
};

} // namespace vocitor::app
