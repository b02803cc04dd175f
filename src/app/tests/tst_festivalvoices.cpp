// The voices the program ships as command voices, Festival's Russian and English voices, end to end: in the
// voice list after espeak-ng's, reading with the read position moving, voice markers switching between an
// espeak-ng voice and a Festival voice in one text, a stop that ends the Festival program at once, and the
// real program recording unattended, held against text2wave's own output. Also which voice a program
// folder starts with. Festival missing is a failure, never a skip.

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include "app/Assembly.h"
#include "app/SettingsController.h"
#include "app/TForm1.h"
#include "common/ScriptedInteraction.h"
#include "common/TextCodec.h"
#include "speech/CombinedSpeechEngine.h"
#include "speech/EspeakEngine.h"
#include "speech/VoiceSession.h"
#include "speech/tests/SoxTool.h"
#include "speech/ui/ReadingController.h"
#include "speech/ui/VoiceController.h"
#include "support/EditorSupport.h"
#include "support/ProgramRun.h"
#include "support/TestSupport.h"

using namespace vocitor;
using namespace vocitor::app;
using namespace vocitor::speech::test;
using vocitor::testing::readFile;
using vocitor::testing::SelectionLog;
using vocitor::testing::writeFile;

namespace {

constexpr int Patience = 60000; // ms a reading may take on a slow, busy machine; never a speed target
const QString FestivalRussian = QStringLiteral("Russian (Festival)");
const QString FestivalEnglish = QStringLiteral("English (Festival)");
const QString ShippedVoices = QStringLiteral(VOCITOR_SOURCE_DIR "/data/defaults/profiles/voices/");

// A sentence that Festival and espeak-ng say at clearly different lengths (6.2 s and 4.7 s).
const QString Sentence =
    QStringLiteral("Запись книги вторым голосом: медленное утро над тихой рекой, туман и птицы.");

/// What is missing of Festival and its two voices; empty when all is there.
QString missingFestival()
{
    QStringList missing;
    if (QStandardPaths::findExecutable(QStringLiteral("text2wave")).isEmpty()) missing << "text2wave";
    for (const char* voice : {"/usr/share/festival/voices/russian/msu_ru_nsh_clunits",
                              "/usr/share/festival/voices/english/kal_diphone"})
        if (!QFileInfo::exists(QString::fromLatin1(voice))) missing << QString::fromLatin1(voice);
    return missing.isEmpty()
               ? QString()
               : QStringLiteral("install festival, festvox-ru and festvox-kallpc16k; missing: ") +
                     missing.join(u' ');
}

/// A process that has not ended (a zombie has).
bool alive(qint64 pid)
{
    const QByteArray text = readFile(QStringLiteral("/proc/%1/stat").arg(pid));
    const qsizetype close = text.lastIndexOf(')');
    return close > 0 && close + 2 < text.size() && text[close + 2] != 'Z';
}

/// The running Festival programs whose working folder is `folder`: the voices' programs run in the folder
/// of their voice file, which is this test's own.
QList<qint64> festivalProcesses(const QString& folder)
{
    QList<qint64> pids;
    const QString wanted = QDir(folder).canonicalPath();
    QDirIterator it(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QString dir = it.next();
        bool number = false;
        const qint64 pid = it.fileName().toLongLong(&number);
        if (!number || !alive(pid)) continue;
        if (QFileInfo(dir + QStringLiteral("/cwd")).symLinkTarget() != wanted) continue;
        if (readFile(dir + QStringLiteral("/cmdline")).contains("festival")) pids << pid;
    }
    return pids;
}

/// The seconds of speech text2wave makes of `text` with a Festival voice, run as the voice file says.
double text2waveSeconds(const QString& dir, const QString& text, const QString& voice, QString& error)
{
    const QString out = dir + QStringLiteral("/text2wave.wav");
    QProcess festival;
    festival.start(QStringLiteral("text2wave"),
                   {QStringLiteral("-eval"), QStringLiteral("(%1)").arg(voice), QStringLiteral("-o"), out});
    if (!festival.waitForStarted(10000)) {
        error = festival.errorString();
        return 0;
    }
    festival.write(text.toUtf8() + '\n');
    festival.closeWriteChannel();
    if (!festival.waitForFinished(Patience) || festival.exitCode() != 0) {
        error = QStringLiteral("text2wave failed: ") + QString::fromUtf8(festival.readAllStandardError());
        return 0;
    }
    const auto info = soxInfo(out, error);
    QFile::remove(out);
    return info ? info->seconds : 0;
}

/// The seconds of speech espeak-ng's command line makes of `text` with a voice.
double espeakSeconds(const QString& dir, const QString& text, const QString& voice, QString& error)
{
    const QString out = dir + QStringLiteral("/espeak.wav");
    QProcess espeak;
    espeak.start(QStringLiteral("espeak-ng"), {QStringLiteral("-v"), voice, QStringLiteral("-w"), out, text});
    if (!espeak.waitForFinished(Patience) || espeak.exitCode() != 0) {
        error = QStringLiteral("espeak-ng failed: ") + QString::fromUtf8(espeak.readAllStandardError());
        return 0;
    }
    const auto info = soxInfo(out, error);
    QFile::remove(out);
    return info ? info->seconds : 0;
}

/// Where the read part ends after the whole text: after its last word.
int endOfLastWord(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && !text[end - 1].isLetterOrNumber())
        --end;
    return int(end);
}

} // namespace

class FestivalVoicesTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        const QString missing = missingFestival();
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
        QVERIFY2(!qEnvironmentVariableIsEmpty("VOCITOR_APP"), "VOCITOR_APP names the built program");
        qputenv("VOCITOR_AUDIO_OUTPUT", "null");
        qputenv("VOCITOR_NULL_SINK_SPEED", "50");
        auto scripted = std::make_unique<common::ScriptedInteraction>();
        scripted->setEchoToStandardError(false);
        m_previous = common::Interaction::setInstance(std::move(scripted));
        const QList<speech::VoiceInfo> voices = speech::EspeakEngine().voices();
        for (int i = 0; i < voices.size() && m_russian < 0; ++i)
            if (voices[i].name == u"Russian") m_russian = i;
        QVERIFY(m_russian > 0); // not entry 0, or a fresh start could not be told from a stored one
        m_espeakCount = int(voices.size());
    }
    void cleanupTestCase() { common::Interaction::setInstance(std::move(m_previous)); }

    void init()
    {
        m_home.reset(new QTemporaryDir);
        m_folder = m_home->path() + QStringLiteral("/");
        QVERIFY(QDir(m_folder).mkpath(QStringLiteral("profiles/voices")));
        for (const char* file : {"festival-ru.voice", "festival-en.voice"})
            QVERIFY(QFile::copy(ShippedVoices + QString::fromLatin1(file),
                                m_folder + QStringLiteral("profiles/voices/") + QString::fromLatin1(file)));
    }
    void cleanup()
    {
        if (m_reading) m_reading->StopSpeech();
        m_reading = nullptr;
        m_app.reset();
        m_form = nullptr;
    }

    void listedAfterEspeakVoices()
    {
        openWindow();
        const QStringList names = m_voices->session().voiceNames();
        QCOMPARE(names.size(), m_espeakCount + 2);
        QCOMPARE(names.mid(m_espeakCount), (QStringList{FestivalEnglish, FestivalRussian}));
        QCOMPARE(names.indexOf(QStringLiteral("Russian")), m_russian);
    }

    void readingMovesTheReadPosition_data()
    {
        QTest::addColumn<QString>("voice");
        QTest::addColumn<QString>("text");
        QTest::newRow("Russian") << FestivalRussian << Sentence;
        QTest::newRow("English") << FestivalEnglish
                                 << QStringLiteral("A second voice reads the book, and the mark follows it.");
    }
    void readingMovesTheReadPosition()
    {
        QFETCH(QString, voice);
        QFETCH(QString, text);
        openWindow();
        m_voices->session().setVoiceFromStr(voice);
        QCOMPARE(m_form->currentVoiceName(), voice);
        setText(text, 0);
        SelectionLog selections(m_editor);
        QSignalSpy festivalWords(&m_engine->engine(1), &speech::SpeechEngine::word);
        QSignalSpy espeakWords(&m_engine->engine(0), &speech::SpeechEngine::word);
        m_form->action("ASpeak")->trigger();
        QVERIFY(m_form->runState().Speak);
        QTRY_VERIFY_WITH_TIMEOUT(!m_form->runState().Speak, Patience);
        QCOMPARE(espeakWords.count(), 0);
        QCOMPARE(festivalWords.count(), int(text.split(u' ').size()));
        // The selection grew from the caret word by word, never shrinking, to the end of the text.
        for (int a : std::as_const(selections.anchors))
            QCOMPARE(a, 0);
        QVERIFY(std::is_sorted(selections.positions.begin(), selections.positions.end()));
        QList<int> distinct = selections.positions;
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
        QVERIFY2(distinct.size() >= 8, qPrintable(QString::number(distinct.size())));
        QCOMPARE(m_editor->textCursor().position(), endOfLastWord(text));
    }

    void markersSwitchBetweenEspeakAndFestival()
    {
        openWindow();
        m_settings->prefs().Multilingva = true;
        const QString text =
            QStringLiteral("{{Russian}}Сначала читает первый голос. {{Russian (Festival)}}Потом "
                           "второй голос. {{Russian,0,0,100}}И снова первый.");
        setText(text, 0);
        // Which engine spoke, in the order of the words.
        QList<int> speakers;
        for (int e = 0; e < 2; ++e)
            connect(&m_engine->engine(e), &speech::SpeechEngine::word, this, [&speakers, e] {
                if (speakers.isEmpty() || speakers.last() != e) speakers << e;
            });
        m_form->action("ASpeak")->trigger();
        QVERIFY(m_form->runState().Speak);
        QTRY_VERIFY_WITH_TIMEOUT(!m_form->runState().Speak, Patience);
        QCOMPARE(speakers, (QList<int>{0, 1, 0}));
        QCOMPARE(m_form->currentVoiceName(), QStringLiteral("Russian"));
        QCOMPARE(m_editor->textCursor().position(), endOfLastWord(text));
    }

    void stopEndsTheFestivalProgramAtOnce()
    {
        openWindow();
        m_voices->session().setVoiceFromStr(FestivalRussian);
        QStringList sentences;
        for (int i = 0; i < 40; ++i)
            sentences << Sentence;
        setText(sentences.join(u' '), 0);
        m_form->action("ASpeak")->trigger();
        QVERIFY(m_form->runState().Speak);
        const QString voices = m_folder + QStringLiteral("profiles/voices");
        QTRY_VERIFY_WITH_TIMEOUT(!festivalProcesses(voices).isEmpty(), Patience);
        const QList<qint64> running = festivalProcesses(voices);

        QElapsedTimer clock;
        clock.start();
        m_form->action("AStop")->trigger();
        const qint64 stopped = clock.elapsed();
        // Ended when the stop returns, not when it would have finished its text.
        for (qint64 pid : running)
            QVERIFY2(!alive(pid), qPrintable(QString::number(pid)));
        QVERIFY(festivalProcesses(voices).isEmpty());
        QVERIFY(!m_form->runState().Speak);
        qInfo("the stop ended Festival in %lld ms", stopped);
    }

    void freshProgramFolderReadsWithTheRussianVoice()
    {
        // A program folder that names no voice: only the recording goes to a WAV file.
        writeFile(m_folder + QStringLiteral("$.cfg"), "[AudioConverter]\nACNumber=0\n");
        QString error;
        const double expected = espeakSeconds(m_home->path(), Sentence, QStringLiteral("ru"), error);
        QVERIFY2(expected > 3, qPrintable(error));

        const double seconds = recordBook(error);
        QVERIFY2(seconds > 0, qPrintable(error));
        QVERIFY2(
            qAbs(seconds - expected) < 0.01 * expected,
            qPrintable(QStringLiteral("%1 s, espeak-ng's Russian voice %2 s").arg(seconds).arg(expected)));
        // The voice is remembered by name and by place.
        const QString settings = common::TextCodec::decodeOwnFile(readFile(m_folder + "$.cfg")).text;
        QVERIFY2(settings.contains(QStringLiteral("\nNumber=%1\r\n").arg(m_russian)) &&
                     settings.contains(QStringLiteral("\nVoiceName=Russian\r\n")),
                 qPrintable(settings.left(300)));
    }

    void recordingWithTheVoiceStoredByName()
    {
        // Entry 0 by number, Festival's Russian voice by name: the name wins.
        writeFile(m_folder + QStringLiteral("$.cfg"),
                  "[SpeechEngine]\nNumber=0\nVoiceName=Russian (Festival)\n"
                  "[AudioConverter]\nACNumber=0\n");
        QString error;
        const double expected =
            text2waveSeconds(m_home->path(), Sentence, QStringLiteral("voice_msu_ru_nsh_clunits"), error);
        QVERIFY2(expected > 3, qPrintable(error));

        const double seconds = recordBook(error);
        QVERIFY2(seconds > 0, qPrintable(error));
        QVERIFY2(qAbs(seconds - expected) < 0.05 * expected,
                 qPrintable(QStringLiteral("%1 s, text2wave alone %2 s").arg(seconds).arg(expected)));
        qInfo("recorded %.3f s, text2wave alone %.3f s", seconds, expected);
        const QString settings = common::TextCodec::decodeOwnFile(readFile(m_folder + "$.cfg")).text;
        QVERIFY2(settings.contains(QStringLiteral("\nNumber=%1\r\n").arg(m_espeakCount + 1)) &&
                     settings.contains(QStringLiteral("\nVoiceName=Russian (Festival)\r\n")),
                 qPrintable(settings.left(300)));
    }

private:
    std::unique_ptr<QTemporaryDir> m_home;
    QString m_folder; ///< the program folder, ending with "/"
    int m_russian = -1;
    int m_espeakCount = 0;
    std::unique_ptr<common::Interaction> m_previous;
    std::unique_ptr<Assembly> m_app;
    TForm1* m_form = nullptr;
    SettingsController* m_settings = nullptr;
    speech::CombinedSpeechEngine* m_engine = nullptr;
    speech::VoiceController* m_voices = nullptr;
    speech::ReadingController* m_reading = nullptr;
    QTextEdit* m_editor = nullptr;

    /// The main window with the program's voices: espeak-ng's and those of the folder's voice files.
    void openWindow()
    {
        m_app.reset();
        m_app = std::make_unique<Assembly>(m_folder, m_folder + QStringLiteral("$.cfg"));
        m_form = &m_app->form;
        m_settings = m_app->settings;
        m_voices = m_app->voices;
        m_engine = dynamic_cast<speech::CombinedSpeechEngine*>(m_voices->session().engine());
        QVERIFY(m_engine);
        QVERIFY(m_form->runState().VoiceAvailable);
        m_reading = m_app->reading;
        m_editor = m_form->editor(1);
        m_form->activateTab(0);
    }

    void setText(const QString& text, int caret)
    {
        m_editor->setPlainText(text);
        QTextCursor c = m_editor->textCursor();
        c.setPosition(caret);
        m_editor->setTextCursor(c);
    }

    /// The real program records Sentence from book.txt unattended; the seconds of book.wav.
    double recordBook(QString& error)
    {
        writeFile(m_folder + QStringLiteral("book.txt"), "\xEF\xBB\xBF" + Sentence.toUtf8());
        writeFile(m_folder + QStringLiteral("answers.txt"), QByteArray());
        if (QTest::currentTestFailed()) {
            error = QStringLiteral("book.txt not written");
            return 0;
        }
        const testing::ProgramRun run = testing::runProgram(
            {m_folder + QStringLiteral("book.txt"), QStringLiteral("/s"), QStringLiteral("/q")},
            {m_home->path(), m_folder + QStringLiteral("answers.txt"), {}, 2 * Patience});
        if (!run.finished) {
            error = QStringLiteral("the program did not end");
            return 0;
        }
        if (run.exitCode != 0) {
            error = QStringLiteral("exit code %1: %2").arg(run.exitCode).arg(run.errors);
            return 0;
        }
        const auto info = soxInfo(m_folder + QStringLiteral("book.wav"), error);
        if (!info) error += u'\n' + run.errors;
        return info ? info->seconds : 0;
    }
};

QTEST_MAIN(FestivalVoicesTest)
#include "tst_festivalvoices.moc"
