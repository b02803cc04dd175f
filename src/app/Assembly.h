#pragma once
// The program put together: the workbench, the main window and every controller, wired as the program
// starts them. The program and the tests assemble it in this one place.

#include "app/TForm1.h"
#include "workbench/Workbench.h"

#include <memory>

namespace vocitor::documents {
class DocumentCommands;
}

namespace vocitor::scripting {
class ScriptController;
}

namespace vocitor::search {
class SearchController;
}

namespace vocitor::speech {
class DictionaryPanel;
class ReadingController;
class RecordingController;
class SpeechServices;
class VoiceController;
class VoiceSession;
} // namespace vocitor::speech

namespace vocitor::workbench {
class PrefsController;
}

namespace vocitor::workbench::ui {
class RecentMenu;
}

namespace vocitor::app {

class HotKeyBinding;
class SettingsController;

class Assembly
{
public:
    /// Reads the settings at `cfgPath`, lists the voices and restores the dictionary set; the window is
    /// not shown and no document is opened yet.
    Assembly(const QString& startDir, const QString& cfgPath);
    ~Assembly();
    Assembly(const Assembly&) = delete;
    Assembly& operator=(const Assembly&) = delete;

    workbench::Workbench workbench;
    TForm1 form;

    // The controllers belong to the window; these are for the start-up work and for tests.
    SettingsController* settings = nullptr;
    documents::DocumentCommands* documents = nullptr;
    search::SearchController* search = nullptr;
    speech::VoiceSession* voiceSession = nullptr;
    speech::VoiceController* voices = nullptr;
    speech::DictionaryPanel* dictionaryPanel = nullptr;
    scripting::ScriptController* scripts = nullptr;
    speech::ReadingController* reading = nullptr;
    speech::RecordingController* recorder = nullptr;
    workbench::PrefsController* preferences = nullptr;
    HotKeyBinding* hotKeys = nullptr; ///< registered by the program once it starts
    workbench::ui::RecentMenu* recent = nullptr;

private:
    std::unique_ptr<speech::SpeechServices> m_speech;
};

} // namespace vocitor::app
