#pragma once
// Builds small ZIP containers for the importer tests, entry by entry, through libzip.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>
#include <QTemporaryDir>
#include <zip.h>

namespace vocitor::documents::tests {

using ZipEntries = QList<QPair<QString, QByteArray>>;

inline QByteArray makeZip(const ZipEntries& entries)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fixture.zip"));
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) return {};
    for (const auto& [name, data] : entries) {
        // libzip reads the data at zip_close, so each buffer is copied for it to own.
        void* copy = malloc(size_t(std::max<qsizetype>(data.size(), 1)));
        memcpy(copy, data.constData(), size_t(data.size()));
        zip_source_t* source = zip_source_buffer(archive, copy, zip_uint64_t(data.size()), 1);
        zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
    }
    zip_close(archive);
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// The archive with the stored checksum of one entry changed, in its local and its central header: the
/// entry's data is intact, but no longer matches.
inline QByteArray withBadChecksum(QByteArray zip, const QString& entry)
{
    const auto word = [&zip](qsizetype at) {
        return quint32(quint8(zip[at])) | quint32(quint8(zip[at + 1])) << 8;
    };
    const QByteArray name = entry.toUtf8();
    for (qsizetype at = zip.indexOf("PK\x01\x02"); at >= 0; at = zip.indexOf("PK\x01\x02", at + 4)) {
        if (zip.mid(at + 46, word(at + 28)) != name) continue;
        const qsizetype local = qsizetype(word(at + 42) | word(at + 44) << 16);
        zip[at + 16] = char(zip[at + 16] ^ 0x5A);
        zip[local + 14] = char(zip[local + 14] ^ 0x5A);
    }
    return zip;
}

} // namespace vocitor::documents::tests
