#pragma once
// The arguments and results of one library call, read and written by the library's conventions:
// arguments by position, a missing or unsuitable one reading as 0, the empty string or false; strings in
// the ANSI code page unless raw bytes are asked for; the stack emptied before the first result.

#include <QByteArray>
#include <QString>

struct lua_State;

namespace vocitor::scripting {

class LuaState;
class ScriptEnvironment;

class LuaCall
{
public:
    explicit LuaCall(lua_State* L);

    lua_State* state() const { return m_L; }
    LuaState& host() const { return *m_host; }
    ScriptEnvironment& environment() const;

    /// Number of arguments given.
    int count() const { return m_count; }
    /// A Lua integer; a number with a fraction, a non-number or a missing argument reads as 0.
    qint64 integer(int position) const;
    /// The same, limited to the range of int.
    int number(int position) const;
    /// Raw bytes of a string or number argument; empty for others.
    QByteArray bytes(int position) const;
    /// A string argument decoded from the ANSI code page.
    QString text(int position) const;
    /// A string argument decoded from UTF-8 when `utf8`, else from the ANSI code page.
    QString text(int position, bool utf8) const;
    /// true only for the Boolean true.
    bool boolean(int position) const;

    void pushText(const QString& text);
    /// UTF-8 bytes when `utf8`, else the ANSI code page.
    void pushText(const QString& text, bool utf8);
    void pushBytes(const QByteArray& bytes);
    void pushInteger(qint64 value);
    void pushBoolean(bool value);
    /// Number of results pushed.
    int results() const { return m_pushed; }

private:
    void beginResults();

    lua_State* m_L;
    LuaState* m_host;
    int m_count;
    int m_pushed = 0;
};

} // namespace vocitor::scripting
