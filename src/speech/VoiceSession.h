#pragma once
// The voice in force and everything that goes with it: the voice list, rate, pitch, volume, markup switch,
// wave format, and the dictionary set of each voice. Reading, recording, scripts and the voice toolbar all
// take these from here, so they never disagree; the toolbar only shows and edits them. It also decides, in
// one place, which voice and which dictionary set a fragment with a voice marker is spoken in.

#include "dictionaries/DictionaryFolder.h"
#include "speech/VoiceInfo.h"

#include <QObject>
#include <QStringList>

#include <optional>

namespace vocitor::speech {

class SpeechEngine;

/// The voice and dictionary set a fragment is spoken in.
struct FragmentVoice
{
    int index = -1; ///< entry of the voice list; -1 when the marker names no installed voice
    QString name;   ///< that entry
    int rate = 0;   ///< the marker's rate, pitch and volume
    int pitch = 0;
    int volume = 100;
    QString set;               ///< the dictionary set that goes with it
    bool changesVoice = false; ///< another voice than the one in force
};

class VoiceSession : public QObject
{
    Q_OBJECT
public:
    /// `engine` may be null: the session then only keeps the list it is given, as scripts without a
    /// voice need.
    explicit VoiceSession(SpeechEngine* engine, QObject* parent = nullptr);

    SpeechEngine* engine() const { return m_engine; }
    /// Whether an engine answered when the voice list was made.
    bool available() const { return m_available; }

    // --- the voice list --------------------------------------------------------------------------
    /// Takes the engine's voices, their short names by the rules of profiles/voices.re, and starts with the
    /// voice named `storedName`, else entry `storedNumber`, else one for the language (startVoiceIndex).
    /// False when there is no engine or it cannot speak.
    bool loadVoices(const QStringList& shortNameRules, const QString& storedName,
                    std::optional<int> storedNumber, const QString& localeName);
    /// A list without an engine (its voices are never applied to one).
    void setVoices(const QStringList& names, const QStringList& shortNames = {});
    QStringList voiceNames() const { return m_names; }
    QStringList shortVoiceNames() const { return m_shortNames; }
    QString shortVoiceName(const QString& name) const;
    /// The full name a voice string names (FindVoice); `current` for an empty string.
    QString findVoice(const QString& voiceString, const QString& current) const;

    // --- the voice in force ----------------------------------------------------------------------
    int voiceIndex() const { return m_voice; }        ///< `SelVoice`
    QString voiceName() const { return m_voiceName; } ///< `SelVoiceName`
    /// The user chose entry `index`: the same voice again keeps its rate and pitch; another voice takes
    /// the rate and pitch last given with a voice string, and its own dictionary set.
    void selectVoice(int index);
    /// Applies the voice `name` stands for (findVoiceIndex) with this rate, pitch and volume; false, and
    /// nothing changed, when no installed voice fits.
    bool setVoice(const QString& name, int rate, int pitch, int volume);
    /// Parses a voice string ("name, rate, pitch, volume") and applies it; false for an empty name.
    bool setVoiceFromStr(const QString& voiceString);

    int rate() const { return m_rate; } ///< `SelSpeedVoice`, -10..10
    void setRate(int rate);
    int pitch() const { return m_pitch; } ///< `SelPitchVoice`, -10..10: applied as markup around each text
    void setPitch(int pitch);
    bool isXml() const { return m_xml; } ///< `IsXML`
    void setXml(bool on) { m_xml = on; }
    int audioFormat() const { return m_audioFormat; } ///< `SpeedAudio`: the wave format's index
    void setAudioFormat(int index);
    /// The text in pitch markup for the pitch in force, when markup is on.
    QString withPitch(const QString& text) const;

    // Rate and pitch a voice string last gave, for the next voice chosen in the list.
    int SpeedVoice = 0;
    int PitchVoice = 0;
    int PrevVoice = 0;

    // --- dictionary sets -------------------------------------------------------------------------
    /// `sDicName`: the set in force, file names joined by "|".
    QString dictionarySet() const { return m_set; }
    /// The set in force becomes `set` and is kept for the current voice (an empty set drops the voice).
    void setDictionarySet(const QString& set);
    /// The set in force for a while (a snapshot of a script, a test reading) without touching the map.
    void replaceDictionarySet(const QString& set);
    /// The stored map ("voice=set||voice=set"); an older single set becomes the set in force.
    void restoreVoiceSets(const QString& stored);
    QString storedVoiceSets() const { return m_sets.toStored(); }
    const dictionaries::VoiceSetMap& voiceSets() const { return m_sets; }
    /// Before the sets are shown: an empty map takes the set in force for the current voice, otherwise the
    /// current voice's set comes into force; names of missing files drop out.
    void cleanVoiceSets(const QString& dicFolder);

    // --- fragments -------------------------------------------------------------------------------
    /// The voice and set of a fragment whose voice string is `marker`, the list and map given: an empty
    /// marker, one naming no installed voice and one naming the voice in force keep `current` and
    /// `currentSet`; another voice brings its own set from `sets` (empty when it has none).
    static FragmentVoice chooseFragmentVoice(const QStringList& voices, const QStringList& shortNames,
                                             const dictionaries::VoiceSetMap& sets, int current,
                                             const QString& currentSet, const QString& marker);
    /// The same with this session's list, map, voice and set.
    FragmentVoice fragmentVoice(const QString& marker) const;
    /// Puts the fragment's voice (and with it its set) in force; false when it names none.
    bool applyFragmentVoice(const QString& marker);

signals:
    /// Another voice is in force: its name.
    void voiceChanged(const QString& name);
    void rateChanged(int rate);
    void pitchChanged(int pitch);
    void audioFormatChanged(int index);
    /// The set in force changed (another voice, or its set edited).
    void dictionarySetChanged(const QString& set);
    /// The voice list was made anew.
    void voicesChanged();

private:
    void takeVoice(int index, int rate, int pitch);

    SpeechEngine* m_engine;
    bool m_available = false;
    QStringList m_names;
    QStringList m_shortNames;
    QStringList m_shortRules;
    int m_voice = 0;
    QString m_voiceName;
    int m_rate = 0;
    int m_pitch = 0;
    bool m_xml = true;
    int m_audioFormat;
    dictionaries::VoiceSetMap m_sets;
    QString m_set;
};

} // namespace vocitor::speech
