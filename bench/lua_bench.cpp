// The cost of the Lua host, measured against references in the same run:
//  - one empty script run (a fresh state, every standard library, the function library, the prelude
//    profiles/calculator.lua, the settings snapshot) against starting `lua5.3 -e ''` and against a bare
//    state with the standard libraries only;
//  - 200,000 calls of the program's print against the same loop calling a Lua function that keeps each
//    value in a table.
//
//   cmake --build build/dev --target lua_bench && build/dev/bench/lua_bench [runs]

#include "BenchSupport.h"
#include "FakeEnvironment.h"
#include "common/ScriptedInteraction.h"
#include "scripting/ScriptHost.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>

#include <lua.hpp>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace vocitor;
using vocitor::scripting::testing::FakeEnvironment;

namespace {

void bareState()
{
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    luaL_dostring(L, "local _ = 0");
    lua_close(L);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 51;
    auto quiet = std::make_unique<common::ScriptedInteraction>();
    quiet->setEchoToStandardError(false);
    common::Interaction::setInstance(std::move(quiet));

    FakeEnvironment env;
    scripting::ScriptHost host(env);

    std::printf("Lua host, median of %d runs\n\n", runs);

    const double empty = bench::medianMs(runs, [&] { host.Argot(QStringLiteral("local _ = 0"), QString()); });
    const double bare = bench::medianMs(runs, bareState);
    const QString lua = QStandardPaths::findExecutable(QStringLiteral("lua5.3"));
    double process = 0;
    if (!lua.isEmpty()) {
        process = bench::medianMs(runs, [&] {
            QProcess p;
            p.start(lua, {QStringLiteral("-e"), QString()});
            p.waitForFinished();
        });
    }
    std::printf("one empty run:\n");
    std::printf("  host (state, libraries, prelude, snapshot) %8.3f ms\n", empty);
    std::printf("  bare state with standard libraries         %8.3f ms   host/bare    %6.2f\n", bare,
                empty / bare);
    if (process > 0)
        std::printf("  lua5.3 -e ''                               %8.3f ms   host/lua5.3  %6.2f\n", process,
                    empty / process);
    else
        std::printf("  lua5.3 not found: no process reference\n");

    const int printRuns = std::max(1, runs / 10);
    const double prints = bench::medianMs(
        printRuns, [&] { host.Argot(QStringLiteral("for i = 1, 200000 do print(i) end"), QString()); });
    const double reference = bench::medianMs(printRuns, [&] {
        host.Argot(
            QStringLiteral("local t, n = {}, 0 local function keep(v) n = n + 1 t[n] = tostring(v) end "
                           "for i = 1, 200000 do keep(i) end"),
            QString());
    });
    std::printf("\n200,000 print calls (median of %d):\n", printRuns);
    std::printf("  print into the output buffer and the report %8.1f ms\n", prints);
    std::printf("  the same loop keeping values in a table    %8.1f ms   print/table  %6.2f\n", reference,
                prints / reference);
    std::printf("  report length %lld characters\n", static_cast<long long>(env.report.size()));
    return 0;
}
