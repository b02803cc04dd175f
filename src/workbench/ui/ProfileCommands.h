#pragma once
// "Сервис" → "Профили": saving the settings in force as a profile in the `profiles` folder, loading a
// profile for the next start, and going back to the standard settings.

#include <QObject>

namespace vocitor::workbench {
class MainView;
class SettingsService;
} // namespace vocitor::workbench

namespace vocitor::workbench::ui {

class RecentMenu;

class ProfileCommands : public QObject
{
    Q_OBJECT
public:
    /// Attaches the three commands. `recent` is written before a profile replaces the settings file.
    ProfileCommands(MainView& form, SettingsService& settings, RecentMenu& recent);

    /// Saves the settings of this run under a name chosen in the save dialog, in the encoding chosen there.
    /// The name takes the extension ".cfg" before an existing file of that name is asked about.
    void AProfileSaveExecute();
    /// Puts the chosen profile in place of the settings file, to take effect at the next start; until
    /// then nothing writes the settings file. A file that is not a settings file is refused with a message.
    void AProfileLoadExecute();
    /// Back to the standard settings now and at the next start.
    void AProfileDefaultExecute();

private:
    QString profilesFolder() const;

    MainView& m_form;
    SettingsService& m_settings;
    RecentMenu& m_recent;
};

} // namespace vocitor::workbench::ui
