#include "dictionaries/DicRuleTable.h"

#include "common/CharClasses.h"
#include "dictionaries/DicPattern.h"
#include "dictionaries/DicRuleLine.h"
#include "dictionaries/DictionarySet.h"

#include <limits>

namespace vocitor::dictionaries {

DicRuleTable::DicRuleTable(const QStringList& ruleList)
    : m_ruleList(ruleList),
      m_table(common::ruleTableSize(
          int(std::min<qsizetype>(ruleList.size() * qsizetype(3), std::numeric_limits<int>::max() / 2)))),
      m_sortKeys(ruleList.size(), 0), m_lineStart(ruleList.size(), 0)
{
    const qsizetype count = ruleList.size();
    std::vector<int> slotOfPlace(count, -1);
    std::vector<int> rulesInSlot(m_table.size() + 1, 0);
    QString loweredKey;

    for (qsizetype place = 0; place < count; ++place) {
        const QString& listLine = ruleList[place];
        const QStringView fileLine = DicRuleLine::withoutSortPrefix(listLine);
        QStringView line = fileLine;
        if (line.isEmpty()) continue;
        if (line.front() == u'#') {
            if (!line.contains(u"##")) continue;
            line = line.sliced(1);
        }
        qsizetype separatorLength = 0;
        const qsizetype separator =
            DicRuleLine::findSeparator(line, DicRuleLine::Separators::Words, &separatorLength);
        if (separator < 0) continue;
        const QStringView pattern = trimmedRulePart(line.left(separator));
        const bool caseSensitive = line.startsWith(u'$');
        if (pattern.isEmpty() || pattern == u"*") continue;
        // With the "$" gone nothing would be left to compare, and the rule would hit every word.
        if (caseSensitive && (pattern == u"$" || pattern == u"$*")) continue;

        if (pattern.contains(u'*')) m_starRules = true;
        if (pattern.size() > 1 && pattern[0] == u'$' && pattern[1] != u'$') m_caseSensitiveRules = true;

        qsizetype wordEnd = 0;
        while (wordEnd < pattern.size() && !common::isBlank(pattern[wordEnd]))
            ++wordEnd;
        QStringView key = pattern.first(wordEnd);
        if (!caseSensitive) {
            lowerCasedInto(key, loweredKey);
            key = loweredKey;
        }
        // The table ends a key at U+0003: such a key could never be found.
        if (key.contains(common::RuleHashTable::kSeparator)) continue;
        const int slot = slotFor(key);
        if (slot < 0) continue; // cannot happen: the table has three slots for every line
        if (m_table.isEmpty(slot)) {
            m_table.set(slot, key, {});
            if (qsizetype(m_keyLengths.size()) <= key.size()) m_keyLengths.resize(key.size() + 1, false);
            m_keyLengths[key.size()] = true;
            if (key == u"$*")
                m_dollarStarSlot = slot;
            else if (key == u"*")
                m_starSlot = slot;
            else if (key.contains(u'*'))
                m_starKeys.add(key, slot);
        }
        slotOfPlace[place] = slot;
        ++rulesInSlot[slot + 1];
        m_lineStart[place] = quint8(line.data() - listLine.data());
        // Weighed as written in the file, with the "#" of an escape.
        const qsizetype escape = line.data() - fileLine.data();
        m_sortKeys[place] =
            quint16(999 - DicPatternWeight(trimmedRulePart(fileLine.first(separator + escape))));
    }

    for (size_t s = 1; s < rulesInSlot.size(); ++s)
        rulesInSlot[s] += rulesInSlot[s - 1];
    m_slotStart = rulesInSlot;
    m_places.resize(size_t(m_slotStart.back()));
    for (qsizetype place = 0; place < count; ++place) {
        if (slotOfPlace[place] >= 0) m_places[size_t(rulesInSlot[slotOfPlace[place]]++)] = int(place);
    }
}

int DicRuleTable::find(QStringView key) const
{
    if (!hasKeyOfLength(key.size())) return -1;
    const int slot = slotFor(key);
    return slot >= 0 && !m_table.isEmpty(slot) ? slot : -1;
}

int DicRuleTable::slotFor(QStringView key) const
{
    // RuleHashTable::slotFor() probes the same way; comparing the stored key in place saves looking for
    // its end in every slot passed, which counts when every word of a book asks a dozen times.
    const int start = m_table.homeSlot(key);
    int slot = start;
    do {
        const QString& line = m_table.line(slot);
        if (line.isEmpty()) return slot;
        if (line.size() > key.size() && line[key.size()] == common::RuleHashTable::kSeparator &&
            QStringView(line).first(key.size()) == key)
            return slot;
        slot = (slot == 0 ? m_table.size() : slot) - 1;
    } while (slot != start);
    return -1;
}

qsizetype DicRuleTable::itemLength(int place) const
{
    return 13 + m_ruleList[place].size() - m_lineStart[place];
}

QStringList DicRuleTable::items(QStringView key) const
{
    QStringList items;
    const int slot = find(key);
    if (slot < 0) return items;
    for (const int* place = rulesBegin(slot); place != rulesEnd(slot); ++place) {
        const DicRuleLine rule(m_ruleList[*place], DicRuleLine::Separators::Words);
        items.append(
            QStringLiteral("%1%2 ").arg(sortKey(*place), 3, 10, QChar(u'0')).arg(*place, 9, 10, QChar(u'0')) +
            rule.line());
    }
    return items;
}

} // namespace vocitor::dictionaries
