#pragma once
// The logging category of the speech layer ("vocitor.speech").

#include <QLoggingCategory>

namespace vocitor::speech {
Q_DECLARE_LOGGING_CATEGORY(lcSpeech)
}
