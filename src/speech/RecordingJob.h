#pragma once
// Speaking a text into a wave file, fragment by fragment along the fragment road, for any text it is
// given: a document from the caret, a batch file, a script's tab. It tells how far it is before each
// fragment and asks whether to stop; while the voice speaks a fragment the program's events keep running
// (the voice's own events come that way). What was spoken stays in the file whatever ends the job.

#include "speech/FragmentPipeline.h"
#include "speech/SpeechError.h"

#include <QString>

#include <functional>

namespace vocitor::speech {

class SpeechEngine;

class RecordingJob
{
public:
    struct Result
    {
        enum class Status {
            Done,        ///< every fragment is in the file
            Nothing,     ///< the text holds nothing to say; no file was made
            Stopped,     ///< stopped: what was spoken so far is in the file
            VoiceFailed, ///< the voice failed: what was spoken so far is in the file
            WriteFailed, ///< the file could not be written
            OutOfMemory, ///< the dictionaries ran out of memory: what was spoken so far is in the file
        };
        Status status = Status::Nothing;
        QString reason;          ///< the system's or the voice's words for a failure
        SpeechError voiceError;  ///< for VoiceFailed
        int fragmentsSpoken = 0; ///< fragments that went into the file
    };

    /// Before fragment `index` of `count` (counting from 0); the fragment's place in the text.
    using Progress = std::function<void(int index, int count, const common::TFrag& fragment)>;
    /// Asked before each fragment and every ~30 ms while the voice speaks; true ends the job.
    using StopRequested = std::function<bool()>;

    RecordingJob(SpeechEngine& engine, FragmentPipeline& road);

    void setProgress(Progress progress) { m_progress = std::move(progress); }
    void setStopRequested(StopRequested stop) { m_stopRequested = std::move(stop); }

    /// Speaks `text` into the wave file `wave` in format `formatIndex` (the wave format list's index),
    /// with pitch markup and dictionaries as `options` and the voice session say. `withoutDictionaries`
    /// for a text that is itself a dictionary. The engine's former output is restored afterwards.
    Result run(const QString& text, const QString& wave, int formatIndex, const FragmentOptions& options,
               bool withoutDictionaries = false);

private:
    bool stopRequested();

    SpeechEngine& m_engine;
    FragmentPipeline& m_road;
    Progress m_progress;
    StopRequested m_stopRequested;
};

} // namespace vocitor::speech
