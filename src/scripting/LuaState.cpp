#include "scripting/LuaState.h"

#include "common/TextCodec.h"
#include "scripting/LuaLibrary.h"

#include <lua.hpp>

#include <new>

namespace vocitor::scripting {

namespace {

/// Raises the pending program error or exit again. A hook runs between two instructions of the script,
/// so a `pcall` that caught the first raise only delays the end of the run by one instruction.
void raisePendingHook(lua_State* L, lua_Debug*)
{
    lua_pushstring(L, LuaState::of(L)->pendingText());
    lua_error(L);
}

/// os.exit would end the editor with unsaved tabs; in a script it ends the run.
int scriptExit(lua_State* L)
{
    LuaState* host = LuaState::of(L);
    host->recordExit(L);
    lua_pushstring(L, host->pendingText());
    return lua_error(L);
}

} // namespace

LuaState::LuaState(ScriptEnvironment& environment, const QString& snapshot)
    : m_environment(environment), m_snapshot(snapshot)
{
    m_state = luaL_newstate();
    if (!m_state) throw std::bad_alloc();
    // The extra space is copied into every coroutine, and a script cannot reach it to swap the pointer.
    *static_cast<LuaState**>(lua_getextraspace(m_state)) = this;
    // LUA_PATH and LUA_CPATH of the environment do not steer `require`.
    lua_pushboolean(m_state, 1);
    lua_setfield(m_state, LUA_REGISTRYINDEX, "LUA_NOENV");
    luaL_openlibs(m_state);
    lua_getglobal(m_state, "os");
    if (lua_istable(m_state, -1)) {
        lua_pushcfunction(m_state, scriptExit);
        lua_setfield(m_state, -2, "exit");
    }
    lua_pop(m_state, 1);
    registerLuaLibrary(m_state);
}

LuaState::~LuaState()
{
    lua_close(m_state);
}

LuaState* LuaState::of(lua_State* L)
{
    return *static_cast<LuaState**>(lua_getextraspace(L));
}

LuaState::Result LuaState::run(QByteArrayView code, const QByteArray& chunkName)
{
    if (m_programError || m_exit) return pendingResult();
    int status = luaL_loadbufferx(m_state, code.data(), size_t(code.size()), chunkName.constData(), "t");
    if (status == LUA_OK) status = lua_pcall(m_state, 0, 0, 0);
    if (m_programError || m_exit) {
        lua_settop(m_state, 0);
        return pendingResult();
    }
    if (status == LUA_OK) return {};
    QString text;
    if (lua_type(m_state, -1) == LUA_TSTRING || lua_type(m_state, -1) == LUA_TNUMBER) {
        size_t length = 0;
        const char* bytes = lua_tolstring(m_state, -1, &length);
        // The script went to Lua in the ANSI code page, so the names and texts quoted in the error are so
        // too.
        text = common::TextCodec::decodeAnsi(QByteArrayView(bytes, qsizetype(length)));
    } else {
        text = QStringLiteral("(error object is a %1 value)")
                   .arg(QString::fromLatin1(luaL_typename(m_state, -1)));
    }
    lua_settop(m_state, 0);
    return {Outcome::LuaError, text};
}

LuaState::Result LuaState::pendingResult() const
{
    if (m_programError) return {Outcome::ProgramError, m_programErrorText};
    return {Outcome::Exited, {}};
}

void LuaState::armHook(lua_State* L) noexcept
{
    lua_sethook(L, raisePendingHook, LUA_MASKCOUNT, 1);
    lua_sethook(m_state, raisePendingHook, LUA_MASKCOUNT, 1);
}

void LuaState::recordProgramError(lua_State* L, const QString& classAndMessage) noexcept
{
    if (!m_programError) {
        try {
            m_programErrorText = classAndMessage;
            m_pendingText = common::TextCodec::encodeAnsi(classAndMessage).toStdString();
        } catch (...) {
            m_pendingText = "out of memory";
        }
        m_programError = true;
    }
    armHook(L);
}

void LuaState::recordExit(lua_State* L) noexcept
{
    if (!m_programError && !m_exit) {
        m_exit = true;
        try {
            m_pendingText = "os.exit: the script ended";
        } catch (...) {
        }
    }
    armHook(L);
}

bool LuaState::appendOutput(const char* bytes, size_t length, bool tabBefore) noexcept
{
    try {
        if (tabBefore) m_output.append('\t');
        m_output.append(bytes, qsizetype(length));
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace vocitor::scripting
