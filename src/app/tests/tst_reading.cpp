// Reading aloud end to end in the main window, with the real voice on the silent audio device sped up.

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include "app/Assembly.h"
#include "app/SettingsController.h"
#include "app/TForm1.h"
#include "common/RawEditorText.h"
#include "common/ScriptedInteraction.h"
#include "common/TextCodec.h"
#include "scripting/ui/ScriptController.h"
#include "speech/SpeechEngine.h"
#include "speech/VoiceSession.h"
#include "speech/ui/ReadingController.h"
#include "speech/ui/VoiceController.h"
#include "support/EditorSupport.h"
#include "support/ProgramRun.h"
#include "support/TestSupport.h"

using namespace vocitor;
using namespace vocitor::app;
using vocitor::scripting::ScriptController;
using vocitor::testing::writeFile;
using Run = vocitor::testing::ProgramRun;
using vocitor::testing::SelectionLog;

namespace {

// Also the limit handed to runProgram for the whole run of a child program.
constexpr int Patience = 30000; // ms a reading may take on a slow machine; never a speed target

/// A text of `sentences` short English sentences, long enough to stop or pause in the middle.
QString longText(int sentences)
{
    // Each sentence carries its number, counted from 1, and the sentences are joined by single
    // spaces with none at the end. A one-digit sentence is 48 characters and a two-digit one is
    // 49, so longText(12) is 9*48 + 3*49 + 11 spaces = 590 characters, longText(20) is 990 and
    // longText(30) is 1490.
    QStringList parts;
    for (int i = 0; i < sentences; ++i)
        parts << QStringLiteral("This is sentence number %1 of a rather long text.").arg(i + 1);
    return parts.join(u' ');
}

} // namespace

class ReadingTest : public QObject
{
    Q_OBJECT
private slots:
    // The speed variable is set once, before the first init builds an Assembly. The scripted
    // answers live for the whole run, and m_log points into them, so it stays valid until
    // cleanupTestCase.
    void initTestCase()
    {
        qputenv("VOCITOR_NULL_SINK_SPEED", "50");
        m_answers = std::make_unique<testing::ScopedAnswers>();
        m_log = &m_answers->interaction();
    }
    void cleanupTestCase() { m_answers.reset(); }

    // Every test gets a fresh temporary home, so dictionaries, profiles and "$.cfg" written by one
    // test never reach the next. The raw pointers taken here are borrowed from m_app and are good
    // only until cleanup resets it. The test stops at once if no voice is available. The log is
    // cleared last, so a test counts only its own messages.
    void init()
    {
        m_home.reset(new QTemporaryDir);
        const QString folder = m_home->path() + QStringLiteral("/");
        QDir(folder).mkpath(QStringLiteral("dic"));
        QDir(folder).mkpath(QStringLiteral("profiles"));
        // The calculator profile is copied from the source tree. A failed copy fails the test
        // before the Assembly is built.
        QVERIFY(QFile::copy(QStringLiteral(VOCITOR_SOURCE_DIR "/data/defaults/profiles/calculator.lua"),
                            folder + QStringLiteral("profiles/calculator.lua")));
        m_app = std::make_unique<Assembly>(folder, folder + QStringLiteral("$.cfg"));
        m_form = &m_app->form;
        m_settings = m_app->settings;
        m_voices = m_app->voices;
        m_engine = m_voices->session().engine();
        QVERIFY(m_form->runState().VoiceAvailable);
        m_reading = m_app->reading;
        // Each test starts with the same voice. This is the voice markersAreTextWhenTheSwitchIsOff
        // expects still to be current after its reading.
        m_voices->session().setVoiceFromStr(QStringLiteral("English (Great Britain)"));
        m_editor = m_form->editor(1);
        m_form->activateTab(0);
        m_log->clearLog();
    }
    // The reading is stopped while its controller still exists, before the Assembly that owns it
    // is destroyed.
    void cleanup()
    {
        m_reading->StopSpeech();
        m_app.reset();
        m_form = nullptr;
    }

    void documentIsReadToItsEndWithAGrowingSelection()
    {
        // Two paragraphs that do not fit into one fragment: one fragment each.
        m_settings->prefs().BytesInFrag = 1001;
        // Each paragraph is 590 ASCII characters and fits under 1001 alone, but the whole text
        // (590 + 1 + 590 + 8 = 1189) does not. "\r" becomes the paragraph break in setText.
        const QString text = longText(12) + QStringLiteral("\r") + longText(12) + QStringLiteral(" The end");
        setText(text, 0);
        SelectionLog selections(m_editor);
        // The spies are made before the trigger, so they count every signal of this one reading.
        QSignalSpy ends(m_engine, &speech::SpeechEngine::endStream);
        QSignalSpy finished(m_reading, &speech::ReadingController::readingFinished);

        // Speak, MSpeak and the enabled state of the commands are all set before trigger returns.
        // A document reading has MSpeak 0.
        m_form->action("ASpeak")->trigger();
        QVERIFY(m_form->runState().Speak);
        QCOMPARE(m_form->runState().MSpeak, 0);
        QCOMPARE(m_reading->Frags.size(), 2); // one fragment per paragraph
        QVERIFY(!m_form->action("ASpeak")->isEnabled());
        QVERIFY(m_form->action("AStop")->isEnabled());
        QVERIFY(m_form->action("APause")->isEnabled());
        QStringList statuses;
        // The status panel is sampled at each word the engine reports, so the list shows the
        // progress as the reading went.
        connect(m_engine, &speech::SpeechEngine::word, this, [&] { statuses << m_form->statusPanelText(2); });

        QTRY_VERIFY_WITH_TIMEOUT(!m_form->runState().Speak, Patience);
        QCOMPARE(ends.count(), 2);
        QCOMPARE(finished.count(), 1);
        // The text has 24 sentences of 10 words plus "The end", 242 words in all, so more than 100
        // status samples leaves a wide margin.
        QVERIFY(statuses.size() > 100);
        QCOMPARE(statuses.first(), QStringLiteral("Чтение=0%"));
        QCOMPARE(statuses.last(), QStringLiteral("Чтение=100%"));
        // The selection grew from the caret, never shrinking, up to the end of the last word.
        QVERIFY(!selections.positions.isEmpty());
        for (int a : std::as_const(selections.anchors))
            QCOMPARE(a, 0);
        QVERIFY(std::is_sorted(selections.positions.begin(), selections.positions.end()));
        QCOMPARE(m_editor->textCursor().anchor(), 0);
        QCOMPARE(m_editor->textCursor().position(), int(text.size()));
        // Idle again: the commands, the status and the title.
        QTRY_VERIFY_WITH_TIMEOUT(m_form->action("ASpeak")->isEnabled(), Patience);
        QVERIFY(!m_form->action("APause")->isEnabled());
        QVERIFY(!m_form->action("AStop")->isEnabled());
        // When idle, the panel shows the document length before the percentage, here "1189=100%".
        QCOMPARE(m_form->statusPanelText(2), QString::number(text.size()) + QStringLiteral("=100%"));
        QCOMPARE(m_form->applicationTitle(), QStringLiteral("Vocitor"));
    }

    void stopMidwayKeepsTheCaretAfterTheReadPart()
    {
        // The text is 1490 characters, long enough that a stop after position 100 comes well
        // before the end.
        const QString text = longText(30);
        setText(text, 0);
        m_form->action("ASpeak")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(m_editor->textCursor().position() > 100, Patience);
        m_form->action("AStop")->trigger();
        // AStop clears Speak at once and sets ExtraStop. The checks that follow need no waiting.
        QVERIFY(!m_form->runState().Speak);
        QVERIFY(m_form->runState().ExtraStop);
        const int caret = m_editor->textCursor().position();
        QVERIFY(!m_editor->textCursor().hasSelection());
        QVERIFY2(caret > 100 && caret < text.size(), qPrintable(QString::number(caret)));
        QCOMPARE(m_form->workspace().CharPos[1], caret);
        // The character before the caret is a letter, digit or "." This shows the caret stopped at
        // the end of a spoken word, not inside one.
        QCOMPARE(text[caret - 1].isLetterOrNumber() || text[caret - 1] == u'.', true); // after a word
        // Nothing of the stopped reading comes any more.
        QTest::qWait(300);
        QCOMPARE(m_editor->textCursor().position(), caret);
        QVERIFY(m_form->action("ASpeak")->isEnabled());
        QVERIFY(!m_form->action("AStop")->isEnabled());

        // F5 goes on from there.
        m_form->action("ASpeak")->trigger();
        QVERIFY(m_form->runState().Speak);
        // The new reading starts at the caret left by the stop. Its first fragment begins with the
        // same 10 characters as the text from there.
        QCOMPARE(m_reading->Frags.first().Text.left(10), text.mid(caret, 10));
        QTRY_VERIFY_WITH_TIMEOUT(m_editor->textCursor().position() > caret, Patience);
        // The new selection is anchored at the old caret, not at 0.
        QCOMPARE(m_editor->textCursor().anchor(), caret);
        m_form->action("AStop")->trigger();
    }

    void pauseAndResume()
    {
        const QString text = longText(20);
        setText(text, 0);
        m_form->action("ASpeak")->trigger();
        // Pausing only after position 50 makes sure the reading is under way first.
        QTRY_VERIFY_WITH_TIMEOUT(m_editor->textCursor().position() > 50, Patience);
        m_form->action("APause")->trigger();
        QVERIFY(m_form->runState().Pause);
        QVERIFY(m_form->runState().Speak);
        QCOMPARE(m_form->statusPanelText(2), QStringLiteral("Пауза"));
        // While paused, F5 resumes and F7 still stops; pausing again does nothing.
        QVERIFY(m_form->action("ASpeak")->isEnabled());
        QVERIFY(m_form->action("AStop")->isEnabled());
        QVERIFY(!m_form->action("APause")->isEnabled());
        // Words said before the pause may still be on their way; then nothing more comes.
        QTest::qWait(100);
        const int at = m_editor->textCursor().position();
        QTest::qWait(400);
        QCOMPARE(m_editor->textCursor().position(), at);
        QVERIFY(m_form->runState().Speak);

        m_form->action("ASpeak")->trigger();
        QVERIFY(!m_form->runState().Pause);
        QVERIFY(m_form->runState().Speak);
        QTRY_VERIFY_WITH_TIMEOUT(m_editor->textCursor().position() > at, Patience);
        // Anchor 0 shows the resumed reading is the one begun at 0. A fresh reading would be
        // anchored at `at`.
        QCOMPARE(m_editor->textCursor().anchor(), 0); // the same reading went on
        QTRY_VERIFY_WITH_TIMEOUT(!m_form->runState().Speak, Patience);
        // The text ends in "text.", so the last word ends one character before the end, at 989 of
        // 990. The first test ended at text.size() because its text ends in a word.
        QCOMPARE(m_editor->textCursor().position(), int(text.size()) - 1); // the last word, before its "."
    }

    void dictionaryRuleChangesWhatIsSpoken()
    {
        writeFile(m_home->filePath("dic/en.dic"), "hello=greetings\n");
        // The argument pairs a voice name with a dictionary file in "dic". The check after it
        // shows the set was taken up.
        m_voices->session().restoreVoiceSets(QStringLiteral("English (Great Britain)=en.dic"));
        QCOMPARE(m_voices->session().dictionarySet(), QStringLiteral("en.dic"));
        // With Debug on, the text actually sent to the voice shows in editor 16. That is what the
        // next comparison reads.
        m_settings->prefs().Debug = true;
        const QString text = QStringLiteral("hello world");
        setText(text, 0);
        m_form->action("ASpeak")->trigger();
        QVERIFY(m_form->runState().Speak);
        QCOMPARE(common::rawEditorText(*m_form->editor(16)->document()).trimmed(),
                 QStringLiteral("greetings world"));
        QCOMPARE(m_reading->SpeechBuffer.trimmed(), QStringLiteral("greetings world"));
        QVERIFY(!m_form->workspace().Modi[16]); // the DEBUG text is no unsaved report
        // The ratio relates the document text to the changed text. If the buffer holds exactly
        // "greetings world", it is 11 / 15.
        QCOMPARE(m_reading->PositionRatio, 11.0 / m_reading->SpeechBuffer.size());
        QTRY_VERIFY_WITH_TIMEOUT(!m_form->runState().Speak, Patience);
        // Word positions of the changed text were mapped back into the document.
        QCOMPARE(m_editor->textCursor().position(), int(text.size()));

        // A dictionary file opened as a document is read as it stands.
        m_form->workspace().FNames[1] = m_home->filePath("dic/en.dic");
        m_form->PageControl1Change();
        m_form->action("ASpeak")->trigger();
        QCOMPARE(common::rawEditorText(*m_form->editor(16)->document()), QStringLiteral("hello world"));
        QCOMPARE(m_reading->PositionRatio, 1.0);
        QTRY_VERIFY_WITH_TIMEOUT(!m_form->runState().Speak, Patience);
    }

    /// Words the dictionaries take away entirely are not spoken: such a fragment passes in silence and the
    /// reading goes on with the next one, or ends as a reading ends.
    void wordsTheDictionariesTakeAwayAreNotSpoken()
    {
        // An empty right-hand side takes "hello" away altogether, so "hello hello" leaves nothing
        // to say.
        writeFile(m_home->filePath("dic/en.dic"), "hello=\n");
        m_voices->session().restoreVoiceSets(QStringLiteral("English (Great Britain)=en.dic"));
        // A local context object ends the connection when the test returns, so the lambda never
        // touches the local list afterwards.
        QObject context;
        QList<int> spokenIn; // the fragment of every word the voice reports
        connect(m_engine, &speech::SpeechEngine::word, &context, [&] { spokenIn << m_reading->TF; });
        QSignalSpy finished(m_reading, &speech::ReadingController::readingFinished);

        setText(QStringLiteral("hello hello"), 0);
        m_form->action("ASpeak")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!m_form->runState().Speak, Patience);
        // No word was reported, yet the reading still finished once, as a normal reading does.
        QCOMPARE(spokenIn, QList<int>());
        QCOMPARE(finished.count(), 1);
        QTRY_VERIFY(m_form->action("ASpeak")->isEnabled());

        m_settings->prefs().BytesInFrag = 20; // one fragment a paragraph
        // The paragraphs are 8, 11 and 11 characters, 32 with both breaks. The middle one is the
        // fragment that vanishes.
        const QString text = QStringLiteral("One two.\rhello hello\rThree four.");
        setText(text, 0);
        m_form->action("ASpeak")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!m_form->runState().Speak, Patience);
        QCOMPARE(m_reading->Frags.size(), 3);
        QVERIFY2(spokenIn.contains(0) && !spokenIn.contains(1) && spokenIn.contains(2),
                 qPrintable(QString::number(spokenIn.size())));
        // The spy counts across both readings: one finish from the "hello hello" reading and one
        // from this.
        QCOMPARE(finished.count(), 2);
        QCOMPARE(m_editor->textCursor().selectionEnd(), int(text.size()));
    }

    void voiceMarkersSwitchVoicesAndDictionarySets()
    {
        writeFile(m_home->filePath("dic/en.dic"), "hello=hi\n");
        // The Russian dictionary starts with a byte sequence before its rule. The rule itself maps
        // one Russian word to another.
        writeFile(m_home->filePath("dic/ru.dic"), "\xEF\xBB\xBF"
                                                  "привет=здравствуй\n");
        m_voices->session().restoreVoiceSets(
            QStringLiteral("Russian=ru.dic||English (Great Britain)=en.dic"));
        m_settings->prefs().Debug = true;
        m_settings->prefs().Multilingva = true;
        QStringList sent;
        // Only non-empty texts that differ from the last one kept are recorded. Clearing and
        // refilling editor 16 then adds one entry per fragment sent.
        connect(m_form->editor(16)->document(), &QTextDocument::contentsChanged, this, [&] {
            const QString t = common::rawEditorText(*m_form->editor(16)->document());
            if (!t.isEmpty() && (sent.isEmpty() || sent.last() != t)) sent << t;
        });
        const QString text =
            QStringLiteral("{{English (Great Britain)}}hello привет {{Russian}}hello привет");
        setText(text, 0);
        m_form->action("ASpeak")->trigger();
        QVERIFY(m_form->runState().Speak);
        QCOMPARE(m_reading->Frags.size(), 2);
        QCOMPARE(m_reading->Frags[0].Lang, QStringLiteral("English (Great Britain)"));
        QCOMPARE(m_reading->Frags[1].Lang, QStringLiteral("Russian"));
        QTRY_VERIFY_WITH_TIMEOUT(!m_form->runState().Speak, Patience);
        QCOMPARE(sent.size(), 2);
        // The English fragment applies only en.dic, and the Russian one only ru.dic. Each changes
        // its own word and leaves the other word as it was.
        QCOMPARE(sent[0].trimmed(), QStringLiteral("hi привет"));
        QCOMPARE(sent[1].trimmed(), QStringLiteral("hello здравствуй"));
        // After the reading, the voice and set of the last marker stay current.
        QCOMPARE(m_form->currentVoiceName(), QStringLiteral("Russian"));
        QCOMPARE(m_voices->session().dictionarySet(), QStringLiteral("ru.dic"));
        QCOMPARE(m_editor->textCursor().position(), int(text.size()));
    }

    void readingFromInsideAPassageTakesItsVoice()
    {
        m_settings->prefs().Multilingva = true;
        m_voices->session().setVoiceFromStr(QStringLiteral("Russian"));
        const QString text = QStringLiteral("{{English (Great Britain)}}one two three four");
        // The marker is 27 characters and "one two " is 8 more, so the caret is at 35, on "three".
        const int caret = int(text.indexOf(QStringLiteral("three")));
        setText(text, caret);
        SelectionLog selections(m_editor);
        m_form->action("ASpeak")->trigger();
        // The reading begins after the marker, yet the voice comes from it and replaces the
        // Russian voice chosen above.
        QVERIFY(m_form->runState().Speak);
        QCOMPARE(m_reading->Frags.first().Lang, QStringLiteral("English (Great Britain)"));
        QCOMPARE(m_form->currentVoiceName(), QStringLiteral("English (Great Britain)"));
        QTRY_VERIFY_WITH_TIMEOUT(!m_form->runState().Speak, Patience);
        // The marker put in front moves no position: the selection runs from the caret to the end.
        for (int a : std::as_const(selections.anchors))
            QCOMPARE(a, caret);
        // "three" is 5 letters, so the first word reported ends at 40 or later. The text ends at
        // 45.
        QVERIFY(selections.positions.first() >= caret + 5);
        QCOMPARE(m_editor->textCursor().position(), int(text.size()));
    }

    void markersAreTextWhenTheSwitchIsOff()
    {
        // With the switch off, the marker stays in the fragment text, no language is set and the
        // voice from init remains.
        m_settings->prefs().Multilingva = false;
        setText(QStringLiteral("{{Russian}}hello"), 0);
        m_form->action("ASpeak")->trigger();
        QCOMPARE(m_reading->Frags.size(), 1);
        QCOMPARE(m_reading->Frags.first().Text, QStringLiteral("{{Russian}}hello"));
        QVERIFY(m_reading->Frags.first().Lang.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!m_form->runState().Speak, Patience);
        QCOMPARE(m_form->currentVoiceName(), QStringLiteral("English (Great Britain)"));
    }

    void wholeFragmentModeMovesTheCaretByFragments()
    {
        // NoTrace makes the caret jump to fragment ends instead of following each word. The small
        // fragment size gives several fragments.
        m_settings->prefs().BytesInFrag = 30;
        m_settings->prefs().NoTrace = true;
        const QString text = QStringLiteral("Skip this. One two three. Four five six. Seven eight nine.");
        // "Skip this. " is 11 characters, so reading begins at 11 and the text before it is never
        // read.
        const int start = int(text.indexOf(QStringLiteral("One")));
        setText(text, start);
        SelectionLog carets(m_editor);
        m_form->action("ASpeak")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!m_form->runState().Speak, Patience);
        QVERIFY(!carets.positions.isEmpty());
        // The caret stands at fragment ends counted from where reading began, never inside a fragment.
        QSet<int> ends;
        for (const common::TFrag& f : std::as_const(m_reading->Frags))
            ends << start + f.Pos - 1 + f.Len;
        for (int i = 0; i < carets.positions.size(); ++i) {
            QCOMPARE(carets.anchors[i], carets.positions[i]); // NoTrace: no selection
            QVERIFY2(ends.contains(carets.positions[i]), qPrintable(QString::number(carets.positions[i])));
        }
        QCOMPARE(carets.positions.last(), int(text.size()));
    }

    void selectionAndClipboardReadings()
    {
        const QString text = QStringLiteral("alpha beta gamma delta");
        setText(text, 0);
        QTextCursor c = m_editor->textCursor();
        // The selection covers "beta gamma", characters 6 to 16, 10 in all.
        c.setPosition(6);
        c.setPosition(16, QTextCursor::KeepAnchor);
        m_editor->setTextCursor(c);
        QStringList statuses;
        connect(m_engine, &speech::SpeechEngine::word, this, [&] { statuses << m_form->statusPanelText(2); });
        m_form->action("ASelSpeak")->trigger();
        QVERIFY(m_form->runState().Speak);
        QCOMPARE(m_form->runState().MSpeak, 1);
        // A selection reading has MSpeak 1 and also sets ExtraStop.
        QVERIFY(m_form->runState().ExtraStop);
        QCOMPARE(m_reading->SpokenLength, 10);
        QCOMPARE(m_reading->Frags.first().Text, QStringLiteral("beta gamma"));
        QTRY_VERIFY_WITH_TIMEOUT(!m_form->runState().Speak, Patience);
        QCOMPARE(m_reading->ReadAloudPos, 10);
        // The status showed the part of the selection read, word by word.
        QCOMPARE(statuses, (QStringList{"Чтение=40%", "Чтение=100%"}));
        // The user's selection stays as it was.
        QCOMPARE(m_editor->textCursor().anchor(), 6);
        QCOMPARE(m_editor->textCursor().position(), 16);
        QCOMPARE(m_form->runState().MSpeak, 0);

        QGuiApplication::clipboard()->setText(QStringLiteral("from the clipboard"));
        m_form->action("ACBSpeak")->trigger();
        QVERIFY(m_form->runState().Speak);
        // A clipboard reading has MSpeak 2.
        QCOMPARE(m_form->runState().MSpeak, 2);
        QCOMPARE(m_reading->Frags.first().Text, QStringLiteral("from the clipboard"));
        // A selection is not read over a reading under way.
        m_form->action("ASelSpeak")->trigger();
        QCOMPARE(m_form->runState().MSpeak, 2);
        QTRY_VERIFY_WITH_TIMEOUT(!m_form->runState().Speak, Patience);
        // The position counts the 18 characters of the clipboard text, not the document.
        QCOMPARE(m_reading->ReadAloudPos, 18);
        QCOMPARE(statuses.last(), QStringLiteral("Чтение=100%"));
    }

    void paragraphAtTheCaret()
    {
        // Paragraph 2 starts at 11. "key word" runs from 11 to 18, "=" is at 19 and "value words"
        // starts at 20. Caret 13 lies in the part before "=".
        setText(QStringLiteral("first line\rkey word=value words\rlast"), 13);
        m_form->action("ALineSpeak")->trigger();
        QVERIFY(m_form->runState().Speak);
        QCOMPARE(m_form->runState().MSpeak, 3);
        QCOMPARE(m_reading->Frags.first().Text, QStringLiteral("key word"));
        // The text read is also shown in the buffer editor.
        QCOMPARE(common::rawEditorText(*m_form->BufferEdit()->document()), QStringLiteral("key word"));
        QTRY_VERIFY_WITH_TIMEOUT(!m_form->runState().Speak, Patience);
        QCOMPARE(m_editor->textCursor().position(), 13); // a paragraph reading marks nothing

        m_settings->prefs().RepeatAloud = true;
        // Caret 22 lies after "=", so only "value words" is read.
        setText(QStringLiteral("first line\rkey word=value words\rlast"), 22);
        m_form->action("ALineSpeak")->trigger();
        QCOMPARE(m_reading->Frags.first().Text, QStringLiteral("value words"));
        QVERIFY(m_settings->prefs().RepeatAloud); // only a script's reading switches the loop off
        QTRY_VERIFY_WITH_TIMEOUT(!m_form->runState().Speak, Patience);
    }

    void repetitionStartsAgainFromTheTop()
    {
        // The action toggles the preference and its checked state together.
        m_form->action("ARepeatSpeak")->trigger();
        QVERIFY(m_settings->prefs().RepeatAloud);
        QVERIFY(m_form->action("ARepeatSpeak")->isChecked());
        const QString text = QStringLiteral("one two three");
        setText(text, 4);
        SelectionLog selections(m_editor);
        m_form->action("ASpeak")->trigger();
        // The first round starts at the caret, the next ones at the top.
        QTRY_VERIFY_WITH_TIMEOUT(
            selections.anchors.count(0) > 0 && selections.positions.last() == text.size(), Patience);
        QVERIFY(m_form->runState().Speak);
        QCOMPARE(selections.anchors.first(), 4);
        m_form->action("AStop")->trigger();
        QVERIFY(!m_form->runState().Speak);
        // No new round may start after the stop, even with RepeatAloud still on.
        QTest::qWait(200);
        QVERIFY(!m_form->runState().Speak);

        // A selection reading never repeats.
        QTextCursor c = m_editor->textCursor();
        c.setPosition(0);
        c.setPosition(3, QTextCursor::KeepAnchor);
        m_editor->setTextCursor(c);
        QSignalSpy finished(m_reading, &speech::ReadingController::readingFinished);
        m_form->action("ASelSpeak")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!m_form->runState().Speak, Patience);
        QTest::qWait(200);
        QVERIFY(!m_form->runState().Speak);
        // One finish and no restart, although RepeatAloud is still on here.
        QCOMPARE(finished.count(), 1);

        // Triggering again switches the preference and the check mark back off.
        m_form->action("ARepeatSpeak")->trigger();
        QVERIFY(!m_settings->prefs().RepeatAloud);
        QVERIFY(!m_form->action("ARepeatSpeak")->isChecked());
    }

    void clickOrTabChangeStopsADocumentReading()
    {
        const QString text = longText(20);
        setText(text, 0);
        // The form is shown before the mouse click is sent to the editor's viewport.
        m_form->show();
        m_form->action("ASpeak")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(m_editor->textCursor().position() > 20, Patience);
        // A click during a document reading stops it at once and leaves no selection.
        QTest::mouseClick(m_editor->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!m_form->runState().Speak);
        QVERIFY(!m_editor->textCursor().hasSelection());
        QVERIFY(m_form->action("ASpeak")->isEnabled());

        m_form->action("ASpeak")->trigger();
        QVERIFY(m_form->runState().Speak);
        m_form->activateTab(1);
        QVERIFY(!m_form->runState().Speak);
        QVERIFY(!m_editor->textCursor().hasSelection());

        // A script's reading goes on.
        m_form->activateTab(0);
        // A script's reading of the same document is not stopped by the tab change below.
        m_reading->WSpeak(1);
        QVERIFY(m_form->runState().Speak);
        m_form->activateTab(1);
        QVERIFY(m_form->runState().Speak);
        m_form->action("AStop")->trigger();
        QVERIFY(!m_form->runState().Speak);
    }

    void scriptReadingWaitsWhenTold()
    {
        ScriptController* scripts = m_app->scripts;
        m_settings->prefs().RepeatAloud = true;
        // Two lines give two fragments.
        m_form->editor(3)->setPlainText(QStringLiteral("A first sentence.\nAnd a second one."));
        QSignalSpy finished(m_reading, &speech::ReadingController::readingFinished);
        // The Lua source runs to its end before Argot returns. WSpeak with true makes the run wait
        // there until the reading ends, so the later WNew runs only after it.
        QVERIFY(scripts->host().Argot(QStringLiteral("WSpeak(3, true) WNew(2, 'done')"),
                                      QStringLiteral("t.lua")));
        // The run came back only when the whole reading (two fragments) was over.
        QCOMPARE(finished.count(), 1);
        QVERIFY(!m_form->runState().Speak);
        QCOMPARE(common::rawEditorText(*m_form->editor(2)->document()), QStringLiteral("done"));
        // The script's reading turned the loop off, as paragraphAtTheCaret expects only such a
        // reading to do.
        QVERIFY(!m_settings->prefs().RepeatAloud);

        // Without the second argument, the run returns while the reading goes on.
        QVERIFY(scripts->host().Argot(QStringLiteral("WSpeak(3)"), QStringLiteral("t.lua")));
        QVERIFY(m_form->runState().Speak);
        QCOMPARE(m_form->runState().MSpeak, 3);
        // A script's reading shows no percentage in the status panel.
        QCOMPARE(m_form->statusPanelText(2), QStringLiteral("Чтение"));
        QTRY_VERIFY_WITH_TIMEOUT(!m_form->runState().Speak, Patience);

        // StrSpeak puts the string into the buffer editor and reads that.
        m_reading->StrSpeak(QStringLiteral("a string"));
        QCOMPARE(common::rawEditorText(*m_form->BufferEdit()->document()), QStringLiteral("a string"));
        QCOMPARE(m_reading->Frags.first().Text, QStringLiteral("a string"));
        QTRY_VERIFY_WITH_TIMEOUT(!m_form->runState().Speak, Patience);
    }

    void withoutAVoiceTheCommandsSaySo()
    {
        // Only the flag is cleared; the engine itself is untouched.
        m_form->runState().VoiceAvailable = false;
        setText(QStringLiteral("some text"), 0);
        m_form->action("ASpeak")->trigger();
        QVERIFY(!m_form->runState().Speak);
        // The log was cleared in init, so this single entry comes from ASpeak.
        QCOMPARE(m_log->log().size(), 1);
        QCOMPARE(m_log->log().first().key, QStringLiteral("Msg_NoVoice"));
        // Selection, clipboard and script readings say nothing.
        m_form->action("ACBSpeak")->trigger();
        m_reading->WSpeak(1);
        QVERIFY(!m_form->runState().Speak);
        QCOMPARE(m_log->log().size(), 1);
    }

    /// "/q" ends the program when the reading it was started for ends, also when F7 ends it early; a
    /// script's reading leaves that to the script.
    void stopEndsTheReadingOfTheQuitSwitch()
    {
        // Otherwise Qt would quit the test program itself when the form, its last window, closes.
        QGuiApplication::setQuitOnLastWindowClosed(false);
        m_form->show();
        m_form->runState().QuitAuto = true;
        setText(longText(40), 0);
        // The editor and the workspace flag are both marked unmodified, so closing raises no save
        // question.
        m_editor->document()->setModified(false);
        m_form->workspace().Modi[1] = false;
        // A script reading started with false, which the test stops with F7 and expects to leave
        // the form open.
        m_reading->WSpeak(1, false);
        QVERIFY(m_form->runState().Speak);
        m_form->action("AStop")->trigger();
        QVERIFY(!m_form->runState().Speak);
        QVERIFY(m_form->isVisible());

        m_form->action("ASpeak")->trigger();
        QVERIFY(m_form->runState().Speak);
        m_form->action("AStop")->trigger();
        QVERIFY(!m_form->runState().Speak);
        // With QuitAuto set, stopping a document reading closes the form.
        QVERIFY(!m_form->isVisible());
    }

    void tinyOrBlankTextsAreNotRead()
    {
        // One letter, a blank text with a paragraph break, and an empty text. None of them starts
        // a reading.
        for (const QString& text : {QStringLiteral("a"), QStringLiteral("   \r  "), QString()}) {
            setText(text, 0);
            m_form->action("ASpeak")->trigger();
            QVERIFY2(!m_form->runState().Speak, qPrintable(text));
            // The command must become available again even though nothing was read.
            QTRY_VERIFY(m_form->action("ASpeak")->isEnabled());
        }
    }

    void commandLineReadsTheDocumentAndQuits_data()
    {
        QTest::addColumn<QByteArray>("document");
        // "Four five six." spans 15 to 29. "six" ends at 28, its "." at 29 and the final break at
        // 30, so 28 to 30 allows for either word end or text end.
        QTest::addColumn<int>("caretAtLeast"); // where the reading left the caret, as saved at exit
        QTest::addColumn<int>("caretAtMost");
        QTest::newRow("a document of two paragraphs")
            << QByteArray("One two three.\nFour five six.\n") << 28 << 30;
        QTest::newRow("nothing to read") << QByteArray("  \n") << 0 << 0;
    }
    void commandLineReadsTheDocumentAndQuits()
    {
        QFETCH(QByteArray, document);
        QFETCH(int, caretAtLeast);
        QFETCH(int, caretAtMost);
        // The child is the built program, found through this variable.
        QVERIFY2(!qEnvironmentVariableIsEmpty("VOCITOR_APP"), "VOCITOR_APP names the built program");
        writeFile(m_home->filePath("book.txt"), document);
        // Any question (such as saving the statistics tab) would be cancelled and keep the program open.
        writeFile(m_home->filePath("answers.txt"), "question = Cancel\n");
        // The child starts with Debug and NoTrace on. Its settings use "\r\n" line ends.
        writeFile(m_home->filePath("$.cfg"), "[Others]\r\nDEBUG=1\r\nNoTrace=1\r\n");
        const Run run =
            runProgram({m_home->filePath("book.txt"), QStringLiteral("/r"), QStringLiteral("/q")});
        QVERIFY2(run.finished, qPrintable(run.errors));
        QCOMPARE(run.exitCode, 0);
        // No save question may have been raised.
        QVERIFY2(!run.errors.contains(QStringLiteral("Msg_SaveQuery")), qPrintable(run.errors));
        // With NoTrace the caret followed the words to the end of the text.
        QFile cfg(m_home->filePath("$.cfg"));
        QVERIFY(cfg.open(QIODevice::ReadOnly));
        // The settings file is decoded with the program's own codec before the saved caret is
        // searched for.
        const QString settings = common::TextCodec::decodeOwnFile(cfg.readAll()).text;
        const QRegularExpressionMatch caret =
            QRegularExpression(QStringLiteral("CharPos1=(\\d+)")).match(settings);
        QVERIFY2(caret.hasMatch(), qPrintable(settings));
        QVERIFY2(caret.captured(1).toInt() >= caretAtLeast && caret.captured(1).toInt() <= caretAtMost,
                 qPrintable(caret.captured(0)));
    }

    void scriptOfTheCommandLineWaitsForItsReading()
    {
        writeFile(m_home->filePath("answers.txt"), "question = Cancel\n");
        // The script fills document 1, reads it and waits, then writes "done" to result.txt in the
        // home folder. The file is there only if the script went on after the reading ended.
        writeFile(m_home->filePath("read.lua"), "WNew(1, 'A first sentence. A second sentence.')\n"
                                                "WSpeak(1, true)\n"
                                                "WNew(2, 'done')\n"
                                                "WSave(2, 'result.txt')\n");
        const Run run =
            runProgram({QStringLiteral("/a"), m_home->filePath("read.lua"), QStringLiteral("/q")});
        QVERIFY2(run.finished, qPrintable(run.errors));
        QCOMPARE(run.exitCode, 0);
        QFile result(m_home->filePath("result.txt"));
        QVERIFY2(result.open(QIODevice::ReadOnly), qPrintable(run.errors));
        QCOMPARE(common::TextCodec::decodeOwnFile(result.readAll()).text, QStringLiteral("done"));
    }

private:
    Run runProgram(const QStringList& arguments)
    {
        // The child gets the same home folder, the answers file, the same speed setting and
        // Patience as its time limit.
        return testing::runProgram(arguments,
                                   {m_home->path(),
                                    m_home->filePath("answers.txt"),
                                    {{QStringLiteral("VOCITOR_NULL_SINK_SPEED"), QStringLiteral("50")}},
                                    Patience});
    }

    void setText(const QString& text, int caret)
    {
        // Tests write paragraph breaks as "\r", which becomes "\n" here. One character replaces
        // one, so positions into the test's text stay valid in the editor.
        m_editor->setPlainText(QString(text).replace(u'\r', u'\n'));
        QTextCursor c = m_editor->textCursor();
        // The cursor is set without an anchor, so no reading starts from a selection.
        c.setPosition(caret);
        m_editor->setTextCursor(c);
    }

    // Owns the temporary home; the folder goes when a new one replaces it in init.
    std::unique_ptr<QTemporaryDir> m_home;
    // Owns the form, controllers and engine that the raw pointers below borrow.
    std::unique_ptr<Assembly> m_app;
    TForm1* m_form = nullptr;
    SettingsController* m_settings = nullptr;
    speech::SpeechEngine* m_engine = nullptr;
    speech::VoiceController* m_voices = nullptr;
    speech::ReadingController* m_reading = nullptr;
    QTextEdit* m_editor = nullptr;
    common::ScriptedInteraction* m_log = nullptr;
    std::unique_ptr<testing::ScopedAnswers> m_answers;
};

QTEST_MAIN(ReadingTest)
#include "tst_reading.moc"
