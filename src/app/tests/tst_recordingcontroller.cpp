// Recording inside the main window: the state it leaves behind on every way out, the voice marker that
// governs a recording from the caret, a stop in the middle, and batches that write only under free names.
// Speech is espeak-ng's, the encoder the real lame; files are read with sox and ffprobe.

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <stdexcept>
#include <unistd.h>

#include "app/Assembly.h"
#include "app/SettingsController.h"
#include "app/TForm1.h"
#include "speech/SpeechEngine.h"
#include "speech/VoiceSession.h"
#include "speech/tests/FfprobeTool.h"
#include "speech/tests/SoxTool.h"
#include "speech/ui/RecordingController.h"
#include "speech/ui/VoiceController.h"
#include "support/TestSupport.h"
#include "workbench/TabLogic.h"

using namespace vocitor;
using namespace vocitor::app;
using namespace vocitor::speech::test;
using testing::readFile;
using testing::writeFile;
using Answers = testing::ScopedAnswers;
using Status = speech::RecordingController::Outcome::Status;
using vocitor::workbench::StatisticsTab;

namespace {

// Returns the text as UTF-8 with the three bytes EF BB BF in front, so readFile comparisons on a
// text file cover its exact bytes, those leading bytes included.
QByteArray document(const QString& text)
{
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

/// The seconds of speech espeak-ng's command line makes of a text with a voice.
double referenceSeconds(const QString& dir, const QString& text, const QString& voice,
                        int wordsPerMinute = 175)
{
    // Goes through a wave file in the given folder, read with soxInfo and then removed, so only
    // its length leaves the function.
    const QString out = dir + QStringLiteral("/reference.wav");
    QProcess espeak;
    // Standard input is the null device, so espeak-ng never waits for input when the text is
    // already on its command line.
    espeak.setStandardInputFile(QProcess::nullDevice());
    espeak.start(QStringLiteral("espeak-ng"),
                 {QStringLiteral("-v"), voice, QStringLiteral("-s"), QString::number(wordsPerMinute),
                  QStringLiteral("-w"), out, text});
    // A failed or hung run (over 60 s) gives 0; every caller checks that the result is above 1 s
    // before trusting it.
    if (!espeak.waitForFinished(60000) || espeak.exitCode() != 0) return 0;
    QString error;
    const auto info = soxInfo(out, error);
    QFile::remove(out);
    return info ? info->seconds : 0;
}

} // namespace

// Each test builds a fresh Assembly in its own temporary folder, so settings, written files and
// run state never carry over from one test to the next.
class RecordingControllerTest : public QObject
{
    Q_OBJECT
private:
    // Replaced only in the next init, so the folder still exists while cleanup destroys the
    // Assembly that writes into it.
    std::unique_ptr<QTemporaryDir> m_home;
    QString m_folder;
    std::unique_ptr<Assembly> m_app;
    TForm1* m_form = nullptr;
    SettingsController* m_settings = nullptr;
    speech::VoiceController* m_voices = nullptr;
    speech::RecordingController* m_recorder = nullptr;

    common::Prefs& prefs() { return m_settings->prefs(); }

    /// Puts a text into tab 1 as the document `name` of the program folder.
    QTextEdit* openText(const QString& text, const QString& name)
    {
        // Tab 0 is activated while the text goes into editor(1), the one the recording commands
        // read from.
        m_form->activateTab(0);
        QTextEdit* edit = m_form->editor(1);
        edit->setPlainText(text);
        // FNames and sFileName are both set; the file written takes its name from this text, so
        // "t.txt" becomes t.wav, t.mp3 and so on, in the same folder.
        m_form->workspace().FNames[1] = m_folder + name;
        m_form->workspace().sFileName = m_folder + name;
        m_form->setRichEdit(edit);
        return edit;
    }

    /// Everything the recording changes is back to where reading and recording can start again.
    void verifyIdle()
    {
        // ModeIO is 1 while a recording is running (the sampler in statusWhileRecording relies on
        // that), so 0 means no recording is left half finished.
        QCOMPARE(m_form->runState().ModeIO, 0);
        QVERIFY(!m_form->runState().Speak);
        QVERIFY(!m_form->runState().Pause);
        QVERIFY(!m_form->runState().ExtraStop);
        QVERIFY(!m_form->runState().Basta);
        // An empty WaveFile means no recording still holds an output path that the next one would
        // have to clear.
        QVERIFY(m_form->runState().WaveFile->isEmpty());
        QVERIFY(m_form->action(QStringLiteral("AMP3"))->isEnabled());
        QVERIFY(m_form->action(QStringLiteral("ABatch"))->isEnabled());
        // Reading can start again.
        QVERIFY(m_form->action(QStringLiteral("ASpeak"))->isEnabled());
        QVERIFY(m_form->action(QStringLiteral("ALineSpeak"))->isEnabled());
    }

private slots:
    // A null audio output lets every test speak without a sound device; only the status bar test
    // lifts it, and only for its own duration.
    void initTestCase() { qputenv("VOCITOR_AUDIO_OUTPUT", "null"); }

    void init()
    {
        m_home.reset(new QTemporaryDir);
        QVERIFY(m_home->isValid());
        m_folder = m_home->path() + u'/';
        // The configuration file "$.cfg" lives inside the temporary folder, so no preference
        // written here reaches a real setup.
        m_app = std::make_unique<Assembly>(m_folder, m_folder + QStringLiteral("$.cfg"));
        m_form = &m_app->form;
        // Sixteen tabs make StatisticsTab, the one the batch works in, a tab that exists.
        m_form->workspace().NTS = 16;
        m_form->SetNumberOfTabs();
        m_settings = m_app->settings;
        m_voices = m_app->voices;
        m_voices->session().setVoiceFromStr(QStringLiteral("Russian"));
        m_recorder = m_app->recorder;
        // Converter 0 with AudioTarget off is the default of every test: only a wave is written,
        // beside the text, with no folder prompt.
        prefs().AudioConverter = 0;
        prefs().AudioTarget = false;
    }
    void cleanup()
    {
        m_app.reset();
        m_form = nullptr;
    }

    void commandsAreAttached()
    {
        QVERIFY(m_form->workbench().commands.hasHandler(QStringLiteral("AMP3")));
        QVERIFY(m_form->workbench().commands.hasHandler(QStringLiteral("ABatch")));
        // Ctrl+M on AMP3 is checked because the user starts recordings from the keyboard as well
        // as from the menu.
        QCOMPARE(m_form->action(QStringLiteral("AMP3"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+M")));
    }

    /// Recording a text with nothing to speak, or one the encoder refuses, leaves nothing stuck.
    void everyWayOutLeavesTheProgramReady_data()
    {
        // The converter column chooses how the wave is turned into the final file: 0 keeps the
        // wave, 1 makes an mp3, 2 an ogg, and 5 runs the Encoder command from prefs with AllPar as
        // its arguments, as the other tests show.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("converter");
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("status");
        // A single letter or blanks have no words, so the recording ends with Nothing before any
        // file is written.
        QTest::newRow("one character") << "x" << 0 << 4 << int(Status::Nothing);
        QTest::newRow("blanks only") << "   \r  " << 0 << 4 << int(Status::Nothing);
        // Item 14 is a bit rate the mp3 converter refuses; the status bar test shows the message
        // it gives, "Битрейд 350 не подходит", and the recording never starts.
        QTest::newRow("refused bit rate") << "Текст для записи." << 1 << 14 << int(Status::Refused);
        // Converter 5 runs the command "false", which exits with code 1, so the wave is spoken but
        // the encoding fails.
        QTest::newRow("failing encoder") << "Текст для записи." << 5 << 4 << int(Status::EncoderFailed);
        QTest::newRow("recorded") << "Текст для записи." << 0 << 4 << int(Status::Done);
    }
    void everyWayOutLeavesTheProgramReady()
    {
        QFETCH(QString, text);
        QFETCH(int, converter);
        QFETCH(int, item);
        Answers answers;
        prefs().AudioConverter = converter;
        prefs().BRate = item;
        // "false" is only used by converter 5; for the other rows these three settings change
        // nothing.
        prefs().Encoder = QStringLiteral("false");
        prefs().AllPar = QStringLiteral("%1 %2");
        prefs().AudioType = QStringLiteral("mp3");
        openText(text, QStringLiteral("t.txt"));
        // A stop asked for before the recording belongs to something else.
        m_form->runState().ExtraStop = true;
        // Triggering the action goes through the same handler as the menu and Ctrl+M, so the test
        // covers the path a user takes.
        m_form->action(QStringLiteral("AMP3"))->trigger();
        // QTEST compares the outcome with the row's status column.
        QTEST(int(m_recorder->lastOutcome().status), "status");
        verifyIdle();

        // The program records again at once.
        prefs().AudioConverter = 0;
        openText(QStringLiteral("Вторая запись."), QStringLiteral("second.txt"));
        m_form->action(QStringLiteral("AMP3"))->trigger();
        QCOMPARE(m_recorder->lastOutcome().status, Status::Done);
        QString error;
        // The second wave must be a file sox can read, which shows that the first recording's
        // leftovers did not spoil it.
        QVERIFY2(soxInfo(m_folder + QStringLiteral("second.wav"), error), qPrintable(error));
        verifyIdle();
    }

    /// A recording runs as the long operation of its name: another one asked for while it runs (a script's,
    /// from an event the recording lets through) is refused and leaves the running one's flags alone.
    void aSecondRecordingWhileOneRunsIsRefused()
    {
        Answers answers;
        openText(QStringLiteral("Текст для записи."), QStringLiteral("first.txt"));
        const QString operation = speech::RecordingController::RecordingOperation;
        bool ran = false, wasRunning = false, refused = false, kept = false;
        // A zero-delay timer fires only when the event loop runs, which happens inside the
        // recording, so this lambda sees the recording still in progress.
        QTimer::singleShot(0, this, [&] {
            ran = true;
            workbench::RunState& run = m_form->runState();
            wasRunning = run.isRunning(operation);
            // A copy of the running recording's wave path, so the check after the refused call can
            // tell whether that call touched it.
            const QString wave = run.WaveFile;
            // The second request goes to a new path; WAudio returning false is the refusal.
            refused = !m_recorder->WAudio(1, m_folder + QStringLiteral("other"), -1);
            // The running recording must still own ModeIO 1, its wave path and its operation name
            // after the refusal.
            kept = run.ModeIO == 1 && !wave.isEmpty() && run.WaveFile == wave && run.isRunning(operation);
        });
        m_form->action(QStringLiteral("AMP3"))->trigger();
        QVERIFY(ran);
        QVERIFY(wasRunning);
        QVERIFY(refused);
        QVERIFY(kept);
        QCOMPARE(m_recorder->lastOutcome().status, Status::Done);
        QVERIFY(QFileInfo::exists(m_folder + QStringLiteral("first.wav")));
        // The refused request must have written nothing under its own name.
        QVERIFY(!QFileInfo::exists(m_folder + QStringLiteral("other")));
        QVERIFY(!m_form->runState().isRunning(operation));
        verifyIdle();
    }

    /// An exception out of the recording (here from a message box) puts every flag back as well.
    void anExceptionLeavesTheProgramReady()
    {
        // Every message box becomes an exception, so the recording leaves through a throw instead
        // of returning.
        struct ThrowingInteraction : common::ScriptedInteraction
        {
            void message(const QString&, const QString&, common::MessageKind, const QString&) override
            {
                throw std::runtime_error("message box failed");
            }
        };
        // The mp3 converter with the refused bit rate brings up the message box before any speech.
        prefs().AudioConverter = 1;
        prefs().BRate = 14; // a bit rate the encoder refuses: a message box comes up
        openText(QStringLiteral("Текст для записи."), QStringLiteral("t.txt"));
        m_form->runState().ExtraStop = true;
        // The previous interaction is kept and put back by the scope guard even when a QVERIFY
        // fails, so later tests get the scripted answers again.
        auto previous = common::Interaction::setInstance(std::make_unique<ThrowingInteraction>());
        const auto restore = qScopeGuard([&] { common::Interaction::setInstance(std::move(previous)); });
        bool thrown = false;
        try {
            // MP3 is called directly, not through the action, so the exception reaches this catch
            // and is not swallowed by the command handler.
            m_recorder->MP3(m_folder + QStringLiteral("t.wav"));
        } catch (const std::runtime_error&) {
            thrown = true;
        }
        QVERIFY(thrown);
        // Besides verifyIdle, the named long operation must be released, or every later recording
        // would be refused as in the test above.
        QVERIFY(!m_form->runState().isRunning(speech::RecordingController::RecordingOperation));
        verifyIdle();
    }

    /// From the caret, the voice marker in force there speaks the rest, as reading does.
    void recordingFromTheCaretTakesTheGoverningVoice()
    {
        Answers answers;
        // Multilingva turns on reading of {{voice}} markers; AudioFromTop off makes the recording
        // start at the caret and not at the top of the text.
        prefs().Multilingva = true;
        prefs().AudioFromTop = false;
        // The caret is placed before "two", so "one" lies before it and only this sentence is
        // recorded; that is why the references are timed on it alone.
        const QString english = QStringLiteral("two three four five six seven eight.");
        const QString text =
            QStringLiteral("{{Russian}}Привет, друзья. {{English (Great Britain),5}}one ") + english;
        QTextEdit* edit = openText(text, QStringLiteral("marked.txt"));
        QTextCursor c = edit->textCursor();
        c.setPosition(int(text.indexOf(QStringLiteral("two"))));
        edit->setTextCursor(c);
        // Before the recording the engine has the Russian voice from init; the recording switches
        // it to the voice of the marker in force at the caret.
        QCOMPARE(m_voices->engine().voice().name, QStringLiteral("Russian"));
        // "?" as the target, as the other tests use it, gives the wave named after the text:
        // marked.wav beside it.
        m_recorder->MakeMP3(QStringLiteral("?"), -1);
        QCOMPARE(m_recorder->lastOutcome().status, Status::Done);
        QCOMPARE(m_voices->engine().voice().name, QStringLiteral("English (Great Britain)"));

        QString error;
        const auto info = soxInfo(m_folder + QStringLiteral("marked.wav"), error);
        QVERIFY2(info, qPrintable(error));
        // Rate 5 is 175 * 3^0.5 = 303 words a minute.
        const double inEnglish = referenceSeconds(m_home->path(), english, QStringLiteral("en-gb"), 303);
        // The same English words at the Russian voice's rate, timed to show that the two voices
        // really give lengths apart.
        const double inRussian = referenceSeconds(m_home->path(), english, QStringLiteral("ru"), 175);
        QVERIFY(inEnglish > 1 && inRussian > 1);
        // Without the marker the words would be spoken as the Russian voice speaks them, at its rate.
        QVERIFY2(qAbs(inRussian - inEnglish) > 0.1 * inEnglish, qPrintable(QString::number(inRussian)));
        // Within 2 % of the English reference: for a 3.0 s reference the file may be 2.94 to 3.06
        // s long.
        QVERIFY2(qAbs(info->seconds - inEnglish) < 0.02 * inEnglish,
                 qPrintable(QStringLiteral("%1 s against %2 s").arg(info->seconds).arg(inEnglish)));
    }

    void aStopKeepsWhatWasSpokenAndConvertsIt()
    {
        Answers answers;
        prefs().AudioConverter = 1;
        // Item 4 with converter 1 is a bit rate the mp3 converter accepts, so what was spoken
        // before the stop is encoded.
        prefs().BRate = 4;
        prefs().BytesInFrag = 40; // one paragraph a fragment
        QString text;
        // Forty paragraphs end in "\r", and each one is its own fragment, so the recording is far
        // from its end when the stop comes.
        for (int i = 0; i < 40; ++i)
            text += QStringLiteral("Абзац номер %1 длинной книги.\r").arg(i + 1);
        openText(text, QStringLiteral("long.txt"));
        // F7 while the fifth fragment is on its way.
        int fragments = 0;
        // progressChanged comes once a fragment is spoken; a 0 % value is left out of the count,
        // so the stop falls on the fifth fragment.
        connect(m_form, &TForm1::progressChanged, this, [&](int percent) {
            if (percent > 0 && ++fragments == 5) {
                QAction* stop = m_form->action(QStringLiteral("AStop"));
                // AStop must be enabled during a recording, or the user's F7 would do nothing.
                QVERIFY(stop->isEnabled());
                stop->trigger();
            }
        });
        m_form->action(QStringLiteral("AMP3"))->trigger();
        // Stopped, not Done, yet the mp3 is written, and the wave is removed as after a full
        // recording.
        QCOMPARE(m_recorder->lastOutcome().status, Status::Stopped);
        verifyIdle();
        QVERIFY(!QFileInfo::exists(m_folder + QStringLiteral("long.wav")));
        QString error;
        const auto info = probe(m_folder + QStringLiteral("long.mp3"), error);
        QVERIFY2(info, qPrintable(error));
        const double oneParagraph = referenceSeconds(
            m_home->path(), QStringLiteral("Абзац номер 1 длинной книги."), QStringLiteral("ru"));
        QVERIFY(oneParagraph > 1);
        // About five paragraphs were spoken before the stop; a window of 2 to 8 paragraphs allows
        // for where in the fragment the stop lands, while ruling out both an empty file and the
        // whole text.
        QVERIFY2(info->seconds > 2 * oneParagraph && info->seconds < 8 * oneParagraph,
                 qPrintable(QString::number(info->seconds)));
    }

    /// While recording, the status shows the file being made and the percentage of fragments spoken; while
    /// the encoder works, that it works; afterwards what was there before.
    void statusWhileRecording()
    {
        Answers answers;
        // The encoder is a shell running "sleep 0.3; cp $0 $1", with %1 and %2 as $0 and $1, so it
        // copies the wave to the .snd file after a pause long enough for the 20 ms sampler to see
        // the encoder's status.
        prefs().AudioConverter = 5;
        prefs().Encoder = QStringLiteral("sh");
        prefs().AllPar = QStringLiteral("-c \"sleep 0.3; cp $0 $1\" %1 %2");
        prefs().AudioType = QStringLiteral("snd");
        // Four paragraphs of more than 40 bytes each give four fragments, so each progress step is
        // 25 %: 25, 50, 75, 100.
        prefs().BytesInFrag = 40;
        openText(QStringLiteral("Первый абзац этого текста.\rВторой абзац этого текста.\rТретий абзац этого "
                                "текста.\rЧетвёртый абзац этого текста."),
                 QStringLiteral("status.txt"));
        QLabel* panel2 = m_form->findChild<QLabel*>(QStringLiteral("StatusPanel2"));
        QLabel* panel3 = m_form->findChild<QLabel*>(QStringLiteral("StatusPanel3"));
        QVERIFY(panel2 && panel3);
        QStringList progress, outputs, encoding;
        connect(m_form, &TForm1::progressChanged, this, [&](int percent) {
            // Each step is logged as panel 2 and the window title joined by "|", so one list shows
            // the percentage in both places.
            if (percent > 0) progress << panel2->text() + u'|' + m_form->applicationTitle();
            // Panel 3 is logged on every step, 0 % included, to catch the output file's name while
            // the recording runs.
            outputs << panel3->text();
        });
        QTimer sampler;
        connect(&sampler, &QTimer::timeout, this, [&] {
            // Only distinct texts seen while ModeIO is 1 are kept, so the encoder's notice is
            // collected once however many times the sampler sees it.
            if (m_form->runState().ModeIO == 1 && !encoding.contains(panel3->text()))
                encoding << panel3->text();
        });
        sampler.start(20);
        m_form->action(QStringLiteral("AMP3"))->trigger();
        sampler.stop();
        QCOMPARE(m_recorder->lastOutcome().status, Status::Done);
        QCOMPARE(progress, (QStringList{"Аудио=25%|Аудио=25%", "Аудио=50%|Аудио=50%", "Аудио=75%|Аудио=75%",
                                        "Аудио=100%|Аудио=100%"}));
        QVERIFY2(outputs.contains(m_folder + QStringLiteral("status.snd")), qPrintable(outputs.join(u',')));
        QVERIFY2(encoding.contains(QStringLiteral("РАБОТАЕТ АУДИО-КОНВЕРТЕР. ЖДИТЕ...")),
                 qPrintable(encoding.join(u',')));
        // After the encoder finishes, panel 3 no longer says that it works.
        QVERIFY(panel3->text() != QStringLiteral("РАБОТАЕТ АУДИО-КОНВЕРТЕР. ЖДИТЕ..."));
        // More than 1000 bytes shows the copy holds speech and is not an empty file.
        QVERIFY(QFileInfo(m_folder + QStringLiteral("status.snd")).size() > 1000);
        QVERIFY(!QFileInfo::exists(m_folder + QStringLiteral("status.wav")));
        verifyIdle();
    }

    /// A batch into another folder records each text from where it is, writes under names no file has yet,
    /// and leaves the user's files and the texts as they were.
    void batchNeverReplacesTheUsersFiles()
    {
        QDir().mkpath(m_folder + QStringLiteral("src"));
        QDir().mkpath(m_folder + QStringLiteral("out"));
        const QString a = m_folder + QStringLiteral("src/a.txt");
        const QString b = m_folder + QStringLiteral("src/b.txt");
        writeFile(a, document(QStringLiteral("Первый текст пакета.")));
        writeFile(b, document(QStringLiteral("Второй текст пакета.")));
        // User files already in the target folder take the names a recording would use, the text's
        // own name b.txt among them.
        writeFile(m_folder + QStringLiteral("out/a.wav"), "the user's wave");
        writeFile(m_folder + QStringLiteral("out/b.mp3"), "the user's mp3");
        writeFile(m_folder + QStringLiteral("out/b.txt"), "the user's own b.txt");
        prefs().AudioConverter = 1;
        prefs().AudioTarget = true;
        // The scripted answers pick both texts in the open dialog and the out folder in the folder
        // prompt that AudioTarget brings up.
        Answers answers(QStringLiteral("open = %1|%2\nfolder = %3out\n").arg(a, b, m_folder));
        // Tab 16 gets some text beforehand, so the check at the end shows the batch clears it
        // after working there.
        m_form->editor(StatisticsTab)->setPlainText(QStringLiteral("statistics"));
        m_form->action(QStringLiteral("ABatch"))->trigger();
        verifyIdle();

        QCOMPARE(QDir(m_folder + QStringLiteral("out")).entryList(QDir::Files, QDir::Name),
                 (QStringList{"a (2).mp3", "a.wav", "b (2).mp3", "b.mp3", "b.txt"}));
        QCOMPARE(readFile(m_folder + QStringLiteral("out/a.wav")), QByteArray("the user's wave"));
        QCOMPARE(readFile(m_folder + QStringLiteral("out/b.mp3")), QByteArray("the user's mp3"));
        QCOMPARE(readFile(m_folder + QStringLiteral("out/b.txt")), QByteArray("the user's own b.txt"));
        QCOMPARE(QDir(m_folder + QStringLiteral("src")).entryList(QDir::Files, QDir::Name),
                 (QStringList{"a.txt", "b.txt"}));
        // The source text is byte for byte as written, leading bytes included.
        QCOMPARE(readFile(a), document(QStringLiteral("Первый текст пакета.")));
        for (const char* name : {"out/a (2).mp3", "out/b (2).mp3"}) {
            QString error;
            const auto info = probe(m_folder + QLatin1String(name), error);
            // Each new file must be a real mp3 over a second long, not one of the user's files
            // renamed.
            QVERIFY2(info && info->codec == u"mp3" && info->seconds > 1, qPrintable(error));
        }
        // The batch worked in tab 16 and leaves it empty.
        QVERIFY(m_form->editor(StatisticsTab)->document()->isEmpty());
        QVERIFY(m_form->workspace().FNames[StatisticsTab].isEmpty());
    }

    void batchBesideTheTexts()
    {
        const QString a = m_folder + QStringLiteral("a.txt");
        writeFile(a, document(QStringLiteral("Текст рядом с записью.")));
        // Converter 2 makes an ogg; with AudioTarget off the file goes beside the text and no
        // folder is asked for.
        prefs().AudioConverter = 2;
        Answers answers(QStringLiteral("open = %1\n").arg(a));
        m_recorder->ABatchMP3Execute();
        QString error;
        const auto info = probe(m_folder + QStringLiteral("a.ogg"), error);
        QVERIFY2(info && info->codec == u"vorbis", qPrintable(error));
        QVERIFY(!QFileInfo::exists(m_folder + QStringLiteral("a.wav")));
        // No answer was read from the folder prompt, so that prompt never came up.
        QVERIFY(answers.texts(QStringLiteral("folder")).isEmpty());
    }

    void cancelledFolderPromptRecordsNothing()
    {
        prefs().AudioTarget = true;
        // InitDirForAudio is the last folder used, which the prompt shows in its title and opens
        // in.
        prefs().InitDirForAudio = m_folder;
        Answers answers(QStringLiteral("folder = cancel\n"));
        openText(QStringLiteral("Текст, который не будет записан."), QStringLiteral("t.txt"));
        // With the prompt cancelled MakeMP3 returns false and the confirmation flag stays unset;
        // the hidden tab test relies on that flag.
        QVERIFY(!m_recorder->MakeMP3(QStringLiteral("?"), -1));
        QVERIFY(!m_recorder->AudioTargetFolderConfirm);
        // Not even a wave is left behind in the folder after the cancel.
        QCOMPARE(QDir(m_folder).entryList(QDir::Files), QStringList());
        // The prompt names the last folder under its title, and opens there.
        QStringList prompts;
        for (const auto& entry : answers.interaction().log())
            if (entry.kind == u"folder") prompts << entry.title + u'|' + entry.text;
        QCOMPARE(prompts, QStringList{QStringLiteral("Выберите, куда поместить результат:\n") + m_folder +
                                      u'|' + m_folder});
        verifyIdle();
    }

    /// When a recording ends, the status bar says what was written or what failed, whether or not a sound
    /// device plays the completion sound; a caret move leaves that there, the next command takes it away.
    void theResultStaysInTheStatusBarUntilTheNextCommand_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("converter");
        QTest::addColumn<int>("item");
        // In expected, %1 is replaced with the program folder before the comparison.
        QTest::addColumn<QString>("expected"); ///< "%1" is the program folder
        // Only the start of the refusal message is compared; the rest of the status line is left
        // unchecked.
        QTest::addColumn<bool>("whole");       ///< else the start of the line
        QTest::newRow("wave") << "Текст для записи." << 0 << 4 << "Записано: %1t.wav" << true;
        QTest::newRow("mp3") << "Текст для записи." << 1 << 4 << "Записано: %1t.mp3" << true;
        QTest::newRow("failing encoder")
            << "Текст для записи." << 5 << 4
            << "Аудио-конвертер не сработал (Код завершения: 1), звуковой файл сохранён: %1t.wav" << true;
        QTest::newRow("refused bit rate")
            << "Текст для записи." << 1 << 14 << "Запись не начата: Битрейд 350 не подходит для MP3 Lame"
            << false;
        QTest::newRow("nothing to say") << "x" << 0 << 4 << "Записывать нечего: в тексте нет слов." << true;
    }
    void theResultStaysInTheStatusBarUntilTheNextCommand()
    {
        QFETCH(QString, text);
        QFETCH(int, converter);
        QFETCH(int, item);
        QFETCH(QString, expected);
        QFETCH(bool, whole);
        // No sound device: the completion sound is not heard.
        qunsetenv("VOCITOR_AUDIO_OUTPUT");
        const auto restore = qScopeGuard([] { qputenv("VOCITOR_AUDIO_OUTPUT", "null"); });
        Answers answers;
        prefs().AudioConverter = converter;
        prefs().BRate = item;
        prefs().Encoder = QStringLiteral("false");
        prefs().AllPar = QStringLiteral("%1 %2");
        prefs().AudioType = QStringLiteral("mp3");
        QTextEdit* edit = openText(text, QStringLiteral("t.txt"));
        QLabel* panel3 = m_form->findChild<QLabel*>(QStringLiteral("StatusPanel3"));
        m_form->action(QStringLiteral("AMP3"))->trigger();
        expected.replace(QStringLiteral("%1"), m_folder);
        QVERIFY2(whole ? panel3->text() == expected : panel3->text().startsWith(expected),
                 qPrintable(panel3->text()));
        // resultNote holds the same text the status bar shows.
        QCOMPARE(m_recorder->resultNote(), panel3->text());

        edit->moveCursor(QTextCursor::End);
        // A caret move runs StatusExecute, which refreshes the status bar; the note must stay.
        m_form->StatusExecute();
        QCOMPARE(m_recorder->resultNote(), panel3->text());
        // ARepeatSpeak is the next command, and it takes the note away.
        m_form->action(QStringLiteral("ARepeatSpeak"))->trigger();
        QCOMPARE(panel3->text(), QString());
    }

    void aBatchTellsHowManyFilesItRecorded()
    {
        const QString a = m_folder + QStringLiteral("a.txt");
        const QString b = m_folder + QStringLiteral("b.txt");
        writeFile(a, document(QStringLiteral("Первый текст.")));
        // The second text has no words, so the batch records one file out of two and adds the
        // reason for the other.
        writeFile(b, document(QStringLiteral("x")));
        Answers answers(QStringLiteral("open = %1|%2\n").arg(a, b));
        m_form->action(QStringLiteral("ABatch"))->trigger();
        QCOMPARE(m_form->statusPanelText(3),
                 QStringLiteral("Записано файлов: 1 из 2, папка: %1. Записывать нечего: в тексте нет слов.")
                     .arg(m_folder));
    }

    /// Words the dictionaries take away entirely are not spoken into the file.
    void wordsTheDictionariesTakeAwayAreNotRecorded()
    {
        Answers answers;
        QDir().mkpath(m_folder + QStringLiteral("dic"));
        writeFile(m_folder + QStringLiteral("dic/words.dic"),
                  "\xEF\xBB\xBF\xD0\xBA\xD0\xBE\xD1\x82=\r\n"); // "кот="
        m_voices->session().replaceDictionarySet(QStringLiteral("words.dic"));
        QString error;
        const auto seconds = [&](const QString& text, const QString& name) {
            openText(text, name + QStringLiteral(".txt"));
            // The dictionary set is set again before each recording, so every file is made with
            // words.dic.
            m_voices->session().replaceDictionarySet(QStringLiteral("words.dic"));
            m_recorder->MakeMP3(QStringLiteral("?"), -1);
            const auto info = soxInfo(m_folder + name + QStringLiteral(".wav"), error);
            // -1 for a file sox cannot read, so a missing file fails the 0.0 comparison instead of
            // passing it.
            return info ? info->seconds : -1.0;
        };
        // A text of only removed words gives a wave 0 s long, not a missing file.
        QCOMPARE(seconds(QStringLiteral("кот кот"), QStringLiteral("cats")), 0.0);
        const double dog = seconds(QStringLiteral("Собака спит."), QStringLiteral("dog"));
        QVERIFY2(dog > 0.5, qPrintable(error));
        const double both = seconds(QStringLiteral("кот кот\rСобака спит."), QStringLiteral("both"));
        // Within 1 %: the removed line adds no sound to the dog sentence.
        QVERIFY2(qAbs(both - dog) < 0.01 * dog,
                 qPrintable(QStringLiteral("%1 s against %2 s").arg(both).arg(dog)));
    }

    /// A script's recording of a hidden tab records nothing and answers whether the last folder choice was
    /// confirmed.
    void aHiddenTabAnswersTheFolderConfirmation()
    {
        Answers answers(QStringLiteral("folder = cancel\n"));
        // Ten tabs are shown, so tab 12 holds text but is hidden.
        m_form->workspace().NTS = 10;
        m_form->SetNumberOfTabs();
        m_form->editor(12)->setPlainText(QStringLiteral("Текст скрытой вкладки."));
        m_form->workspace().FNames[12] = m_folder + QStringLiteral("hidden.txt");
        prefs().AudioTarget = true;
        openText(QStringLiteral("Текст для записи."), QStringLiteral("t.txt"));
        // The cancelled folder prompt makes the first recording return false and leaves the
        // confirmation unset.
        QVERIFY(!m_recorder->WAudio(1, QStringLiteral("?"), -1));
        // With "?" a hidden tab records nothing; it only returns the last confirmation, false at
        // this point.
        QVERIFY(!m_recorder->WAudio(12, QStringLiteral("?"), -1));
        // A recording given a folder needs no prompt and sets the confirmation.
        QVERIFY(m_recorder->WAudio(1, m_folder + QStringLiteral("out"), -1));
        // The same call as before now answers true, because the last folder choice was confirmed.
        QVERIFY(m_recorder->WAudio(12, QStringLiteral("?"), -1));
        QVERIFY(m_recorder->WAudio(12, m_folder + QStringLiteral("out"), -1));
        // Only tab 1's wave is in out; neither call for tab 12 wrote its hidden.wav.
        QCOMPARE(QDir(m_folder + QStringLiteral("out")).entryList(QDir::Files), QStringList{"t.wav"});
        // Recording tab 12 does not change the active tab.
        QCOMPARE(m_form->activeNumber(), 1);
    }

    /// A recording onto a full disk says why it failed in the system's words and leaves no broken file.
    void aFullDiskNamesTheReason()
    {
        // Mounting a file system needs root; other users skip the test.
        if (::geteuid() != 0) QSKIP("a full disk is a small file system mounted here, which needs root");
        const QString disk = m_folder + QStringLiteral("disk");
        QVERIFY(QDir().mkpath(disk));
        if (QProcess::execute(QStringLiteral("mount"),
                              {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                               QStringLiteral("size=64k"), QStringLiteral("tmpfs"), disk}) != 0)
            QSKIP("mount refused a small file system");
        // The guard unmounts the small disk on every way out, QSKIP and failed checks included.
        const auto unmount = qScopeGuard([&] { QProcess::execute(QStringLiteral("umount"), {disk}); });
        Answers answers;
        // Four repeats of the sentence make more speech than fits in 64 KiB of wave.
        openText(QStringLiteral("Этот текст длиннее, чем поместится на маленький диск. ").repeated(4),
                 QStringLiteral("disk/book.txt"));
        m_recorder->MakeMP3(QStringLiteral("?"), -1);
        QCOMPARE(m_recorder->lastOutcome().status, Status::WriteFailed);
        const QString why =
            QStringLiteral("Не удалось записать %1/book.wav: No space left on device").arg(disk);
        QCOMPARE(m_form->statusPanelText(3), why);
        const QStringList messages = answers.texts(QStringLiteral("message"));
        // Exactly one message, ending in that same reason on a line of its own.
        QVERIFY2(messages.size() == 1 &&
                     messages.first().endsWith(QStringLiteral("\nNo space left on device")),
                 qPrintable(messages.join(u'|')));
        // Hidden files count too, so no partly written temporary file may be left either.
        QCOMPARE(QDir(disk).entryList(QDir::Files | QDir::Hidden), QStringList());
        verifyIdle();
    }

    void textFromTheCaret_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<int>("caret");
        QTest::addColumn<bool>("multilingva");
        QTest::addColumn<QString>("expected");
        const QString marked = QStringLiteral("{{English}}Hello world {{Russian}}Привет");
        // Without markers the text simply starts at the caret: offset 4 in "abc def" is "d".
        QTest::newRow("no markers") << "abc def" << 4 << true << "def";
        // Offset 17 is "world" after the 11 characters of "{{English}}" and "Hello "; the marker
        // in force there is put in front.
        QTest::newRow("governing marker in front")
            << marked << 17 << true << "{{English}}world {{Russian}}Привет";
        // Offset 25 is inside "{{Russian}}", which begins at 23, so the text starts at that marker
        // and not in the middle of it.
        QTest::newRow("inside a marker") << marked << 25 << true << "{{Russian}}Привет";
        // With multilingva off no marker is put in front, and the later marker stays as plain
        // text.
        QTest::newRow("markers off") << marked << 17 << false << "world {{Russian}}Привет";
        QTest::newRow("from the top") << marked << 0 << true << marked;
        // A brace with no closing pair before the caret is no marker, and nothing is put in front:
        // offset 4 is "b".
        QTest::newRow("a lone brace") << "a { b c" << 4 << true << "b c";
    }
    void textFromTheCaret()
    {
        QFETCH(QString, raw);
        QFETCH(int, caret);
        QFETCH(bool, multilingva);
        // textFromCaret is static, so it is tested on bare strings without any window.
        QTEST(speech::RecordingController::textFromCaret(raw, caret, multilingva), "expected");
    }
};

QTEST_MAIN(RecordingControllerTest)
#include "tst_recordingcontroller.moc"
