#pragma once
// The settings a script may change for its own run: taken before the run, put back after it.

#include "common/Prefs.h"

namespace vocitor::common {

/// Lines "name=value" (CR LF separated): the converter and encoder, the automatic formatting, notes and
/// code-page switches, the current dictionary set `sDicName`, the default encoding, the reading block
/// size and the three reading switches. Switches are written "-1" (on) or "0".
QString StorePrefs(const Prefs& prefs, const QString& sDicName);

/// Sets exactly the settings named in a snapshot back from it; every other field stays as it is.
/// A switch is on only for "-1"; a converter number that is not a number gives 0, an encoding 1 and a
/// block size 10000; a missing line reads as an empty value.
void RestorePrefs(QStringView snapshot, Prefs& prefs, QString& sDicName);

} // namespace vocitor::common
