#pragma once
// The command "Общие настройки...": opens the preferences window over the settings in force and, on "OK",
// takes its values over, applies them to the editors, the pictures and whatever the program registered
// (hot keys, the voice), and writes the settings. A chosen highlight colour and the page shown are kept at
// once, even when the window is then left with Esc. The settings file is only ever written through the
// settings' own file, which refuses while a loaded profile waits for the restart or saving is off.

#include "common/Prefs.h"

#include <QObject>

#include <functional>
#include <vector>

namespace vocitor::workbench {

class MainView;
class SettingsService;
class TPrefsBox;

class PrefsController : public QObject
{
    Q_OBJECT
public:
    PrefsController(MainView& form, SettingsService& settings);

    /// Adds work that "OK" does after the settings in force have taken the new values and before they are
    /// written: what a part of the program keeps apart from them (the hot keys, the voice's markup
    /// switch).
    void addApplyStep(std::function<void(const common::Prefs&)> step);

    /// The whole command: begin(), the window shown modally, end().
    void ASetPrefsExecute();

    /// Writes the number of tabs into the settings file and fills the window from the settings in force.
    TPrefsBox& begin();
    /// Leaves the window: with `ok` its values become the settings in force and are applied; the
    /// settings are written back in either case.
    void end(bool ok);

    TPrefsBox* dialog() const { return m_dialog; }
    /// The typical pairs list of the fresh-eye highlighting.
    QString pairsPath() const;

private:
    void apply();
    bool writePairs(const QString& text);

    MainView& m_form;
    SettingsService& m_settings;
    TPrefsBox* m_dialog = nullptr; ///< a child of the main window
    std::vector<std::function<void(const common::Prefs&)>> m_applySteps;
};

} // namespace vocitor::workbench
