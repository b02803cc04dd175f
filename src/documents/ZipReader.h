#pragma once
// Reads ZIP containers (.vok documents, and the e-book and office formats) entirely in memory.
// Entry names are only looked up, never turned into paths, and every read stays within size limits,
// so neither a hostile name nor a decompression bomb can reach the disk or exhaust the memory.

#include <QByteArray>
#include <QString>

#include <optional>

struct zip;

namespace vocitor::documents {

class ZipReader
{
public:
    struct Limits
    {
        qint64 archiveBytes = qint64(1) << 30; ///< the archive file itself
        qint64 entryBytes = qint64(256) << 20; ///< one entry, uncompressed
        qint64 totalBytes = qint64(1) << 30;   ///< all entries read through one reader
    };

    ZipReader();
    explicit ZipReader(Limits limits);
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    /// Opens an archive held in memory; false when it is not a readable ZIP archive.
    bool open(QByteArray archive);
    /// Reads the file (at most the archive limit) and opens it; false when either fails.
    bool openFile(const QString& path);

    qsizetype count() const;
    /// The entry's name as stored (UTF-8 or the old DOS code page, decoded).
    QString name(qsizetype index) const;
    /// The first entry whose name equals `name` without regard to case, "\" counting as "/"; -1 for none.
    qsizetype find(QStringView name) const;
    /// The first entry whose name ends with `suffix` without regard to case; -1 for none.
    qsizetype findEnding(QStringView suffix) const;

    /// The entry's bytes; nothing when the entry is damaged or would break a limit.
    std::optional<QByteArray> read(qsizetype index) const;

private:
    void close();

    Limits m_limits;
    QByteArray m_archive; ///< libzip reads from this buffer while the archive is open
    struct zip* m_zip = nullptr;
    mutable qint64 m_readBytes = 0;
};

} // namespace vocitor::documents
