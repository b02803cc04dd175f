/*
 * Keeps the lines LoadDictionarySet returns under a key made of all its arguments, and checks the
 * stamps of the files of that kind on every call. A hit needs the same stamps in the same order.
 * The mutex is held only for the lookup and for storing. The load itself runs unlocked, so two
 * threads that miss at once both load, and the later insert replaces the earlier. Entries used
 * longest ago are evicted by an estimate of their bytes.
 */
#include "dictionaries/DictionaryCache.h"

#include "dictionaries/DictionarySet.h"

#include <QFileInfo>

#include <sys/stat.h>

namespace vocitor::dictionaries {

namespace {

QString stampOf(const QString& path)
{
    struct stat st
    {
    };
    // A missing file still gets a stamp, so its appearing later invalidates the entry.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return path + QStringLiteral("|missing");
    // The stamp also carries the inode, so a file replaced by one of equal size and time still
    // counts as changed.
    const qint64 ns = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return path + u'|' + QString::number(qint64(st.st_size)) + u'|' + QString::number(ns) + u'|' +
           QString::number(qulonglong(st.st_ino));
}

} // namespace

QStringList DictionaryCache::stampsOf(const QString& set, const QString& kind, const QString& dicFolder)
{
    QStringList stamps;
    // kind.mid(1) drops the dot; only files of this kind are stamped, so a changed file of another
    // kind keeps the entry valid.
    for (const QString& name : DictionarySetNames(set))
        if (QFileInfo(name).suffix().compare(kind.mid(1), Qt::CaseInsensitive) == 0)
            stamps << stampOf(DictionaryPath(name, dicFolder));
    return stamps;
}

QStringList DictionaryCache::load(const QString& set, const QString& kind, const QString& dicFolder,
                                  bool sortRules, bool hashed)
{
    const QString key = set + u'\u0003' + kind + u'\u0003' + dicFolder + u'\u0003' +
                        QChar(sortRules ? u'1' : u'0') + QChar(hashed ? u'1' : u'0');
    const QStringList stamps = stampsOf(set, kind, dicFolder);
    {
        QMutexLocker lock(&m_mutex);
        const auto it = m_entries.find(key);
        if (it != m_entries.end() && it->stamps == stamps) {
            // Every hit takes a fresh, larger use number, which is what the eviction below
            // compares.
            ++m_hits;
            it->lastUse = ++m_uses;
            return it->lines;
        }
    }
    QStringList lines = LoadDictionarySet(set, kind, dicFolder, sortRules, hashed);
    // The estimate is one QString plus 32 bytes per line, plus two bytes per UTF-16 character:
    // 1000 lines of 20 characters give 1000 × (sizeof(QString) + 32) + 40000.
    qsizetype bytes = lines.size() * qsizetype(sizeof(QString) + 32);
    for (const QString& line : lines)
        bytes += line.size() * 2;
    QMutexLocker lock(&m_mutex);
    ++m_misses;
    if (const auto old = m_entries.constFind(key); old != m_entries.constEnd()) {
        m_bytes -= old->bytes;
        m_entries.erase(old);
    }
    // The sets used longest ago make room; the one loaded now stays whatever it takes.
    m_bytes += bytes;
    // The new entry is not inserted yet, so it cannot be evicted; if it alone exceeds the budget,
    // every other entry goes and m_bytes stays over it.
    while (!m_entries.isEmpty() && m_bytes > m_memoryBudget) {
        auto oldest = m_entries.begin();
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
            if (it->lastUse < oldest->lastUse) oldest = it;
        m_bytes -= oldest->bytes;
        m_entries.erase(oldest);
    }
    m_entries.insert(key, Entry{stamps, lines, bytes, ++m_uses});
    return lines;
}

void DictionaryCache::clear()
{
    QMutexLocker lock(&m_mutex);
    // The hit and miss counters are not reset.
    m_entries.clear();
    m_bytes = 0;
}

qsizetype DictionaryCache::bytes() const
{
    QMutexLocker lock(&m_mutex);
    return m_bytes;
}

DictionaryCache& DictionaryCache::shared()
{
    static DictionaryCache cache;
    return cache;
}

} // namespace vocitor::dictionaries
