#pragma once
// The homograph lists (".hmg") of a set in the shared rule hash table: one slot per key, the whole
// source line as payload. A later line with the same key wins.

#include "common/RuleHashTable.h"

#include <QStringList>

namespace vocitor::dictionaries {

class HomographTable
{
public:
    /// Builds the table from the lines of every ".hmg" file of a set, in set order.
    static HomographTable build(const QStringList& hmgLines);

    /// The source line for a word: a key written with "$" matches its exact letter case, any other key
    /// matches in any letter case. Empty when the word is no homograph.
    QString lineFor(QStringView word) const;
    int count() const { return m_count; }
    const common::RuleHashTable& table() const { return m_table; }

    /// The key of a line (before U+0006, "::" or "=", trimmed; lower-cased unless it begins with "$"),
    /// or empty for a blank or comment line.
    static QString keyOf(const QString& line);

private:
    explicit HomographTable(int size) : m_table(size) {}
    common::RuleHashTable m_table;
    int m_count = 0;
};

} // namespace vocitor::dictionaries
