/*
 * Records an editor's text into a wave file through the speech engine and, when the settings
 * choose an encoder, converts it with an external program. MakeMP3 picks the folder and the wave
 * name. MP3 prepares the caret and the voice and calls recordAudio, which speaks fragment by
 * fragment into a WaveFileStream and then calls ConvertWav. The result becomes an Outcome that is
 * shown in the status bar and emitted as recordingFinished. ABatchMP3Execute and BatchMP3 repeat
 * this for files loaded one by one into the statistics tab, and WAudio is the entry for scripts.
 * The form's Speak, Basta, ExtraStop and ModeIO flags carry stop requests into the loops, and
 * m_busy keeps a second recording from starting.
 */
#include "app/RecordingController.h"

#include "app/CompletionSound.h"
#include "app/SettingsController.h"
#include "app/SpeechPipeline.h"
#include "app/TForm1.h"
#include "app/VoiceController.h"
#include "app/core/StatusLogic.h"
#include "app/core/TabLogic.h"
#include "common/Interaction.h"
#include "common/ProcessRunner.h"
#include "common/RawEditorText.h"
#include "dictionaries/DictionaryFolder.h"
#include "i18n/Messages.h"
#include "speech/EncoderFiles.h"
#include "speech/EncoderOutput.h"
#include "speech/EncoderPresets.h"
#include "speech/ReadingText.h"
#include "speech/SpeechEngine.h"
#include "speech/WaveFileStream.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>

#include <new>
#include <QTextEdit>
#include <QTimer>

#include <cstdio>

namespace vocitor::app {

using common::Interaction;
using common::MessageKind;
using i18n::msg;
using Status = RecordingController::Outcome::Status;

namespace {

/// The folder of a file, ending with "/"; empty for an empty name.
QString folderOf(const QString& file)
{
    // For example, "/a/b.txt" gives "/a/". An empty name stays empty, so callers can fall back to
    // another folder.
    if (file.isEmpty()) return {};
    return QFileInfo(file).absolutePath() + QLatin1Char('/');
}

QString withSlash(QString folder)
{
    // Backslashes become slashes and a missing final slash is added, so "C:\x" gives "C:/x/"; an
    // empty folder stays empty.
    folder.replace(u'\\', u'/');
    if (!folder.isEmpty() && !folder.endsWith(u'/')) folder += u'/';
    return folder;
}

/// The last lines of an encoder's error output, for a message.
QString errorTail(const QByteArray& standardError)
{
    // Splitting on runs of CR and LF drops blank lines, and only the last six lines are kept.
    QStringList lines = QString::fromLocal8Bit(standardError)
                            .split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
    if (lines.size() > 6) lines = lines.mid(lines.size() - 6);
    return lines.join(u'\n').trimmed();
}

/// The stored encoder settings of the running preferences.
speech::EncoderSettings encoderSettings(const common::Prefs& p)
{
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

RecordingController::RecordingController(TForm1& form, VoiceController& voices, SpeechPipeline& pipeline,
                                         SettingsController& settings)
    : QObject(&form), m_form(form), m_voices(voices), m_pipeline(pipeline), m_settings(settings),
      m_sound(std::make_unique<CompletionSound>())
{
    setObjectName(QStringLiteral("RecordingController"));
    connect(&m_voices.engine(), &speech::SpeechEngine::speechError, this,
            [this](int stream, const speech::SpeechError& error) {
                // Only errors of the stream this controller started, and only while ModeIO is 1,
                // are kept. ExtraStop then ends the fragment loop after the current wait.
                if (stream == m_stream && m_form.ModeIO == 1) {
                    m_voiceError = error;
                    m_form.ExtraStop = true;
                }
            });
    // Each status refresh copies the current note, so showResult only has to set the note and
    // refresh.
    m_form.addStatusContributor([this](StatusInput& in) { in.recordingResult = m_resultNote; });
    // The account of a recording stays in the status bar until the user does something else.
    connect(&m_form, &TForm1::commandTriggered, this, [this] {
        if (!m_resultNote.isEmpty()) showResult(QString());
    });
    // What an encoder of a run that was killed left behind goes now.
    speech::EncoderOutput::removeLeftovers(m_form.StartDir);
    m_form.setHandler(QStringLiteral("AMP3"), [this] { AMP3Execute(); });
    m_form.setHandler(QStringLiteral("ABatch"), [this] { ABatchMP3Execute(); });
}

RecordingController::~RecordingController() = default;

QString RecordingController::resultText(const Outcome& outcome)
{
    // One line: the status bar shows no more.
    const QString reason = outcome.reason.section(u'\n', 0, 0).trimmed();
    // Done and Stopped name the audio output. VoiceFailed also names the output, while WriteFailed
    // and EncoderFailed name the wave file.
    switch (outcome.status) {
    case Status::Done:
        return QStringLiteral("Записано: ") + outcome.output;
    case Status::Nothing:
        return QStringLiteral("Записывать нечего: в тексте нет слов.");
    case Status::Refused:
        return QStringLiteral("Запись не начата: ") + reason;
    case Status::Stopped:
        return QStringLiteral("Запись остановлена, записанное сохранено: ") + outcome.output;
    case Status::VoiceFailed:
        return QStringLiteral("Ошибка голосового движка (%1), записанное сохранено: ").arg(reason) +
               outcome.output;
    case Status::WriteFailed:
        return QStringLiteral("Не удалось записать %1: %2").arg(outcome.wave, reason);
    case Status::EncoderFailed:
        return QStringLiteral("Аудио-конвертер не сработал (%1), звуковой файл сохранён: ").arg(reason) +
               outcome.wave;
    }
    return {};
}

void RecordingController::showResult(const QString& note)
{
    m_resultNote = note;
    m_form.StatusExecute();
}

QString RecordingController::textFromCaret(const QString& raw, int caret, bool multilingva)
{
    // The caret is clamped into the text, so a caret past the end gives an empty text. With
    // multilingva the text can start with an added prefix, which recordAudio allows for.
    const int c = qBound(0, caret, int(raw.size()));
    return multilingva ? speech::GetMultilingvaText(raw, c, 0) : raw.mid(c);
}

void RecordingController::AMP3Execute()
{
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
    // Any number outside 1 to TabCount means the statistics tab.
    const int n = tab < 1 || tab > TabCount ? StatisticsTab : tab;
    // A hidden tab is not recorded; the script still gets the answer of the last folder choice.
    if (n != StatisticsTab && n >= m_form.NTS) return AudioTargetFolderConfirm;
    // activateTab takes a 0-based index.
    if (m_form.activeNumber() != n) m_form.activateTab(n - 1);
    m_form.RichEdit = m_form.editor(n);
    m_form.sFileName = m_form.FNames[n];
    // While this flag is set, MakeMP3 plays no completion sound and does not end the program.
    AudioFromScript = true;
    const bool confirmed = MakeMP3(folder, split);
    AudioFromScript = false;
    return confirmed;
}

bool RecordingController::MakeMP3(const QString& targetDir, int splitMode)
{
    if (m_busy) return false;
    const bool confirmed = makeMP3(targetDir, splitMode);
    // In an unattended run (QuitAuto), a recording that a script did not start ends the program
    // with exit code 0 on success and 1 otherwise.
    if (m_form.QuitAuto && !AudioFromScript) {
        m_exitCode = m_lastOutcome.ok() ? 0 : 1;
        quitUnattended();
    }
    return confirmed;
}

bool RecordingController::makeMP3(const QString& targetDir, int splitMode)
{
    Q_UNUSED(splitMode); // a long text is recorded as one file: series are not part of this program yet
    m_lastOutcome = {};
    QTextEdit* editor = m_form.RichEdit;
    // With no editor or an empty document nothing is recorded, and the earlier folder answer is
    // returned.
    if (!editor || editor->document()->isEmpty()) {
        if (m_form.QuitAuto && !AudioFromScript)
            std::fprintf(stderr, "Vocitor: nothing to record: the document is empty\n");
        showResult(resultText(m_lastOutcome));
        return AudioTargetFolderConfirm;
    }
    // The flag is set before the folder choice, so only a cancelled folder dialog leaves it false
    // for the script.
    AudioTargetFolderConfirm = true;
    const common::Prefs& p = m_settings.prefs();
    QString folder;
    // "?" means the interactive path. Any other text is a folder named by a script, and an empty
    // one means the document's own folder.
    if (targetDir != u"?") {
        folder = targetDir.isEmpty() ? folderOf(m_form.sFileName) : withSlash(QDir(targetDir).absolutePath());
        // A folder a script names is made when it is not there yet.
        if (!folder.isEmpty()) QDir().mkpath(folder);
    } else if (p.AudioTarget) {
        // With AudioTarget on, the user picks the folder. A cancel returns false and records
        // nothing.
        const std::optional<QString> chosen = askTargetFolder();
        if (!chosen) {
            AudioTargetFolderConfirm = false;
            return false;
        }
        folder = *chosen;
    } else {
        folder = folderOf(m_form.sFileName);
    }
    if (folder.isEmpty()) {
        // An unnamed document: the last folder recorded into, else the home folder (never the process's
        // current folder, which may be "/").
        folder =
            QFileInfo(p.InitDirForAudio).isDir() ? withSlash(p.InitDirForAudio) : withSlash(QDir::homePath());
    }
    m_form.StatusExecute();
    // The wave name is built from the folder, the document's name and the current time.
    const QString wave = speech::waveFileName(folder, m_form.sFileName, QDateTime::currentDateTime());
    m_lastOutcome = MP3(wave);
    if (m_lastOutcome.ok() && !AudioFromScript) playCompletionSound();
    emit m_form.progressChanged(0);
    return AudioTargetFolderConfirm;
}

std::optional<QString> RecordingController::askTargetFolder()
{
    // The chosen folder is stored in InitDirForAudio, so the next dialog starts there, and so do
    // unnamed documents.
    common::Prefs& p = m_settings.prefs();
    const QString title =
        msg(u"Msg_TargetDirectory") + QLatin1Char('\n') + speech::shortFolderCaption(p.InitDirForAudio);
    const std::optional<QString> chosen =
        Interaction::instance().folder(QStringLiteral("Msg_TargetDirectory"), title, p.InitDirForAudio);
    if (!chosen || chosen->isEmpty()) return std::nullopt;
    p.InitDirForAudio = withSlash(QDir(*chosen).absolutePath());
    return p.InitDirForAudio;
}

std::optional<QString> RecordingController::bitRateRefusal() const
{
    const common::Prefs& p = m_settings.prefs();
    // SpeedAudio indexes the wave formats. presetRefusal returns a text for this converter,
    // bit-rate item and format, or nothing when recording may go on.
    const speech::WaveFormat format = speech::WaveFormat::fromIndex(m_voices.SpeedAudio);
    return speech::presetRefusal(p.AudioConverter, p.BRate, format);
}

RecordingController::Outcome RecordingController::MP3(const QString& waveFile)
{
    Outcome outcome;
    outcome.wave = waveFile;
    // When busy or without an editor, the Outcome carries only the wave name.
    if (m_busy) return outcome;
    QTextEdit* editor = m_form.RichEdit;
    if (!editor) return outcome;
    // AudioFromTop moves the caret to the start. recordAudio reads from the caret, so the whole
    // text is recorded.
    if (m_settings.prefs().AudioFromTop) {
        QTextCursor c = editor->textCursor();
        c.setPosition(0);
        editor->setTextCursor(c);
        editor->ensureCursorVisible();
    }
    // A selection in the format combo box replaces SpeedAudio before ComboBox1Change is called.
    if (auto* formats = m_form.findChild<QComboBox*>(QStringLiteral("cbX"));
        formats && formats->currentIndex() >= 0)
        m_voices.SpeedAudio = formats->currentIndex();
    m_voices.ComboBox1Change();
    outcome = recordAudio(waveFile);
    // After the last part of a batch (index count - 1), batch mode ends. Outside a batch the index
    // is 0 and the count 0, so 0 >= -1 holds and the flag stays false.
    if (AudioPartIndex >= AudioPartCount - 1) AudioBatchActive = false;
    m_lastOutcome = outcome;
    showResult(resultText(outcome));
    emit recordingFinished(outcome);
    return outcome;
}

void RecordingController::setBusy(bool busy)
{
    m_busy = busy;
    // APause is disabled in both states, while AMP3 and ABatch are disabled only while busy. Only
    // actions that have a handler are changed.
    for (const char* id : {"AMP3", "ABatch", "APause"})
        if (QAction* a = m_form.action(QString::fromLatin1(id)); a && m_form.hasHandler(a->objectName()))
            a->setEnabled(!busy && qstrcmp(id, "APause") != 0);
}

RecordingController::Outcome RecordingController::recordAudio(const QString& waveFile)
{
    Outcome outcome;
    outcome.wave = waveFile;
    const common::Prefs& p = m_settings.prefs();
    speech::SpeechEngine& engine = m_voices.engine();

    // A reading under way ends first.
    if (m_form.Speak) {
        // The stop command is tried first. If Speak is still set afterwards, the engine's queue is
        // purged directly.
        if (QAction* stop = m_form.action(QStringLiteral("AStop"));
            stop && m_form.hasHandler(stop->objectName()))
            stop->trigger();
        if (m_form.Speak) engine.purge();
    }

    // Every way out of here leaves the program able to read, stop and record again.
    m_form.ModeIO = 1;
    m_form.Speak = false;
    m_form.Pause = false;
    m_form.ExtraStop = false;
    m_form.Basta = false;
    m_form.ForbidUserFeatures();
    setBusy(true);
    // The guard runs on every return below, including refusals and write failures.
    const auto reset = qScopeGuard([this] {
        m_stream = 0;
        m_form.ModeIO = 0;
        m_form.WaveFile.clear();
        m_form.Speak = false;
        m_form.Pause = false;
        m_form.ExtraStop = false;
        m_form.Basta = false;
        setBusy(false);
        m_form.UnForbidUserFeatures();
        m_form.StatusExecute();
    });

    const int converter = p.AudioConverter;
    const speech::EncoderCommand command = speech::encoderCommand(encoderSettings(p));
    // The output name is set before the refusal check, so even a refused Outcome names it.
    outcome.output = speech::audioFileName(converter, waveFile, command.type);
    m_form.AudioName = outcome.output;
    if (const std::optional<QString> refusal = bitRateRefusal()) {
        Interaction::instance().message(QStringLiteral("Msg_Bitrate"), *refusal, MessageKind::Error);
        outcome.status = Status::Refused;
        outcome.reason = *refusal;
        return outcome;
    }

    QPointer<QTextEdit> editor = m_form.RichEdit;
    const QString raw = common::rawEditorText(*editor->document());
    const int caret = editor->textCursor().selectionStart();
    const QString text = textFromCaret(raw, caret, p.Multilingva);
    // A governing voice marker put in front shifts the fragments' positions against the editor's.
    const int prefix = int(text.size()) - (int(raw.size()) - caret);
    // A text of blanks is not worth a file of silence, as it is not worth a reading.
    const QList<common::TFrag> frags =
        text.trimmed().isEmpty() ? QList<common::TFrag>() : m_pipeline.cut(text);
    if (frags.isEmpty()) {
        outcome.status = Status::Nothing;
        return outcome;
    }
    // When the document is itself a dictionary file, prepare is told to work without dictionaries.
    const bool withoutDictionaries = dictionaries::IsDictionaryFile(m_form.sFileName);

    // With an encoder the wave file is only a step: it must not replace a wave file that is already there.
    outcome.wave = converter > speech::ConverterWav ? speech::freeFileName(waveFile) : waveFile;
    m_form.WaveFile = outcome.wave;
    m_form.StatusExecute();
    // Letting events run paints the wave name in the status bar before the long loop starts.
    QApplication::processEvents();

    auto file = std::make_shared<speech::WaveFileStream>();
    file->setFormatIndex(m_voices.SpeedAudio);
    if (!file->open(outcome.wave)) {
        Interaction::instance().message(QStringLiteral("Msg_CannotExecute"),
                                        msg(u"Msg_CannotExecute") + QLatin1Char(' ') + outcome.wave +
                                            QLatin1Char('\n') + file->errorString(),
                                        MessageKind::Error);
        outcome.status = Status::WriteFailed;
        outcome.reason = file->errorString();
        return outcome;
    }
    // The engine's previous output is put back after the loop, so later readings go where they
    // went before.
    const std::shared_ptr<speech::WaveFileStream> previousOutput = engine.audioOutputStream();
    engine.setAudioOutputStream(file);
    // position holds the end of what has been written. Each fragment seeks there before speaking,
    // and the position is read again afterwards.
    qint64 position = file->seek(0, speech::WaveFileStream::SeekOrigin::End);
    m_voiceError = {};
    const speech::SpeechEngine::SpeakFlags flags =
        speech::SpeechEngine::Async |
        (p.IsXML ? speech::SpeechEngine::IsXml : speech::SpeechEngine::IsNotXml);

    bool outOfMemory = false;
    for (int i = 0; i < frags.size(); ++i) {
        const common::TFrag& frag = frags.at(i);
        if (editor) {
            const int length = editor->document()->characterCount() - 1;
            // Pos is 1-based. With the caret at 40, a prefix of 12, Pos 13 and Len 5, end is 40 +
            // 12 + 5 - 12 = 45, clamped to the document.
            const int end = qBound(0, caret + frag.Pos - 1 + frag.Len - prefix, length);
            QTextCursor c = editor->textCursor();
            // Without NoTrace the selection grows from the caret to the current fragment's end.
            // With NoTrace only the caret moves to that end.
            c.setPosition(p.NoTrace ? end : qBound(0, caret, length));
            if (!p.NoTrace) c.setPosition(end, QTextCursor::KeepAnchor);
            editor->setTextCursor(c);
            editor->ensureCursorVisible();
            if (m_form.isVisible()) editor->setFocus();
        }
        // In a split batch the progress counts files; otherwise it counts fragments, so fragment 3
        // of 4 gives 75.
        m_form.showAudioProgress(AudioBatchActive && m_settings.prefs().AudioSplit && AudioPartCount > 0
                                     ? (AudioPartIndex + 1) * 100 / AudioPartCount
                                     : (i + 1) * 100 / int(frags.size()));
        QApplication::processEvents();
        // Basta, the general stop request, is turned into ExtraStop, which every check in this
        // loop tests.
        if (m_form.Basta) m_form.ExtraStop = true;
        if (m_form.ExtraStop) break;

        SpeechPipeline::Prepared prepared;
        try {
            // prepare also watches ExtraStop, so a long preparation can end early.
            prepared = m_pipeline.prepare(frag, withoutDictionaries, &m_form.ExtraStop);
        } catch (const std::bad_alloc&) {
            // The wave file keeps what was recorded; the user is told once it is closed.
            outOfMemory = true;
            m_form.ExtraStop = true;
        }
        if (m_form.ExtraStop) break;
        // Words the dictionaries take away entirely are not spoken.
        if (prepared.silent()) continue;
        file->seek(position, speech::WaveFileStream::SeekOrigin::Begin);
        // Speaking is asynchronous, and waiting in 30 ms steps keeps the window responsive. A stop
        // then purges the engine, which ends the wait.
        const int stream = engine.speak(m_pipeline.withPitch(prepared.text), flags);
        // A negative stream is an engine failure: its error is kept and the loop ends.
        if (stream < 0) {
            m_voiceError = engine.lastError();
            break;
        }
        m_stream = stream;
        while (!engine.waitUntilDone(30)) {
            QApplication::processEvents();
            if (m_form.Basta) m_form.ExtraStop = true;
            if (m_form.ExtraStop) engine.purge();
        }
        // An error the voice reported for this fragment arrives before its end.
        QApplication::processEvents();
        position = file->seek(0, speech::WaveFileStream::SeekOrigin::Current);
        if (m_voiceError.isError() || m_form.Basta) m_form.ExtraStop = true;
        if (m_form.ExtraStop) break;
    }
    m_stream = 0;
    // A voice error takes precedence, so a run ended by one does not count as stopped.
    const bool stopped = m_form.ExtraStop && !m_voiceError.isError();

    if (editor) {
        QTextCursor c = editor->textCursor();
        c.clearSelection();
        editor->setTextCursor(c);
    }
    engine.setAudioOutputStream(previousOutput);
    // If the wave file cannot be closed, the result is WriteFailed and no conversion is tried.
    if (!file->close()) {
        Interaction::instance().message(QStringLiteral("Msg_CannotExecute"),
                                        msg(u"Msg_CannotExecute") + QLatin1Char(' ') + outcome.wave +
                                            QLatin1Char('\n') + file->errorString(),
                                        MessageKind::Error);
        outcome.status = Status::WriteFailed;
        outcome.reason = file->errorString();
        return outcome;
    }
    if (outOfMemory) {
        // Nothing more is done: the program closes, the wave file stays as it is.
        m_form.OutOfMemory();
        outcome.status = Status::Stopped;
        return outcome;
    }
    if (m_voiceError.isError()) {
        Interaction::instance().message(QStringLiteral("Msg_VoiceEngineError"), m_voiceError.text(),
                                        MessageKind::Error);
        outcome.reason = m_voiceError.text();
    }

    bool converted = true;
    if (converter > speech::ConverterWav) {
        // The stop action is disabled while the encoder runs. Basta can still end it through the
        // runner's stop flag.
        if (QAction* stop = m_form.action(QStringLiteral("AStop"))) stop->setEnabled(false);
        // A stop during the recording has done its work; another one stops the encoder.
        m_form.Basta = false;
        converted = ConvertWav(outcome.wave, outcome.output);
    }
    // Precedence: an encoder failure first, then a voice error, then a stop, else Done.
    if (!converted) {
        outcome.status = Status::EncoderFailed;
        outcome.reason = m_encoderFailure;
    }
    else if (m_voiceError.isError())
        outcome.status = Status::VoiceFailed;
    else if (stopped)
        outcome.status = Status::Stopped;
    else
        outcome.status = Status::Done;
    // After a successful conversion ConvertWav has removed the wave file, so the Outcome no longer
    // names it.
    if (converted && converter > speech::ConverterWav) outcome.wave.clear();
    return outcome;
}

bool RecordingController::ConvertWav(const QString& wave, const QString& output)
{
    const common::Prefs& p = m_settings.prefs();
    const speech::EncoderCommand command = speech::encoderCommand(encoderSettings(p));
    // The encoder writes beside the output under a name of its own; the output is replaced only by a
    // complete file, so a killed run or a failed encoder leaves an older file as it was.
    speech::EncoderOutput written(output, m_form.StartDir);
    const speech::EncoderInvocation run =
        speech::encoderInvocation(command, wave, written.temporary(), m_form.StartDir);
    // The command line as shown in the error message.
    const QString commandLine = common::ProcessRunner::displayCommand(run.program, run.arguments);
    m_encoderFailure.clear();
    const auto fail = [&](const QString& why) {
        m_encoderFailure = why;
        QString text = msg(u"Msg_CannotExecute") + QLatin1Char(' ') + commandLine;
        if (!why.isEmpty()) text += QLatin1Char('\n') + why;
        text += QStringLiteral("\nЗвуковой файл сохранён: ") + wave;
        Interaction::instance().message(QStringLiteral("Msg_CannotExecute"), text, MessageKind::Error);
        return false;
    };

    QLabel* panel = m_form.findChild<QLabel*>(QStringLiteral("StatusPanel3"));
    const QString former = panel ? panel->text() : QString();
    // The status panel shows the converter notice while the process runs and gets its former text
    // back afterwards.
    if (panel) panel->setText(msg(u"Msg_AudioConverter"));
    common::ProcessRunner runner;
    runner.setWorkingDirectory(m_form.StartDir);
    // A stop request (Basta) ends the process and gives the Cancelled status.
    runner.setStopFlag(&m_form.Basta);
    common::ProcessResult result;
    // When no program is set the runner is not started, and the result is reported as not found.
    if (run.program.isEmpty())
        result.status = common::ProcessResult::Status::NotFound;
    else
        result = runner.run(run.program, run.arguments);
    if (panel) panel->setText(former);

    using RunStatus = common::ProcessResult::Status;
    QString why;
    switch (result.status) {
    case RunStatus::Finished:
        // Even a zero exit code fails when the temporary output is missing or empty.
        if (result.exitCode != 0)
            why = QStringLiteral("Код завершения: %1").arg(result.exitCode);
        else if (!QFileInfo::exists(written.temporary()))
            why = QStringLiteral("Файл не создан: ") + output;
        else if (QFileInfo(written.temporary()).size() == 0)
            why = QStringLiteral("Файл пуст: ") + output;
        break;
    case RunStatus::NotFound:
        why = QStringLiteral("Программа не найдена.");
        break;
    case RunStatus::FailedToStart:
        why = QStringLiteral("Программа не запускается.");
        break;
    case RunStatus::Crashed:
        why = QStringLiteral("Программа завершилась аварийно.");
        break;
    case RunStatus::Cancelled:
        why = QStringLiteral("Остановлено.");
        break;
    case RunStatus::TimedOut:
        why = QStringLiteral("Время истекло.");
        break;
    case RunStatus::OutputTooLarge:
        why = QStringLiteral("Слишком большой вывод.");
        break;
    }
    // Any reason fails the conversion, with the last lines of the encoder's error output appended
    // when there are any.
    if (!why.isEmpty()) {
        const QString tail = errorTail(result.standardError);
        return fail(tail.isEmpty() ? why : why + QLatin1Char('\n') + tail);
    }
    // Only a complete, non-empty temporary file reaches this point and replaces the output.
    if (!written.commit())
        return fail(QStringLiteral("Файл не удаётся заменить: %1: %2").arg(output, written.errorString()));
    // The wave file is removed only once the output is in place.
    QFile::remove(wave);
    return true;
}

void RecordingController::ABatchMP3Execute()
{
    if (m_busy) return;
    common::Prefs& p = m_settings.prefs();
    // Without an openFilter the dialog offers all files, and filterIndex 2 preselects the second
    // filter.
    const QString filter = openFilter ? openFilter() : QStringLiteral("*.*|*.*");
    int filterIndex = 2;
    const QStringList files = Interaction::instance().openFileNames(
        QStringLiteral("Msg_ODTitle"), msg(u"Msg_ODTitle"), p.InitDirForAudio, filter, true, &filterIndex);
    if (files.isEmpty()) return;
    // By default the audio goes beside the first chosen file.
    QString target = folderOf(files.first());
    if (p.AudioTarget) {
        const std::optional<QString> chosen = askTargetFolder();
        if (!chosen) return;
        target = *chosen;
    }
    m_lastOutcome = {};
    if (const std::optional<QString> refusal = bitRateRefusal()) {
        Interaction::instance().message(QStringLiteral("Msg_Bitrate"), *refusal, MessageKind::Error);
        showResult(resultText({Status::Refused, {}, {}, *refusal}));
        return;
    }
    const bool allDone = BatchMP3(files, target);
    // Afterwards the statistics tab is emptied of the last file, and the tab change is handled
    // again.
    m_form.clearTab(StatisticsTab);
    m_form.PageControl1Change();
    // The note counts successful files against all chosen files and keeps the last failure text.
    QString note = QStringLiteral("Записано файлов: %1 из %2, папка: %3").arg(m_batchDone).arg(files.size()).arg(target);
    if (!m_batchFailure.isEmpty()) note += QStringLiteral(". ") + m_batchFailure;
    showResult(note);
    if (allDone) playCompletionSound();
    emit m_form.progressChanged(0);
}

bool RecordingController::BatchMP3(const QStringList& files, const QString& target)
{
    const common::Prefs& p = m_settings.prefs();
    const speech::EncoderCommand command = speech::encoderCommand(encoderSettings(p));
    AudioBatchActive = true;
    AudioPartCount = int(files.size());
    bool allDone = true;
    m_batchDone = 0;
    m_batchFailure.clear();
    for (int i = 0; i < files.size(); ++i) {
        const QString& file = files.at(i);
        // Each file is loaded into the statistics tab, which is made editable and becomes
        // RichEdit, so MP3 records it.
        m_form.activateTab(StatisticsTab - 1);
        QTextEdit* edit = m_form.editor(StatisticsTab);
        edit->setReadOnly(false);
        m_form.RichEdit = edit;
        AudioPartIndex = i;
        // A file that cannot be opened is skipped; the batch goes on, but allDone turns false.
        if (!m_form.YOpen || !m_form.YOpen(StatisticsTab - 1, file)) {
            allDone = false;
            m_batchFailure = QStringLiteral("Не открылся файл: ") + file;
            continue;
        }
        m_form.FNames[StatisticsTab] = file;
        m_form.sFileName = file;
        m_form.Modi[StatisticsTab] = false;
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
        QApplication::processEvents();
    }
    // The counters are reset, so MP3's batch check and the progress bar go back to counting
    // fragments.
    AudioBatchActive = false;
    AudioPartCount = 0;
    AudioPartIndex = 0;
    return allDone;
}

void RecordingController::playCompletionSound()
{
    // The sound file is looked up under the program's start folder.
    m_sound->play(m_form.StartDir + QStringLiteral("sounds/complete.wav"));
}

void RecordingController::quitUnattended()
{
    // Unattended work ends without a question; nothing the recording did needs saving.
    m_form.QuitUnattended = true;
    // A zero timer closes the window after the current command has returned. The program exits
    // with m_exitCode only when the window agrees to close.
    QTimer::singleShot(0, &m_form, [this] {
        if (m_form.close()) QCoreApplication::exit(m_exitCode);
    });
}

} // namespace vocitor::app
