#pragma once
// What the program is doing right now: reading, pausing, recording, a long operation, a stop request.
// The status bar, the enabled commands and every controller read it here; changes are announced by
// changed() so the window can refresh what it shows.

#include "workbench/Observed.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <atomic>
#include <optional>

namespace vocitor::workbench {

class RunState : public QObject
{
    Q_OBJECT
public:
    explicit RunState(QObject* parent = nullptr);

    Observed<bool, RunState> Speak{this};       ///< a reading (or a recording's speech) is under way
    Observed<bool, RunState> Pause{this};       ///< the reading under way is paused
    Observed<int, RunState> MSpeak{this};       ///< what is being read: 0 the document, else a part of it
    Observed<int, RunState> ModeIO{this};       ///< 0 speaking to the audio device, 1 recording to a file
    Observed<QString, RunState> WaveFile{this}; ///< the wave file being recorded; empty when none
    Observed<QString, RunState> AudioName{
        this}; ///< the audio file of the recording under way, or of the last one

    /// Stop requested for a long operation (the stop key). Atomic: engines watch it from their threads.
    std::atomic_bool Basta{false};
    /// A stop was asked for: a reading ends, a recording closes its file. Atomic for the same reason.
    std::atomic_bool ExtraStop{false};

    bool QuitAuto = false;       ///< the program closes when the work of its command line ends
    bool QuitUnattended = false; ///< closing after an unattended script run asks nothing
    bool VoiceAvailable = false; ///< a speech engine answered when the voice list was built

    /// While reading or recording, the commands that would start another reading, the dictionary panel and
    /// recording are disabled, pause and stop enabled. UnForbidUserFeatures does the reverse, except that
    /// stop stays enabled while a reading is paused.
    void ForbidUserFeatures();
    void UnForbidUserFeatures();
    bool userFeaturesForbidden() const { return m_forbidden; }
    /// Whether the rules above allow a command now; nullopt for a command they do not concern.
    std::optional<bool> commandRule(const QString& id) const;

    /// A reading of the document is under way (not of a part of it, not a recording).
    bool documentReadingUnderWay() const { return Speak && MSpeak == 0 && ModeIO != 1; }
    /// Asks a reading of the document to stop (the user clicked into the editor, another tab came up);
    /// true when one was under way.
    bool StopDocumentReading();

    /// The thin progress bar: `value` of `maximum` (0 resets it).
    void setProgress(int value, int maximum = 100);
    int progressValue() const { return m_progressValue; }
    int progressMaximum() const { return m_progressMaximum; }

    /// Long operations under way, by name (see LongOperation).
    bool isRunning(const QString& operation) const { return m_running.contains(operation); }
    bool longOperationRunning() const { return !m_running.isEmpty(); }

signals:
    /// A state flag, the forbidden commands or the set of long operations changed.
    void changed();
    void progressChanged(int value, int maximum);
    /// StopDocumentReading was asked while a reading of the document was under way.
    void documentReadingStopRequested();

private:
    template <class T, class Owner> friend class Observed;
    friend class LongOperation;
    void notify() { emit changed(); }

    bool m_forbidden = false;
    int m_progressValue = 0;
    int m_progressMaximum = 100;
    QSet<QString> m_running;
};

} // namespace vocitor::workbench
