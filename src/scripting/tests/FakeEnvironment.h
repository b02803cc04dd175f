/*
 * Implements ScriptEnvironment in memory for the script tests. It provides a temporary program
 * folder holding the prelude, an array of tab records, and public fields that a test sets
 * beforehand to answer dialogs or reads afterwards to see what a script did. Settings go round
 * through the `settings` string: StorePrefs hands it out, and RestorePrefs writes each snapshot
 * back and appends it to `restored`. Most window operations only append a formatted line to
 * `calls`; WNew, WSel, WSetSelText and WActive also change the tab records or the active index.
 */
#pragma once
// A stand-in for the main window in script tests: tabs as plain strings with a selection, the settings
// snapshot as a string, and a record of every call the library made.

#include "scripting/ScriptEnvironment.h"
#include "scripting/ScriptHost.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <array>
#include <functional>

namespace vocitor::scripting::testing {

class FakeEnvironment : public ScriptEnvironment
{
public:
    // One tab: its text, its file name and a selection given as start and length in UTF-16 units;
    // only a replacement through WSetSelText sets modified.
    struct Tab
    {
        QString text;
        QString name;
        int selStart = 0;
        int selLength = 0;
        bool modified = false;
    };

    /// A program folder in a temporary directory, with the prelude copied from the source tree unless
    /// `prelude` gives another text (an empty `prelude` with `withPrelude` false leaves it out).
    explicit FakeEnvironment(bool withPrelude = true, const QByteArray& prelude = {})
    {
        // The trailing "/" lets preludePath append "profiles/calculator.lua" directly.
        m_folder = m_dir.path() + QStringLiteral("/");
        QDir(m_folder).mkpath(QStringLiteral("profiles"));
        if (withPrelude) {
            const QString path = ScriptHost::preludePath(m_folder);
            // An empty prelude means the real prelude is copied from the source tree; any other
            // bytes are written as the prelude file.
            if (prelude.isEmpty()) {
                QFile::copy(QStringLiteral(VOCITOR_SOURCE_DIR "/data/defaults/profiles/calculator.lua"),
                            path);
            } else {
                QFile file(path);
                file.open(QIODevice::WriteOnly);
                file.write(prelude);
            }
        }
    }

    /// The report text shown last; empty when none.
    QString report;
    int reports = 0;
    // What StorePrefs returns; if a script changes it through applySettingsText, it is put back
    // when Argot's guard calls RestorePrefs.
    QString settings = QStringLiteral("Reading_BlockSize=10000");
    QStringList restored; ///< every snapshot read back
    QStringList calls;    ///< "WNew(1,text,1)" and the like
    std::atomic_bool stop{false};
    // Eighteen records, but mapped only ever yields 0..16.
    std::array<Tab, 18> tabs; ///< index 0 is the hidden editor, 1..16 the tabs
    int active = 1;
    // With 10, tabs 1 to 9 are in use; see inUse.
    int visibleTabs = 10;
    int gaugeRange = -1;
    int gaugePosition = -1;
    int pumps = 0;
    QString status;
    QString clipboard;
    std::function<void(const QString&)> onExecPython;

    QString programFolder() const override { return m_folder; }
    std::atomic_bool& stopFlag() override { return stop; }
    QString StorePrefs() override { return settings; }
    void RestorePrefs(const QString& snapshot) override
    {
        settings = snapshot;
        restored << snapshot;
    }
    void applySettingsText(const QString& text) override { settings = text; }
    void showReport(const QString& text) override
    {
        report = text;
        ++reports;
    }
    void refreshActiveTab() override {}
    void saveSettingsAndAskAll() override { calls << QStringLiteral("saveSettingsAndAskAll"); }
    void pumpEvents() override { ++pumps; }
    void setStatusText(const QString& text) override { status = text; }
    void setGaugeRange(int maximum) override { gaugeRange = maximum; }
    void setGaugePosition(int position) override { gaugePosition = position; }
    void playCompleteSound() override { calls << QStringLiteral("playCompleteSound"); }
    void setVoiceFromString(const QString& voice) override
    {
        calls << QStringLiteral("voice(%1)").arg(voice);
    }
    QString languageName() const override { return QStringLiteral("Russian"); }
    QString voiceInfo(const QString& shortName) override
    {
        // The name and three fixed fields, joined by character 3.
        return shortName + QStringLiteral("\x03"
                                          "0\x03"
                                          "0\x03"
                                          "100");
    }
    QStringList voiceList() const override { return {QStringLiteral("Anna"), QStringLiteral("Boris")}; }
    // Unset unless a test assigns findState, and the calculator tests treat an unset state as the
    // find dialog being closed.
    std::optional<QString> findDialogState() override { return findState; }
    std::optional<QString> findState;
    bool shellOpen(const QString& file, const QString& parameters, int show) override
    {
        calls << QStringLiteral("shellOpen(%1,%2,%3)").arg(file, parameters).arg(show);
        return true;
    }
    std::optional<QString> chooseFolder(const QString& title, const QString& start, bool button) override
    {
        calls << QStringLiteral("chooseFolder(%1,%2,%3)").arg(title, start).arg(button);
        // Unset by default, so the chooser answers nullopt unless a test sets folderAnswer.
        return folderAnswer;
    }
    std::optional<QString> folderAnswer;
    QString saveAsDialog() override { return {}; }
    QStringList openAsDialog(bool multiple, const QString& title, const QString& folder,
                             const QString& filter, int index) override
    {
        calls << QStringLiteral("openAsDialog(%1,%2,%3,%4,%5)")
                     .arg(multiple)
                     .arg(title, folder, filter)
                     .arg(index);
        return openAnswer;
    }
    QStringList openAnswer;
    QString clipboardText() override { return clipboard; }
    void setClipboardText(const QString& text) override { clipboard = text; }
    int paragraphIndent() const override { return indent; }
    int indent = 0;
    bool hashAlgorithm() const override { return hashed; }
    bool hashed = true;
    bool orderedRules() const override { return ordered; }
    bool ordered = true;
    int blockSize() const override { return 10000; }
    void execPython(const QString& source) override
    {
        calls << QStringLiteral("execPython(%1)").arg(source);
        // The hook lets a test react to a script's Python call, for instance by running another
        // script through a nested Argot.
        if (onExecPython) onExecPython(source);
    }

    // Example: -1 gives 0, the hidden editor; 0 or 17 gives 16; 5 stays 5. Values below -1 pass
    // through, so callers check for them first.
    static int mapped(int i) { return i == -1 ? 0 : (i == 0 || i > 16) ? 16 : i; }
    // Tabs 0 and 16 are always in use, the others only below visibleTabs.
    bool inUse(int n) const { return n == 0 || n == 16 || n < visibleTabs; }

    void WNew(int i, const QString& text, bool mode) override
    {
        calls << QStringLiteral("WNew(%1,%2,%3)").arg(i).arg(text).arg(mode);
        // An index below -1 is logged but changes no tab.
        if (i >= -1) tabs[mapped(i)].text = text;
    }
    void WAdd(int i, int j, const QString& separator) override
    {
        calls << QStringLiteral("WAdd(%1,%2,%3)").arg(i).arg(j).arg(separator);
    }
    void WOpen(int i, const QString& fileName, bool picimp) override
    {
        calls << QStringLiteral("WOpen(%1,%2,%3)").arg(i).arg(fileName).arg(picimp);
    }
    void WSave(int i, const QString& fileName, bool picimp) override
    {
        calls << QStringLiteral("WSave(%1,%2,%3)").arg(i).arg(fileName).arg(picimp);
    }
    QString WName(int i) const override { return i < -1 ? QString() : tabs[mapped(i)].name; }
    std::pair<int, int> WSel(int i, int pos, int len) override
    {
        calls << QStringLiteral("WSel(%1,%2,%3)").arg(i).arg(pos).arg(len);
        // Here every index below 1, -1 included, means tab 16, unlike in mapped.
        Tab& t = tabs[i < 1 ? 16 : mapped(i)];
        // A negative pos only reads the stored selection.
        if (pos >= 0) {
            t.selStart = pos;
            t.selLength = qMax(0, len);
            // The answer uses len as given, while the stored length is at least 0.
            return {pos + len, len};
        }
        return {t.selStart, t.selLength};
    }
    std::optional<QString> WSetSelText(int i, const std::optional<QString>& replacement) override
    {
        const int n = i < 1 ? 16 : mapped(i);
        // A tab outside inUse gives nullopt and is left unchanged.
        if (!inUse(n)) return std::nullopt;
        Tab& t = tabs[n];
        const QString selected = t.text.mid(t.selStart, t.selLength);
        if (replacement) {
            // After a replacement the caret sits just past the new text with an empty selection:
            // replacing "кот" selected at 6 by "пос" leaves selStart 9 and length 0.
            t.text.replace(t.selStart, t.selLength, *replacement);
            t.selStart += replacement->size();
            t.selLength = 0;
            t.modified = true;
        }
        return selected;
    }
    void WFilter(int i, int j, const QString& dname, bool gauger) override
    {
        calls << QStringLiteral("WFilter(%1,%2,%3,%4)").arg(i).arg(j).arg(dname).arg(gauger);
    }
    void WStat(int i, int j, int k, const QString& dname, bool gauger) override
    {
        calls << QStringLiteral("WStat(%1,%2,%3,%4,%5)").arg(i).arg(j).arg(k).arg(dname).arg(gauger);
    }
    int WActive(int i, bool canedit) override
    {
        calls << QStringLiteral("WActive(%1,%2)").arg(i).arg(canedit);
        const int before = active;
        // A negative index or a tab not in use leaves the active tab as it is; the previous one is
        // returned either way.
        if (i >= 0 && inUse(mapped(i))) active = mapped(i);
        return before;
    }
    int activeTab() const override { return active; }
    QString WText(int i) const override { return i < -1 ? QString() : tabs[mapped(i)].text; }
    void WSpeak(int i, bool wait) override { calls << QStringLiteral("WSpeak(%1,%2)").arg(i).arg(wait); }
    bool WAudio(int i, const QString& folder, int split) override
    {
        calls << QStringLiteral("WAudio(%1,%2,%3)").arg(i).arg(folder).arg(split);
        return true;
    }
    void WGoodText(int i, int op, int mode) override
    {
        calls << QStringLiteral("WGoodText(%1,%2,%3)").arg(i).arg(op).arg(mode);
    }

private:
    QTemporaryDir m_dir;
    QString m_folder;
};

} // namespace vocitor::scripting::testing
