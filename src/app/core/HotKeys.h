#pragma once
// Texts of the global hot keys ("Ctrl+Alt+F5", "Break", "< NO >") and their key codes.

#include <QKeySequence>
#include <QString>

namespace vocitor::app {

/// Modifier bits as stored: Alt 1, Ctrl 2, Shift 4.
struct HotKey
{
    int modifiers = 0;
    int key = 0; ///< the key's code (F1..F12 = 112..123, Space 32, Break 19, arrows 37..40,
                 ///< letters and digits their character code, PlusKey for "Plus"); 0 = no usable key
    bool usable() const { return key != 0; }
};

constexpr int PlusKey = 999; ///< "Plus": both plus keys, with Ctrl
constexpr int KeypadPlus = 107;
constexpr int MainPlus = 187;

HotKey parseHotKey(const QString& text);

/// The same key as a Qt key combination, for the in-window shortcut; empty for no usable key.
/// "Plus" gives Ctrl with the plus key.
QKeySequence toKeySequence(const HotKey& hotKey);

} // namespace vocitor::app
