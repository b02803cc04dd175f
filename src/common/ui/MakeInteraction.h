#pragma once
// Chooses the Interaction for this process: scripted when no one can answer a dialog, widgets otherwise.

#include "common/Interaction.h"

#include <memory>

namespace vocitor::common {

/// A ScriptedInteraction when the platform is "offscreen" or "minimal" or VOCITOR_ANSWERS is set, else a
/// WidgetInteraction. Call after the application object exists.
std::unique_ptr<Interaction> makeInteraction();

} // namespace vocitor::common
