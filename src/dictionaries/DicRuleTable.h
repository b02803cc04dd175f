#pragma once
// The rule table of the hashed DIC engine: the rules of a rule list filed by the first word of their
// pattern, so that each text word looks up only the rules that can concern it. Built from the rule list
// in one go, with every rule read once; the engine builds one for every call unless the caller keeps one
// for many texts. A table never changes once built, so threads may share it.
//
// A key and its rules lie together in one block of the table's storage (the key, then each rule with its
// line as the engine reads it), so that a word that finds its key finds its rules in the same place.

#include "common/UninitializedVector.h"
#include "dictionaries/DicPattern.h"
#include "dictionaries/DicStarKeyIndex.h"

#include <QStringList>

#include <vector>

namespace vocitor::dictionaries {

class DicRuleTable
{
public:
    /// Items of 512 characters or more (13 + the rule line) are never applied.
    static constexpr qsizetype kLongestItem = 511;

    DicRuleTable() : DicRuleTable(QStringList()) {}
    /// Files every rule of the list (lines as LoadDictionarySet gives them) under its key: the first word
    /// of its pattern, lower-cased unless the line begins with "$". Empty lines, comments, lines without a
    /// pattern, and patterns that are a lone "*" (also "$" and "$*", which would stand for any word) are left
    /// out.
    explicit DicRuleTable(const QStringList& ruleList);

    const QStringList& ruleList() const { return m_ruleList; }
    /// Whether some pattern has a "*" in it.
    bool hasStarRules() const { return m_starRules; }
    /// Whether some pattern of two or more characters begins with "$" and not with "$$".
    bool hasCaseSensitiveRules() const { return m_caseSensitiveRules; }

    /// Whether some key has exactly n characters.
    bool hasKeyOfLength(qsizetype n) const { return hasLength(m_keyLengths, n); }
    /// Whether some key that begins with "$" has exactly n characters; with `withoutStars`, some such key
    /// without a "*" (the only ones a stretch of a word without stars can be).
    bool hasDollarKeyOfLength(qsizetype n, bool withoutStars = false) const
    {
        return hasLength(withoutStars ? m_dollarWordKeyLengths : m_dollarKeyLengths, n);
    }
    /// The slot of a key, or -1. A slot stands for its key as long as the table lives.
    int find(QStringView key) const;
    /// The slot of the key "$" + rest, or -1.
    int findDollar(QStringView rest) const;
    /// Asks the processor to fetch, ahead of a find() of a key with this hash, the cells it reads first
    /// (`prefetchIndex`), or once those are at hand the block of the key they point to (`prefetchKey`).
    /// Neither changes anything: a lookup some words ahead no longer waits for the memory.
    void prefetchIndex(quint32 hash) const
    {
        const quint32 bit = hash >> m_keyBitsShift;
        __builtin_prefetch(m_keyBits.data() + (bit >> 6));
        __builtin_prefetch(m_index.data() + (hash & (m_index.size() - 1)));
    }
    void prefetchKey(quint32 hash) const;
    QString keyAt(int slot) const { return keyView(slot).toString(); }
    /// The number of keys.
    int size() const { return m_keyCount; }
    /// Bytes the table takes beside its rule list.
    qsizetype memoryBytes() const;

    /// The rules filed under the key of a slot, in list order: the first one, and the one after a rule of
    /// the slot (there are ruleCount()), as ids for rule().
    int ruleCount(int slot) const { return int(number(slot + 2)); }
    int firstRule(int slot) const { return slot + kKeyHeader + int(number(slot)); }
    int nextRule(int rule) const { return rule + kRuleHeader + int(number(rule + kSize)); }

    /// The items of a key as text, in list order: 999 less the weight in 3 digits, the place in the list
    /// in 9 digits, a blank, and the rule line as the engine reads it.
    QStringList items(QStringView key) const;

    const DicStarKeyIndex& starKeys() const { return m_starKeys; }
    /// The slots of the keys "$*" and "*", or -1.
    int dollarStarSlot() const { return m_dollarStarSlot; }
    int starSlot() const { return m_starSlot; }

    /// A rule of the table as the engine applies it, read when the table was built. The views point into
    /// the table and stay valid while it lives.
    struct Rule
    {
        int place = 0;           ///< in the rule list
        int sortKey = 0;         ///< 999 less the weight of the pattern: heavier rules have smaller sort keys
        bool applicable = false; ///< the item is short enough to be applied
        /// The rule line: escape and sort prefix gone, the part before the separator lower-cased unless
        /// the rule is case-sensitive.
        QStringView line;
        QStringView pattern;     ///< trimmed, with its leading "$" when it has one
        QStringView replacement; ///< as written; it may be empty
        bool caseSensitive = false;
        bool starsOnly = false;  ///< a pattern of blanks and stars only
        bool phrase = false;     ///< a pattern of several words
        qsizetype wordCount = 1; ///< the pattern's blank-separated words
        /// For a phrase: the last character other than punctuation that the group of words must end with
        /// (apart from punctuation and trimmed characters) for the pattern to fit it, or -1 when unknown.
        int endCharacter = -1;
        // One-word rules: the word without the "$" of a case-sensitive rule, its kind and its core.
        bool singleStarsOnly = false;
        DicWordKind kind = DicWordKind::Whole;
        QStringView core;
        QStringView lowerCore;
    };
    Rule rule(int id) const;
    /// The place in the rule list and the sort key of a rule, without reading the rest.
    int place(int rule) const { return int(number(rule + kPlace)); }
    int sortKey(int rule) const { return m_store[size_t(rule + kSortKey)]; }
    bool isApplicable(int rule) const { return m_store[size_t(rule + kFlags)] & kApplicable; }

    /// The hash of a key as the table computes it; `hashFrom` goes on from the hash of a text before it.
    static quint32 hashOf(QStringView text) { return finished(hashFrom(kHashSeed, text)); }
    static quint32 hashFrom(quint32 state, QStringView text)
    {
        const char16_t* p = text.utf16();
        const char16_t* const end = p + text.size();
        for (; p != end; ++p)
            state = hashStep(state, *p);
        return state;
    }
    static quint32 hashStep(quint32 state, char16_t c) { return (state ^ c) * 16777619u; }
    static quint32 finished(quint32 state)
    {
        state ^= state >> 15;
        state *= 0x2C1B3C6Du;
        state ^= state >> 12;
        return state;
    }
    static constexpr quint32 kHashSeed = 2166136261u;

private:
    // The store holds blocks of 16-bit units; numbers take two units. A key's block: its length, its number
    // of rules, its characters, then its rules. A rule: the numbers and flags below, its line, and its core
    // lower-cased when that differs from the core. Offsets are counted from the rule's start.
    static constexpr int kKeyHeader = 4;
    enum RuleField {
        kPlace = 0,
        kSize = 2, ///< the units after the header
        kSortKey = 4,
        kFlags = 5,
        kKind = 6,
        kLineLength = 7,
        kPatternStart = 9,
        kPatternLength = 11,
        kReplacementStart = 13,
        kCoreStart = 15,
        kCoreLength = 17,
        kWordCount = 19,
        kEndCharacter = 21,
        kRuleHeader = 23,
    };
    enum Flag : char16_t {
        kCaseSensitive = 1,
        kStarsOnly = 2,
        kPhrase = 4,
        kSingleStarsOnly = 8,
        kApplicable = 16,
        kOwnLowerCore = 32,
    };

    quint32 number(int at) const { return m_store[size_t(at)] | (quint32(m_store[size_t(at) + 1]) << 16); }
    static bool hasLength(const std::vector<quint8>& lengths, qsizetype n)
    {
        return n < qsizetype(lengths.size()) && lengths[size_t(n)];
    }
    QStringView keyView(int slot) const
    {
        return QStringView(m_store.data() + slot + kKeyHeader, qsizetype(number(slot)));
    }
    int findHashed(quint32 hash, QStringView first, QStringView rest) const;

    QStringList m_ruleList;
    common::UninitializedVector<char16_t> m_store;
    int m_keyCount = 0;
    // Open addressing by hash: the hash in the high half, the slot in the low half; 0 is empty.
    common::UninitializedVector<quint64> m_index;
    // A bit for every key's hash, so that most keys that are not there need not be looked up.
    std::vector<quint64> m_keyBits;
    int m_keyBitsShift = 0;
    // m_keyLengths[n]: some key has n characters.
    std::vector<quint8> m_keyLengths;
    std::vector<quint8> m_dollarKeyLengths;
    std::vector<quint8> m_dollarWordKeyLengths;
    DicStarKeyIndex m_starKeys;
    int m_dollarStarSlot = -1;
    int m_starSlot = -1;
    bool m_starRules = false;
    bool m_caseSensitiveRules = false;
};

} // namespace vocitor::dictionaries
