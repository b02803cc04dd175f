#pragma once
// An error of the speech engine, as the error message shows it: the engine it came from and what happened.

#include <QString>

namespace vocitor::speech {

struct SpeechError
{
    QString source;  ///< the engine, e.g. "espeak-ng"
    QString message; ///< empty: no error

    bool isError() const { return !message.isEmpty(); }
    /// "Ошибка голосового движка" (Msg_VoiceEngineError), a blank, the source, ": " and the message.
    QString text() const;
};

} // namespace vocitor::speech
