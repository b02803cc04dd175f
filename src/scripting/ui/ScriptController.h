#pragma once
// The Lua scripts of the main window: the commands that run them (F2, Ctrl+F2, the fifteen default slots),
// the auto script of the command line, and everything a running script reaches of the window, offered to
// the script host through ScriptEnvironment.

#include "scripting/ScriptEnvironment.h"
#include "scripting/ScriptHost.h"

#include <QObject>

#include <functional>
#include <memory>

class QTimer;

namespace vocitor::speech {
class VoiceSession;
}

namespace vocitor::workbench {
class MainView;
class SettingsService;
} // namespace vocitor::workbench

namespace vocitor::scripting {

class WindowOperations;

class ScriptController : public QObject, public scripting::ScriptEnvironment
{
    Q_OBJECT
public:
    ScriptController(workbench::MainView& form, workbench::SettingsService& settings);
    ~ScriptController() override;

    scripting::ScriptHost& host() { return m_host; }
    WindowOperations& windows() { return *m_windows; }

    void AArgoDebugExecute();
    void AArgoRunExecute();

    /// Runs `file` once the window is up (`TimerAutoScript`); with QuitAuto the program then closes
    /// without asking about anything.
    void startAutoScript(const QString& file);

    /// The voice session whose dictionary set the settings snapshot and "Dictionary_Auto" change.
    void setVoiceSession(speech::VoiceSession* session) { m_voiceSession = session; }

    // ScriptEnvironment
    QString programFolder() const override;
    std::atomic_bool& stopFlag() override;
    QString StorePrefs() override;
    void RestorePrefs(const QString& snapshot) override;
    void applySettingsText(const QString& text) override;
    void showReport(const QString& text) override;
    void refreshActiveTab() override;
    void saveSettingsAndAskAll() override;
    void pumpEvents() override;
    void setStatusText(const QString& text) override;
    void setGaugeRange(int maximum) override;
    void setGaugePosition(int position) override;
    void playCompleteSound() override;
    void setVoiceFromString(const QString& voice) override;
    QString languageName() const override;
    QString voiceInfo(const QString& shortName) override;
    QStringList voiceList() const override;
    std::optional<QString> findDialogState() override;
    bool shellOpen(const QString& file, const QString& parameters, int show) override;
    std::optional<QString> chooseFolder(const QString& title, const QString& start,
                                        bool newFolderButton) override;
    QString saveAsDialog() override;
    QStringList openAsDialog(bool multiple, const QString& title, const QString& folder,
                             const QString& filter, int filterIndex) override;
    QString clipboardText() override;
    void setClipboardText(const QString& text) override;
    int paragraphIndent() const override;
    bool hashAlgorithm() const override;
    bool orderedRules() const override;
    int blockSize() const override;
    void execPython(const QString& source) override;
    void WNew(int i, const QString& text, bool mode) override;
    void WAdd(int i, int j, const QString& separator) override;
    void WOpen(int i, const QString& fileName, bool picimp) override;
    void WSave(int i, const QString& fileName, bool picimp) override;
    QString WName(int i) const override;
    std::pair<int, int> WSel(int i, int pos, int len) override;
    std::optional<QString> WSetSelText(int i, const std::optional<QString>& replacement) override;
    void WFilter(int i, int j, const QString& dname, bool gauger) override;
    void WStat(int i, int j, int k, const QString& dname, bool gauger) override;
    int WActive(int i, bool canedit) override;
    int activeTab() const override;
    QString WText(int i) const override;
    void WSpeak(int i, bool wait) override;
    bool WAudio(int i, const QString& folder, int split) override;
    void WGoodText(int i, int op, int mode) override;

private:
    void TimerAutoScriptTimer();
    QString dictionarySet() const;
    /// Closes the program after the auto script: nothing is asked, unsaved tabs are named on stderr.
    void closeUnattended();
    /// A user's command starts no run while a script runs (its dialogs and gauges let commands through).
    bool idle() const { return m_host.depth() == 0; }

    workbench::MainView& m_form;
    workbench::SettingsService& m_settings;
    WindowOperations* m_windows;
    scripting::ScriptHost m_host;
    QTimer* m_autoTimer;
    QString m_autoScriptFile;
    speech::VoiceSession* m_voiceSession = nullptr;
};

} // namespace vocitor::scripting
