/*
 * Implements the slot table. homeSlot hashes the key with elfHash modulo the size, and slotFor
 * probes downward with wraparound until it meets the key or an empty slot. set and payload write
 * and read a slot's "key U+0003 payload" line. Lookup and insertion share slotFor: a caller
 * inserts by taking the returned slot and calling set on it.
 */
#include "common/RuleHashTable.h"

#include <algorithm>

namespace vocitor::common {

quint32 elfHash(QStringView key)
{
    quint32 h = 0;
    for (QChar unit : key) {
        h = (h << 4) + unit.unicode();
        // The top four bits are mixed into bits 4 to 7 and then cleared, so after each step the
        // hash fits in 28 bits.
        if (const quint32 top = h & 0xF0000000u) {
            h ^= top >> 24;
            h &= ~top;
        }
    }
    return h;
}

int ruleTableSize(int requested)
{
    const auto suits = [](qint64 n) {
        // Only odd candidates reach this test, so trying odd divisors is enough. For example, 15
        // fails at 3 and 17 passes.
        for (qint64 d = 3; d * d < n; d += 2) // an odd number has no even divisor
            if (n % d == 0) return false;
        return true;
    };
    // An even request rounds up to the next odd number. Zero and negative requests become 1.
    qint64 n = std::max(requested, 1) | 1;
    while (!suits(n))
        n += 2;
    return int(n);
}

RuleHashTable::RuleHashTable(int size) : m_slots(std::max(size, 1)) {}

int RuleHashTable::slotFor(QStringView key) const
{
    const int start = homeSlot(key);
    int slot = start;
    do {
        const QString& line = m_slots[slot];
        // An empty slot ends the probe and is returned as the place where the key would be
        // inserted.
        if (line.isEmpty() || keyOf(line) == key) return slot;
        // Steps one slot down; slot 0 wraps to the last slot.
        slot = (slot == 0 ? size() : slot) - 1;
    } while (slot != start);
    return -1;
}

int RuleHashTable::find(QStringView key) const
{
    const int slot = slotFor(key);
    return slot >= 0 && !isEmpty(slot) ? slot : -1;
}

void RuleHashTable::set(int slot, QStringView key, QStringView payload)
{
    QString& line = m_slots[slot];
    line.clear();
    line.reserve(key.size() + 1 + payload.size());
    line.append(key).append(kSeparator).append(payload);
}

QString RuleHashTable::payload(int slot) const
{
    const QString& line = m_slots[slot];
    const QStringView key = keyOf(line);
    // key.data() minus line.data() counts the leading separators that keyOf skipped, and the +1
    // steps over the key's separator. A line without a separator gives size+1, hence an empty
    // payload.
    const qsizetype after = key.data() - line.data() + key.size() + 1;
    return after <= line.size() ? line.sliced(after) : QString();
}

QStringView RuleHashTable::keyOf(QStringView line)
{
    qsizetype begin = 0;
    while (begin < line.size() && line[begin] == kSeparator)
        ++begin;
    const qsizetype end = line.indexOf(kSeparator, begin);
    return line.sliced(begin, (end < 0 ? line.size() : end) - begin);
}

} // namespace vocitor::common
