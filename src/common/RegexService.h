#pragma once
// The program's one entry to regular expressions. Every part that matches patterns (rules, search, checks,
// scripts) compiles them here, so that the options and the syntax are the same everywhere and a pattern
// used again (a rule applied to every fragment of a reading) is compiled only once.

#include "common/Regex.h"

#include <QString>
#include <QStringView>

namespace vocitor::common {

class RegexService
{
public:
    /// Patterns kept compiled; when full, the least recently used half is dropped.
    static constexpr qsizetype CacheCapacity = 4096;

    /// The compiled pattern, from the cache when it was compiled before with the same options.
    /// Invalid patterns are cached too (with their error), so a bad rule costs one compile per run.
    static Regex compile(const QString& pattern, Regex::Options options = Regex::DefaultOptions);
    /// Empty when the pattern compiles with these options, else the library's reason.
    static QString errorText(const QString& pattern, Regex::Options options = Regex::DefaultOptions);
    static QString escape(QStringView literal) { return Regex::escape(literal); }
    /// Whether this build of the library can compile patterns to machine code.
    static bool isJitAvailable();

    static qsizetype cacheSize();
    static void clearCache();
};

} // namespace vocitor::common
