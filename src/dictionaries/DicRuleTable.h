#pragma once
// The rule table of the hashed DIC engine: the rules of a rule list filed by the first word of their
// pattern in the shared rule hash table, so that each text word looks up only the rules that can concern
// it. Built from the rule list in one go; the engine builds one for every call unless the caller keeps
// one for many texts.

#include "common/RuleHashTable.h"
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
    bool hasKeyOfLength(qsizetype n) const { return n < qsizetype(m_keyLengths.size()) && m_keyLengths[n]; }
    /// The slot of a key, or -1.
    int find(QStringView key) const;
    QString keyAt(int slot) const { return m_table.keyAt(slot); }
    int size() const { return m_table.size(); }

    /// The places in the rule list of the rules filed under the key of a slot, in list order.
    const int* rulesBegin(int slot) const { return m_places.data() + m_slotStart[slot]; }
    const int* rulesEnd(int slot) const { return m_places.data() + m_slotStart[slot + 1]; }
    /// 999 less the weight of the rule at a place of the list: heavier rules have smaller sort keys.
    int sortKey(int place) const { return m_sortKeys[place]; }
    /// The length of the item of the rule at a place of the list.
    qsizetype itemLength(int place) const;

    /// The items of a key as text, in list order: 999 less the weight in 3 digits, the place in the list
    /// in 9 digits, a blank, and the rule line as the engine reads it.
    QStringList items(QStringView key) const;

    const DicStarKeyIndex& starKeys() const { return m_starKeys; }
    /// The slots of the keys "$*" and "*", or -1.
    int dollarStarSlot() const { return m_dollarStarSlot; }
    int starSlot() const { return m_starSlot; }

private:
    int slotFor(QStringView key) const;

    QStringList m_ruleList;
    common::RuleHashTable m_table;
    // The rules of slot s are m_places[m_slotStart[s] .. m_slotStart[s + 1]).
    std::vector<int> m_slotStart;
    std::vector<int> m_places;
    std::vector<quint16> m_sortKeys;
    std::vector<quint8> m_lineStart; // where the rule line begins in its list line (prefix, escape)
    // m_keyLengths[n]: some key has n characters.
    std::vector<bool> m_keyLengths;
    DicStarKeyIndex m_starKeys;
    int m_dollarStarSlot = -1;
    int m_starSlot = -1;
    bool m_starRules = false;
    bool m_caseSensitiveRules = false;
};

} // namespace vocitor::dictionaries
