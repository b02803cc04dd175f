#pragma once
// Loaded dictionary sets kept between uses, so that reading a book fragment by fragment does not read
// and parse the same files again for every fragment. An entry is used only while every file of the
// set still has the path, size and modification time (to the nanosecond) it had when it was loaded;
// the result is then the same as a fresh load. The lines kept are bounded in bytes: the sets used
// longest ago go first.

#include <QHash>
#include <QMutex>
#include <QStringList>

namespace vocitor::dictionaries {

class DictionaryCache
{
public:
    static constexpr qsizetype kDefaultMemoryBudget = qsizetype(256) << 20;

    /// Keeps lines up to `memoryBudget` bytes; the set loaded last is kept whatever its size.
    explicit DictionaryCache(qsizetype memoryBudget = kDefaultMemoryBudget) : m_memoryBudget(memoryBudget) {}

    /// The lines `LoadDictionarySet` gives for these arguments, from the cache when still valid.
    QStringList load(const QString& set, const QString& kind, const QString& dicFolder, bool sortRules,
                     bool hashed);
    void clear();
    int hits() const { return m_hits; }
    int misses() const { return m_misses; }
    /// Bytes of the lines kept now.
    qsizetype bytes() const;

    /// The cache the program shares.
    static DictionaryCache& shared();

private:
    struct Entry
    {
        QStringList stamps; ///< "path|size|mtime-ns" of every file of the kind, in set order
        QStringList lines;
        qsizetype bytes = 0;
        quint64 lastUse = 0;
    };
    static QStringList stampsOf(const QString& set, const QString& kind, const QString& dicFolder);

    const qsizetype m_memoryBudget;
    mutable QMutex m_mutex;
    QHash<QString, Entry> m_entries;
    qsizetype m_bytes = 0;
    quint64 m_uses = 0;
    int m_hits = 0;
    int m_misses = 0;
};

} // namespace vocitor::dictionaries
