#pragma once
// Runs Lua scripts: the checks before a run, a fresh state with the prelude profiles/calculator.lua, the
// report of what the script printed, the error boxes, and the settings snapshot read back after every run.

#include <QString>

namespace vocitor::scripting {

class ScriptEnvironment;

class ScriptHost
{
public:
    explicit ScriptHost(ScriptEnvironment& environment);

    static constexpr qsizetype MaxScriptLength = 1048576;
    /// The marker that starts a report in the statistics tab.
    static QString reportMarker() { return QStringLiteral("# Lua>"); }
    static QString preludePath(const QString& programFolder);
    static QString defaultScriptList(const QString& programFolder);

    /// Runs the script text `S`. `ScriptName` is shown in the report header, and a name ending in ".lua"
    /// lets any text run. Nested runs (a script's dialog or Python running Lua) each have their own state
    /// and their own output. Returns false when the text was refused or the run ended in an error (the
    /// error has been shown).
    bool Argot(const QString& S, const QString& ScriptName);

    /// Runs the script named in line `i` (1..15) of profiles/defs.lst; an empty line, a missing file or
    /// another kind of file does nothing.
    void ArgoDef(int i);

    /// The file named in line `i` of the default script list, "\" read as "/", relative names taken from
    /// the program folder; empty when there is no such line.
    static QString DefaultScriptFile(const QString& programFolder, int i);

    /// Runs nested in another run.
    int depth() const { return m_depth; }

private:
    /// The checks, then the prelude and the script in one state.
    bool runChecked(const QString& S, const QString& ScriptName, const QString& snapshot);

    ScriptEnvironment& m_environment;
    int m_depth = 0;
};

} // namespace vocitor::scripting
