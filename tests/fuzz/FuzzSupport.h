#pragma once
// What every libFuzzer target of the program shares: the Qt application the text documents need, the
// leak reports that are not ours, and a check that stops the run with a message when an invariant breaks.

#include <QByteArray>
#include <QGuiApplication>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace vocitor::fuzz {

/// One offscreen QGuiApplication for the whole run (fonts and text layout need it).
inline void guiApplication()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
}

/// A broken invariant is a finding like a crash: libFuzzer keeps the input that caused it.
inline void require(bool condition, const char* what)
{
    if (condition) return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

inline QByteArray bytesOf(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

} // namespace vocitor::fuzz

// Fontconfig keeps the font cache Qt asks it for until the process ends; that is not a leak of ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}
