/*
 * Reads text aloud through SpeechEngine one fragment at a time. Each command picks a text: the
 * document from the caret, the selection, the clipboard, a paragraph, a string or a tab. SpeakText
 * cuts it into Frags and sends the first; sendFragment prepares each fragment and speaks it. When
 * the current stream ends, SpVoiceEndStream sets WaitNextFragment. The 20 ms timer then sends the
 * next fragment, or restores the controls once Speak is off. Word events move ReadAloudPos and,
 * for a document reading (MSpeak 0), the editor's selection. The shared state is runState's Speak,
 * Pause, MSpeak, ExtraStop and ModeIO. m_stream picks the one stream whose events count.
 */
#include "speech/ui/ReadingController.h"

#include "common/Interaction.h"
#include "common/RawEditorText.h"
#include "dictionaries/DictionaryFolder.h"
#include "i18n/Messages.h"
#include "speech/ReadingText.h"
#include "speech/SpeechEngine.h"
#include "speech/VoiceSession.h"
#include "speech/ui/SpeechPipeline.h"
#include "speech/ui/VoiceController.h"
#include "workbench/MainView.h"
#include "workbench/SettingsService.h"
#include "workbench/StatusLogic.h"
#include "workbench/TabLogic.h"

#include <QAction>
#include <QClipboard>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMenu>
#include <QTextEdit>
#include <QTimer>

using vocitor::workbench::TabCount;

namespace vocitor::speech {

namespace {

// The cursor's selection bounds are applied to the raw text, so the two must count characters
// alike.
QString selectedRawText(QTextEdit* editor)
{
    const QTextCursor c = editor->textCursor();
    return common::rawEditorText(*editor->document())
        .mid(c.selectionStart(), c.selectionEnd() - c.selectionStart());
}

} // namespace

ReadingController::ReadingController(workbench::MainView& form, speech::SpeechEngine& engine,
                                     VoiceController& voices, SpeechPipeline& pipeline,
                                     workbench::SettingsService& settings)
    : QObject(form.widget()), m_form(form), m_engine(engine), m_voices(voices), m_pipeline(pipeline),
      m_settings(settings), m_timer(new QTimer(this))
{
    m_timer->setObjectName(QStringLiteral("TimerNextFragment"));
    // The next fragment is never sent from the end event itself. The timer polls WaitNextFragment
    // every 20 ms and sends it from there.
    m_timer->setInterval(20);
    connect(m_timer, &QTimer::timeout, this, &ReadingController::TimerNextFragmentTimer);
    connect(&m_engine, &speech::SpeechEngine::word, this, &ReadingController::SpVoiceWord);
    connect(&m_engine, &speech::SpeechEngine::endStream, this, &ReadingController::SpVoiceEndStream);
    connect(&m_engine, &speech::SpeechEngine::speechError, this,
            [this](int stream, const speech::SpeechError& error) {
                // An engine error is shown only for the current stream, and only while a reading
                // is under way.
                if (stream == m_stream && m_form.runState().Speak)
                    common::Interaction::instance().message(QStringLiteral("Msg_VoiceEngineError"),
                                                            error.text(), common::MessageKind::Error);
            });

    m_form.workbench().commands.setHandler(QStringLiteral("ASpeak"), [this] { ASpeakExecute(); });
    m_form.workbench().commands.setHandler(QStringLiteral("APause"), [this] { APauseExecute(); });
    m_form.workbench().commands.setHandler(QStringLiteral("AStop"), [this] { AStopExecute(); });
    m_form.workbench().commands.setHandler(QStringLiteral("ASelSpeak"), [this] { ASelSpeakExecute(); });
    m_form.workbench().commands.setHandler(QStringLiteral("ACBSpeak"), [this] { ACBSpeakExecute(); });
    m_form.workbench().commands.setHandler(QStringLiteral("ALineSpeak"), [this] { ALineSpeakExecute(); });
    m_form.workbench().commands.setHandler(QStringLiteral("ARepeatSpeak"), [this] { ARepeatSpeakExecute(); });
    connect(&m_form.runState(), &workbench::RunState::documentReadingStopRequested, this,
            &ReadingController::StopDocumentReading);
    m_form.addStatusContributor([this](workbench::StatusInput& in) { contributeStatus(in); });
    m_form.runState().UnForbidUserFeatures();
    syncCheckMarks();
}

bool ReadingController::voiceMissing()
{
    if (m_form.runState().VoiceAvailable) return false;
    common::Interaction::instance().message(QStringLiteral("Msg_NoVoice"), i18n::msg(u"Msg_NoVoice"),
                                            common::MessageKind::Information);
    return true;
}

void ReadingController::syncCheckMarks()
{
    const common::Prefs& p = m_settings.prefs();
    m_form.workbench().commands.setChecked(QStringLiteral("ARepeatSpeak"), p.RepeatAloud);
}

void ReadingController::contributeStatus(workbench::StatusInput& in)
{
    in.readPosition = ReadAloudPos;
    in.readLength = SpokenLength;
    // A paused reading is still under way (Speak), but the status says it is paused.
    if (m_form.runState().Pause && m_form.runState().ModeIO == 0) in.speaking = false;
    syncCheckMarks();
}

void ReadingController::setSpeak(bool on)
{
    // readingFinished is emitted only when Speak goes from on to off. m_stream is set to 0, so
    // late events from the old stream are ignored.
    const bool was = m_form.runState().Speak;
    m_form.runState().Speak = on;
    if (was && !on) {
        m_stream = 0;
        emit readingFinished();
    }
}

// --- the commands --------------------------------------------------------------------------------------

void ReadingController::ASpeakExecute()
{
    m_timer->stop();
    if (voiceMissing()) return;
    m_form.runState().ExtraStop = false;
    // The command resumes a paused reading instead of starting again.
    if (m_form.runState().Pause) {
        ResumeSpeech();
    } else if (QTextEdit* editor = m_form.RichEdit()) {
        const QString raw = common::rawEditorText(*editor->document());
        const QTextCursor cursor = editor->textCursor();
        const int start = cursor.selectionStart();
        const int selected = cursor.selectionEnd() - start;
        QString text;
        // partLength is the part of the document being read: from the caret to the end, or only
        // the selection when Multilingva is on.
        int partLength = int(raw.size()) - start;
        if (m_settings.prefs().Multilingva) {
            // Only a selection is read then; the marker in force at the caret goes in front.
            if (selected > 0) partLength = selected;
            text = speech::GetMultilingvaText(raw, start, selected);
        } else {
            text = raw.mid(start);
        }
        // m_prefixLength counts the characters put in front of the document part. A 58-character
        // text for a 50-character selection gives 8. Without Multilingva the text is
        // raw.mid(start), so it is 0.
        m_prefixLength = int(text.size()) - partLength;
        // A document reading marks what it reads in this editor, from here (whatever was read before).
        m_form.runState().MSpeak = 0;
        m_editor = editor;
        m_readStart = start;
        m_form.workspace().CharPos[m_form.activeNumber()] = start;
        m_withoutDictionaries = dictionaries::IsDictionaryFile(m_form.workspace().sFileName);
        ReadAloudPos = start;
        // A text that is blank after the prefix is not spoken. The timer still starts, and its
        // next tick finds Speak off and restores the controls.
        if (!QStringView(text).mid(m_prefixLength).trimmed().isEmpty()) SpeakText(text);
    }
    m_timer->start();
    m_form.runState().ForbidUserFeatures();
}

void ReadingController::APauseExecute()
{
    // Only a reading that is running and not paused can be paused.
    if (!m_form.runState().Speak || m_form.runState().Pause) return;
    if (voiceMissing()) return;
    m_timer->stop();
    PauseSpeech();
    m_form.runState().UnForbidUserFeatures();
    m_form.StatusExecute();
}

void ReadingController::AStopExecute()
{
    m_form.runState().ExtraStop = true;
    if (m_form.runState().ModeIO == 1) {
        // The recording sees the flag itself.
        m_form.StatusExecute();
        return;
    }
    if (m_form.runState().Speak) {
        if (voiceMissing()) return;
        m_timer->stop();
        if (m_form.runState().Pause) ResumeSpeech();
        const bool documentReading = m_form.runState().MSpeak == 0;
        const bool scriptReading = m_form.runState().MSpeak == 3;
        StopSpeech();
        // "/q": the reading the program was started for is over, stopped as well as read to its end. A
        // script's reading leaves that to the script.
        if (m_form.runState().QuitAuto && !scriptReading) {
            endReadingControls();
            m_form.closeWindow();
            return;
        }
        // The caret moves on only when the reading's editor is still the active one.
        if (documentReading && m_editor && m_editor == m_form.RichEdit()) {
            // The next F5 goes on after the part that was read.
            QTextCursor c = m_editor->textCursor();
            // selectionEnd is as far as the word marking got: the end of the marked range, or the
            // caret itself with NoTrace.
            const int after = c.selectionEnd();
            m_form.workspace().CharPos[m_form.activeNumber()] = after;
            c.setPosition(after);
            m_editor->setTextCursor(c);
        }
        endReadingControls();
    }
    m_form.StatusExecute();
}

void ReadingController::ASelSpeakExecute()
{
    if (!m_form.RichEdit()) return;
    // A dictionary file is read with the dictionaries off.
    speakOther(1, selectedRawText(m_form.RichEdit()),
               dictionaries::IsDictionaryFile(m_form.workspace().sFileName));
}

void ReadingController::ACBSpeakExecute()
{
    // The clipboard is always read with the dictionaries on.
    speakOther(2, QGuiApplication::clipboard()->text(), false);
}

void ReadingController::ALineSpeakExecute()
{
    QTextEdit* editor = m_form.RichEdit();
    if (!editor) return;
    const QString raw = common::rawEditorText(*editor->document());
    const speech::ParagraphPart part =
        speech::GetParagraphAtCaret(raw, editor->textCursor().selectionStart(), true);
    QString text = part.text;
    // A paragraph inside a passage of another voice is read in that voice.
    if (m_settings.prefs().Multilingva && !part.text.isEmpty())
        text = speech::GetMultilingvaText(raw, part.start, int(part.text.size()));
    m_withoutDictionaries = dictionaries::IsDictionaryFile(m_form.workspace().sFileName);
    // The paragraph is also put into the buffer editor.
    m_form.BufferEdit()->setPlainText(text);
    speakOther(3, text, m_withoutDictionaries);
}

void ReadingController::ARepeatSpeakExecute()
{
    common::Prefs& p = m_settings.prefs();
    p.RepeatAloud = !p.RepeatAloud;
    syncCheckMarks();
}

void ReadingController::StrSpeak(const QString& s)
{
    m_form.BufferEdit()->setPlainText(s);
    speakOther(3, s, false);
}

void ReadingController::WSpeak(int i, bool wait)
{
    if (!m_form.runState().VoiceAvailable || m_form.runState().ModeIO == 1) return;
    // A script's reading never repeats, and leaves the loop switched off.
    m_settings.prefs().RepeatAloud = false;
    syncCheckMarks();
    // 0 or an index beyond TabCount reads the last tab, and -1 reads the buffer editor.
    const int n = (i == 0 || i > TabCount) ? TabCount : i;
    QTextEdit* editor = n == -1 ? m_form.BufferEdit() : m_form.editor(n);
    if (!editor) return;
    // Only a tab (n > 0) can count as a dictionary file, so the buffer is always read with the
    // dictionaries on.
    const bool dictionary = n > 0 && dictionaries::IsDictionaryFile(m_form.workspace().FNames[n]);
    speakOther(3, common::rawEditorText(*editor->document()), dictionary);
    // With wait set, a local event loop runs until setSpeak emits readingFinished. A reading that
    // never started is not waited for.
    if (wait && m_form.runState().Speak) {
        QEventLoop loop;
        connect(this, &ReadingController::readingFinished, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

void ReadingController::speakOther(int mSpeak, const QString& text, bool withoutDictionaries)
{
    if (!m_form.runState().VoiceAvailable || m_form.runState().ModeIO == 1) return;
    if (m_form.runState().Pause) {
        ResumeSpeech();
    } else if (m_form.runState().Speak && mSpeak != 3) {
        return; // a selection or the clipboard is not read over a reading under way
    } else {
        m_form.runState().MSpeak = mSpeak;
        // ExtraStop is set, so SpVoiceEndStream never repeats these readings.
        m_form.runState().ExtraStop = true;
        SpokenLength = int(text.size());
        // Positions count from the start of this text, not of the document.
        ReadAloudPos = 0;
        m_withoutDictionaries = withoutDictionaries;
        SpeakText(text);
    }
    m_timer->start();
    m_form.StatusExecute();
    m_form.runState().ForbidUserFeatures();
}

bool ReadingController::StopDocumentReading()
{
    // Only a document reading outside recording mode (ModeIO 1) is stopped. false tells the caller
    // that nothing was stopped.
    if (!m_form.runState().Speak || m_form.runState().MSpeak != 0 || m_form.runState().ModeIO == 1)
        return false;
    m_timer->stop();
    if (m_form.runState().Pause) ResumeSpeech();
    StopSpeech();
    if (m_editor) {
        QTextCursor c = m_editor->textCursor();
        // The selection is cleared, so the marking of what was read disappears.
        c.clearSelection();
        m_editor->setTextCursor(c);
    }
    endReadingControls();
    m_form.StatusExecute();
    return true;
}

// --- the chain -----------------------------------------------------------------------------------------

void ReadingController::SpeakText(const QString& s)
{
    // A blank text is ignored, and any reading under way goes on.
    if (s.trimmed().isEmpty()) return;
    WaitNextFragment = false;
    // A reading under way is stopped before its fragments are replaced.
    if (m_form.runState().Speak) {
        StopSpeech();
        TF = 0;
    }
    Frags = m_pipeline.cut(s);
    if (Frags.isEmpty()) return;
    TF = 0;
    // Speak is set only once the first fragment is accepted. A refused first fragment leaves the
    // reading off.
    if (sendFragment(0)) setSpeak(true);
}

bool ReadingController::sendFragment(int k)
{
    SpeechPipeline::Prepared prepared;
    // The next fragments come from a timer: memory that runs out in the dictionaries ends the reading there.
    if (!m_form.workbench().commands.runGuarded(
            [&] { prepared = m_pipeline.prepare(Frags[k], m_withoutDictionaries); }))
        return false;
    // A reading stopped while the fragment was prepared sends nothing more.
    if (k > 0 && !m_form.runState().Speak) return false;
    SpeechBuffer = prepared.text;
    PositionRatio = prepared.positionRatio;
    // Nothing to say (blanks, or words the dictionaries take away): the fragment ends at once, as if the
    // voice had spoken it, so the reading goes on, or ends as a reading ends.
    const auto endSilently = [this] {
        // Silent fragments take ids counted down from m_silentStreams, apart from the engine's
        // stream ids. The end is queued, so it arrives after setSpeak(true) has run for a first
        // fragment. SpVoiceEndStream drops ends that come while Speak is off.
        const int silent = m_stream = --m_silentStreams;
        QMetaObject::invokeMethod(
            this, [this, silent] { SpVoiceEndStream(silent); }, Qt::QueuedConnection);
        return true;
    };
    if (prepared.silent()) return endSilently();
    const QString sent = m_pipeline.withPitch(SpeechBuffer);
    // Pitch markup goes around the text; word positions count from the start of what was sent.
    m_sentOffset = 0;
    if (sent.size() != SpeechBuffer.size()) {
        // The text is looked for two characters after the first '>', that is after '>' and one
        // more character. With '>' at index 10 the offset is 12. It is used only if the text
        // really sits there; otherwise it stays 0. at >= 2 means a '>' was found.
        const int at = int(sent.indexOf(u'>')) + 2;
        if (at >= 2 && QStringView(sent).mid(at, SpeechBuffer.size()) == SpeechBuffer) m_sentOffset = at;
    }
    speech::SpeechEngine::SpeakFlags flags =
        speech::SpeechEngine::Async | speech::SpeechEngine::PurgeBeforeSpeak;
    flags |= m_voices.session().isXml() ? speech::SpeechEngine::IsXml : speech::SpeechEngine::IsNotXml;
    const int stream = m_engine.speak(sent, flags);
    // A negative stream id means the engine refused the text. The error is shown and false ends
    // the reading.
    if (stream < 0) {
        common::Interaction::instance().message(QStringLiteral("Msg_VoiceEngineError"),
                                                m_engine.lastError().text(), common::MessageKind::Error);
        return false;
    }
    // A stream id of 0 is treated as nothing spoken.
    if (stream == 0) return endSilently();
    m_stream = stream;
    return true;
}

void ReadingController::SpeakNextFragment()
{
    WaitNextFragment = false;
    // TF < Frags.size() − 1 means there are fragments left to send.
    if (TF < Frags.size() - 1 && m_form.runState().Speak) {
        ++TF;
        // A fragment the voice refuses ends the reading: no end of it would ever come to go on.
        if (!sendFragment(TF)) {
            TF = 0;
            setSpeak(false);
        }
    } else {
        TF = 0;
        setSpeak(false);
    }
}

void ReadingController::TimerNextFragmentTimer()
{
    m_timer->stop();
    if (m_form.runState().Speak && WaitNextFragment) SpeakNextFragment();
    if (m_form.runState().Speak) {
        m_timer->start();
    } else {
        endReadingControls();
        m_form.StatusExecute();
    }
}

void ReadingController::endReadingControls()
{
    m_form.runState().UnForbidUserFeatures();
    m_form.showTaskbarProgress(0);
}

void ReadingController::SpVoiceEndStream(int stream)
{
    // Ends of stale streams, and ends that arrive after a stop, are dropped.
    if (stream != m_stream || !m_form.runState().Speak) return;
    const bool last = TF >= Frags.size() - 1;
    const int mSpeak = m_form.runState().MSpeak;
    // mSpeak keeps the mode from before the reset, for the check below. The mode goes back to
    // document reading on the last fragment unless the reading is paused.
    if (!m_form.runState().Pause && last) m_form.runState().MSpeak = 0;
    WaitNextFragment = true;
    m_form.showTaskbarProgress(0);
    // "/q": the reading the program was started for is over. A script's reading leaves that to the script.
    if (m_form.runState().QuitAuto && last && mSpeak != 3) {
        StopSpeech();
        m_form.closeWindow();
        return;
    }
    // Only a document reading can repeat, since speakOther sets ExtraStop and ASpeakExecute clears
    // it. The caret goes to the start, and ASpeakExecute reads the whole document again; SpeakText
    // stops the finished stream first.
    if (last && m_settings.prefs().RepeatAloud && m_form.runState().ModeIO == 0 && !m_form.runState().Pause &&
        !m_form.runState().ExtraStop && m_editor) {
        QTextCursor c = m_editor->textCursor();
        c.setPosition(0);
        m_editor->setTextCursor(c);
        ASpeakExecute();
    }
}

void ReadingController::SpVoiceWord(int stream, int position, int length)
{
    if (!m_form.runState().Speak || stream != m_stream || TF >= Frags.size()) return;
    const common::TFrag& frag = Frags[TF];
    const common::Prefs& p = m_settings.prefs();
    // The word's end inside the fragment text is the position minus the pitch offset, kept at 0 or
    // above, plus the length. Position 30, offset 12 and length 5 give 23.
    const int wordEnd = std::max(0, position - m_sentOffset) + length;
    // frag.Pos counts from 1, hence the −1. In whole-fragment mode the full fragment counts as
    // read at its first word.
    const int read =
        frag.Pos - 1 +
        (speech::wholeFragmentMode(p.BytesInFrag) ? frag.Len
                                                  : speech::readCharacters(frag, wordEnd, PositionRatio));
    if (m_form.runState().MSpeak == 0) {
        // The marker put in front of the text was never in the document.
        const int inDocument = std::max(0, read - m_prefixLength);
        ReadAloudPos = m_readStart + inDocument;
        if (m_editor) {
            // characterCount includes the final paragraph separator, so −1 gives the last valid
            // cursor position, and positions are kept within it.
            const int end = m_editor->document()->characterCount() - 1;
            QTextCursor c = m_editor->textCursor();
            // With NoTrace only a bare caret moves. Otherwise the range from the reading's start
            // to the position is selected.
            if (p.NoTrace) {
                c.setPosition(std::min(ReadAloudPos, end));
            } else {
                c.setPosition(std::min(m_readStart, end));
                c.setPosition(std::min(ReadAloudPos, end), QTextCursor::KeepAnchor);
            }
            m_editor->setTextCursor(c);
            m_editor->ensureCursorVisible();
            if (m_form.isShown()) m_editor->setFocus();
        }
    } else {
        // Other readings only report a position, counted within their own text.
        ReadAloudPos = read;
    }
    m_form.StatusExecute();
}

void ReadingController::PauseSpeech()
{
    m_engine.pause();
    m_form.runState().Pause = true;
    m_form.StatusExecute();
}

void ReadingController::ResumeSpeech()
{
    m_engine.resume();
    m_form.runState().Pause = false;
    m_form.StatusExecute();
}

void ReadingController::StopSpeech()
{
    // Speak is turned off before the purge, so m_stream is 0 and any event that comes later from
    // the old stream is ignored.
    if (!m_form.runState().Speak) return;
    setSpeak(false);
    m_engine.purge();
    WaitNextFragment = false;
}

} // namespace vocitor::speech
