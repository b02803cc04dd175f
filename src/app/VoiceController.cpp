/*
 * Ties the form's voice widgets, found by object name, to the speech engine and to the public
 * settings fields the header declares. VoicesListCreate fills the voice list and the short names
 * from the engine and selects a start voice. ComboBox1Change then applies the current entry: it
 * rebuilds the audio format list, resets the rate and pitch ranges, and either restores the stored
 * rate and pitch (same voice) or loads SpeedVoice and PitchVoice (another voice). SetVoice and
 * SetVoiceFromStr select an entry by name and push rate, pitch and volume through that same path,
 * while the spin-box handlers keep SelSpeedVoice, SelPitchVoice and the engine rate in step with
 * the boxes.
 */
#include "app/VoiceController.h"

#include "app/TForm1.h"
#include "common/Interaction.h"
#include "common/TextCodec.h"
#include "i18n/Messages.h"
#include "speech/SpeechEngine.h"
#include "speech/VoiceParams.h"
#include "speech/WaveFormat.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QSpinBox>
#include <QToolBar>

namespace vocitor::app {

namespace {

// The widget helpers look the widget up again on every call, and callers use the result without a
// null check, so the form must contain a combo box named "ComboBox1", a combo box "cbX" and spin
// boxes "trSpeed" and "trPitch".
QComboBox* voiceList(TForm1& form)
{
    return form.findChild<QComboBox*>(QStringLiteral("ComboBox1"));
}

// The audio format list; its selected index is what SpeedAudio stores.
QComboBox* formatList(TForm1& form)
{
    return form.findChild<QComboBox*>(QStringLiteral("cbX"));
}

QSpinBox* spin(TForm1& form, const char* name)
{
    return form.findChild<QSpinBox*>(QString::fromLatin1(name));
}

} // namespace

// Parented to the form, so Qt deletes the controller together with the form; the engine reference
// must stay valid for as long as the form lives.
VoiceController::VoiceController(TForm1& form, speech::SpeechEngine& engine)
    : QObject(&form), m_form(form), m_engine(engine)
{
    QComboBox* voices = voiceList(m_form);
    voices->setToolTip(QStringLiteral("Список дикторов"));
    voices->setStatusTip(QStringLiteral("Список голосовых движков (дикторов)"));
    // QComboBox::activated fires only for choices made by the user, not for setCurrentIndex, so
    // code that changes the entry itself calls ComboBox1Change directly.
    connect(voices, &QComboBox::activated, this, [this](int) { ComboBox1Change(); });
    QSpinBox* speed = spin(m_form, "trSpeed");
    speed->setToolTip(QStringLiteral("Скорость чтения"));
    speed->setStatusTip(QStringLiteral("Скорость чтения вслух"));
    // This handler also runs when ComboBox1Change or SetVoice set the box, so those calls reach
    // the engine rate too; without an available engine the value is neither applied nor stored.
    connect(speed, &QSpinBox::valueChanged, this, [this](int value) {
        if (!m_form.VoiceAvailable)
            return;
        m_engine.setRate(value);
        SelSpeedVoice = value;
    });
    // Pitch is only stored here and never sent to the engine; it takes effect through
    // SetPitchSAPI5, which reads the box.
    connect(spin(m_form, "trPitch"), &QSpinBox::valueChanged, this, [this](int value) {
        if (m_form.VoiceAvailable)
            SelPitchVoice = value;
    });
    // The index is kept as given; ComboBox1Change falls back to the default format when it is out
    // of range.
    connect(formatList(m_form), &QComboBox::activated, this,
            [this](int index) { SpeedAudio = index; });
    m_form.setHandler(QStringLiteral("AShowVoiceParams"), [this] { AShowVoiceParamsExecute(); });
}

// Collects the item texts in list order, so entry i matches entry i of m_shortNames when
// VoicesListCreate built both.
QStringList VoiceController::voiceNames() const
{
    QStringList names;
    QComboBox* voices = voiceList(m_form);
    for (int i = 0; i < voices->count(); ++i)
        names << voices->itemText(i);
    return names;
}

// Uses the rules last read by VoicesListCreate; before the first call the rule list is empty.
QString VoiceController::shortVoiceName(const QString& name) const
{
    return speech::ShortVoiceName(name, m_shortRules);
}

QString VoiceController::findVoice(const QString& shortName, const QString& current) const
{
    return speech::FindVoice(voiceNames(), shortName, current, m_shortNames);
}

void VoiceController::VoicesListCreate()
{
    QComboBox* voices = voiceList(m_form);
    // Clearing the list, the names and the rules first makes a repeated call start fresh, and a
    // missing or unreadable rules file leaves the rules empty rather than stale.
    voices->clear();
    m_shortNames.clear();
    m_shortRules.clear();
    QFile rules(m_form.StartDir + QStringLiteral("profiles/voices.re"));
    // Splitting on CRLF, CR or LF gives one rule per line whatever the line ending; a trailing
    // line break leaves an empty last entry.
    if (rules.open(QIODevice::ReadOnly))
        m_shortRules = common::TextCodec::decodeOwnFile(rules.readAll())
                           .text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    // VoiceAvailable is set before the early return, so the spin-box handlers ignore changes when
    // no engine is found; in that case the speed box is also left as it was.
    m_form.VoiceAvailable = m_engine.isAvailable();
    if (!m_form.VoiceAvailable) {
        common::Interaction::instance().message(
            QStringLiteral("Msg_SapiNotFound"), i18n::msg(u"Msg_SapiNotFound") + u' ' + m_engine.engineName(),
            common::MessageKind::Information);
        return;
    }
    const QList<speech::VoiceInfo> installed = m_engine.voices();
    // One short name is appended per added item, keeping m_shortNames aligned index by index with
    // the list.
    for (const speech::VoiceInfo& v : installed) {
        voices->addItem(v.name);
        m_shortNames << shortVoiceName(v.name);
    }
    if (voices->count() > 0) {
        // The chosen voice counts as the current one, so that it gets the user's stored rate and pitch.
        SelVoice = speech::startVoiceIndex(installed, SelVoiceName,
                                           VoiceStored ? std::optional<int>(SelVoice) : std::nullopt,
                                           QLocale::system().name());
        // SelVoiceName is refreshed from the chosen entry, so a stored name that matched nothing
        // is replaced by the real voice name.
        SelVoiceName = installed[SelVoice].name;
        voices->setCurrentIndex(SelVoice);
        // Called explicitly because setCurrentIndex does not emit activated.
        ComboBox1Change();
    }
    // Runs after ComboBox1Change, so the box ends on the engine's rate; when that differs from the
    // value ComboBox1Change set, the valueChanged handler also copies it into SelSpeedVoice.
    spin(m_form, "trSpeed")->setValue(m_engine.rate());
}

void VoiceController::ComboBox1Change()
{
    QComboBox* formats = formatList(m_form);
    // Rebuilt on every voice change; clear does not emit activated, so SpeedAudio survives.
    // Example: a SpeedAudio of -1 or of Count selects DefaultIndex.
    formats->clear();
    formats->addItems(speech::WaveFormat::names());
    formats->setCurrentIndex(SpeedAudio < 0 || SpeedAudio >= speech::WaveFormat::Count ? speech::WaveFormat::DefaultIndex
                                                                                       : SpeedAudio);
    QSpinBox* speed = spin(m_form, "trSpeed");
    QSpinBox* pitch = spin(m_form, "trPitch");
    // The ranges are set before the values below, and QSpinBox clamps to them: a stored rate of 15
    // shows as 10.
    speed->setRange(-10, 10);
    pitch->setRange(-10, 10);
    const int index = voiceList(m_form)->currentIndex();
    // The engine voice is switched before the rate is set, so the rate from the box is applied to
    // the new voice.
    m_engine.setVoice(index);
    // Same entry as before: restore the rate and pitch stored for it and emit nothing.
    if (index == SelVoice) {
        speed->setValue(SelSpeedVoice);
        pitch->setValue(SelPitchVoice);
        return;
    }
    // New entry: its index and text become the selection, and listeners hear of the change before
    // the rate and pitch are loaded.
    SelVoice = index;
    SelVoiceName = voiceList(m_form)->currentText();
    emit voiceChanged(voiceList(m_form)->currentText());
    // Only values above 10 are reset to 0; values below -10 are kept and the box clamps them, so a
    // SpeedVoice of 12 gives 0 while -15 shows as -10.
    if (SpeedVoice > 10)
        SpeedVoice = 0;
    if (PitchVoice > 10)
        PitchVoice = 0;
    speed->setValue(SpeedVoice);
    pitch->setValue(PitchVoice);
}

void VoiceController::SetVoice(const QString& name, int speedValue, int pitchValue, int volume)
{
    // A negative index means no match, and nothing changes.
    const int index = speech::findVoiceIndex(voiceNames(), name, m_shortNames);
    if (index < 0)
        return;
    voiceList(m_form)->setCurrentIndex(index);
    // Set before ComboBox1Change so that, when the entry differs from SelVoice, it loads these
    // values; for the same entry it restores the stored ones instead, which the next two lines
    // override.
    SpeedVoice = speedValue;
    PitchVoice = pitchValue;
    ComboBox1Change();
    spin(m_form, "trSpeed")->setValue(speedValue);
    spin(m_form, "trPitch")->setValue(pitchValue);
    // Stored explicitly because the spin handlers store a value only when a voice is available and
    // the value actually changed.
    SelSpeedVoice = speedValue;
    SelPitchVoice = pitchValue;
    // Set directly for the same reason. Volume is clamped: 150 becomes 100 and -5 becomes 0.
    m_engine.setRate(speedValue);
    m_engine.setVolume(qBound(0, volume, 100));
    // Gives pending events a turn before the caller goes on.
    QCoreApplication::processEvents();
}

void VoiceController::SetVoiceFromStr(const QString& s)
{
    const speech::VoiceParams p = speech::GetvoiceParamsFromStr(s);
    // A string whose parsed name is empty leaves the current voice, rate, pitch and volume
    // unchanged.
    if (!p.name.isEmpty())
        SetVoice(p.name, p.rate, p.pitch, p.volume);
}

QString VoiceController::SetPitchSAPI5(const QString& text) const
{
    // Reads the pitch box, not SelPitchVoice, so the markup follows what the box shows.
    return speech::SetPitchSAPI5(text, spin(m_form, "trPitch")->value(), IsXML);
}

void VoiceController::AShowVoiceParamsExecute()
{
    auto* bar = m_form.findChild<QToolBar*>(QStringLiteral("ToolBar2"));
    // isHidden reflects the toolbar's own hidden flag whatever its parent's state, so this line
    // flips that flag; the check state is read afterwards and so matches the new visibility.
    bar->setVisible(bar->isHidden());
    m_form.action(QStringLiteral("AShowVoiceParams"))->setChecked(!bar->isHidden());
    m_form.PageControl1Change();
}

} // namespace vocitor::app
