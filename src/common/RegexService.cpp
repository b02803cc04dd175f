/*
 * Keeps one process-wide cache of compiled expressions, keyed by pattern text and option bits and
 * guarded by a mutex. compile() asks the cache, which either returns the stored Regex (sharing its
 * compiled code) or compiles a new one and inserts it. When the capacity is reached, the half with
 * the oldest use stamps is dropped first. Recency is a counter bumped on every hit and insert, not
 * a time.
 */
#include "common/RegexService.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <pcre2.h>

#include <algorithm>
#include <vector>

namespace vocitor::common {

namespace {

struct CacheKey
{
    QString pattern;
    unsigned options = 0;
    bool operator==(const CacheKey&) const = default;
};

size_t qHash(const CacheKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.pattern, key.options);
}

struct CacheEntry
{
    Regex regex;
    quint64 lastUse = 0;
};

class Cache
{
public:
    Regex get(const QString& pattern, Regex::Options options)
    {
        // The same pattern under different options makes separate entries.
        const CacheKey key{pattern, unsigned(options.toInt())};
        {
            QMutexLocker lock(&m_mutex);
            auto it = m_entries.find(key);
            if (it != m_entries.end()) {
                // Every stamp comes from ++m_clock under the lock, so stamps are distinct and
                // strictly increasing.
                it->lastUse = ++m_clock;
                return it->regex;
            }
        }
        // Compiling outside the lock lets threads compile different patterns at once.
        Regex compiled(pattern, options);
        // Two threads that miss the same key both compile it. The second insert replaces the first
        // with an equivalent result, so the only cost is the extra compile.
        QMutexLocker lock(&m_mutex);
        // Evicting before inserting keeps the size at or below CacheCapacity. Invalid patterns are
        // stored like valid ones.
        if (m_entries.size() >= RegexService::CacheCapacity) dropOlderHalf();
        m_entries.insert(key, {compiled, ++m_clock});
        return compiled;
    }

    qsizetype size()
    {
        QMutexLocker lock(&m_mutex);
        return m_entries.size();
    }

    void clear()
    {
        QMutexLocker lock(&m_mutex);
        m_entries.clear();
    }

private:
    void dropOlderHalf()
    {
        std::vector<quint64> uses;
        uses.reserve(m_entries.size());
        for (const CacheEntry& entry : std::as_const(m_entries))
            uses.push_back(entry.lastUse);
        // With 4096 entries the middle is index 2048. The 2048 entries whose stamps are below that
        // stamp are removed, leaving 2048 before the new insert.
        auto middle = uses.begin() + uses.size() / 2;
        std::nth_element(uses.begin(), middle, uses.end());
        const quint64 limit = *middle;
        m_entries.removeIf([limit](const auto& it) { return it.value().lastUse < limit; });
    }

    QMutex m_mutex;
    QHash<CacheKey, CacheEntry> m_entries;
    quint64 m_clock = 0;
};

Cache& cache()
{
    // A function-local static is constructed once, on first use, and C++ guarantees that
    // initialization even under concurrent calls.
    static Cache instance;
    return instance;
}

} // namespace

Regex RegexService::compile(const QString& pattern, Regex::Options options)
{
    return cache().get(pattern, options);
}

QString RegexService::errorText(const QString& pattern, Regex::Options options)
{
    return compile(pattern, options).errorText();
}

bool RegexService::isJitAvailable()
{
    uint32_t jit = 0;
    // A negative return means the library does not know the query. A non-zero value means JIT
    // support was built in.
    return pcre2_config(PCRE2_CONFIG_JIT, &jit) >= 0 && jit != 0;
}

qsizetype RegexService::cacheSize()
{
    return cache().size();
}

void RegexService::clearCache()
{
    cache().clear();
}

} // namespace vocitor::common
