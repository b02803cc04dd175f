/*
 * Reads a level field: a non-number keeps the default 100 with isNumber false, and a number above
 * 100 becomes 100, flagged as clamped.
 */
#include "search/SearchLevel.h"

namespace vocitor::search {

LevelReading readLevel(const QString& field)
{
    LevelReading reading;
    bool ok = false;
    const int value = field.trimmed().toInt(&ok);
    if (!ok) return reading;
    reading.isNumber = true;
    reading.clamped = value > 100;
    reading.level = reading.clamped ? 100 : value;
    return reading;
}

} // namespace vocitor::search
