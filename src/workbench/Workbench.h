#pragma once
// What the parts of the program share: the tabs, what runs, the commands, the windows, the settings and
// the program folder. The
// program makes one at start; windows and controllers are given it instead of reaching into each other.

#include "common/Prefs.h"
#include "workbench/CommandRegistry.h"
#include "workbench/DocumentService.h"
#include "workbench/RunState.h"
#include "workbench/SearchService.h"
#include "workbench/SettingsService.h"
#include "workbench/SpeechService.h"
#include "workbench/WindowRegistry.h"
#include "workbench/Workspace.h"

namespace vocitor::workbench {

class Workbench
{
public:
    explicit Workbench(const QString& startDir) : StartDir(startDir) {}
    Workbench(const Workbench&) = delete;
    Workbench& operator=(const Workbench&) = delete;

    const QString StartDir; ///< program folder, ends with "/"
    Workspace workspace;
    RunState run;
    CommandRegistry commands{run, workspace};
    WindowRegistry windows;
    common::Prefs prefs; ///< the settings in force

    // Services the program's parts provide to each other; null until the part that provides it exists.
    DocumentService* documents = nullptr;
    SpeechService* speech = nullptr;
    SearchService* search = nullptr;
    SettingsService* settings = nullptr;
};

} // namespace vocitor::workbench
