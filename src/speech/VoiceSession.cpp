/*
 * Holds the voice in force and forwards changes to the engine while one is available, emitting
 * signals so that views follow. loadVoices fills the names and short names that the lookups
 * search; setVoices fills a list that never reaches an engine. Voice changes go through takeVoice,
 * which pushes voice, rate and pitch, and the dictionary set follows the voice through m_sets.
 * chooseFragmentVoice resolves a fragment marker without side effects, and applyFragmentVoice then
 * applies the result through setVoice.
 */
#include "speech/VoiceSession.h"

#include "speech/SpeechEngine.h"
#include "speech/VoiceParams.h"
#include "speech/WaveFormat.h"

namespace vocitor::speech {

VoiceSession::VoiceSession(SpeechEngine* engine, QObject* parent)
    : QObject(parent), m_engine(engine), m_audioFormat(WaveFormat::DefaultIndex)
{
}

bool VoiceSession::loadVoices(const QStringList& shortNameRules, const QString& storedName,
                              std::optional<int> storedNumber, const QString& localeName)
{
    m_names.clear();
    m_shortNames.clear();
    m_shortRules = shortNameRules;
    // A null engine leaves m_available false, so none of the engine calls below run.
    m_available = m_engine && m_engine->isAvailable();
    // Without voices the stored choice stays, to be found again when they are back.
    m_voice = storedNumber.value_or(0);
    m_voiceName = storedName;
    if (m_available) {
        const QList<VoiceInfo> installed = m_engine->voices();
        for (const VoiceInfo& v : installed) {
            m_names << v.name;
            m_shortNames << shortVoiceName(v.name);
        }
        if (!installed.isEmpty()) {
            // The voice started with counts as the one in force, so it keeps the stored rate and pitch.
            m_voice = startVoiceIndex(installed, storedName, storedNumber, localeName);
            // startVoiceIndex never returns -1 for a non-empty list, so at() stays in range.
            m_voiceName = m_names.at(m_voice);
            // Passing the current rate and pitch re-sends them to the engine together with the
            // chosen voice.
            takeVoice(m_voice, m_rate, m_pitch);
        }
    }
    emit voicesChanged();
    return m_available;
}

void VoiceSession::setVoices(const QStringList& names, const QStringList& shortNames)
{
    m_names = names;
    m_shortNames = shortNames;
    // With m_available false, takeVoice and setRate leave the engine alone for this list.
    m_available = false;
    emit voicesChanged();
}

QString VoiceSession::shortVoiceName(const QString& name) const
{
    return ShortVoiceName(name, m_shortRules);
}

QString VoiceSession::findVoice(const QString& voiceString, const QString& current) const
{
    return FindVoice(m_names, voiceString, current, m_shortNames);
}

void VoiceSession::takeVoice(int index, int rate, int pitch)
{
    if (m_engine && m_available) m_engine->setVoice(index);
    setRate(rate);
    setPitch(pitch);
}

void VoiceSession::selectVoice(int index)
{
    if (index < 0 || index >= m_names.size()) return;
    // The name check catches a list that changed under the same index; only a true repeat keeps
    // rate and pitch.
    if (index == m_voice && m_names.at(index) == m_voiceName) {
        takeVoice(index, m_rate, m_pitch);
        return;
    }
    m_voice = index;
    m_voiceName = m_names.at(index);
    // Another voice brings its own dictionary set from the map.
    m_set = m_sets.setFor(m_voiceName);
    // Values above 10 fall back to 0; values below the range are clamped later by setRate and
    // setPitch.
    if (SpeedVoice > 10) SpeedVoice = 0;
    if (PitchVoice > 10) PitchVoice = 0;
    takeVoice(index, SpeedVoice, PitchVoice);
    emit voiceChanged(m_voiceName);
    emit dictionarySetChanged(m_set);
}

bool VoiceSession::setVoice(const QString& name, int rate, int pitch, int volume)
{
    const int index = findVoiceIndex(m_names, name, m_shortNames);
    if (index < 0) return false;
    // Storing these before selectVoice makes a newly chosen voice take them. The setRate and
    // setPitch calls after it cover the case where selectVoice kept the same voice with the old
    // values.
    SpeedVoice = rate;
    PitchVoice = pitch;
    selectVoice(index);
    setRate(rate);
    setPitch(pitch);
    // Volume is clamped to 0..100 and goes only to the engine; the session keeps no volume of its
    // own.
    if (m_engine && m_available) m_engine->setVolume(qBound(0, volume, 100));
    return true;
}

bool VoiceSession::setVoiceFromStr(const QString& voiceString)
{
    const VoiceParams p = GetvoiceParamsFromStr(voiceString);
    // Because of the short circuit, an empty name returns false without a lookup.
    return !p.name.isEmpty() && setVoice(p.name, p.rate, p.pitch, p.volume);
}

void VoiceSession::setRate(int rate)
{
    rate = qBound(int(SpeechEngine::MinRate), rate, int(SpeechEngine::MaxRate));
    // The engine gets the rate even when it is unchanged, so a voice switch re-applies it; the
    // signal fires only on a change.
    if (m_engine && m_available) m_engine->setRate(rate);
    if (rate == m_rate) return;
    m_rate = rate;
    emit rateChanged(rate);
}

void VoiceSession::setPitch(int pitch)
{
    // Pitch never goes to the engine; it reaches speech only as markup through withPitch.
    pitch = qBound(int(SpeechEngine::MinPitch), pitch, int(SpeechEngine::MaxPitch));
    if (pitch == m_pitch) return;
    m_pitch = pitch;
    emit pitchChanged(pitch);
}

void VoiceSession::setAudioFormat(int index)
{
    // An invalid index falls back to the default format, and the signal is emitted only if that
    // differs from the current one.
    if (!WaveFormat::isValidIndex(index)) index = WaveFormat::DefaultIndex;
    if (index == m_audioFormat) return;
    m_audioFormat = index;
    emit audioFormatChanged(index);
}

QString VoiceSession::withPitch(const QString& text) const
{
    return SetPitchSAPI5(text, m_pitch, m_xml);
}

void VoiceSession::setDictionarySet(const QString& set)
{
    // The map is updated before the set in force, so the change signal fires after the stored
    // choice is already recorded.
    m_sets.setSet(m_voiceName, set);
    replaceDictionarySet(set);
}

void VoiceSession::replaceDictionarySet(const QString& set)
{
    if (set == m_set) return;
    m_set = set;
    emit dictionarySetChanged(m_set);
}

void VoiceSession::restoreVoiceSets(const QString& stored)
{
    QString single;
    // fromStored fills `single` for the older single-set form, which is used when the map comes
    // out empty.
    m_sets = dictionaries::VoiceSetMap::fromStored(stored, &single);
    replaceDictionarySet(m_sets.isEmpty() ? single : m_sets.setFor(m_voiceName));
}

void VoiceSession::cleanVoiceSets(const QString& dicFolder)
{
    // An empty map is seeded with the current voice's set; otherwise the map decides what is in
    // force.
    if (m_sets.isEmpty())
        m_sets.setSet(m_voiceName, m_set);
    else
        replaceDictionarySet(m_sets.setFor(m_voiceName));
    m_sets.clean(dicFolder);
}

FragmentVoice VoiceSession::chooseFragmentVoice(const QStringList& voices, const QStringList& shortNames,
                                                const dictionaries::VoiceSetMap& sets, int current,
                                                const QString& currentSet, const QString& marker)
{
    FragmentVoice choice;
    choice.index = current;
    choice.name = voices.value(current);
    choice.set = currentSet;
    // An empty marker keeps the current voice and set, with default rate 0, pitch 0 and volume
    // 100.
    if (marker.isEmpty()) return choice;
    const VoiceParams p = GetvoiceParamsFromStr(marker);
    const int index = findVoiceIndex(voices, p.name, shortNames);
    choice.rate = p.rate;
    choice.pitch = p.pitch;
    choice.volume = p.volume;
    // The marker's rate, pitch and volume are kept even when its name matches no voice.
    if (index < 0) {
        choice.index = -1;
        choice.name.clear();
        return choice;
    }
    // Naming the voice in force keeps currentSet, and changesVoice stays false.
    if (index != current) {
        choice.index = index;
        choice.name = voices.at(index);
        choice.set = sets.setFor(choice.name);
        choice.changesVoice = true;
    }
    return choice;
}

FragmentVoice VoiceSession::fragmentVoice(const QString& marker) const
{
    return chooseFragmentVoice(m_names, m_shortNames, m_sets, m_voice, m_set, marker);
}

bool VoiceSession::applyFragmentVoice(const QString& marker)
{
    const FragmentVoice choice = fragmentVoice(marker);
    // A marker naming the voice in force still goes through setVoice, so its rate, pitch and
    // volume apply.
    if (marker.isEmpty() || choice.index < 0) return false;
    return setVoice(choice.name, choice.rate, choice.pitch, choice.volume);
}

} // namespace vocitor::speech
