#pragma once
// What the program offers a running script: the sixteen tabs and the hidden editor by number, the
// settings a run may change for itself, and the program's small services. The Lua host and its library
// reach the main window only through this interface, so that they can run against a stand-in in tests.
//
// Tab numbers are those scripts use: 1..15 the document tabs, 16 the statistics tab, -1 the hidden
// editor; the implementation maps 0 and numbers above 16 to 16 and ignores numbers below -1.
// Texts cross as QString; the ANSI and UTF-8 conversions at the Lua boundary are the library's.

#include <QString>
#include <QStringList>

#include <atomic>
#include <optional>
#include <utility>

namespace vocitor::scripting {

class ScriptEnvironment
{
public:
    virtual ~ScriptEnvironment() = default;

    // --- the run ---
    /// The program folder, ending with "/".
    virtual QString programFolder() const = 0;
    /// The stop flag set by the stop key (`Basta`).
    virtual std::atomic_bool& stopFlag() = 0;
    /// The settings snapshot taken before a run and read back after it; reading back refreshes the status.
    virtual QString StorePrefs() = 0;
    virtual void RestorePrefs(const QString& snapshot) = 0;
    /// Applies "key=value" lines of the snapshot's keys for the rest of the run (`MsgDlg` kind 10).
    virtual void applySettingsText(const QString& text) = 0;
    /// Puts a finished report into the statistics tab and shows it (`ReportReady`).
    virtual void showReport(const QString& text) = 0;
    /// Refreshes the window for the active tab after a run.
    virtual void refreshActiveTab() = 0;
    /// Writes all settings to the settings file and asks about every modified tab (`OtherUtils` 7).
    virtual void saveSettingsAndAskAll() = 0;

    // --- small services ---
    /// Lets the window repaint and the stop key through.
    virtual void pumpEvents() = 0;
    virtual void setStatusText(const QString& text) = 0;
    virtual void setGaugeRange(int maximum) = 0;
    virtual void setGaugePosition(int position) = 0;
    /// Plays sounds/complete.wav without waiting and without cutting a sound that is playing.
    virtual void playCompleteSound() = 0;
    virtual void setVoiceFromString(const QString& voice) = 0;
    virtual QString languageName() const = 0;
    /// Voice name, U+0003, rate, U+0003, pitch, U+0003, volume for a short voice name.
    virtual QString voiceInfo(const QString& shortName) = 0;
    virtual QStringList voiceList() const = 0;
    /// The find/replace dialog's fields joined by U+0003; nothing while there is no such dialog.
    virtual std::optional<QString> findDialogState() = 0;
    virtual bool shellOpen(const QString& file, const QString& parameters, int show) = 0;
    virtual std::optional<QString> chooseFolder(const QString& title, const QString& start,
                                                bool newFolderButton) = 0;
    /// The save dialog for the active document; the chosen name, empty when cancelled.
    virtual QString saveAsDialog() = 0;
    /// The open dialog; the chosen names (several only with `multiple`), empty when cancelled.
    virtual QStringList openAsDialog(bool multiple, const QString& title, const QString& folder,
                                     const QString& filter, int filterIndex) = 0;
    virtual QString clipboardText() = 0;
    virtual void setClipboardText(const QString& text) = 0;
    /// Blanks put at the start of every paragraph of a changed text ([LitText] ParagChangeText).
    virtual int paragraphIndent() const = 0;
    virtual bool hashAlgorithm() const = 0;
    virtual bool orderedRules() const = 0;
    /// Length of the fragments long texts are filtered in (the reading block size).
    virtual int blockSize() const = 0;
    virtual void execPython(const QString& source) = 0;

    // --- the tabs ---
    virtual void WNew(int i, const QString& text, bool mode) = 0;
    virtual void WAdd(int i, int j, const QString& separator) = 0;
    virtual void WOpen(int i, const QString& fileName, bool picimp) = 0;
    virtual void WSave(int i, const QString& fileName, bool picimp) = 0;
    virtual QString WName(int i) const = 0;
    /// Sets or reads the selection; returns (res, len) as the selection operation defines them.
    virtual std::pair<int, int> WSel(int i, int pos, int len) = 0;
    /// The selected text of a tab in use (nothing for a tab not in use); with `replacement` the selection
    /// is replaced by it afterwards and the tab is marked modified.
    virtual std::optional<QString> WSetSelText(int i, const std::optional<QString>& replacement) = 0;
    virtual void WFilter(int i, int j, const QString& dname, bool gauger) = 0;
    virtual void WStat(int i, int j, int k, const QString& dname, bool gauger) = 0;
    /// Makes a tab active (a negative number only asks); returns the tab active before, 1..16.
    virtual int WActive(int i, bool canedit) = 0;
    virtual int activeTab() const = 0;
    virtual QString WText(int i) const = 0;
    virtual void WSpeak(int i, bool wait) = 0;
    /// Records a tab as audio; the target-folder confirmation flag.
    virtual bool WAudio(int i, const QString& folder, int split) = 0;
    virtual void WGoodText(int i, int op, int mode) = 0;
};

} // namespace vocitor::scripting
