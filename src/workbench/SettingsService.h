#pragma once
// The settings as the program's parts use them: the values in force, the settings file (window
// placements live there too), saving, and a say in what is saved. The main window's settings
// controller provides it.

#include "common/IniFile.h"
#include "common/Prefs.h"

#include <functional>

namespace vocitor::common {
class PrefsFile;
}

namespace vocitor::workbench {

class SettingsService
{
public:
    virtual ~SettingsService() = default;

    virtual common::Prefs& prefs() = 0;
    virtual common::PrefsFile& file() = 0;
    /// Takes the window's state into the settings and writes them (refused while saving is off).
    virtual bool SavePrefs() = 0;
    /// Lets a part put its own state into the settings before they are saved.
    virtual void addContributor(std::function<void(common::Prefs&)> contributor) = 0;
    /// Lets a part write its own file whenever the settings are written (the recent files list).
    virtual void addSaveFollower(std::function<void(const common::Prefs&)> follower) = 0;

    /// The settings in force as a settings file: the file's own keys with every setting of this run written
    /// over them, whether or not the file itself may be written now.
    virtual common::IniFile currentSettings() = 0;
    /// Back to the built-in settings: the settings file is deleted and not written again in this run, and
    /// the running program takes the defaults (window, editors, toolbars). The documents in the tabs stay
    /// as they are, with their names; nothing is opened and no start-up switch comes back.
    virtual void restoreDefaults() = 0;
};

} // namespace vocitor::workbench
