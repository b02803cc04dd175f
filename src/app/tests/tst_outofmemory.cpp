// Memory that runs out while the dictionaries work on a text: the user is told, the main window closes
// (asking about unsaved documents first) and the process is not ended from inside an event. Memory is made
// to run out for real: this program's operator new fails for every block of a chosen size or more while
// armed, as it fails when the system has no more to give; the rule table of a large dictionary set needs
// such blocks.

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include "app/Assembly.h"
#include "app/SettingsController.h"
#include "app/TForm1.h"
#include "common/ScriptedInteraction.h"
#include "dictionaries/DicFilter.h"
#include "i18n/Messages.h"
#include "speech/SpeechEngine.h"
#include "speech/VoiceSession.h"
#include "speech/ui/ReadingController.h"
#include "speech/ui/VoiceController.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

/// Blocks of this many bytes or more cannot be had while it is not 0.
std::atomic<std::size_t> g_failFrom{0};

void* allocate(std::size_t size)
{
    const std::size_t limit = g_failFrom.load(std::memory_order_relaxed);
    if (limit != 0 && size >= limit) throw std::bad_alloc();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

struct MemoryShortage
{
    explicit MemoryShortage(std::size_t from) { g_failFrom = from; }
    ~MemoryShortage() { g_failFrom = 0; }
};

constexpr std::size_t kLargeBlock = 1 << 20;
constexpr int Patience = 30000; // ms; never a speed target

} // namespace

void* operator new(std::size_t size)
{
    return allocate(size);
}
void* operator new[](std::size_t size)
{
    return allocate(size);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

using namespace vocitor;
using namespace vocitor::app;

class OutOfMemoryTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        qputenv("VOCITOR_NULL_SINK_SPEED", "50");
        auto scripted = std::make_unique<common::ScriptedInteraction>();
        scripted->setEchoToStandardError(false);
        m_log = scripted.get();
        m_previous = common::Interaction::setInstance(std::move(scripted));
        // A set whose rule table needs blocks of a megabyte and more.
        QByteArray big;
        for (int i = 0; i < 60000; ++i)
            big += "word" + QByteArray::number(i) + "=w" + QByteArray::number(i) + "\n";
        m_bigDic = big;
    }
    void cleanupTestCase() { common::Interaction::setInstance(std::move(m_previous)); }

    void init()
    {
        m_home.reset(new QTemporaryDir);
        const QString folder = m_home->path() + QStringLiteral("/");
        QDir(folder).mkpath(QStringLiteral("dic"));
        writeFile(m_home->filePath("dic/big.dic"), m_bigDic);
        writeFile(m_home->filePath("dic/en.dic"), "hello=hi\n");
        m_app = std::make_unique<Assembly>(folder, folder + QStringLiteral("$.cfg"));
        m_form = &m_app->form;
        m_settings = m_app->settings;
        m_voices = m_app->voices;
        m_engine = m_voices->session().engine();
        QVERIFY(m_form->runState().VoiceAvailable);
        m_reading = m_app->reading;
        m_voices->session().setVoiceFromStr(QStringLiteral("English (Great Britain)"));
        m_form->activateTab(0);
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
        m_log->clearLog();
    }
    void cleanup()
    {
        m_reading->StopSpeech();
        m_app.reset();
        m_form = nullptr;
    }

    void commandThatRunsOutOfMemory()
    {
        m_log->setAnswers(QStringLiteral("Msg_SaveQuery = No\n"));
        m_form->editor(1)->setPlainText(QStringLiteral("unsaved work"));
        m_form->workspace().Modi[1] = true;
        const QStringList rules = QString::fromLatin1(m_bigDic).split(u'\n');
        bool ran = false;
        m_form->workbench().commands.setHandler(QStringLiteral("ARawHmg"), [&] {
            MemoryShortage shortage(kLargeBlock);
            ran = true;
            dictionaries::Filter(QStringLiteral("word1 word2"), rules);
        });
        // The command works on homograph tables; the panel disabled it, as this set has none.
        m_form->workbench().commands.setAvailable(QStringLiteral("ARawHmg"), true);
        m_form->action(QStringLiteral("ARawHmg"))->trigger();
        QVERIFY(ran);
        QCOMPARE(messages(), QStringList{i18n::msg(u"Msg_Oops")});
        QTRY_VERIFY_WITH_TIMEOUT(!m_form->isVisible(), Patience);
        // The unsaved document was asked about before the window went.
        QCOMPARE(questions().size(), 1);
    }

    void readingThatRunsOutOfMemory_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("spokenBefore");
        // The first fragment, in the command itself.
        QTest::newRow("first fragment") << QStringLiteral("{{Russian}}привет мир") << false;
        // A later one, in the timer that sends the next fragment when the voice has finished.
        QTest::newRow("next fragment") << QStringLiteral("{{English (Great Britain)}}hello there. "
                                                         "{{Russian}}привет мир")
                                       << true;
    }
    void readingThatRunsOutOfMemory()
    {
        QFETCH(QString, text);
        QFETCH(bool, spokenBefore);
        m_voices->session().restoreVoiceSets(
            QStringLiteral("Russian=big.dic||English (Great Britain)=en.dic"));
        m_settings->prefs().Multilingva = true;
        m_form->editor(1)->setPlainText(text);
        int ends = 0;
        connect(m_engine, &speech::SpeechEngine::endStream, this, [&] { ++ends; });
        {
            MemoryShortage shortage(kLargeBlock);
            m_form->action(QStringLiteral("ASpeak"))->trigger();
            QTRY_VERIFY_WITH_TIMEOUT(!messages().isEmpty(), Patience);
        }
        QCOMPARE(messages(), QStringList{i18n::msg(u"Msg_Oops")});
        QTRY_VERIFY_WITH_TIMEOUT(!m_form->runState().Speak, Patience);
        QTRY_VERIFY_WITH_TIMEOUT(!m_form->isVisible(), Patience);
        QCOMPARE(ends > 0, spokenBefore);
        // The fragment whose dictionaries ran out of memory never went to the voice.
        QVERIFY(!m_reading->SpeechBuffer.contains(QStringLiteral("привет")));
    }

private:
    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QStringList entries(const QString& kind) const
    {
        QStringList out;
        for (const auto& entry : m_log->log())
            if (entry.kind == kind) out << entry.text;
        return out;
    }
    QStringList messages() const { return entries(QStringLiteral("message")); }
    QStringList questions() const { return entries(QStringLiteral("question")); }

    QByteArray m_bigDic;
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<Assembly> m_app;
    TForm1* m_form = nullptr;
    SettingsController* m_settings = nullptr;
    speech::SpeechEngine* m_engine = nullptr;
    speech::VoiceController* m_voices = nullptr;
    speech::ReadingController* m_reading = nullptr;
    common::ScriptedInteraction* m_log = nullptr;
    std::unique_ptr<common::Interaction> m_previous;
};

QTEST_MAIN(OutOfMemoryTest)
#include "tst_outofmemory.moc"
