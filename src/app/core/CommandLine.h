#pragma once
// The command line, read by whole arguments: a path beginning with "/" is never taken for a switch.

#include <QString>
#include <QStringList>
#include <functional>

namespace vocitor::app {

struct CommandLine
{
    QString document;                   ///< the first argument, when it names an existing file
    QString autoScriptFile;             ///< the argument after "/a"
    bool startReading = false;          ///< "/r"
    bool startRecording = false;        ///< "/s" (ignored when "/r" is given)
    bool startClipboardReading = false; ///< "/c"
    bool startMinimized = false;        ///< "/m"
    bool quitAuto = false;              ///< "/q"
    bool showHelp = false;              ///< "--help"
    bool showVersion = false;           ///< "--version"
    QStringList ignored;                ///< arguments that are neither the document nor a switch
    /// "/r", "/s", "/c", "/a" or "/q" was given, also where it starts nothing (no document, no script path).
    bool workSwitchGiven = false;

    /// A copy started for work runs on its own: it neither hands its document to a running copy nor
    /// takes the documents of later starts.
    bool hasWorkSwitches() const
    {
        return workSwitchGiven || startReading || startRecording || startClipboardReading || quitAuto ||
               !autoScriptFile.isEmpty();
    }
};

/// `arguments` excludes the program name. `resolveFile` turns an argument into the absolute path of an
/// existing file, or an empty string when there is none.
CommandLine parseCommandLine(const QStringList& arguments,
                             const std::function<QString(const QString&)>& resolveFile);

/// The usage text printed by --help.
QString commandLineHelp();

} // namespace vocitor::app
