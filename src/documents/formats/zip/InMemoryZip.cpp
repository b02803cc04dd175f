#include "documents/formats/zip/InMemoryZip.h"

#include <QUrl>
#include <zip.h>

namespace vocitor::documents {

InMemoryZip::InMemoryZip(QByteArray bytes, qint64 entryLimit, qint64 totalLimit)
    : m_bytes(std::move(bytes)), m_entryLimit(entryLimit), m_totalLeft(totalLimit)
{
    if (m_bytes.isEmpty()) return; // libzip would take it for a new, empty archive
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source =
        zip_source_buffer_create(m_bytes.constData(), zip_uint64_t(m_bytes.size()), 0, &error);
    if (source) {
        m_archive = zip_open_from_source(source, ZIP_RDONLY, &error);
        if (!m_archive) zip_source_free(source);
    }
    zip_error_fini(&error);
    if (!m_archive) return;
    const zip_int64_t count = zip_get_num_entries(m_archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(m_archive, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (!name) continue;
        const QString entry = QString::fromUtf8(name);
        m_names.append(entry);
        m_index.insert(key(entry), i); // the first of two entries with one name wins
    }
}

InMemoryZip::~InMemoryZip()
{
    if (m_archive) zip_discard(m_archive);
}

QString InMemoryZip::key(const QString& name)
{
    QString k = name;
    k.replace(u'\\', u'/');
    while (k.startsWith(u'/'))
        k.remove(0, 1);
    if (k.startsWith(QLatin1StringView("./"))) k.remove(0, 2);
    return k.toLower();
}

QStringList InMemoryZip::names() const
{
    return m_names;
}

bool InMemoryZip::contains(const QString& name) const
{
    return m_index.contains(key(name));
}

std::optional<QByteArray> InMemoryZip::read(const QString& name)
{
    const auto found = m_index.constFind(key(name));
    m_failure = Failure::NoEntry;
    if (!m_archive || found == m_index.cend()) return std::nullopt;
    const zip_uint64_t index = zip_uint64_t(*found);
    zip_stat_t stat;
    zip_stat_init(&stat);
    qint64 expected = 0;
    if (zip_stat_index(m_archive, index, 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE))
        expected = qint64(stat.size);
    const qint64 limit = std::min(m_entryLimit, m_totalLeft);
    m_failure = Failure::TooLarge;
    if (expected > limit) return std::nullopt;
    m_failure = Failure::Damaged;
    zip_file_t* file = zip_fopen_index(m_archive, index, 0);
    if (!file) return std::nullopt;
    QByteArray data;
    data.reserve(std::min<qint64>(expected, 64 * 1024 * 1024)); // the stored size is only a hint
    char chunk[64 * 1024];
    Failure failure = Failure::None;
    while (true) {
        const zip_int64_t got = zip_fread(file, chunk, sizeof chunk);
        if (got < 0) {
            failure = Failure::Damaged; // damaged data or a checksum that does not match
            break;
        }
        if (got == 0) break;
        // The stored size may lie; what counts is what inflates.
        if (data.size() + got > limit) {
            failure = Failure::TooLarge;
            break;
        }
        data.append(chunk, qsizetype(got));
    }
    // A checksum is checked only at the end of the data.
    if (zip_fclose(file) != 0 && failure == Failure::None) failure = Failure::Damaged;
    m_failure = failure;
    if (failure != Failure::None) return std::nullopt;
    m_totalLeft -= data.size();
    return data;
}

QString InMemoryZip::resolve(const QString& fromEntry, const QString& reference)
{
    QString ref = reference;
    if (const qsizetype hash = ref.indexOf(u'#'); hash >= 0) ref.truncate(hash);
    ref = QUrl::fromPercentEncoding(ref.toUtf8());
    ref.replace(u'\\', u'/');
    QStringList parts;
    const auto walk = [&parts](const QString& path) {
        for (const QString& part : path.split(u'/', Qt::SkipEmptyParts)) {
            if (part == QLatin1StringView("..")) {
                if (!parts.isEmpty()) parts.removeLast();
            } else if (part != QLatin1StringView("."))
                parts.append(part);
        }
    };
    if (!ref.startsWith(u'/')) {
        // The folder of the entry, itself named with steps such as "a/../b/c.xhtml" in some archives.
        QString from = fromEntry;
        from.replace(u'\\', u'/');
        walk(from);
        if (!parts.isEmpty()) parts.removeLast(); // the entry's own name; its folder remains
    }
    walk(ref);
    return parts.join(u'/');
}

} // namespace vocitor::documents
