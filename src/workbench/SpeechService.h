#pragma once
// What scripts and window operations ask of the speech side besides the voice session: the voices by
// name, and reading or recording a tab. The program's speech controllers provide it.

#include <QString>
#include <QStringList>

namespace vocitor::workbench {

class SpeechService
{
public:
    virtual ~SpeechService() = default;

    /// The voices in the order of the voice list, and their short names.
    virtual QStringList voiceNames() const = 0;
    virtual QStringList shortVoiceNames() const = 0;
    /// The voice in force and its rate and pitch (-10..10).
    virtual QString currentVoiceName() const = 0;
    virtual int voiceRate() const = 0;
    virtual int voicePitch() const = 0;
    /// Reads tab `i` (script numbering) aloud; with `wait`, returns when the reading has ended.
    virtual void WSpeak(int i, bool wait) = 0;
    /// Records tab `i` into `folder`, split into parts by `split`; false when nothing was recorded.
    virtual bool WAudio(int i, const QString& folder, int split) = 0;
    /// Plays sounds/complete.wav of the program folder without waiting: a long command is done.
    virtual void playCompletionSound() = 0;
};

} // namespace vocitor::workbench
