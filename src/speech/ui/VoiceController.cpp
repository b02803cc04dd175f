/*
 * Ties the main window's voice controls to the voice session in both directions: the voice list,
 * the format list and the rate and pitch spin boxes, all found by object name. User edits go to
 * the session, and the session's change signals set the boxes back, so the boxes follow the
 * session whoever changed it. VoicesListCreate loads the voices with the rules from
 * profiles/voices.re and the remembered selection, then fills the boxes; ComboBox1Change handles a
 * new pick from the list. After either of them has made a choice, SelVoice and SelVoiceName hold
 * the session's index and name.
 */
#include "speech/ui/VoiceController.h"

#include "common/Interaction.h"
#include "common/TextCodec.h"
#include "i18n/Messages.h"
#include "speech/SpeechEngine.h"
#include "speech/VoiceSession.h"
#include "speech/WaveFormat.h"
#include "workbench/MainView.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolBar>

namespace vocitor::speech {

namespace {

// Controls are looked up in the workbench window registry under the main window's object name.
template <class T> T* control(workbench::MainView& form, const char* name)
{
    return form.workbench().windows.control<T>(form.widget()->objectName(), QString::fromLatin1(name));
}

QComboBox* voiceList(workbench::MainView& form)
{
    return control<QComboBox>(form, "ComboBox1");
}

QComboBox* formatList(workbench::MainView& form)
{
    return control<QComboBox>(form, "cbX");
}

QSpinBox* spin(workbench::MainView& form, const char* name)
{
    return control<QSpinBox>(form, name);
}

} // namespace

VoiceController::VoiceController(workbench::MainView& form, speech::VoiceSession& session)
    : QObject(form.widget()), m_form(form), m_session(session)
{
    QComboBox* voices = voiceList(m_form);
    voices->setToolTip(i18n::msg(u"Msg_VoiceListHint"));
    voices->setStatusTip(i18n::msg(u"Msg_VoiceListStatus"));
    // activated fires only on user picks, so the setCurrentIndex driven by voiceChanged does not
    // call ComboBox1Change again.
    connect(voices, &QComboBox::activated, this, [this](int) { ComboBox1Change(); });
    QSpinBox* speed = spin(m_form, "trSpeed");
    QSpinBox* pitch = spin(m_form, "trPitch");
    speed->setRange(speech::SpeechEngine::MinRate, speech::SpeechEngine::MaxRate);
    pitch->setRange(speech::SpeechEngine::MinPitch, speech::SpeechEngine::MaxPitch);
    speed->setToolTip(i18n::msg(u"Msg_RateHint"));
    speed->setStatusTip(i18n::msg(u"Msg_RateStatus"));
    // While no engine is available the spin boxes can move without any effect on the session.
    connect(speed, &QSpinBox::valueChanged, this, [this](int value) {
        if (m_session.available()) m_session.setRate(value);
    });
    connect(pitch, &QSpinBox::valueChanged, this, [this](int value) {
        if (m_session.available()) m_session.setPitch(value);
    });
    connect(formatList(m_form), &QComboBox::activated, this,
            [this](int index) { m_session.setAudioFormat(index); });

    // The boxes show the session, whoever changed it.
    connect(&m_session, &speech::VoiceSession::voiceChanged, this,
            [this] { voiceList(m_form)->setCurrentIndex(m_session.voiceIndex()); });
    connect(&m_session, &speech::VoiceSession::rateChanged, speed, &QSpinBox::setValue);
    connect(&m_session, &speech::VoiceSession::pitchChanged, pitch, &QSpinBox::setValue);
    connect(&m_session, &speech::VoiceSession::audioFormatChanged, this,
            [this](int index) { formatList(m_form)->setCurrentIndex(index); });
}

speech::SpeechEngine& VoiceController::engine()
{
    return *m_session.engine();
}

void VoiceController::VoicesListCreate()
{
    QComboBox* voices = voiceList(m_form);
    QStringList rules;
    QFile file(m_form.StartDir() + QStringLiteral("profiles/voices.re"));
    // A missing or unreadable file leaves the rules empty; lines split on CRLF, CR or LF, so any
    // line ending gives the same rules.
    if (file.open(QIODevice::ReadOnly))
        rules = common::TextCodec::decodeOwnFile(file.readAll())
                    .text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    // The session gets the remembered name, the remembered index only when VoiceStored is set, and
    // the system locale name (for example "ru_RU").
    const bool available =
        m_session.loadVoices(rules, SelVoiceName, VoiceStored ? std::optional<int>(SelVoice) : std::nullopt,
                             QLocale::system().name());
    {
        // Signals are blocked while the list is cleared and refilled.
        const QSignalBlocker block(voices);
        voices->clear();
        voices->addItems(m_session.voiceNames());
    }
    m_form.runState().VoiceAvailable = available;
    // When no voice is available, the message adds the engine's name if there is an engine; the
    // early return leaves SelVoice, SelVoiceName and the boxes untouched.
    if (!available) {
        const speech::SpeechEngine* engine = m_session.engine();
        common::Interaction::instance().message(QStringLiteral("Msg_SapiNotFound"),
                                                i18n::msg(u"Msg_SapiNotFound") + u' ' +
                                                    (engine ? engine->engineName() : QString()),
                                                common::MessageKind::Information);
        return;
    }
    // With an empty voice list, the selection, the formats and the spin boxes are not touched.
    if (voices->count() > 0) {
        SelVoice = m_session.voiceIndex();
        SelVoiceName = m_session.voiceName();
        voices->setCurrentIndex(SelVoice);
        showFormats();
        spin(m_form, "trSpeed")->setValue(m_session.rate());
        spin(m_form, "trPitch")->setValue(m_session.pitch());
    }
}

void VoiceController::showFormats()
{
    QComboBox* formats = formatList(m_form);
    // Signals are blocked while the format list is rebuilt from WaveFormat::names.
    const QSignalBlocker block(formats);
    formats->clear();
    formats->addItems(speech::WaveFormat::names());
    // The list shows the session's format index, not whatever the list had selected before.
    formats->setCurrentIndex(m_session.audioFormat());
}

void VoiceController::ComboBox1Change()
{
    showFormats();
    m_session.selectVoice(voiceList(m_form)->currentIndex());
    // SelVoice is read back from the session rather than from the list, so it holds the index the
    // session actually took.
    SelVoice = m_session.voiceIndex();
    SelVoiceName = m_session.voiceName();
}

} // namespace vocitor::speech
