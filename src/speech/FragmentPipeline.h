#pragma once
// The road of a text to the voice, the same for reading aloud, recording and scripts: the text is cut into
// fragments; each fragment's voice marker puts its voice in force, and with it the voice's dictionary set;
// the set's regular-expression rules and then its plain rules change the fragment; the pitch markup goes
// around what is left.

#include "common/Fragments.h"
#include "dictionaries/PronunciationFilter.h"

#include <QString>

#include <atomic>
#include <functional>

namespace vocitor::speech {

class VoiceSession;

/// The settings the road takes, read afresh for every text.
struct FragmentOptions
{
    int fragmentLength = 10000; ///< `BytesInFrag`
    bool multilingva = false;   ///< voice markers switch the voice
    QString dicFolder;          ///< where relative dictionary names lie
    bool sortRules = true;      ///< `DicRO`
    bool hashed = true;         ///< `HashAlgorithm`
};

class FragmentPipeline
{
public:
    explicit FragmentPipeline(VoiceSession& session);

    /// The fragments of a text; CR becomes CR LF.
    static QList<common::TFrag> cut(QStringView text, const FragmentOptions& options);

    struct Prepared
    {
        QString text;             ///< what the voice gets, before pitch markup
        double positionRatio = 1; ///< maps positions in `text` back to the fragment's source
        bool silent() const { return text.trimmed().isEmpty(); }
    };
    /// Puts the fragment's voice in force, then changes its text by the dictionaries of the set in force
    /// (none when `withoutDictionaries`, as for a document that is itself a dictionary). `stop` lets the
    /// rules end early.
    Prepared prepare(const common::TFrag& fragment, const FragmentOptions& options, bool withoutDictionaries,
                     const std::atomic_bool* stop = nullptr);
    /// A text changed by the rules of `set`: the .rex rules, then the .dic rules.
    QString applyDictionaries(const QString& text, const QString& set, const FragmentOptions& options,
                              const std::atomic_bool* stop = nullptr);
    /// The text as it is sent to the voice: in pitch markup for the pitch in force.
    QString withPitch(const QString& text) const;

    /// Told of every fragment prepared (for a debugging view).
    void setPreparedObserver(std::function<void(const Prepared&)> observer)
    {
        m_observer = std::move(observer);
    }

    VoiceSession& session() { return m_session; }
    dictionaries::PronunciationFilter& filter() { return m_filter; }

private:
    VoiceSession& m_session;
    dictionaries::PronunciationFilter m_filter;
    std::function<void(const Prepared&)> m_observer;
};

} // namespace vocitor::speech
