#pragma once
// Brings the settings file into the main window and back: reading at start, applying to the
// window and its editors, and saving at exit (only while saving is allowed).

#include <QObject>
#include <functional>
#include <vector>

#include "common/Prefs.h"
#include "common/PrefsFile.h"
#include "workbench/SettingsService.h"

namespace vocitor::app {

class TForm1;

class SettingsController : public QObject, public workbench::SettingsService
{
    Q_OBJECT
public:
    SettingsController(TForm1& form, const QString& cfgPath);
    ~SettingsController() override;

    common::Prefs& prefs() override { return m_prefs; }
    common::PrefsFile& file() override { return m_file; }

    /// Reads the settings applied before the interface language.
    void GetOtherPrefs();
    /// Reads the window, editor and tab settings and applies them; fills StartupTabs.
    /// Returns true on the first start (no remembered tabs section).
    bool GetGeneralPrefs();
    /// Whether the settings read by GetGeneralPrefs named a voice.
    bool voiceStored() const { return m_voiceStored; }
    /// Takes the window's state into the settings and writes them (refused while saving is off).
    bool SavePrefs() override;

    /// Lets a controller put its own state into the settings before they are saved.
    void addContributor(std::function<void(common::Prefs&)> contributor) override
    {
        m_contributors.push_back(std::move(contributor));
    }

    void addSaveFollower(std::function<void(const common::Prefs&)> follower) override
    {
        m_followers.push_back(std::move(follower));
    }
    common::IniFile currentSettings() override;
    void restoreDefaults() override;

    /// Applies the editor settings (font, colours, wrapping, tab key) to all sixteen editors.
    void applyEditorSettings();

private:
    /// Applies what the window shows of the settings read: command states, tool buttons, place, editors.
    void applyToWindow(const common::IniFile& ini);
    void collectFromWindow();
    /// The stored place fitted onto the screens, or, with none stored, centred at a size that shows the
    /// whole toolbar.
    void placeMainWindow(const common::IniFile& ini);

    TForm1& m_form;
    common::PrefsFile m_file;
    common::Prefs& m_prefs; ///< the workbench's settings
    bool m_voiceStored = false;
    std::vector<std::function<void(common::Prefs&)>> m_contributors;
    std::vector<std::function<void(const common::Prefs&)>> m_followers;
};

} // namespace vocitor::app
