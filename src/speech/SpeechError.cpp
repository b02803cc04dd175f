/*
 * Builds the error line users see from a translated prefix, the engine name and the message.
 */
#include "speech/SpeechError.h"

#include "i18n/Messages.h"

namespace vocitor::speech {

QString SpeechError::text() const
{
    return i18n::msg(u"Msg_VoiceEngineError") + u' ' + source + QStringLiteral(": ") + message;
}

} // namespace vocitor::speech
