#pragma once
// Recording to audio files, the program's main job: the active document (Ctrl+M, "/s" on the command line,
// scripts) or a batch of text files is spoken fragment by fragment into a wave file, prepared exactly as
// for reading, then an encoder may turn the wave file into MP3, OGG, WMA, MP4 or a format of the user's.
//
// Nothing is lost on the way: a wave file is deleted only when the encoder has written a non-empty output,
// the encoder writes under a temporary name that replaces an older audio file only when it is complete, and
// a batch writes under names no file has yet. When a recording ends, the status bar says what was written
// or what failed.

#include "speech/SpeechError.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace vocitor::workbench {
class MainView;
class SettingsService;
} // namespace vocitor::workbench

namespace vocitor::speech {

class CompletionSound;
class SpeechPipeline;
class VoiceController;

class RecordingController : public QObject
{
    Q_OBJECT
public:
    RecordingController(workbench::MainView& form, VoiceController& voices, SpeechPipeline& pipeline,
                        workbench::SettingsService& settings);
    ~RecordingController() override;

    /// How one recording ended.
    struct Outcome
    {
        enum class Status {
            Done,          ///< the audio file is there
            Nothing,       ///< there was nothing to record
            Refused,       ///< the encoder's bit rate does not fit; nothing was recorded
            Stopped,       ///< stopped by the user: what was spoken so far is there and converted
            VoiceFailed,   ///< the voice failed: what was spoken so far is there and converted
            WriteFailed,   ///< the wave file could not be written
            EncoderFailed, ///< the encoder failed; the wave file is kept
        };
        Status status = Status::Nothing;
        QString wave;   ///< the wave file written (kept unless the encoder succeeded)
        QString output; ///< the audio file asked for (AudioName)
        QString reason; ///< what failed, in the system's or the encoder's words
        bool ok() const { return status == Status::Done; }
    };

    /// How a recording ended, in one line for the status bar: the file written, or what failed.
    static QString resultText(const Outcome& outcome);
    /// The status bar's account of the last recording or batch; it stays until the next command.
    QString resultNote() const { return m_resultNote; }

    // The state of recording that scripts and the status see.
    bool AudioTargetFolderConfirm = true; ///< false when the user cancelled the choice of a folder
    int AudioPartCount = 0;               ///< files of the running batch
    int AudioPartIndex = 0;               ///< the batch file being recorded
    bool AudioBatchActive = false;
    bool AudioFromScript = false; ///< a script started the recording: no completion sound, no quit

    void AMP3Execute();
    void ABatchMP3Execute();

    /// Records the active document. `targetDir` "?" decides by AudioTarget (ask, or beside the text); empty
    /// means beside the text; anything else is the folder. `splitMode` -1 follows AudioSplit, 0 one file,
    /// 1 a series. Returns AudioTargetFolderConfirm. With the quit switch (and not for a script) the program
    /// ends afterwards, with a non-zero exit code unless the audio file was made.
    bool MakeMP3(const QString& targetDir, int splitMode);
    /// Records the active editor into `waveFile` and converts it (`MP3`, `RecordAudio`, `ConvertWav`).
    Outcome MP3(const QString& waveFile);
    /// Records each text file into folder `target` (ending with "/"), one after the other in tab 16, until
    /// one is stopped. True when every file was recorded and converted.
    bool BatchMP3(const QStringList& files, const QString& target);
    /// Runs the encoder on `wave`; true when it wrote a non-empty `output`. The wave file is then deleted;
    /// otherwise it stays, what the encoder wrote is removed, a file of the output's name is untouched, and
    /// a message says what failed.
    bool ConvertWav(const QString& wave, const QString& output);

    /// Script entry: records tab `tab` (below 1 or above 16: tab 16; a tab not in use: nothing) into
    /// `folder` ("?" as MakeMP3) without the completion sound. Returns AudioTargetFolderConfirm.
    bool WAudio(int tab, const QString& folder, int split);

    /// "/s": records the document of the command line once the window is up.
    void startFromCommandLine();
    /// The exit code of an unattended run: 0 unless a recording it started failed or made nothing.
    int exitCode() const { return m_exitCode; }

    const Outcome& lastOutcome() const { return m_lastOutcome; }

    /// The text a recording from `caret` takes from the editor's raw text: with voice markers obeyed, the
    /// marker that governs the caret is put in front, as reading does.
    static QString textFromCaret(const QString& raw, int caret, bool multilingva);

    /// The name a recording runs under in the run state (workbench::LongOperation).
    static const QString RecordingOperation;

    /// Plays sounds/complete.wav without waiting (cutting off one still playing).
    void playCompletionSound();

signals:
    /// A recording has ended (after its encoder).
    void recordingFinished(const vocitor::speech::RecordingController::Outcome& outcome);

private:
    bool makeMP3(const QString& targetDir, int splitMode);
    Outcome recordAudio(const QString& waveFile);
    /// The folder chosen by the prompt, or nothing when it was cancelled.
    std::optional<QString> askTargetFolder();
    /// The refusal of the chosen encoder's value for the chosen wave format.
    std::optional<QString> bitRateRefusal() const;
    void quitUnattended();
    /// A recording is under way (its long operation runs).
    bool recording() const;
    void showResult(const QString& note);

    workbench::MainView& m_form;
    VoiceController& m_voices;
    SpeechPipeline& m_pipeline;
    workbench::SettingsService& m_settings;
    std::unique_ptr<CompletionSound> m_sound;
    Outcome m_lastOutcome;
    int m_exitCode = 0;
    QString m_encoderFailure; ///< why the last encoder run failed
    QString m_resultNote;
    int m_batchDone = 0;    ///< files of the last batch recorded and converted
    QString m_batchFailure; ///< the account of the last file of the batch that failed
};

} // namespace vocitor::speech
