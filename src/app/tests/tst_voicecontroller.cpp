/*
 * Checks how the voice controller fills the form's voice list and spin boxes from the speech
 * engine. It also checks how voice strings given to the session move the list, engine and spin
 * boxes together. Each test builds a fresh form, an eSpeak engine and a session both handed that
 * form, then a controller joined to the form and session. Voices exist only after
 * VoicesListCreate, so every test calls it before choosing one. The expected names assume the
 * engine offers Russian, Russian (Latvia), English (Great Britain) and Afrikaans among more than
 * ten voices.
 */
#include <QComboBox>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include "app/TForm1.h"
#include "speech/EspeakEngine.h"
#include "speech/VoiceSession.h"
#include "speech/ui/VoiceController.h"

using namespace vocitor;
using namespace vocitor::app;

class VoiceControllerTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_home.reset(new QTemporaryDir);
        // The form gets its folder with a trailing slash.
        m_form.reset(new TForm1(m_home->path() + "/"));
        m_engine = new speech::EspeakEngine(m_form.get());
        m_session = new speech::VoiceSession(m_engine, m_form.get());
        m_voices = new speech::VoiceController(*m_form, *m_session);
        // Controls are looked up by object name; each is null if the form lacks it.
        m_list = m_form->findChild<QComboBox*>("ComboBox1");
        m_speed = m_form->findChild<QSpinBox*>("trSpeed");
        m_pitch = m_form->findChild<QSpinBox*>("trPitch");
    }
    void cleanup() { m_form.reset(); }

    void listHoldsTheEngineVoices()
    {
        m_voices->VoicesListCreate();
        QVERIFY(m_form->runState().VoiceAvailable);
        QVERIFY(m_list->findText("Russian") >= 0);
        QVERIFY(m_list->count() > 10);
        // Besides voices, list creation fills cbX with 36 entries and selects SAFT22kHz16BitMono.
        QCOMPARE(m_form->findChild<QComboBox*>("cbX")->count(), 36);
        QCOMPARE(m_form->findChild<QComboBox*>("cbX")->currentText(), QStringLiteral("SAFT22kHz16BitMono"));
    }

    // A stored name beats the stored number. With nothing stored, Russian is chosen; with an empty
    // name, number 0 picks the list's first voice, Afrikaans here.
    void startVoice_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("nothing stored: Russian") << false << 0 << ""
                                                 << "Russian";
        QTest::newRow("the name wins") << true << 0 << "English (Great Britain)"
                                       << "English (Great Britain)";
        QTest::newRow("older settings: the number") << true << 0 << ""
                                                    << "Afrikaans";
    }
    void startVoice()
    {
        QFETCH(bool, stored);
        QFETCH(int, number);
        QFETCH(QString, name);
        QFETCH(QString, chosen);
        // These fields are set before VoicesListCreate because list creation is where the starting
        // voice is chosen.
        m_voices->VoiceStored = stored;
        m_voices->SelVoice = number;
        m_voices->SelVoiceName = name;
        m_session->setRate(3); // the user's rate for the stored voice
        QSignalSpy changed(m_session, &speech::VoiceSession::voiceChanged);
        m_voices->VoicesListCreate();
        QCOMPARE(m_list->currentText(), chosen);
        QCOMPARE(m_engine->voice().name, chosen);
        QCOMPARE(m_session->voiceIndex(), m_list->currentIndex());
        QCOMPARE(m_session->voiceName(), chosen);
        QCOMPARE(m_speed->value(), 3);
        QCOMPARE(changed.count(), 0); // the stored dictionary set stays
        // Another voice is remembered by its name too.
        m_session->setVoiceFromStr("Russian (Latvia)");
        QCOMPARE(m_session->voiceName(), QStringLiteral("Russian (Latvia)"));
        QCOMPARE(m_session->voiceIndex(), m_list->findText("Russian (Latvia)"));
        QCOMPARE(m_list->currentText(), QStringLiteral("Russian (Latvia)"));
    }

    void voiceStrings()
    {
        m_voices->VoicesListCreate();
        QSignalSpy changed(m_session, &speech::VoiceSession::voiceChanged);
        // The string is name, rate, pitch and volume separated by commas. This one sets speed 3,
        // pitch -2 and volume 70, and emits voiceChanged once with the voice name as its first
        // argument.
        m_session->setVoiceFromStr("Russian, 3, -2, 70");
        QCOMPARE(m_list->currentText(), QStringLiteral("Russian"));
        QCOMPARE(m_engine->voice().name, QStringLiteral("Russian"));
        QCOMPARE(m_speed->value(), 3);
        QCOMPARE(m_pitch->value(), -2);
        QCOMPARE(m_engine->rate(), 3);
        QCOMPARE(m_engine->volume(), 70);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().first().toString(), QStringLiteral("Russian"));

        // A voice that is not installed changes nothing.
        m_session->setVoiceFromStr("No such voice, 9, 9, 10");
        QCOMPARE(m_list->currentText(), QStringLiteral("Russian"));
        QCOMPARE(m_speed->value(), 3);
        QCOMPARE(m_engine->volume(), 70);
        // An empty string changes nothing either; a name alone takes the defaults.
        m_session->setVoiceFromStr("");
        QCOMPARE(m_speed->value(), 3);
        // A bare name resets the rate to 0 and the volume to 100.
        m_session->setVoiceFromStr("Russian");
        QCOMPARE(m_speed->value(), 0);
        QCOMPARE(m_engine->volume(), 100);
        // With pitch 0 the text passes through unwrapped; a non-zero pitch wraps it in a pitch
        // element with spaces inside.
        QCOMPARE(m_session->withPitch("да"), QStringLiteral("да"));
        m_pitch->setValue(4);
        QCOMPARE(m_session->withPitch("да"), QStringLiteral("<pitch absmiddle=\"4\"> да </pitch>"));
    }

    void choosingTheCurrentVoiceRestoresTheUsersValues()
    {
        m_voices->VoicesListCreate();
        m_session->setVoiceFromStr("Russian,5,1");
        m_speed->setValue(-4); // the user's own choice
        QCOMPARE(m_session->rate(), -4);
        // Re-choosing the voice already in force keeps the speed the user set, -4, instead of the
        // 5 from the string.
        m_voices->ComboBox1Change();
        QCOMPARE(m_speed->value(), -4);
        // Another voice with a remembered rate above the range starts at 0.
        m_session->SpeedVoice = 11;
        // Index 1 when Russian is first, otherwise index 0, so the choice is always a voice other
        // than Russian.
        m_list->setCurrentIndex(m_list->findText("Russian") == 0 ? 1 : 0);
        m_voices->ComboBox1Change();
        QCOMPARE(m_speed->value(), 0);
    }

private:
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<TForm1> m_form;
    speech::EspeakEngine* m_engine = nullptr;
    speech::VoiceSession* m_session = nullptr;
    speech::VoiceController* m_voices = nullptr;
    QComboBox* m_list = nullptr;
    QSpinBox* m_speed = nullptr;
    QSpinBox* m_pitch = nullptr;
};

QTEST_MAIN(VoiceControllerTest)
#include "tst_voicecontroller.moc"
