#pragma once
// The secondary windows, created once at start in a fixed order and only shown and hidden afterwards.
// Each subsystem fills its own window; until then a window is an empty, hidden dialog with its name.

#include <QDialog>
#include <QList>

class QWidget;

namespace vocitor::app {

/// Creates the windows owned by `owner` in their start-up order and returns them.
QList<QDialog*> createSecondaryWindows(QWidget* owner);

/// The start-up splash: a borderless 404 by 80 window in the middle of the screen.
QWidget* createSplash();

} // namespace vocitor::app
