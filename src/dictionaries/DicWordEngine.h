#pragma once
// Applies the rules of a rule table word by word (the work of ApplyRulesToWord) for one run over a text.
// It keeps what the words of that run share: each rule is read from its line once, however many words
// use it, and the buffers for keys and groups are reused from word to word.

#include "dictionaries/DicPattern.h"
#include "dictionaries/DicRuleLine.h"
#include "dictionaries/DicRuleTable.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace vocitor::dictionaries {

class DicWordEngine
{
public:
    DicWordEngine(const DicRuleTable& table, bool sortRules);

    /// See ApplyRulesToWord(). A word comes out the same wherever it stands unless a rule of several words
    /// fits it, so the outcome is remembered for the next time the word turns up in the run, with the
    /// phrase rules that were tried and did not fit.
    bool applyRules(QStringList& words, qsizetype q, QList<int>* appliedPlaces);
    /// The slots of the candidate keys of a word (see CandidateKeys()), `lower` being the word lower-cased.
    void candidateSlots(QStringView word, QStringView lower, QList<int>* keySlots);

    /// See ReplaceInWord(); `lowerWord` is the word lower-cased, `lowerCore` the core.
    static QString replaceInWord(QStringView word, QStringView lowerWord, DicWordKind kind, QStringView core,
                                 QStringView lowerCore, QStringView replacement);

private:
    struct Rule
    {
        explicit Rule(DicRuleLine read) : line(std::move(read)) {}

        DicRuleLine line;
        qsizetype wordCount = 0;
        QList<QStringView> words; ///< the pattern's words, when it has several
        bool starsOnly = false;   ///< a pattern of blanks and stars
        QString reduced;          ///< its star-reduced form
        // One-word rules: the word without the "$" of a case-sensitive rule, its kind and its core.
        QStringView single;
        bool singleStarsOnly = false;
        DicWordKind kind = DicWordKind::Whole;
        QStringView core;
        QString lowerCore;
    };

    struct Outcome
    {
        QString word;
        QList<int> places; ///< the rules applied, in order
        /// The phrase rules tried, each with the word as it was at the time.
        QList<std::pair<int, QString>> phraseTests;
        bool changed = false;
    };

    bool applyRulesAfresh(QStringList& words, qsizetype q, bool* phraseFitted);
    /// The places of the rules filed under the candidate keys of a word, in the order they are tried.
    QList<int> rulesFor(const QString& word);
    const Rule& rule(int place);
    /// Whether the rule fits at word q, the word itself being `first` (m_lower holding it lower-cased for a
    /// one-word rule).
    bool matches(QStringView first, const QStringList& words, qsizetype q, const Rule& rule);
    void apply(QStringList& words, qsizetype q, const Rule& rule);

    const DicRuleTable& m_table;
    const bool m_sortRules;
    std::vector<int> m_ruleOfPlace; ///< index in m_rules of the rule at a place of the list, or -1
    std::vector<Rule> m_rules;
    QHash<QString, Outcome> m_outcomes; ///< by the word as it was before the rules
    // Buffers reused from word to word.
    QString m_lower; ///< the current word lower-cased
    QString m_group;
    QString m_key;
    QString m_scratch;
    QList<int> m_slots;
    QList<int> m_applied;       ///< the rules applied to the current word, as indexes in m_rules
    QList<int> m_appliedPlaces; ///< the same as places in the list
    QList<std::pair<int, QString>> m_phraseTests;
    QList<DicStarKeyIndex::Hit> m_hits;
};

} // namespace vocitor::dictionaries
