#pragma once
// One Lua 5.3 state for one script run: every standard library, the program's function library, a print
// that collects into the run's own output buffer, and the guards that keep the program's errors and
// `os.exit` from escaping through Lua's C frames.

#include <QByteArray>
#include <QString>

#include <string>

struct lua_State;

namespace vocitor::scripting {

class ScriptEnvironment;

class LuaState
{
public:
    enum class Outcome {
        Ok,
        LuaError,     ///< a syntax or run-time error of the script; `message` holds its text
        ProgramError, ///< an error of the program inside a library call; `message` is "Class: message"
        Exited,       ///< the script called os.exit: the run ends, the editor does not
    };
    struct Result
    {
        Outcome outcome = Outcome::Ok;
        QString message;
    };

    /// `snapshot` is the run's settings snapshot, which `OtherUtils` 7 reads back early.
    LuaState(ScriptEnvironment& environment, const QString& snapshot = {});
    ~LuaState();
    LuaState(const LuaState&) = delete;
    LuaState& operator=(const LuaState&) = delete;

    /// Loads a chunk of text (binary chunks are refused) and calls it with no arguments. After a
    /// program error or an exit every later run returns the same outcome at once.
    Result run(QByteArrayView code, const QByteArray& chunkName);

    /// What `print` wrote in this run, in the script's code page.
    const QByteArray& output() const { return m_output; }

    ScriptEnvironment& environment() { return m_environment; }
    const QString& snapshot() const { return m_snapshot; }
    lua_State* state() const { return m_state; }

    /// The object behind a Lua state (any of its threads).
    static LuaState* of(lua_State* L);

    // Used by the library's C entry points; none of them throws.
    /// Records an error of the program: the current call raises it, and so does every later instruction,
    /// so `pcall` in the script cannot swallow it.
    void recordProgramError(lua_State* L, const QString& classAndMessage) noexcept;
    void recordExit(lua_State* L) noexcept;
    /// The text raised into Lua while a program error or an exit is pending.
    const char* pendingText() const noexcept { return m_pendingText.c_str(); }
    /// Appends to the output buffer, TAB first when `tabBefore`; false when memory ran out.
    bool appendOutput(const char* bytes, size_t length, bool tabBefore) noexcept;

private:
    void armHook(lua_State* L) noexcept;
    Result pendingResult() const;

    ScriptEnvironment& m_environment;
    QString m_snapshot;
    lua_State* m_state = nullptr;
    QByteArray m_output;
    bool m_programError = false;
    bool m_exit = false;
    QString m_programErrorText;
    std::string m_pendingText;
};

} // namespace vocitor::scripting
