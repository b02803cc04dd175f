#pragma once
// How a level field of the dialog reads: the fuzzy similarity in percent.

#include <QString>

namespace vocitor::search {

struct LevelReading
{
    int level = 100;
    bool isNumber = false; ///< the field holds a whole number (replace all demands one)
    bool clamped = false;  ///< above 100: taken as 100, and the field should show "100"
};

/// Empty or not a whole number: 100. Above 100: 100. Anything else as written (0 or less accepts every word).
LevelReading readLevel(const QString& field);

} // namespace vocitor::search
