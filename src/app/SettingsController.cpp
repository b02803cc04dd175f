/*
 * Moves preferences between the ini file and the workbench's shared prefs, and applies them to the
 * main window. The constructor registers this object as the workbench's settings. GetGeneralPrefs
 * reads the file, applies it to the window and copies the per-tab lists into the workspace.
 * SavePrefs and currentSettings first collect the window state and then let contributors add their
 * parts. Followers see the prefs after every save attempt. restoreDefaults rebuilds the prefs as
 * if no file existed but keeps the open tabs' documents.
 */
#include "app/SettingsController.h"

#include "app/TForm1.h"
#include "common/Interaction.h"
#include "common/StoredColour.h"
#include "common/ui/WindowPlacement.h"
#include "i18n/Messages.h"
#include "workbench/TabLogic.h"

#include <QAction>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>

using vocitor::workbench::TabCount;

namespace vocitor::app {

SettingsController::SettingsController(TForm1& form, const QString& cfgPath)
    : QObject(&form), m_form(form), m_file(cfgPath), m_prefs(form.workbench().prefs)
{
    m_form.workbench().settings = this;
}

SettingsController::~SettingsController()
{
    // The registration is cleared only if no other controller has replaced it since.
    if (m_form.workbench().settings == this) m_form.workbench().settings = nullptr;
}

void SettingsController::GetOtherPrefs()
{
    const common::IniFile ini = m_file.read();
    common::readOtherPrefs(ini, m_prefs);
}

bool SettingsController::GetGeneralPrefs()
{
    const common::IniFile ini = m_file.read();
    const common::GeneralPrefsOutcome outcome = common::readGeneralPrefs(ini, m_prefs, m_form.StartDir());
    m_voiceStored = outcome.voiceStored;
    applyToWindow(ini);
    // The prefs lists start at 0 and the workspace's at 1, so tab 1 takes entry 0.
    for (int n = 1; n <= TabCount; ++n) {
        m_form.workspace().FNames[n] = m_prefs.FNames[n - 1];
        m_form.workspace().CharPos[n] = m_prefs.CharPos[n - 1];
        m_form.workspace().PicIndex[n] = m_prefs.PicIndex[n - 1];
        m_form.workspace().BookMarks[n] = m_prefs.BookMarks[n - 1];
    }
    m_form.workspace().StartupTabs = outcome.startupTabs;
    m_form.workspace().NTS = m_prefs.NTS;
    // Called after NTS is set, so the tab count it applies is the one just read.
    m_form.SetNumberOfTabs();
    return outcome.firstStart;
}

void SettingsController::applyToWindow(const common::IniFile& ini)
{
    m_form.workbench().commands.setChecked(QStringLiteral("AFastTools"), m_prefs.FastTools);
    m_form.workbench().commands.setChecked(QStringLiteral("AShowStatusBar"), m_prefs.StatusBar);
    m_form.workbench().commands.setChecked(QStringLiteral("AShowVoiceParams"), m_prefs.ShowVoiceParams);
    m_form.SetToolButtonsFeatures(m_prefs.sToolButtons);
    placeMainWindow(ini);
    applyEditorSettings();
}

void SettingsController::restoreDefaults()
{
    // A failed reset is reported, but the in-memory defaults are still applied below.
    if (!m_file.resetToDefaults())
        common::Interaction::instance().message(QStringLiteral("Msg_CannotCreate"),
                                                i18n::msg(u"Msg_CannotCreate") + u' ' + m_file.lastError(),
                                                common::MessageKind::Error);
    // Read as from a missing file. The tabs keep their documents: the defaults name no files, and taking
    // them over would cut the open documents off from their files.
    const common::Prefs running = m_prefs;
    // An empty ini stands for a missing file, so both readers fill in their defaults.
    const common::IniFile none;
    m_prefs = common::Prefs();
    common::readOtherPrefs(none, m_prefs);
    common::readGeneralPrefs(none, m_prefs, m_form.StartDir());
    m_prefs.FNames = running.FNames;
    m_prefs.BookMarks = running.BookMarks;
    m_prefs.CharPos = running.CharPos;
    m_prefs.PicIndex = running.PicIndex;
    // The window leaves the maximized state first, so the placement below sets its normal
    // geometry.
    if (m_form.isMaximized()) m_form.showNormal();
    m_form.setWindowState(m_form.windowState() & ~Qt::WindowMaximized);
    // The defaults' own place, as the settings describe it, not a place chosen for a first start.
    common::WindowPlacement::placeOnScreens(
        &m_form, QRect(m_prefs.LeftCorner, m_prefs.TopCorner, m_prefs.Width, m_prefs.Height));
    m_form.workbench().commands.setChecked(QStringLiteral("AFastTools"), m_prefs.FastTools);
    m_form.workbench().commands.setChecked(QStringLiteral("AShowStatusBar"), m_prefs.StatusBar);
    m_form.workbench().commands.setChecked(QStringLiteral("AShowVoiceParams"), m_prefs.ShowVoiceParams);
    m_form.SetToolButtonsFeatures(m_prefs.sToolButtons);
    applyEditorSettings();
    m_form.workspace().NTS = m_prefs.NTS;
    m_form.SetNumberOfTabs();
    // The "Кодировка:" menu shows the default encoding again.
    const char* encodings[] = {"EncANSI", "EncUnicode", "EncUnicodeBE", "EncUTF8"};
    // The guard keeps the index in range: encoding 1 runs "EncANSI", and 4 runs "EncUTF8".
    if (m_prefs.DefaultEncodingNumber >= 1 && m_prefs.DefaultEncodingNumber <= 4)
        m_form.workbench().commands.run(QString::fromLatin1(encodings[m_prefs.DefaultEncodingNumber - 1]));
}

common::IniFile SettingsController::currentSettings()
{
    collectFromWindow();
    for (const auto& contribute : m_contributors)
        contribute(m_prefs);
    // The prefs are written over the file's current content instead of into an empty ini.
    common::IniFile ini = m_file.read();
    common::writePrefs(ini, m_prefs, common::WindowShowState(m_form.WindowShowState()));
    return ini;
}

void SettingsController::placeMainWindow(const common::IniFile& ini)
{
    bool stored = false;
    // Any one of the four keys present counts as a stored placement.
    for (const char* key : {"LeftCorner", "TopCorner", "Width", "Height"})
        stored = stored || ini.contains(u"Form", QString::fromLatin1(key));
    if (stored) {
        common::WindowPlacement::placeOnScreens(
            &m_form, QRect(m_prefs.LeftCorner, m_prefs.TopCorner, m_prefs.Width, m_prefs.Height));
    } else {
        // A first start: wide enough for the whole toolbar, in the middle of the screen.
        m_form.ensurePolished();
        int toolbars = 0;
        for (const QToolBar* bar : m_form.findChildren<QToolBar*>())
            toolbars = std::max(toolbars, bar->sizeHint().width());
        // For example, with Width 600, a widest toolbar of 700 and a margin of 9, the width
        // becomes 718.
        const QSize size(
            std::max(m_prefs.Width, toolbars + 2 * m_form.style()->pixelMetric(QStyle::PM_LayoutLeftMargin)),
            m_prefs.Height);
        common::WindowPlacement::placeCentred(&m_form, size);
    }
    // Maximizing comes after placement, so the placed rectangle becomes the normal geometry.
    if (m_prefs.Maximized) m_form.setWindowState(m_form.windowState() | Qt::WindowMaximized);
}

void SettingsController::applyEditorSettings()
{
    // Editor 1's font is the base, and only the preferences that are set override it.
    QFont font = m_form.editor(1)->font();
    if (!m_prefs.FontName.isEmpty()) font.setFamily(m_prefs.FontName);
    if (m_prefs.FontSize > 0) font.setPointSize(m_prefs.FontSize);
    // FontStyle is a bit set: 5 means bold and underlined.
    font.setBold(m_prefs.FontStyle & 1);
    font.setItalic(m_prefs.FontStyle & 2);
    font.setUnderline(m_prefs.FontStyle & 4);
    font.setStrikeOut(m_prefs.FontStyle & 8);
    const auto textColour = common::colourFromStored(m_prefs.FontColor);
    const auto backColour = common::colourFromStored(m_prefs.BackColor);
    // Tab is refused only when auto-typing and ForbidTab are both on; the Tab key then moves focus
    // instead.
    const bool tabsAccepted = !(m_prefs.CanAutoTyping && m_prefs.ForbidTab);
    for (int n = 1; n <= TabCount; ++n) {
        QTextEdit* edit = m_form.editor(n);
        edit->setFont(font);
        edit->document()->setDefaultFont(font);
        QPalette palette = edit->palette();
        // A colour that cannot be read from the stored value leaves the palette's own colour in
        // place.
        if (textColour) palette.setColor(QPalette::Text, *textColour);
        if (backColour) palette.setColor(QPalette::Base, *backColour);
        edit->setPalette(palette);
        edit->setLineWrapMode(m_prefs.WordWrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
        edit->setHorizontalScrollBarPolicy(m_prefs.WordWrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
        edit->setTabChangesFocus(!tabsAccepted);
        edit->viewport()->setCursor(m_prefs.HPCursor ? Qt::PointingHandCursor : Qt::IBeamCursor);
    }
}

void SettingsController::collectFromWindow()
{
    for (int n = 1; n <= TabCount; ++n) {
        m_prefs.FNames[n - 1] = m_form.workspace().FNames[n];
        // The active tab's position comes live from its cursor; the other tabs keep their recorded
        // positions.
        m_prefs.CharPos[n - 1] = n == m_form.activeNumber() ? m_form.editor(n)->textCursor().selectionStart()
                                                            : m_form.workspace().CharPos[n];
        m_prefs.PicIndex[n - 1] = m_form.workspace().PicIndex[n];
        m_prefs.BookMarks[n - 1] = m_form.workspace().BookMarks[n];
    }
    m_prefs.NTS = m_form.workspace().NTS;
    m_prefs.ActivePageIndex = m_form.pageControl()->currentIndex();
    // Left and top are the frame's, as the window is placed at the next start; the size is the window's own.
    QRect place(m_form.pos(), m_form.size());
    if (m_form.isMaximized() || m_form.isFullScreen() || m_form.isMinimized()) {
        const QRect normal = m_form.normalGeometry();
        if (normal.isValid())
            place = QRect(normal.topLeft() - (m_form.geometry().topLeft() - m_form.pos()), normal.size());
    }
    m_prefs.LeftCorner = place.x();
    m_prefs.TopCorner = place.y();
    m_prefs.Width = place.width();
    m_prefs.Height = place.height();
    m_prefs.Maximized = m_form.WindowShowState() == 3;
    const workbench::CommandRegistry& commands = m_form.workbench().commands;
    m_prefs.FastTools = commands.isChecked(QStringLiteral("AFastTools"));
    m_prefs.ShowVoiceParams = commands.isChecked(QStringLiteral("AShowVoiceParams"));
    m_prefs.StatusBar = commands.isChecked(QStringLiteral("AShowStatusBar"));
    if (QTextEdit* edit = m_form.RichEdit()) {
        const QFont font = edit->font();
        m_prefs.FontName = font.family();
        // A pixel-sized font reports no point size, so the previous size is kept.
        m_prefs.FontSize = font.pointSize() > 0 ? font.pointSize() : m_prefs.FontSize;
        m_prefs.FontStyle = (font.bold() ? 1 : 0) | (font.italic() ? 2 : 0) | (font.underline() ? 4 : 0) |
                            (font.strikeOut() ? 8 : 0);
        // The text colour is written back only when a readable colour was already stored.
        if (common::colourFromStored(m_prefs.FontColor))
            m_prefs.FontColor = common::storedFromColour(edit->palette().color(QPalette::Text));
    }
}

bool SettingsController::SavePrefs()
{
    // When writing is not allowed, nothing is collected or written and no one is told.
    if (!m_file.writesAllowed()) return false;
    collectFromWindow();
    for (const auto& contribute : m_contributors)
        contribute(m_prefs);
    const bool saved = m_file.savePrefs(m_prefs, common::WindowShowState(m_form.WindowShowState()));
    // Followers run even when the save failed.
    for (const auto& follow : m_followers)
        follow(m_prefs);
    if (saved) return true;
    // The old file is still there; the user learns why the settings of this run were not kept.
    common::Interaction::instance().message(QStringLiteral("Msg_CannotCreate"),
                                            i18n::msg(u"Msg_CannotCreate") + u' ' + m_file.lastError(),
                                            common::MessageKind::Error);
    return false;
}

} // namespace vocitor::app
