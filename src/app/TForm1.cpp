/*
 * Builds the main window around the workbench: editors whose documents come from the workspace,
 * one action per command-table row, menus and toolbar buttons that mirror those actions, a voice
 * toolbar and a status bar. Switching tabs, by the user or through activateTab, runs
 * PageControl1Change. It copies the tab's state into the workspace's shared fields (active number,
 * sFileName, Modi) and then refreshes command states and the status bar. Command states come from
 * the command registry and are pushed into the actions by updateCommandStates; status panels come
 * from computeStatus fed by StatusExecute.
 */
#include "app/TForm1.h"

#include "common/Interaction.h"
#include "common/RawEditorText.h"
#include "common/TextUtil.h"
#include "documents/ui/TabEditor.h"
#include "i18n/Messages.h"
#include "workbench/StatusLogic.h"
#include "workbench/commands/CommandTable.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <new>

namespace vocitor::app {

using i18n::msg;
using workbench::CommandRow;
using workbench::commandTable;
using workbench::dictionaryPopupMenu;
using workbench::editorPopupMenu;
using workbench::mainMenu;
using workbench::MenuItem;
using workbench::StatisticsTab;
using workbench::TabCount;
using workbench::tabLabel;
using workbench::tabPopupMenu;
using workbench::ToolButtonRow;
using workbench::toolButtons;

namespace {

// Minimum pixel widths of the five status panels; panel 3 also gets all spare width.
constexpr int StatusPanelWidths[5] = {80, 90, 100, 250, 50};
/// The commands that show or hide the main toolbar, the voice toolbar and the status bar.
constexpr const char* BarCommands[3] = {"AFastTools", "AShowVoiceParams", "AShowStatusBar"};

// The text before the first '|'; a hint without '|' is returned whole, e.g. "Save|Saves the file"
// gives "Save".
QString shortHint(const char* hint)
{
    const QString h = QString::fromUtf8(hint);
    return h.section(u'|', 0, 0);
}

// The text after the first '|', keeping later separators; a hint without '|' is used whole for
// both hints.
QString longHint(const char* hint)
{
    const QString h = QString::fromUtf8(hint);
    return h.contains(u'|') ? h.section(u'|', 1) : h;
}

/// Standard pictures for the buttons that have an obvious one; the others show their caption.
QIcon toolIcon(const QString& name)
{
    // Built once on first call; a name not listed gets a null icon.
    static const QHash<QString, QStyle::StandardPixmap> pictures{
        {"TBNew", QStyle::SP_FileIcon},
        {"TBOpen", QStyle::SP_DialogOpenButton},
        {"TBSave", QStyle::SP_DialogSaveButton},
        {"TBSaveAll", QStyle::SP_DriveFDIcon},
        {"TBMP3", QStyle::SP_DriveCDIcon},
        {"TBSpeak", QStyle::SP_MediaPlay},
        {"TBPause", QStyle::SP_MediaPause},
        {"TBStop", QStyle::SP_MediaStop},
        {"TBDic", QStyle::SP_FileDialogDetailedView},
        {"TBUndo", QStyle::SP_ArrowBack},
        {"TBDelete", QStyle::SP_DialogDiscardButton},
        {"TBFind", QStyle::SP_FileDialogContentsView},
        {"TBHelp", QStyle::SP_DialogHelpButton},
        {"TBService", QStyle::SP_ComputerIcon},
    };
    const auto it = pictures.constFind(name);
    return it == pictures.constEnd() ? QIcon() : QApplication::style()->standardIcon(*it);
}

} // namespace

// This constructor owns its workbench; the next one shares a workbench owned elsewhere.
TForm1::TForm1(const QString& startDir, QWidget* parent)
    : TForm1(std::make_unique<workbench::Workbench>(startDir), nullptr, parent)
{
}

TForm1::TForm1(workbench::Workbench& workbench, QWidget* parent) : TForm1(nullptr, &workbench, parent) {}

// m_wb binds to the shared workbench when one is given, else to the owned one; m_ws and m_run are
// parts of it.
TForm1::TForm1(std::unique_ptr<workbench::Workbench> owned, workbench::Workbench* shared, QWidget* parent)
    : QMainWindow(parent), m_ownedWorkbench(std::move(owned)), m_wb(shared ? *shared : *m_ownedWorkbench),
      m_ws(m_wb.workspace), m_run(m_wb.run)
{
    setObjectName(QStringLiteral("Form1"));
    m_wb.windows.add(this);
    resize(745, 560);

    // A hidden editor only so that the workspace's buffer document has a view.
    m_bufferEdit = new QTextEdit(this);
    m_bufferEdit->setObjectName(QStringLiteral("BufferEdit"));
    m_bufferEdit->setDocument(m_ws.bufferDocument());
    m_bufferEdit->setAcceptRichText(true);
    m_bufferEdit->hide();

    // Menus must exist before the toolbars, because drop-down buttons look up their submenus in
    // m_menus and button actions mirror m_actions.
    createEditors();
    createActionsAndMenus();
    createToolBars();
    createStatusBar();

    // Only a change to the active tab's document refreshes the status bar.
    connect(&m_ws, &workbench::Workspace::modifiedChanged, this, [this](int n, bool modified) {
        if (modified && n == activeNumber()) StatusExecute();
    });
    connect(&m_wb.commands, &workbench::CommandRegistry::statesChanged, this, &TForm1::updateCommandStates);
    connect(&m_wb.commands, &workbench::CommandRegistry::outOfMemory, this, &TForm1::OutOfMemory);
    // The window's own commands: which bars it shows. The bars follow the commands' checked state (see
    // updateCommandStates), which the settings restore and save.
    for (const char* bar : BarCommands) {
        const QString id = QString::fromLatin1(bar);
        m_wb.commands.setChecked(id, true);
        m_wb.commands.setHandler(id, [this, id] {
            m_wb.commands.setChecked(id, !m_wb.commands.isChecked(id));
            PageControl1Change();
        });
    }
    // m_richEdit is still null here, so the registry is told there is no selection.
    updateCommandStates();
    connect(&m_run, &workbench::RunState::progressChanged, this, [this](int value, int maximum) {
        m_indicator->setRange(0, maximum);
        m_indicator->setValue(value);
    });

    // SetNumberOfTabs then clamps NTS, hides unused tabs and may move the current tab to the
    // statistics tab.
    activateTab(0);
    SetNumberOfTabs();
}

// m_closing makes the tab widget's currentChanged handler skip PageControl1Change while children
// are torn down.
TForm1::~TForm1()
{
    m_closing = true;
    // The controllers use the workbench and the editors show its documents: they go first, whoever owns
    // the workbench.
    QList<QPointer<QObject>> parts;
    // Controllers are plain QObject children; QPointer turns any one already deleted by another's
    // destructor into null, and deleting null does nothing.
    for (QObject* child : children())
        if (!child->isWidgetType() && !qobject_cast<QLayout*>(child) && !qobject_cast<QAction*>(child))
            parts << child;
    for (const QPointer<QObject>& part : parts)
        delete part.data();
    // The editors go before the buffer editor, and both before an owned workbench, which as a
    // member outlives this body.
    delete takeCentralWidget();
    delete m_bufferEdit;
}

// Layout: a splitter holding the hidden dictionary list, the tab widget and the hidden Panel1;
// stretch factor 1 on index 1 gives spare width to the tabs.
void TForm1::createEditors()
{
    auto* central = new QWidget(this);
    auto* layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);

    m_splitter1 = new QSplitter(Qt::Horizontal, central);
    m_splitter1->setObjectName(QStringLiteral("Splitter1"));
    m_dictionaries = new QListWidget(m_splitter1);
    m_dictionaries->setObjectName(QStringLiteral("CheckListBox1"));
    m_dictionaries->setMinimumWidth(50);
    m_dictionaries->hide();

    m_pageControl = new QTabWidget(m_splitter1);
    m_pageControl->setObjectName(QStringLiteral("PageControl1"));
    m_pageControl->setUsesScrollButtons(true);
    m_pageControl->setDocumentMode(true);
    QFont editorFont(QStringLiteral("Sans Serif"));
    editorFont.setPixelSize(13);
    // Editors are numbered from 1 and stored in m_editors[n]; their tab index is n - 1.
    for (int n = 1; n <= TabCount; ++n) {
        auto* sheet = new QWidget;
        sheet->setObjectName(QStringLiteral("TabSheetW%1").arg(n));
        auto* sheetLayout = new QHBoxLayout(sheet);
        sheetLayout->setContentsMargins(0, 0, 0, 0);
        auto* edit = new documents::TabEditor(sheet);
        edit->setDocument(m_ws.document(n));
        edit->setObjectName(QStringLiteral("RichEdit%1").arg(n));
        edit->setAcceptRichText(false);
        edit->setLineWrapMode(QTextEdit::NoWrap);
        edit->setTabChangesFocus(false);
        edit->setFont(editorFont);
        edit->setContextMenuPolicy(Qt::CustomContextMenu);
        // Mouse releases on the viewport reach eventFilter, which stops a reading or remembers the
        // caret.
        edit->viewport()->installEventFilter(this);
        sheetLayout->addWidget(edit);
        m_editors[n] = edit;
        m_pageControl->addTab(sheet, n == StatisticsTab ? QStringLiteral("0 - Статистика") : tabLabel(n));
        connect(edit, &QTextEdit::cursorPositionChanged, this, [this, n] {
            if (n == activeNumber()) StatusExecute();
        });
        connect(edit, &QWidget::customContextMenuRequested, this, [this, edit](const QPoint& pos) {
            if (QMenu* popup = menu(QStringLiteral("PopupMenu1")))
                popup->popup(edit->viewport()->mapToGlobal(pos));
        });
    }
    m_pageControl->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    // The tab under the mouse is activated first, so the popup's commands act on it.
    connect(m_pageControl->tabBar(), &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // PageControl1OnContextPopUp: the tab under the mouse, else the active one.
        int index = m_pageControl->tabBar()->tabAt(pos);
        if (index < 0) index = m_pageControl->currentIndex();
        if (index != m_pageControl->currentIndex()) activateTab(index);
        if (QMenu* popup = menu(QStringLiteral("PopupMenu3")))
            popup->popup(m_pageControl->tabBar()->mapToGlobal(pos));
    });
    connect(m_pageControl, &QTabWidget::currentChanged, this, [this](int) {
        if (!m_closing) PageControl1Change();
    });

    m_panel1 = new QWidget(m_splitter1);
    m_panel1->setObjectName(QStringLiteral("Panel1"));
    m_panel1->setMinimumWidth(190);
    m_panel1->hide();
    m_splitter1->setStretchFactor(1, 1);
    layout->addWidget(m_splitter1);
    setCentralWidget(central);
}

// Rows named "-" are separators and get no action. Every action starts disabled and gets its real
// state from the registry in updateCommandStates.
void TForm1::createActionsAndMenus()
{
    for (const CommandRow& row : commandTable()) {
        const QString id = QString::fromLatin1(row.id);
        if (id == QLatin1String("-")) continue;
        auto* a = new QAction(QString::fromUtf8(row.caption), this);
        a->setObjectName(id);
        // With no short hint the tooltip falls back to the caption.
        a->setToolTip(shortHint(row.hint).isEmpty() ? QString::fromUtf8(row.caption) : shortHint(row.hint));
        a->setStatusTip(longHint(row.hint));
        QList<QKeySequence> keys;
        // Up to two key sequences, each skipped when null or empty, read in portable text form.
        for (const char* key : {row.shortcut, row.altShortcut}) {
            if (key && *key) keys << QKeySequence(QString::fromLatin1(key), QKeySequence::PortableText);
        }
        a->setShortcuts(keys);
        a->setShortcutContext(Qt::WindowShortcut);
        a->setCheckable(row.checkable);
        a->setEnabled(false); // enabled when a handler is attached
        // The action only forwards to the registry; the registry's handler does the work.
        connect(a, &QAction::triggered, this, [this, id] {
            m_wb.commands.run(id);
            // A checkable item shows what its command decided, not the click.
            updateCommandStates();
        });
        addAction(a); // shortcuts work with every menu closed and toolbars hidden
        m_actions.insert(id, a);
    }

    // Menu items are their own actions, so that one item can be disabled without its command;
    // they mirror the command's state and show its shortcut.
    std::function<void(QMenu*, const std::vector<MenuItem>&)> fill = [&](QMenu* parentMenu,
                                                                         const std::vector<MenuItem>& items) {
        // A held std::function lets the lambda call itself for submenus. Items whose command has
        // no action are dropped silently.
        for (const MenuItem& item : items) {
            const QString name = QString::fromLatin1(item.name);
            if (name == QLatin1String("-")) {
                parentMenu->addSeparator();
            } else if (item.heading) {
                QAction* heading = parentMenu->addAction(QString::fromUtf8(item.caption));
                heading->setObjectName(name);
                heading->setEnabled(false);
                if (item.hint) heading->setStatusTip(longHint(item.hint));
            } else if (!item.command) {
                QMenu* sub = parentMenu->addMenu(QString::fromUtf8(item.caption));
                sub->setObjectName(name);
                sub->menuAction()->setObjectName(name);
                sub->menuAction()->setEnabled(item.built);
                if (item.hint) sub->menuAction()->setStatusTip(longHint(item.hint));
                m_menus.insert(name, sub);
                fill(sub, item.children);
            } else if (QAction* command = m_actions.value(QString::fromLatin1(item.command))) {
                QAction* proxy = mirror(command, true);
                proxy->setObjectName(name);
                parentMenu->addAction(proxy);
            }
        }
    };
    // Every menu is registered by object name so toolbar drop-downs and the context menus can find
    // it.
    for (const MenuItem& top : mainMenu()) {
        QMenu* m = menuBar()->addMenu(QString::fromUtf8(top.caption));
        m->setObjectName(QString::fromLatin1(top.name));
        m_menus.insert(m->objectName(), m);
        fill(m, top.children);
    }
    // Popups are parented to the window but not shown in the menu bar; PopupMenu1 serves the
    // editors and PopupMenu3 the tab bar.
    auto popup = [&](const char* name, const std::vector<MenuItem>& items) {
        auto* m = new QMenu(this);
        m->setObjectName(QString::fromLatin1(name));
        m_menus.insert(m->objectName(), m);
        fill(m, items);
    };
    popup("PopupMenu3", tabPopupMenu());
    popup("PopupMenu1", editorPopupMenu());
    popup("PopupMenu2", dictionaryPopupMenu());
}

// The proxy copies text, enabled and checked state on every change of the command action, so many
// places can show one command. In a menu, the text also carries the shortcut, e.g. "Save\tCtrl+S".
// The key itself stays bound only to the command action. Visibility is mirrored only in menus;
// toolbar visibility is set by SetToolButtonsFeatures.
QAction* TForm1::mirror(QAction* command, bool inMenu)
{
    auto* proxy = new QAction(this);
    proxy->setStatusTip(command->statusTip());
    proxy->setToolTip(command->toolTip());
    proxy->setCheckable(command->isCheckable());
    auto sync = [proxy, command, inMenu] {
        QString text = command->text();
        if (inMenu && !command->shortcut().isEmpty())
            text += u'\t' + command->shortcut().toString(QKeySequence::NativeText);
        proxy->setText(text);
        proxy->setEnabled(command->isEnabled());
        proxy->setChecked(command->isChecked());
        if (inMenu) proxy->setVisible(command->isVisible());
    };
    sync();
    connect(command, &QAction::changed, proxy, sync);
    // Triggering the proxy triggers the command action, which runs the registry command and
    // refreshes the states.
    connect(proxy, &QAction::triggered, command, [command] { command->trigger(); });
    return proxy;
}

void TForm1::createToolBars()
{
    m_toolBar1 = addToolBar(QStringLiteral("ToolBar1"));
    m_toolBar1->setObjectName(QStringLiteral("ToolBar1"));
    m_toolBar1->setIconSize(QSize(24, 24));
    m_toolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The buttons come in two rows; TBYY ends the first.
    QToolBar* bar = m_toolBar1;
    // The row break is checked before each row: once TBYY has been placed, the next row starts
    // ToolBar1Row2. This happens only once, because bar is no longer m_toolBar1. Without TBYY,
    // m_toolBar1Row2 stays null.
    for (const ToolButtonRow& row : toolButtons()) {
        const QString name = QString::fromLatin1(row.name);
        if (bar == m_toolBar1 && m_toolButtonActions.contains(QStringLiteral("TBYY"))) {
            addToolBarBreak();
            bar = m_toolBar1Row2 = addToolBar(QStringLiteral("ToolBar1Row2"));
            bar->setObjectName(QStringLiteral("ToolBar1Row2"));
            bar->setIconSize(m_toolBar1->iconSize());
            bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
        }
        QAction* placed = nullptr;
        if (row.menu) {
            // A drop-down button opens its main-menu submenu.
            if (QMenu* sub = m_menus.value(QString::fromLatin1(row.menu))) {
                auto* button = new QToolButton(bar);
                button->setObjectName(name);
                button->setText(sub->title());
                button->setToolTip(sub->title());
                button->setMenu(sub);
                button->setPopupMode(QToolButton::InstantPopup);
                placed = bar->addWidget(button);
            }
        } else if (!row.command) {
            placed = bar->addSeparator();
        } else if (QAction* command = m_actions.value(QString::fromLatin1(row.command))) {
            placed = mirror(command, false);
            placed->setIcon(toolIcon(name));
            bar->addAction(placed);
        }
        // A row whose submenu or command does not exist is skipped and not registered.
        if (!placed) continue;
        m_toolButtonActions.insert(name, placed);
        // The button widget takes the row's name too, so it can be found by that name.
        if (QWidget* w = bar->widgetForAction(placed)) {
            w->setObjectName(name);
        }
    }

    // The voice toolbar starts on its own line below the button rows.
    addToolBarBreak();
    m_toolBar2 = addToolBar(QStringLiteral("ToolBar2"));
    m_toolBar2->setObjectName(QStringLiteral("ToolBar2"));
    m_voices = new QComboBox(m_toolBar2);
    m_voices->setObjectName(QStringLiteral("ComboBox1"));
    m_voices->setMinimumWidth(200);
    m_formats = new QComboBox(m_toolBar2);
    m_formats->setObjectName(QStringLiteral("cbX"));
    m_formats->setMinimumWidth(170);
    m_speed = new QSpinBox(m_toolBar2);
    m_speed->setObjectName(QStringLiteral("trSpeed"));
    m_speed->setRange(-10, 10);
    m_pitch = new QSpinBox(m_toolBar2);
    m_pitch->setObjectName(QStringLiteral("trPitch"));
    m_pitch->setRange(-10, 10);
    m_toolBar2->addWidget(m_voices);
    m_toolBar2->addWidget(m_formats);
    m_toolBar2->addWidget(new QLabel(QStringLiteral("   Скорость  ")));
    m_toolBar2->addWidget(m_speed);
    m_toolBar2->addWidget(new QLabel(QStringLiteral("   Тембр  ")));
    m_toolBar2->addWidget(m_pitch);
}

// Five label panels, of which panel 3 stretches; StatusExecute fills them.
void TForm1::createStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(true);
    for (int i = 0; i < 5; ++i) {
        auto* panel = new QLabel(bar);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setMinimumWidth(StatusPanelWidths[i]);
        panel->setFrameShape(QFrame::StyledPanel);
        bar->addWidget(panel, i == 3 ? 1 : 0);
        m_panels[i] = panel;
    }
    // CreateIndicator: a thin progress bar along the top edge of the status bar.
    m_indicator = new QProgressBar(bar);
    m_indicator->setObjectName(QStringLiteral("Indicator"));
    m_indicator->setTextVisible(false);
    m_indicator->setRange(0, 100);
    m_indicator->setValue(0);
    m_indicator->setFixedHeight(4);
    placeIndicator();
    m_indicator->show();
    // Status tips also land in panel 4 and in m_hint, which StatusExecute passes to computeStatus.
    connect(bar, &QStatusBar::messageChanged, this, [this](const QString& text) {
        m_hint = text;
        m_panels[4]->setText(text);
    });
}

// Names are '|'-separated; TBYY always stays visible. For example, "TBNew|TBOpen" shows those two
// and TBYY and hides every other registered button or separator.
void TForm1::SetToolButtonsFeatures(const QString& names)
{
    const QStringList shown = names.split(u'|');
    for (auto it = m_toolButtonActions.constBegin(); it != m_toolButtonActions.constEnd(); ++it)
        it.value()->setVisible(it.key() == QLatin1String("TBYY") || shown.contains(it.key()));
}

void TForm1::placeIndicator()
{
    // Null-checked for calls made before createStatusBar has created the indicator.
    if (m_indicator) m_indicator->setGeometry(0, 0, statusBar()->width(), 4);
}

// Progress goes through RunState, whose progressChanged signal updates the indicator, so other
// windows on the same workbench see it too.
void TForm1::setProgress(int value, int maximum)
{
    m_run.setProgress(value, maximum);
}

// Numbers are 1-based; anything outside 1..TabCount gives null.
QTextEdit* TForm1::editor(int number) const
{
    if (number < 1 || number > TabCount) return nullptr;
    return m_editors[number];
}

int TForm1::activeNumber() const
{
    return m_ws.activeNumber();
}

QAction* TForm1::action(const QString& id) const
{
    return m_actions.value(id);
}

// Panels outside 0..4 read as empty and ignore writes.
QString TForm1::statusPanelText(int panel) const
{
    return panel >= 0 && panel < 5 ? m_panels[panel]->text() : QString();
}

void TForm1::setStatusPanelText(int panel, const QString& text)
{
    if (panel >= 0 && panel < 5) m_panels[panel]->setText(text);
}

QMenu* TForm1::menu(const QString& name) const
{
    return m_menus.value(name);
}

// Basta is raised before the message box; close is queued with a zero timer, so it runs from the
// event loop after this call returns and still passes through closeEvent.
void TForm1::OutOfMemory()
{
    m_run.Basta = true;
    common::Interaction::instance().message(QStringLiteral("Msg_Oops"), msg(u"Msg_Oops"),
                                            common::MessageKind::Error);
    QTimer::singleShot(0, this, [this] { close(); });
}

QString TForm1::currentVoiceName() const
{
    return m_voices->currentText();
}

QStringList TForm1::voiceNames() const
{
    QStringList names;
    for (int i = 0; i < m_voices->count(); ++i)
        names << m_voices->itemText(i);
    return names;
}

int TForm1::voiceRate() const
{
    return m_speed->value();
}

int TForm1::voicePitch() const
{
    return m_pitch->value();
}

// Takes a 0-based tab index and ignores one out of range; the current tab text is passed in so
// workbench::APTitle can build on it.
void TForm1::APTitle(const QString& fileName, int index)
{
    if (index < 0 || index >= TabCount) return;
    m_pageControl->setTabText(index, workbench::APTitle(fileName, index, m_pageControl->tabText(index)));
}

void TForm1::GoodMainFormCap()
{
    setWindowTitle(workbench::GoodMainFormCap(m_ws.sFileName, m_ws.Modi[activeNumber()]));
}

// A hidden or out-of-range tab is ignored. When the tab is already current, currentChanged will
// not fire, so the change is run directly.
void TForm1::activateTab(int index)
{
    if (index < 0 || index >= TabCount || !m_pageControl->isTabVisible(index)) return;
    if (m_pageControl->currentIndex() != index)
        m_pageControl->setCurrentIndex(index); // runs PageControl1Change
    else
        PageControl1Change();
}

// Runs on every tab switch: stops a document reading, then makes the current tab's editor, file
// name and state the active ones.
void TForm1::PageControl1Change()
{
    m_run.StopDocumentReading();
    m_ws.setActiveNumber(m_pageControl->currentIndex() + 1);
    const int n = activeNumber();
    m_tabSheet = m_pageControl->currentWidget();
    m_richEdit = m_editors[n];
    // Unsaved changes live in m_ws.Modi; the editor's own flag only notices the next change.
    if (m_richEdit->document()->isModified()) m_ws.Modi[n] = true;
    m_richEdit->document()->setModified(false);
    m_ws.sFileName = m_ws.FNames[n];
    // The series entry needs a file name behind the active tab.
    if (QAction* series = findChild<QAction*>(QStringLiteral("NPrefsSeries")))
        series->setEnabled(!m_ws.sFileName.isEmpty());
    SetRTFFeatures();
    m_richEdit->ensureCursorVisible();
    updateCommandStates();
    StatusExecute();
}

// Paste-as-text shows only for vok and rtf files. Insert-picture is hidden for other files,
// follows PicImport for vok, and keeps its state for rtf.
void TForm1::SetRTFFeatures()
{
    const QString extension = QFileInfo(m_ws.sFileName).suffix().toLower();
    const bool rich = extension == QLatin1String("vok") || extension == QLatin1String("rtf");
    for (const char* item : {"NEditPasteAsText", "NPopPasteAsText"})
        if (QAction* a = findChild<QAction*>(QString::fromLatin1(item))) a->setVisible(rich);
    if (QAction* picture = findChild<QAction*>(QStringLiteral("NEditInsertPic"))) {
        if (!rich)
            picture->setVisible(false);
        else if (extension == QLatin1String("vok"))
            picture->setVisible(m_wb.prefs.PicImport);
    }
}

void TForm1::updateCommandStates()
{
    // The selection is passed to the registry before the loop reads the enabled states.
    m_wb.commands.setSelection(m_richEdit && m_richEdit->textCursor().hasSelection());
    for (auto it = m_actions.constBegin(); it != m_actions.constEnd(); ++it) {
        QAction* a = it.value();
        a->setEnabled(m_wb.commands.isEnabled(it.key()));
        if (a->isCheckable()) a->setChecked(m_wb.commands.isChecked(it.key()));
        a->setText(m_wb.commands.caption(it.key()));
    }
    // Both toolbar button rows follow AFastTools. A bar is changed only when its hidden state
    // disagrees with its command, and a null second row is skipped.
    const std::array<QWidget*, 4> bars{m_toolBar1, m_toolBar1Row2, m_toolBar2, statusBar()};
    const std::array<const char*, 4> commands{BarCommands[0], BarCommands[0], BarCommands[1], BarCommands[2]};
    for (size_t i = 0; i < bars.size(); ++i) {
        const bool shown = m_wb.commands.isChecked(QString::fromLatin1(commands[i]));
        if (bars[i] && bars[i]->isHidden() == shown) bars[i]->setHidden(!shown);
    }
    // A series is cut from a document that has a file.
    if (QAction* series = findChild<QAction*>(QStringLiteral("NPrefsSeries")))
        series->setEnabled(!m_ws.sFileName.isEmpty());
}

// Collects the editor and run state into a StatusInput, lets contributors add to it, and shows
// what computeStatus returns. It also refreshes command states and the window title.
void TForm1::StatusExecute()
{
    if (!m_richEdit) return;
    QTextDocument* doc = m_richEdit->document();
    const QTextCursor cursor = m_richEdit->textCursor();
    workbench::StatusInput in;
    // characterCount counts a closing paragraph separator, hence the - 1.
    in.textLength = doc->characterCount() - 1;
    in.caretEnd = cursor.selectionEnd();
    const QTextBlock block = doc->findBlock(cursor.position());
    in.line = block.blockNumber() + 1;
    in.column = cursor.position() - block.position() + 1;
    // The character after the caret is read only when the caret is before the end. A high
    // surrogate with its partner is combined into one code point.
    if (in.caretEnd < in.textLength) {
        const QChar c = doc->characterAt(int(in.caretEnd));
        char32_t code = c.unicode();
        if (c.isHighSurrogate() && in.caretEnd + 1 < in.textLength)
            code = QChar::surrogateToUcs4(c, doc->characterAt(int(in.caretEnd + 1)));
        in.charAtCaret = code;
    }
    in.speaking = m_run.Speak;
    in.paused = m_run.Pause;
    in.modeIO = m_run.ModeIO;
    in.mSpeak = m_run.MSpeak;
    in.recordingOutput = m_run.AudioName;
    in.hint = m_hint;
    for (const auto& contribute : m_statusContributors)
        contribute(in);
    const workbench::StatusTexts out = workbench::computeStatus(in);
    m_panels[0]->setText(out.panel0);
    // Panel 1 keeps its text when computeStatus gives none.
    if (out.panel1) m_panels[1]->setText(*out.panel1);
    m_panels[2]->setText(out.panel2);
    m_panels[3]->setText(out.panel3);
    m_panels[4]->setText(out.panel4);
    m_appTitle = out.appTitle;
    if (out.taskbarPercent) emit progressChanged(*out.taskbarPercent);
    updateCommandStates();
    GoodMainFormCap();
}

// For example, 42 shows the audio message, then "=42%", in panel 2 and in the application title.
void TForm1::showAudioProgress(int percent)
{
    const QString text = msg(u"Msg_Audio") + QLatin1Char('=') + QString::number(percent) + QLatin1Char('%');
    m_panels[2]->setText(text);
    m_appTitle = text;
    emit progressChanged(percent);
}

void TForm1::addStatusContributor(std::function<void(workbench::StatusInput&)> contributor)
{
    m_statusContributors.push_back(std::move(contributor));
}

// An invalid number is ignored; the tab's title is reset through its 0-based index.
void TForm1::clearTab(int number)
{
    QTextEdit* edit = editor(number);
    if (!edit) return;
    edit->clear();
    if (auto* tab = qobject_cast<documents::TabEditor*>(edit))
        tab->chooseLineBreaking(); // an empty page has the usual layout again
    m_ws.clearTab(number);
    APTitle(QString(), number - 1);
}

// An out-of-range source means the last tab. Both tabs must be in use, meaning the statistics tab
// or a number below NTS.
bool TForm1::WMove(int from, int to, int selStart, int selLength)
{
    if (from < 1 || from > TabCount) from = TabCount;
    if (to < 1 || to > TabCount || from == to) return false;
    const auto inUse = [this](int n) { return n == StatisticsTab || n < m_ws.NTS; };
    if (!inUse(from) || !inUse(to)) return false;
    QTextEdit* source = editor(from);
    QTextEdit* target = editor(to);
    // The document moves in memory with its formatting: no transfer file, nothing saved on the user's behalf.
    const bool modified = m_ws.Modi[from] || source->document()->isModified();
    const QString name = m_ws.FNames[from];
    target->setAcceptRichText(source->acceptRichText());
    auto* tabTarget = qobject_cast<documents::TabEditor*>(target);
    // The fragment copy keeps the source's formatting; the target's line breaking is chosen again
    // for the new content.
    if (tabTarget) tabTarget->prepareForLoading();
    target->clear();
    QTextCursor(target->document()).insertFragment(QTextDocumentFragment(source->document()));
    if (tabTarget) tabTarget->chooseLineBreaking();
    target->document()->setModified(false);
    m_ws.FNames[to] = name;
    m_ws.BookMarks[to] = m_ws.BookMarks[from];
    // Moved text without a file name counts as unsaved, so closing still asks about it.
    m_ws.Modi[to] = modified || name.isEmpty();
    m_ws.PicIndex[to] = m_ws.PicIndex[from];
    m_ws.GalleryList.moveTab(from - 1, to - 1);
    APTitle(name, to - 1);
    // Clearing the source comes after its name, bookmarks, pictures and gallery entry have been
    // copied.
    clearTab(from);
    // CharPos keeps the requested start; only the cursor is clamped. For example, start 100 and
    // length 20 in a 110-character document select 100..110.
    m_ws.CharPos[to] = selStart;
    QTextCursor c = target->textCursor();
    const int end = target->document()->characterCount() - 1;
    c.setPosition(qBound(0, selStart, end));
    c.setPosition(qBound(0, selStart + selLength, end), QTextCursor::KeepAnchor);
    target->setTextCursor(c);
    activateTab(to - 1);
    target->ensureCursorVisible();
    target->setFocus();
    return true;
}

// NTS is clamped to 2..TabCount. For example, NTS 4 shows tabs 1 to 3, and clears and hides tabs 4
// up to TabCount - 1. The statistics tab is shown in any case and becomes current when the current
// tab was hidden.
void TForm1::SetNumberOfTabs()
{
    m_ws.NTS = qBound(2, m_ws.NTS, TabCount);
    for (int n = 1; n < TabCount; ++n) {
        if (n < m_ws.NTS) {
            m_pageControl->setTabVisible(n - 1, true);
        } else {
            clearTab(n);
            m_pageControl->setTabVisible(n - 1, false);
        }
    }
    m_pageControl->setTabVisible(StatisticsTab - 1, true);
    if (!m_pageControl->isTabVisible(m_pageControl->currentIndex()))
        m_pageControl->setCurrentIndex(StatisticsTab - 1);
    // Runs even when the current tab did not change, so the workspace follows the new tab set.
    PageControl1Change();
}

void TForm1::ReportReady(bool pageupd)
{
    // The report replaced whatever the tab held: the bookmarks and pictures of that go with it.
    m_ws.reportReady();
    // Signals are blocked so the switch does not run PageControl1Change; the active number is set
    // explicitly instead, and pageupd decides whether a full refresh follows.
    if (m_pageControl->currentIndex() != StatisticsTab - 1) {
        QSignalBlocker block(m_pageControl);
        m_pageControl->setCurrentIndex(StatisticsTab - 1);
    }
    m_ws.setActiveNumber(StatisticsTab);
    if (pageupd) PageControl1Change();
}

void TForm1::showReport(const QString& text)
{
    QTextEdit* report = editor(StatisticsTab);
    report->setAcceptRichText(false);
    {
        // The whole text is replaced: ReportReady sets the tab's state, so the change needs no signals.
        const QSignalBlocker blockEditor(report);
        const QSignalBlocker blockDocument(report->document());
        report->setPlainText(text);
    }
    ReportReady(true);
}

// Marks the active document as changed both in its editor and in Modi, then puts the caret at the
// start.
void TForm1::TextModificationReady()
{
    const int n = activeNumber();
    m_richEdit->document()->setModified(true);
    m_ws.Modi[n] = true;
    QTextCursor c = m_richEdit->textCursor();
    c.setPosition(0);
    m_richEdit->setTextCursor(c);
    m_richEdit->ensureCursorVisible();
    m_richEdit->setFocus();
    PageControl1Change();
    StatusExecute();
}

void TForm1::openFromOtherCopy(const QString& fileName)
{
    // sFileName takes the name even when it is empty or not a file; the final PageControl1Change
    // then resets it from FNames of the current tab.
    m_ws.sFileName = fileName;
    if (!fileName.isEmpty() && QFileInfo(fileName).isFile()) {
        // The tab switch is blocked so the state below is set up before the single
        // PageControl1Change at the end; caret and bookmarks are reset before opening.
        const int index = WhereToPlace(fileName);
        {
            QSignalBlocker block(m_pageControl);
            m_pageControl->setCurrentIndex(index);
        }
        const int n = index + 1;
        m_ws.setActiveNumber(n);
        m_richEdit = m_editors[n];
        m_ws.CharPos[n] = 0;
        m_ws.BookMarks[n].clear();
        if (m_wb.documents && m_wb.documents->openIntoTab(index, fileName)) {
            m_ws.FNames[n] = fileName;
            APTitle(fileName,
                    index); // the opened document has its caret at 0, so "/r" reads it from the start
            // fileUsed is emitted only for a successful open, with the absolute path.
            emit m_ws.fileUsed(QFileInfo(fileName).absoluteFilePath());
        }
    }
    PageControl1Change();
}

// The last entry is the tab to activate; the others are 0-based tab indices to reopen from FNames.
// For example, ["0", "2", "2"] reopens tabs 0 and 2 and activates 2.
void TForm1::restoreStartupTabs()
{
    if (m_ws.StartupTabs.isEmpty()) return;
    const int active = m_ws.StartupTabs.takeLast().toInt();
    for (const QString& entry : std::as_const(m_ws.StartupTabs)) {
        const int index = entry.toInt();
        const int n = index + 1;
        // Entries out of range, or naming a tab without a file, are skipped.
        if (n < 1 || n > TabCount || m_ws.FNames[n].isEmpty()) continue;
        APTitle(m_ws.FNames[n], index);
        if (m_wb.documents && m_wb.documents->openIntoTab(index, m_ws.FNames[n])) {
            QTextCursor c = m_editors[n]->textCursor();
            // The caret goes back to the stored CharPos, clamped to the document's length.
            c.setPosition(qBound(0, m_ws.CharPos[n], m_editors[n]->document()->characterCount() - 1));
            m_editors[n]->setTextCursor(c);
        } else {
            // A file that failed to open leaves the tab empty: name, bookmarks and title are
            // cleared.
            m_ws.FNames[n].clear();
            m_ws.BookMarks[n].clear();
            APTitle(QString(), index);
        }
    }
    m_ws.StartupTabs.clear();
    // An active index pointing at a hidden tab falls back to tab 0.
    activateTab(m_pageControl->isTabVisible(active) ? active : 0);
}

bool TForm1::FormCloseQuery()
{
    // An unattended quit closes without asking.
    if (m_run.QuitUnattended) return true;
    bool canClose = true;
    const int original = m_pageControl->currentIndex();
    // The active editor's flag is moved into Modi first, because PageControl1Change moves it only
    // on a tab switch.
    if (m_richEdit && m_richEdit->document()->isModified()) m_ws.Modi[activeNumber()] = true;
    for (int n = 1; n <= TabCount; ++n) {
        // Hidden tabs, unchanged tabs and every tab under NoModiSave are not asked about. Each
        // remaining tab is activated so the question and ASaveExecute concern that tab.
        const bool hiddenDocument = n >= m_ws.NTS && n != StatisticsTab;
        if (hiddenDocument || !m_ws.Modi[n] || m_wb.prefs.NoModiSave) continue;
        activateTab(n - 1);
        // An unnamed document with only blank text is left without asking.
        if (m_ws.FNames[n].isEmpty() && common::isBlankText(common::rawEditorText(*m_editors[n]->document())))
            continue;
        const QString text = msg(u"Msg_SaveQuery") + QLatin1Char(' ') + tabLabel(n) + QStringLiteral(" ?");
        const auto answer = common::Interaction::instance().question(
            QStringLiteral("Msg_SaveQuery"), text,
            common::Button::Yes | common::Button::No | common::Button::Cancel, common::Button::Yes);
        if (answer == common::Button::Yes) {
            // A document that could not be saved keeps the program open: nothing is lost.
            if (m_wb.documents && m_wb.documents->ASaveExecute())
                m_ws.Modi[n] = false;
            else
                canClose = false;
        } else if (answer == common::Button::No) {
            m_ws.Modi[n] = false;
        } else {
            canClose = false;
        }
    }
    // The original tab comes back only when closing is refused.
    if (!canClose) activateTab(original);
    return canClose;
}

// Refusing keeps the window open; on accept, m_closing stops later tab changes from running
// PageControl1Change.
void TForm1::closeEvent(QCloseEvent* event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    m_closing = true;
    event->accept();
}

void TForm1::changeEvent(QEvent* event)
{
    // Keeps a number for minimised, maximised or normal state in m_windowShowState.
    if (event->type() == QEvent::WindowStateChange) {
        if (windowState() & Qt::WindowMinimized)
            m_windowShowState = 6;
        else if (windowState() & Qt::WindowMaximized)
            m_windowShowState = 3;
        else
            m_windowShowState = 1;
    }
    QMainWindow::changeEvent(event);
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    placeIndicator();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    // Only the active editor's viewport is handled, and the event is always passed on, so the
    // editor still processes the click.
    if (event->type() == QEvent::MouseButtonRelease && m_richEdit && watched == m_richEdit->viewport()) {
        // RichEditMouseUp: a click stops a reading of the document; otherwise the caret is remembered.
        if (!m_run.StopDocumentReading()) {
            m_ws.CharPos[activeNumber()] = m_richEdit->textCursor().selectionStart();
            StatusExecute();
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace vocitor::app
