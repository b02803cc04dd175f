#pragma once
// The program's function library as Lua globals: print and the 28 functions scripts call.

#include <QStringList>

struct lua_State;

namespace vocitor::scripting {

/// Registers print and every library function in the state.
void registerLuaLibrary(lua_State* L);

/// The names of the library functions, in the order they are registered (print not included).
QStringList luaLibraryNames();

} // namespace vocitor::scripting
