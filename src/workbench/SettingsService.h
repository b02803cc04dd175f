#pragma once
// The settings as the program's parts use them: the values in force, the settings file (window
// placements live there too), saving, and a say in what is saved. The main window's settings
// controller provides it.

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
};

} // namespace vocitor::workbench
