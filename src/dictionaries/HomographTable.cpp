/*
 * Keeps homograph lines in a rule hash table keyed by the first field of each line and answers
 * lookups for single words. build runs every line through keyOf and stores the whole line under
 * that key. lineFor tries the exact-case "$" key before the lower-cased one.
 */
#include "dictionaries/HomographTable.h"

#include "common/KeyValue.h"
#include "common/LowerCase.h"

namespace vocitor::dictionaries {

QString HomographTable::keyOf(const QString& line)
{
    const QString trimmed = line.trimmed();
    // Blank lines and lines that begin with "#" after trimming give an empty key, and build skips
    // them.
    if (trimmed.isEmpty() || trimmed.startsWith(u'#')) return {};
    const QString key = common::splitKeyValue(line).key.trimmed();
    // "$" keys keep their case, because lineFor looks them up with the word exactly as written.
    if (key.isEmpty() || key.startsWith(u'$')) return key;
    return common::lowerCased(key);
}

HomographTable HomographTable::build(const QStringList& hmgLines)
{
    // The table is sized from three times the line count, never from less than 1, so an empty list
    // still gets a table.
    HomographTable table(common::ruleTableSize(3 * int(std::max<qsizetype>(1, hmgLines.size()))));
    for (const QString& line : hmgLines) {
        const QString key = keyOf(line);
        if (key.isEmpty()) continue;
        const int slot = table.m_table.slotFor(key);
        // A negative slot means the key gets no place, and its line is dropped.
        if (slot < 0) continue;
        // The count grows only when an empty slot is first filled, so a repeated key replaces the
        // line without being counted twice.
        if (table.m_table.isEmpty(slot)) ++table.m_count;
        table.m_table.set(slot, key, line);
    }
    return table;
}

QString HomographTable::lineFor(QStringView word) const
{
    // For "Мир" this tries "$Мир" first, then the lower-cased "мир".
    int slot = m_table.find(QString(u'$' + word.toString()));
    if (slot < 0) slot = m_table.find(common::lowerCased(word));
    return slot < 0 ? QString() : m_table.payload(slot);
}

} // namespace vocitor::dictionaries
