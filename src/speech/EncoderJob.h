#pragma once
// One run of an encoder over a recorded wave file. The encoder writes under a temporary name beside the
// audio file (EncoderOutput), which replaces the audio file only when it is complete and not empty; the
// wave file is deleted only then. Whatever fails, the wave file stays, an older audio file stays as it
// was, and the result says why in the program's own words.

#include "speech/EncoderPresets.h"

#include <QString>

#include <atomic>

namespace vocitor::speech {

class EncoderJob
{
public:
    struct Result
    {
        bool ok = false;
        QString reason;  ///< what failed, with the last lines the encoder wrote on its error output
        QString message; ///< the whole message for the user (`Msg_CannotExecute`, the command, the reason
                         ///< and the wave file kept)
    };

    /// `programFolder` (ending with "/") is where the encoder runs, what "%~" names, and where the note of
    /// the temporary output is kept.
    EncoderJob(EncoderCommand command, QString programFolder);

    /// Stops the encoder when the flag is set.
    void setStopFlag(const std::atomic_bool* stop) { m_stop = stop; }

    /// Encodes `wave` into `output`.
    Result run(const QString& wave, const QString& output) const;

private:
    EncoderCommand m_command;
    QString m_programFolder;
    const std::atomic_bool* m_stop = nullptr;
};

} // namespace vocitor::speech
