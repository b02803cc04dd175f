/*
 * Keeps a whole ZIP archive in a byte buffer that libzip reads in place, looks entries up by index
 * or name, and hands out their uncompressed bytes. open and openFile first close any previous
 * archive, and while none is open the queries return 0, empty, -1 or nothing. Each successful read
 * adds its size to a running total that all later reads share, so the entry and total limits bound
 * what one reader hands out.
 */
#include "documents/ZipReader.h"

#include <QFile>

#include <zip.h>

namespace vocitor::documents {

namespace {

QString normalisedName(QStringView name)
{
    QString n = name.toString();
    n.replace(u'\\', u'/');
    return n;
}

} // namespace

ZipReader::ZipReader() = default;

ZipReader::ZipReader(Limits limits) : m_limits(limits) {}

ZipReader::~ZipReader()
{
    close();
}

void ZipReader::close()
{
    // The archive is discarded, because nothing was written; this happens before m_archive is
    // cleared, since libzip reads from that buffer.
    if (m_zip)
        zip_discard(m_zip);
    m_zip = nullptr;
    m_archive.clear();
    m_readBytes = 0;
}

bool ZipReader::open(QByteArray archive)
{
    close();
    if (archive.size() > m_limits.archiveBytes)
        return false;
    m_archive = std::move(archive);
    zip_error_t error;
    zip_error_init(&error);
    // With freep 0, libzip never frees this memory: m_archive owns it and must stay unchanged
    // while m_zip is open.
    zip_source_t* source = zip_source_buffer_create(m_archive.constData(), zip_uint64_t(m_archive.size()), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        m_archive.clear();
        return false;
    }
    m_zip = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!m_zip) {
        // When opening fails, the source is still the caller's to free.
        zip_source_free(source);
        m_archive.clear();
    }
    zip_error_fini(&error);
    return m_zip != nullptr;
}

bool ZipReader::openFile(const QString& path)
{
    close();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > m_limits.archiveBytes)
        return false;
    return open(file.readAll());
}

qsizetype ZipReader::count() const
{
    // libzip answers -1 on error; clamping to zero makes loops over the entries run none.
    return m_zip ? qsizetype(qMax<zip_int64_t>(0, zip_get_num_entries(m_zip, 0))) : 0;
}

QString ZipReader::name(qsizetype index) const
{
    if (!m_zip || index < 0 || index >= count())
        return {};
    const char* name = zip_get_name(m_zip, zip_uint64_t(index), ZIP_FL_ENC_GUESS);
    return name ? QString::fromUtf8(name) : QString();
}

qsizetype ZipReader::find(QStringView wanted) const
{
    const QString target = normalisedName(wanted);
    for (qsizetype i = 0; i < count(); ++i)
        if (normalisedName(name(i)).compare(target, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

qsizetype ZipReader::findEnding(QStringView suffix) const
{
    for (qsizetype i = 0; i < count(); ++i)
        if (name(i).endsWith(suffix, Qt::CaseInsensitive))
            return i;
    return -1;
}

std::optional<QByteArray> ZipReader::read(qsizetype index) const
{
    if (!m_zip || index < 0 || index >= count())
        return std::nullopt;
    // Remaining budget: with 900 MiB already read under the default limits, limit is min(256 MiB,
    // 124 MiB) = 124 MiB. Once the total is spent, limit is zero or negative and every non-empty
    // read fails.
    const qint64 limit = qMin(m_limits.entryBytes, m_limits.totalBytes - m_readBytes);
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(m_zip, zip_uint64_t(index), 0, &stat) != 0)
        return std::nullopt;
    // Rejects an entry whose recorded size already breaks the limit, before decompressing
    // anything.
    if ((stat.valid & ZIP_STAT_SIZE) && stat.size > zip_uint64_t(qMax<qint64>(0, limit)))
        return std::nullopt;
    zip_file_t* file = zip_fopen_index(m_zip, zip_uint64_t(index), 0);
    if (!file)
        return std::nullopt;
    QByteArray data;
    if (stat.valid & ZIP_STAT_SIZE)
        data.reserve(qsizetype(stat.size));
    char buffer[64 * 1024];
    bool ok = true;
    for (;;) {
        const zip_int64_t n = zip_fread(file, buffer, sizeof buffer);
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
        // The stored size may lie: the limit holds for what actually comes out.
        if (data.size() + n > limit) {
            ok = false;
            break;
        }
        data.append(buffer, qsizetype(n));
    }
    if (zip_fclose(file) != 0)
        ok = false;
    if (!ok)
        return std::nullopt;
    // Only successful reads count toward the total.
    m_readBytes += data.size();
    return data;
}

} // namespace vocitor::documents
