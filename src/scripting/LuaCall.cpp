/*
 * Wraps one call from Lua into C++. The constructor takes the argument count from the stack top.
 * Readers fetch arguments by position and fall back when an argument is missing or of the wrong
 * type. Pushers put results on the stack and count them. The first push empties the stack, so
 * every argument must be read before any result is pushed.
 */
#include "scripting/LuaCall.h"

#include "common/TextCodec.h"
#include "scripting/LuaState.h"

#include <lua.hpp>

#include <algorithm>
#include <limits>

namespace vocitor::scripting {

LuaCall::LuaCall(lua_State* L) : m_L(L), m_host(LuaState::of(L)), m_count(lua_gettop(L)) {}

ScriptEnvironment& LuaCall::environment() const
{
    return m_host->environment();
}

qint64 LuaCall::integer(int position) const
{
    // Positions outside 1..count read as 0; a string such as "7" converts to 7, while 3.5 does not
    // and reads as 0.
    if (position < 1 || position > m_count) return 0;
    int isNumber = 0;
    const lua_Integer value = lua_tointegerx(m_L, position, &isNumber);
    return isNumber ? qint64(value) : 0;
}

int LuaCall::number(int position) const
{
    // Clamps rather than wraps: 5000000000 reads as 2147483647.
    return int(std::clamp<qint64>(integer(position), std::numeric_limits<int>::min(),
                                  std::numeric_limits<int>::max()));
}

QByteArray LuaCall::bytes(int position) const
{
    if (position < 1 || position > m_count) return {};
    const int type = lua_type(m_L, position);
    // The type is checked first because lua_tolstring turns a number on the stack into a string in
    // place.
    if (type != LUA_TSTRING && type != LUA_TNUMBER) return {};
    size_t length = 0;
    const char* data = lua_tolstring(m_L, position, &length);
    return QByteArray(data, qsizetype(length));
}

QString LuaCall::text(int position) const
{
    return common::TextCodec::decodeAnsi(bytes(position));
}

QString LuaCall::text(int position, bool utf8) const
{
    return utf8 ? QString::fromUtf8(bytes(position)) : text(position);
}

bool LuaCall::boolean(int position) const
{
    return position >= 1 && position <= m_count && lua_isboolean(m_L, position) &&
           lua_toboolean(m_L, position);
}

void LuaCall::beginResults()
{
    // Only the first push clears the arguments; later pushes stack on top of the earlier results.
    if (m_pushed == 0) lua_settop(m_L, 0);
}

void LuaCall::pushText(const QString& text)
{
    pushBytes(common::TextCodec::encodeAnsi(text));
}

void LuaCall::pushText(const QString& text, bool utf8)
{
    pushBytes(utf8 ? text.toUtf8() : common::TextCodec::encodeAnsi(text));
}

void LuaCall::pushBytes(const QByteArray& bytes)
{
    beginResults();
    lua_pushlstring(m_L, bytes.constData(), size_t(bytes.size()));
    ++m_pushed;
}

void LuaCall::pushInteger(qint64 value)
{
    beginResults();
    lua_pushinteger(m_L, lua_Integer(value));
    ++m_pushed;
}

void LuaCall::pushBoolean(bool value)
{
    beginResults();
    lua_pushboolean(m_L, value);
    ++m_pushed;
}

} // namespace vocitor::scripting
