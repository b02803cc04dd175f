/*
 * Records the current editor's text, from the caret, to a wave file through the voice, then
 * optionally to another audio file through an external encoder; this happens once from a command,
 * a script or the command line, or for each file of a batch. AMP3Execute, startFromCommandLine and
 * WAudio go through MakeMP3 and makeMP3, which pick the folder and the wave name. MP3 then calls
 * recordAudio, which runs the RecordingJob under a LongOperation named RecordingOperation and
 * afterwards ConvertWav. Each Outcome is kept in m_lastOutcome, turned into one status-bar line by
 * resultText, and shown until the next command. Unattended runs exit with code 0 or 1 once the
 * recording ends.
 */
#include "speech/ui/RecordingController.h"

#include "common/FileNames.h"
#include "common/Interaction.h"
#include "common/RawEditorText.h"
#include "dictionaries/DictionaryFolder.h"
#include "i18n/FormatMsg.h"
#include "i18n/Messages.h"
#include "speech/EncoderFiles.h"
#include "speech/EncoderJob.h"
#include "speech/EncoderOutput.h"
#include "speech/EncoderPresets.h"
#include "speech/ReadingText.h"
#include "speech/RecordingJob.h"
#include "speech/SpeechEngine.h"
#include "speech/VoiceSession.h"
#include "speech/ui/CompletionSound.h"
#include "speech/ui/SpeechPipeline.h"
#include "speech/ui/VoiceController.h"
#include "workbench/LongOperation.h"
#include "workbench/MainView.h"
#include "workbench/SettingsService.h"
#include "workbench/StatusLogic.h"
#include "workbench/TabLogic.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QScopeGuard>

#include <QTextEdit>
#include <QTimer>

#include <cstdio>

using vocitor::workbench::StatisticsTab;
using vocitor::workbench::TabCount;

namespace vocitor::speech {

using common::Interaction;
using common::MessageKind;
using i18n::formatMsg;
using i18n::msg;
using Status = RecordingController::Outcome::Status;

// The operation name that recordAudio's LongOperation claims and recording() tests, so a second
// recording cannot start while one runs.
const QString RecordingController::RecordingOperation = QStringLiteral("AMP3");

namespace {

/// The folder of a file, ending with "/"; empty for an empty name.
QString folderOf(const QString& file)
{
    if (file.isEmpty()) return {};
    // A relative name is resolved against the process's current folder by QFileInfo.
    return QFileInfo(file).absolutePath() + QLatin1Char('/');
}

// Turns backslashes into "/" and adds a final "/" to a folder that has none, so "C:\audio" becomes
// "C:/audio/"; an empty folder stays empty, so callers can still test it for emptiness.
QString withSlash(QString folder)
{
    folder.replace(u'\\', u'/');
    if (!folder.isEmpty() && !folder.endsWith(u'/')) folder += u'/';
    return folder;
}

/// The stored encoder settings of the running preferences.
speech::EncoderSettings encoderSettings(const common::Prefs& p)
{
    // recordAudio, ConvertWav and BatchMP3 each build their encoder command from these fields, so
    // all of them follow the preferences as they are at that moment.
    speech::EncoderSettings s;
    s.converter = p.AudioConverter;
    s.encoder = p.Encoder;
    s.parameters = p.AllPar;
    s.type = p.AudioType;
    s.valueItem = p.BRate;
    s.qualityItem = p.Qual;
    return s;
}

} // namespace

RecordingController::RecordingController(workbench::MainView& form, VoiceController& voices,
                                         SpeechPipeline& pipeline, workbench::SettingsService& settings)
    : QObject(form.widget()), m_form(form), m_voices(voices), m_pipeline(pipeline), m_settings(settings),
      m_sound(std::make_unique<CompletionSound>())
{
    setObjectName(QStringLiteral("RecordingController"));
    // Each status refresh takes the current note; showResult sets the note and then asks for that
    // refresh.
    m_form.addStatusContributor([this](workbench::StatusInput& in) { in.recordingResult = m_resultNote; });
    // The account of a recording stays in the status bar until the user does something else.
    connect(&m_form.workbench().commands, &workbench::CommandRegistry::triggered, this, [this] {
        // The status is refreshed only when a note is actually shown, not on every command.
        if (!m_resultNote.isEmpty()) showResult(QString());
    });
    // What an encoder of a run that was killed left behind goes now.
    speech::EncoderOutput::removeLeftovers(m_form.StartDir());
    m_form.workbench().commands.setHandler(QStringLiteral("AMP3"), [this] { AMP3Execute(); });
    m_form.workbench().commands.setHandler(QStringLiteral("ABatch"), [this] { ABatchMP3Execute(); });
}

RecordingController::~RecordingController() = default;

QString RecordingController::resultText(const Outcome& outcome)
{
    // One line: the status bar shows no more.
    const QString reason = outcome.reason.section(u'\n', 0, 0).trimmed();
    switch (outcome.status) {
    case Status::Done:
        return formatMsg(msg(u"Msg_Recorded"), {outcome.output});
    case Status::Nothing:
        return msg(u"Msg_NothingToRecord");
    case Status::Refused:
        return formatMsg(msg(u"Msg_RecordingRefused"), {reason});
    case Status::Stopped:
        return formatMsg(msg(u"Msg_RecordingStopped"), {outcome.output});
    case Status::VoiceFailed:
        return formatMsg(msg(u"Msg_RecordingVoiceFailed"), {reason, outcome.output});
    case Status::WriteFailed:
        return formatMsg(msg(u"Msg_RecordingWriteFailed"), {outcome.wave, reason});
    case Status::EncoderFailed:
        return formatMsg(msg(u"Msg_RecordingEncoderFailed"), {reason, outcome.wave});
    }
    // Reached only for a status outside the enumeration; the status line then stays empty.
    return {};
}

void RecordingController::showResult(const QString& note)
{
    m_resultNote = note;
    m_form.StatusExecute();
}

QString RecordingController::textFromCaret(const QString& raw, int caret, bool multilingva)
{
    // The caret is clamped to the text: -5 becomes 0, and 500 in a 100-character text becomes 100,
    // which gives an empty text and so a Nothing outcome.
    const int c = qBound(0, caret, int(raw.size()));
    return multilingva ? speech::GetMultilingvaText(raw, c, 0) : raw.mid(c);
}

void RecordingController::AMP3Execute()
{
    // "?" means the folder is found from the preferences (a dialog or the document's folder); the
    // split mode is not used.
    MakeMP3(QStringLiteral("?"), -1);
}

void RecordingController::startFromCommandLine()
{
    // The work of "/s" is this recording: with "/q" the program ends after it, whatever happened.
    m_lastOutcome = {};
    MakeMP3(QStringLiteral("?"), -1);
}

bool RecordingController::WAudio(int tab, const QString& folder, int split)
{
    // Any tab number outside 1..TabCount means the statistics tab.
    const int n = tab < 1 || tab > TabCount ? StatisticsTab : tab;
    // A hidden tab is not recorded; the script still gets the answer of the last folder choice.
    if (n != StatisticsTab && n >= m_form.workspace().NTS) return AudioTargetFolderConfirm;
    // activateTab takes a zero-based index, while n counts from 1.
    if (m_form.activeNumber() != n) m_form.activateTab(n - 1);
    m_form.setRichEdit(m_form.editor(n));
    m_form.workspace().sFileName = m_form.workspace().FNames[n];
    // While this flag is set, MakeMP3 does not quit unattended and makeMP3 plays no completion
    // sound; it is cleared again so that later commands behave as usual.
    AudioFromScript = true;
    const bool confirmed = MakeMP3(folder, split);
    AudioFromScript = false;
    return confirmed;
}

bool RecordingController::MakeMP3(const QString& targetDir, int splitMode)
{
    // A second call during a recording returns false and changes nothing.
    if (recording()) return false;
    const bool confirmed = makeMP3(targetDir, splitMode);
    if (m_form.runState().QuitAuto && !AudioFromScript) {
        // Exit code 0 when the recording succeeded, 1 for any other outcome.
        m_exitCode = m_lastOutcome.ok() ? 0 : 1;
        quitUnattended();
    }
    return confirmed;
}

bool RecordingController::makeMP3(const QString& targetDir, int splitMode)
{
    Q_UNUSED(splitMode); // a long text is recorded as one file: series are not part of this program yet
    // Cleared so that an early return cannot report an outcome left over from an earlier
    // recording.
    m_lastOutcome = {};
    QTextEdit* editor = m_form.RichEdit();
    if (!editor || editor->document()->isEmpty()) {
        if (m_form.runState().QuitAuto && !AudioFromScript)
            std::fprintf(stderr, "Vocitor: nothing to record: the document is empty\n");
        showResult(resultText(m_lastOutcome));
        // An empty document gives back the previous folder answer unchanged.
        return AudioTargetFolderConfirm;
    }
    // True unless the folder dialog below is cancelled.
    AudioTargetFolderConfirm = true;
    const common::Prefs& p = m_settings.prefs();
    QString folder;
    // There are three cases: "?" follows the preferences; an empty folder means the document's own
    // folder; any other folder is made absolute and ends with "/".
    if (targetDir != u"?") {
        folder = targetDir.isEmpty() ? folderOf(m_form.workspace().sFileName)
                                     : withSlash(QDir(targetDir).absolutePath());
        // A folder a script names is made when it is not there yet.
        if (!folder.isEmpty()) QDir().mkpath(folder);
    } else if (p.AudioTarget) {
        const std::optional<QString> chosen = askTargetFolder();
        if (!chosen) {
            // A cancelled dialog records nothing and returns false; later calls of WAudio for a
            // hidden tab also report false.
            AudioTargetFolderConfirm = false;
            return false;
        }
        folder = *chosen;
    } else {
        folder = folderOf(m_form.workspace().sFileName);
    }
    if (folder.isEmpty()) {
        // An unnamed document: the last folder recorded into, else the home folder (never the process's
        // current folder, which may be "/").
        folder =
            QFileInfo(p.InitDirForAudio).isDir() ? withSlash(p.InitDirForAudio) : withSlash(QDir::homePath());
    }
    // The status bar is refreshed before the recording blocks.
    m_form.StatusExecute();
    const QString wave =
        speech::waveFileName(folder, m_form.workspace().sFileName, QDateTime::currentDateTime());
    m_lastOutcome = MP3(wave);
    // The completion sound plays only after a successful recording that a script did not ask for.
    if (m_lastOutcome.ok() && !AudioFromScript) playCompletionSound();
    m_form.showTaskbarProgress(0);
    return AudioTargetFolderConfirm;
}

std::optional<QString> RecordingController::askTargetFolder()
{
    // The preferences are written here: the chosen folder becomes InitDirForAudio, so the next
    // dialog and any unnamed document start in it.
    common::Prefs& p = m_settings.prefs();
    const QString title =
        msg(u"Msg_TargetDirectory") + QLatin1Char('\n') + common::shortFolderCaption(p.InitDirForAudio);
    const std::optional<QString> chosen =
        Interaction::instance().folder(QStringLiteral("Msg_TargetDirectory"), title, p.InitDirForAudio);
    // A cancelled dialog and an empty answer both count as no choice.
    if (!chosen || chosen->isEmpty()) return std::nullopt;
    p.InitDirForAudio = withSlash(QDir(*chosen).absolutePath());
    return p.InitDirForAudio;
}

std::optional<QString> RecordingController::bitRateRefusal() const
{
    const common::Prefs& p = m_settings.prefs();
    // The refusal depends on the converter, the bit-rate item and the voice session's audio
    // format; nullopt means the preset is accepted.
    const speech::WaveFormat format = speech::WaveFormat::fromIndex(m_voices.session().audioFormat());
    return speech::presetRefusal(p.AudioConverter, p.BRate, format);
}

RecordingController::Outcome RecordingController::MP3(const QString& waveFile)
{
    Outcome outcome;
    outcome.wave = waveFile;
    // Checked again because BatchMP3 calls MP3 directly, without going through MakeMP3.
    if (recording()) return outcome;
    QTextEdit* editor = m_form.RichEdit();
    if (!editor) return outcome;
    if (m_settings.prefs().AudioFromTop) {
        // With AudioFromTop the caret moves to 0, so textFromCaret records the whole document.
        QTextCursor c = editor->textCursor();
        c.setPosition(0);
        editor->setTextCursor(c);
        editor->ensureCursorVisible();
    }
    m_voices.ComboBox1Change();
    outcome = recordAudio(waveFile);
    // This also covers a single recording: with index 0 and count 0, 0 >= -1 holds, so the flag is
    // always cleared outside a batch and after a batch's last part.
    if (AudioPartIndex >= AudioPartCount - 1) AudioBatchActive = false;
    m_lastOutcome = outcome;
    showResult(resultText(outcome));
    // Emitted for every attempt that reached recordAudio, failed ones included.
    emit recordingFinished(outcome);
    return outcome;
}

bool RecordingController::recording() const
{
    return m_form.runState().isRunning(RecordingOperation);
}

RecordingController::Outcome RecordingController::recordAudio(const QString& waveFile)
{
    Outcome outcome;
    outcome.wave = waveFile;
    const common::Prefs& p = m_settings.prefs();
    speech::SpeechEngine& engine = m_voices.engine();

    // A reading under way ends first.
    if (m_form.runState().Speak) {
        // The normal stop command is tried first; if the reading still counts as running, the
        // engine's queue is purged directly.
        m_form.workbench().commands.run(QStringLiteral("AStop"));
        if (m_form.runState().Speak) engine.purge();
    }

    // The recording starts from rest, whatever a reading stopped just now left behind, and every way out
    // of here puts the program back so, able to read, stop and record again: the guard holds the flags.
    workbench::RunState& run = m_form.runState();
    run.Speak = false;
    run.Pause = false;
    run.ExtraStop = false;
    // Declared before the operation, so it is destroyed after it: the final status refresh sees
    // the flags already put back.
    const auto refresh = qScopeGuard([this] { m_form.StatusExecute(); }); // after the guard has left
    workbench::LongOperation operation(run, RecordingOperation);
    // Refused when the operation is already running; the default outcome is returned.
    if (operation.refused()) return outcome;
    // Whatever the recording sets in these flags, the operation puts back the values given here on
    // every way out.
    operation.hold(run.ModeIO, 1);
    operation.hold(run.WaveFile, QString());
    operation.hold(run.Speak, false);
    operation.hold(run.Pause, false);
    operation.hold(run.ExtraStop, false);
    operation.hold(run.Basta, false); // a recording leaves no stop request behind
    operation.forbidUserFeatures();

    const int converter = p.AudioConverter;
    const speech::EncoderCommand command = speech::encoderCommand(encoderSettings(p));
    outcome.output = speech::audioFileName(converter, waveFile, command.type);
    // The output name is known before any check, so the status bar can show it during the
    // recording.
    m_form.runState().AudioName = outcome.output;
    if (const std::optional<QString> refusal = bitRateRefusal()) {
        Interaction::instance().message(QStringLiteral("Msg_Bitrate"), *refusal, MessageKind::Error);
        outcome.status = Status::Refused;
        outcome.reason = *refusal;
        return outcome;
    }

    QPointer<QTextEdit> editor = m_form.RichEdit();
    const QString raw = common::rawEditorText(*editor->document());
    // The recording starts at the start of the selection, or at the caret when nothing is
    // selected.
    const int caret = editor->textCursor().selectionStart();
    const QString text = textFromCaret(raw, caret, p.Multilingva);
    if (text.trimmed().isEmpty()) {
        outcome.status = Status::Nothing;
        return outcome;
    }
    // A governing voice marker put in front shifts the fragments' positions against the editor's.
    const int prefix = int(text.size()) - (int(raw.size()) - caret);
    // A dictionary file is read without dictionaries, so it is not applied to itself.
    const bool withoutDictionaries = dictionaries::IsDictionaryFile(m_form.workspace().sFileName);

    // With an encoder the wave file is only a step: it must not replace a wave file that is already there.
    outcome.wave = converter > speech::ConverterWav ? common::freeFileName(waveFile) : waveFile;
    m_form.runState().WaveFile = outcome.wave;
    m_form.StatusExecute();
    // Lets the status bar paint before the job takes over.
    QApplication::processEvents();

    speech::RecordingJob job(engine, m_pipeline.road());
    // The editor follows the recording, and the progress bar with it.
    job.setProgress([&](int index, int count, const common::TFrag& frag) {
        if (editor) {
            // The count includes the document's final paragraph separator, hence the -1.
            const int length = editor->document()->characterCount() - 1;
            // Fragment positions count from 1 and include the prefix: with caret 40, Pos 1, Len 10
            // and prefix 8, end is 40 + 0 + 10 - 8 = 42, clamped to the document.
            const int end = qBound(0, caret + frag.Pos - 1 + frag.Len - prefix, length);
            QTextCursor c = editor->textCursor();
            // With NoTrace only the caret follows the voice; otherwise the selection runs from the
            // caret to the end of the fragment, marking what has been recorded.
            c.setPosition(p.NoTrace ? end : qBound(0, caret, length));
            if (!p.NoTrace) c.setPosition(end, QTextCursor::KeepAnchor);
            editor->setTextCursor(c);
            editor->ensureCursorVisible();
            if (m_form.isShown()) editor->setFocus();
        }
        // In a split batch the bar counts files, so part index 1 of 4 shows 50; otherwise it
        // counts fragments, so fragment index 2 of 12 shows 25.
        m_form.showAudioProgress(AudioBatchActive && p.AudioSplit && AudioPartCount > 0
                                     ? (AudioPartIndex + 1) * 100 / AudioPartCount
                                     : (index + 1) * 100 / count);
    });
    job.setStopRequested([this] {
        // A stop request (Basta) is turned into ExtraStop; the job stops when ExtraStop is set.
        if (m_form.runState().Basta) m_form.runState().ExtraStop = true;
        return bool(m_form.runState().ExtraStop);
    });
    const speech::RecordingJob::Result recorded = job.run(
        text, outcome.wave, m_voices.session().audioFormat(), m_pipeline.options(), withoutDictionaries);

    if (editor) {
        QTextCursor c = editor->textCursor();
        // The selection that marked the recording is removed, whatever the result.
        c.clearSelection();
        editor->setTextCursor(c);
    }
    using Recorded = speech::RecordingJob::Result::Status;
    switch (recorded.status) {
    case Recorded::Nothing:
        // Reports the wave name that was asked for, not the free name picked above.
        outcome.wave = waveFile;
        outcome.status = Status::Nothing;
        return outcome;
    case Recorded::WriteFailed:
        Interaction::instance().message(QStringLiteral("Msg_CannotExecute"),
                                        msg(u"Msg_CannotExecute") + QLatin1Char(' ') + outcome.wave +
                                            QLatin1Char('\n') + recorded.reason,
                                        MessageKind::Error);
        outcome.status = Status::WriteFailed;
        outcome.reason = recorded.reason;
        return outcome;
    case Recorded::OutOfMemory:
        // Nothing more is done: the program closes, the wave file stays as it is.
        m_form.OutOfMemory();
        outcome.status = Status::Stopped;
        return outcome;
    case Recorded::VoiceFailed:
        Interaction::instance().message(QStringLiteral("Msg_VoiceEngineError"), recorded.reason,
                                        MessageKind::Error);
        outcome.reason = recorded.reason;
        // A voice failure still goes on to convert what was written.
        break;
    case Recorded::Done:
    case Recorded::Stopped:
        break;
    }

    // Stays true when there is no encoder step.
    bool converted = true;
    if (converter > speech::ConverterWav) {
        // A stop during the recording has done its work; another one (the stop key) stops the encoder.
        m_form.workbench().commands.setAvailable(QStringLiteral("AStop"), false);
        const auto stopAgain =
            qScopeGuard([this] { m_form.workbench().commands.setAvailable(QStringLiteral("AStop"), true); });
        // Cleared so that the stop that ended the recording does not also kill the encoder, which
        // watches Basta through setStopFlag.
        m_form.runState().Basta = false;
        converted = ConvertWav(outcome.wave, outcome.output);
    }
    // The order decides the report: an encoder failure outranks a voice failure, which outranks a
    // stop.
    if (!converted) {
        outcome.status = Status::EncoderFailed;
        outcome.reason = m_encoderFailure;
    } else if (recorded.status == Recorded::VoiceFailed) {
        outcome.status = Status::VoiceFailed;
    } else if (recorded.status == Recorded::Stopped) {
        outcome.status = Status::Stopped;
    } else {
        outcome.status = Status::Done;
    }
    // After a successful conversion the outcome names only the encoded file.
    if (converted && converter > speech::ConverterWav) outcome.wave.clear();
    return outcome;
}

bool RecordingController::ConvertWav(const QString& wave, const QString& output)
{
    speech::EncoderJob job(speech::encoderCommand(encoderSettings(m_settings.prefs())), m_form.StartDir());
    job.setStopFlag(&m_form.runState().Basta);
    // Status panel 3 shows the converter message while the encoder runs and gets its former text
    // back afterwards.
    const QString former = m_form.statusPanelText(3);
    m_form.setStatusPanelText(3, msg(u"Msg_AudioConverter"));
    const speech::EncoderJob::Result result = job.run(wave, output);
    m_form.setStatusPanelText(3, former);
    // Kept for recordAudio, which puts it into an EncoderFailed outcome.
    m_encoderFailure = result.reason;
    if (!result.ok)
        Interaction::instance().message(QStringLiteral("Msg_CannotExecute"), result.message,
                                        MessageKind::Error);
    return result.ok;
}

void RecordingController::ABatchMP3Execute()
{
    if (recording()) return;
    common::Prefs& p = m_settings.prefs();
    const QString filter =
        m_form.workbench().documents ? m_form.workbench().documents->openFilter() : QStringLiteral("*.*|*.*");
    // The open dialog starts on its second filter.
    int filterIndex = 2;
    const QStringList files = Interaction::instance().openFileNames(
        QStringLiteral("Msg_ODTitle"), msg(u"Msg_ODTitle"), p.InitDirForAudio, filter, true, &filterIndex);
    if (files.isEmpty()) return;
    // Files are written next to the first chosen file unless the preferences ask for a folder.
    QString target = folderOf(files.first());
    if (p.AudioTarget) {
        const std::optional<QString> chosen = askTargetFolder();
        if (!chosen) return;
        target = *chosen;
    }
    m_lastOutcome = {};
    if (const std::optional<QString> refusal = bitRateRefusal()) {
        Interaction::instance().message(QStringLiteral("Msg_Bitrate"), *refusal, MessageKind::Error);
        // An outcome with status Refused and the refusal as its reason, so the status line shows
        // why nothing was recorded.
        showResult(resultText({Status::Refused, {}, {}, *refusal}));
        return;
    }
    const bool allDone = BatchMP3(files, target);
    m_form.clearTab(StatisticsTab);
    m_form.PageControl1Change();
    // Counts the files recorded against those chosen; only the last failure is appended.
    QString note = formatMsg(msg(u"Msg_BatchRecorded"), {m_batchDone, files.size(), target});
    if (!m_batchFailure.isEmpty()) note += QStringLiteral(". ") + m_batchFailure;
    showResult(note);
    if (allDone) playCompletionSound();
    m_form.showTaskbarProgress(0);
}

bool RecordingController::BatchMP3(const QStringList& files, const QString& target)
{
    const common::Prefs& p = m_settings.prefs();
    const speech::EncoderCommand command = speech::encoderCommand(encoderSettings(p));
    AudioBatchActive = true;
    // The part count and index drive the progress bar in recordAudio and the batch flag's reset in
    // MP3.
    AudioPartCount = int(files.size());
    bool allDone = true;
    m_batchDone = 0;
    m_batchFailure.clear();
    for (int i = 0; i < files.size(); ++i) {
        const QString& file = files.at(i);
        // Each file is loaded into the statistics tab, made editable and set as the current
        // editor, so that MP3 records it.
        m_form.activateTab(StatisticsTab - 1);
        QTextEdit* edit = m_form.editor(StatisticsTab);
        edit->setReadOnly(false);
        m_form.setRichEdit(edit);
        AudioPartIndex = i;
        if (!m_form.workbench().documents ||
            !m_form.workbench().documents->openIntoTab(StatisticsTab - 1, file)) {
            // A file that cannot be opened is skipped; the batch goes on with the next one.
            allDone = false;
            m_batchFailure = formatMsg(msg(u"Msg_BatchNotOpened"), {file});
            continue;
        }
        m_form.workspace().FNames[StatisticsTab] = file;
        m_form.workspace().sFileName = file;
        // Marked as unmodified, so the loaded file is not treated as an unsaved change.
        m_form.workspace().Modi[StatisticsTab] = false;
        edit->document()->setModified(false);
        m_form.APTitle(file, StatisticsTab - 1);
        // The batch writes only under names that are free, so it never replaces a file of the user's.
        const QString wave = speech::freeBatchWave(target, file, p.AudioConverter, command.type);
        const Outcome outcome = MP3(wave);
        if (outcome.ok())
            ++m_batchDone;
        else {
            allDone = false;
            m_batchFailure = resultText(outcome);
        }
        // A stop, a voice or a folder that fails ends the batch; a failed encoder only loses its file.
        if (outcome.status != Status::Done && outcome.status != Status::EncoderFailed &&
            outcome.status != Status::Nothing)
            break;
        // Events run between files, so the window stays responsive and a stop can arrive.
        QApplication::processEvents();
    }
    AudioBatchActive = false;
    // The batch state is reset, so single recordings show progress per fragment again.
    AudioPartCount = 0;
    AudioPartIndex = 0;
    return allDone;
}

void RecordingController::playCompletionSound()
{
    // The sound is taken from the program's start folder.
    m_sound->play(m_form.StartDir() + QStringLiteral("sounds/complete.wav"));
}

void RecordingController::quitUnattended()
{
    // Unattended work ends without a question; nothing the recording did needs saving.
    m_form.runState().QuitUnattended = true;
    // Deferred to the event loop so the current call returns first; if closeWindow declines, the
    // program keeps running.
    QTimer::singleShot(0, m_form.widget(), [this] {
        if (m_form.closeWindow()) QCoreApplication::exit(m_exitCode);
    });
}

} // namespace vocitor::speech
