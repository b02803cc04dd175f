#pragma once
// An open-addressing table of text lines, used for rule keys, homograph keys and the spelling table.
// Each used slot holds "key" U+0003 "payload". A key starts at its hash slot and probes one slot down,
// wrapping from slot 0 to the last one; the first empty slot ends a search.

#include <QList>
#include <QString>

namespace vocitor::common {

/// The classic ELF hash over UTF-16 code units, in 32-bit unsigned arithmetic.
quint32 elfHash(QStringView key);

/// The table size for a requested size (three times the number of entries, or a fixed size): the smallest
/// odd number not below it that has no divisor d >= 3 with d * d below the number. Odd squares of primes
/// such as 9 and 25 therefore qualify.
int ruleTableSize(int requested);

class RuleHashTable
{
public:
    static constexpr QChar kSeparator{u'\u0003'};

    /// A table of exactly `size` slots (at least one); see ruleTableSize().
    explicit RuleHashTable(int size);

    int size() const { return int(m_slots.size()); }
    int homeSlot(QStringView key) const { return int(elfHash(key) % quint32(m_slots.size())); }

    /// The slot that holds the key, or else the empty slot where it would go; -1 when the table is full
    /// and lacks the key.
    int slotFor(QStringView key) const;
    /// The slot that holds the key, or -1.
    int find(QStringView key) const;

    bool isEmpty(int slot) const { return m_slots[slot].isEmpty(); }
    /// Stores key U+0003 payload in the slot, replacing what was there.
    void set(int slot, QStringView key, QStringView payload);
    /// The whole text of a slot, as stored.
    const QString& line(int slot) const { return m_slots[slot]; }
    void setLine(int slot, const QString& line) { m_slots[slot] = line; }

    /// The key of a slot: the text before the first U+0003 that follows any leading U+0003 characters.
    QString keyAt(int slot) const { return keyOf(m_slots[slot]).toString(); }
    /// The text after the key's U+0003; empty when the slot has no separator.
    QString payload(int slot) const;

private:
    static QStringView keyOf(QStringView line);
    QList<QString> m_slots;
};

} // namespace vocitor::common
