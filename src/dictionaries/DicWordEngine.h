#pragma once
// Applies the rules of a rule table word by word (the work of ApplyRulesToWord) for one run over a text.
// The words are views: of the text itself while a word is as written, of text the engine keeps for the run
// once a rule changed it. The engine remembers the outcome of every word it worked out, and reuses its
// buffers from word to word.

#include "dictionaries/DicFilter.h"
#include "dictionaries/DicPattern.h"
#include "dictionaries/DicRuleTable.h"

#include <QString>
#include <QStringView>

#include <memory>
#include <vector>

namespace vocitor::dictionaries {

class DicWordEngine
{
public:
    using Words = std::vector<QStringView>;

    DicWordEngine(const DicRuleTable& table, bool sortRules);
    DicWordEngine(const DicWordEngine&) = delete;
    DicWordEngine& operator=(const DicWordEngine&) = delete;

    /// See ApplyRulesToWord(). A word comes out the same wherever it stands unless a rule of several words
    /// fits it, so the outcome is remembered for the next time the word turns up in the run, with the
    /// phrase rules that were tried and did not fit. Words the rules write are kept by the engine: the
    /// views stay valid while it lives.
    bool applyRules(Words& words, qsizetype q, std::vector<int>* appliedPlaces);
    /// Called before applyRules() of word q in a run that goes through the words in order: works out the
    /// hashes of words a few places ahead and has the memory their lookups will read fetched meanwhile,
    /// so that a word does not wait for it. Changes no outcome.
    void lookAhead(const Words& words, qsizetype q);
    /// What the engine did so far (words left at 0: the caller counts them).
    const DicCounts& counts() const { return m_counts; }
    /// Room for the outcomes of a text of so many words.
    void reserve(qsizetype words);
    /// The slots of the candidate keys of a word (see CandidateKeys()), `lower` being the word lower-cased.
    /// Unless `ordered`, the slots come in no particular order (enough when the rules are sorted anyway).
    void candidateSlots(QStringView word, QStringView lower, std::vector<int>* keySlots, bool ordered = true);

    /// See ReplaceInWord(); `lowerWord` is the word lower-cased, `lowerCore` the core. The result is the
    /// word itself when nothing changes, else a view of `buffer`.
    static QStringView replaceInWord(QStringView word, QStringView lowerWord, DicWordKind kind,
                                     QStringView core, QStringView lowerCore, QStringView replacement,
                                     QString& buffer);

private:
    // What the rules made of a word, with the word before them, in one cache line. Short words are kept
    // in the outcome itself, so that a word met again is recognized without looking at its first place.
    static constexpr qsizetype kInlineWord = 12;
    struct alignas(64) Outcome
    {
        const char16_t* word = nullptr; ///< the word after the rules
        qint32 wordSize = 0;
        qint32 beforeSize = 0;
        quint32 hash = 0;       ///< of the word before the rules
        qint32 placesBegin = 0; ///< the rules applied, in order, in m_outcomePlaces
        qint32 placesCount = 0;
        qint32 testsBegin = 0; ///< the phrase rules tried, in m_outcomeTests
        qint32 testsCount = 0;
        bool changed = false;
        union {
            char16_t chars[kInlineWord];
            const char16_t* data;
        } before;
        QStringView beforeView() const
        {
            return QStringView(beforeSize <= kInlineWord ? before.chars : before.data, beforeSize);
        }
    };
    static_assert(sizeof(Outcome) == 64);
    struct PhraseTest
    {
        int rule = 0;      ///< its id in the table
        QStringView first; ///< the word as it was when the rule was tried
    };

    bool applyRulesAfresh(Words& words, qsizetype q, bool* phraseFitted);
    /// The rules filed under the candidate keys of the word (m_lower holding it lower-cased), in the order
    /// they are tried, into m_candidates.
    void rulesFor(QStringView word);
    /// Whether the rule fits at word q, the word itself being `first` (m_lower holding it lower-cased for a
    /// one-word rule).
    bool matches(QStringView first, const Words& words, qsizetype q, const DicRuleTable::Rule& rule);
    void apply(Words& words, qsizetype q, const DicRuleTable::Rule& rule);

    // The hashes of the words ahead (see lookAhead()), by place modulo kAhead, with the word they belong
    // to: a phrase rule may change a word after the hash was taken.
    static constexpr qsizetype kAhead = 16;
    static constexpr qsizetype kFetchDistance = 8;
    static constexpr qsizetype kKeyDistance = 4;
    struct Ahead
    {
        const char16_t* data = nullptr;
        qsizetype size = -1;
        quint32 hash = 0;    ///< of the word as written
        quint32 keyHash = 0; ///< of its core, as a key
        bool key = false;    ///< the word is lower-case, so keyHash is that of a key it looks up
    };
    Ahead m_ahead[kAhead];
    quint32 hashOfWord(QStringView word, qsizetype q) const;

    int findOutcome(quint32 hash, QStringView word) const;
    void placeOutcome(quint32 hash, int index);
    void remember(quint32 hash, QStringView before, QStringView after, bool changed, int known);
    /// A copy of the text that lives as long as the engine.
    QStringView keep(QStringView text);

    const DicRuleTable& m_table;
    const bool m_sortRules;
    DicCounts m_counts;
    // The outcomes by the word before the rules: open addressing, hash in the high half, index + 1 in the
    // low half.
    std::vector<Outcome> m_outcomes;
    // Open addressing: 12 bits of the hash above the outcome's index + 1 (20 bits); 0 is empty.
    std::vector<quint32> m_outcomeIndex;
    std::vector<int> m_outcomePlaces;
    std::vector<PhraseTest> m_outcomeTests;
    qsizetype m_distinctWords = 0;
    // Text kept for the run, in blocks that never move.
    std::vector<std::unique_ptr<char16_t[]>> m_blocks;
    char16_t* m_free = nullptr;
    qsizetype m_left = 0;
    // Buffers reused from word to word.
    QString m_lower; ///< the current word lower-cased
    QString m_group;
    QString m_scratch;
    QString m_buffer;
    std::vector<int> m_slots;
    struct Candidate
    {
        int sortKey = 0;
        int place = 0;
        int id = 0;
    };
    std::vector<Candidate> m_candidates;
    std::vector<QStringView> m_appliedLines; ///< the lines of the rules applied to the current word
    std::vector<int> m_appliedPlaces;        ///< the same as places in the list
    std::vector<PhraseTest> m_phraseTests;
    std::vector<DicStarKeyIndex::Hit> m_hits;
};

} // namespace vocitor::dictionaries
