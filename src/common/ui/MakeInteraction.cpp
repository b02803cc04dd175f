/*
 * Chooses how the program asks its questions: from scripted answers when no screen can take input
 * or VOCITOR_ANSWERS is set, else through Qt widgets.
 */
#include "common/ui/MakeInteraction.h"

#include "common/ScriptedInteraction.h"
#include "common/ui/WidgetInteraction.h"

#include <QGuiApplication>

namespace vocitor::common {

std::unique_ptr<Interaction> makeInteraction()
{
    const QString platform = QGuiApplication::platformName();
    // An unset or empty VOCITOR_ANSWERS counts as absent, so only a non-empty value forces
    // scripted answers.
    if (platform == u"offscreen" || platform == u"minimal" || !qEnvironmentVariableIsEmpty("VOCITOR_ANSWERS"))
        return ScriptedInteraction::fromEnvironment();
    return std::make_unique<WidgetInteraction>();
}

} // namespace vocitor::common
