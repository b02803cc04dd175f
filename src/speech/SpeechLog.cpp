/*
 * Defines the speech layer's Qt logging category that the header declares.
 */
#include "speech/SpeechLog.h"

namespace vocitor::speech {
Q_LOGGING_CATEGORY(lcSpeech, "vocitor.speech")
}
