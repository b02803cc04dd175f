/*
 * Collects entries as name, bytes and compression choice, and builds the archive only in finish.
 * libzip writes into a growable buffer source, each entry is added from its bytes in place, and
 * after zip_close the buffer is read back as one QByteArray. On any failure the archive and buffer
 * are released, nothing is returned, and error holds the step's name and libzip's message.
 */
#include "documents/ZipWriter.h"

#include <zip.h>

#include <cstdio>

namespace vocitor::documents {

void ZipWriter::add(const QString& name, const QByteArray& data, bool deflate)
{
    // Only records the entry; in finish a later entry with the same name replaces an earlier one
    // (ZIP_FL_OVERWRITE).
    m_entries << Entry{name, data, deflate};
}

std::optional<QByteArray> ZipWriter::finish(QString* error) const
{
    const auto fail = [error](const char* what, zip_error_t* zipError) -> std::optional<QByteArray> {
        if (error)
            *error = QString::fromUtf8(what) + QStringLiteral(": ") +
                     QString::fromUtf8(zipError ? zip_error_strerror(zipError) : "");
        return std::nullopt;
    };

    zip_error_t zipError;
    zip_error_init(&zipError);
    // An empty, growable buffer source; ZIP_TRUNCATE starts an empty archive in it.
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &zipError);
    if (!buffer) {
        auto r = fail("zip buffer", &zipError);
        zip_error_fini(&zipError);
        return r;
    }
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &zipError);
    if (!archive) {
        auto r = fail("zip open", &zipError);
        zip_error_fini(&zipError);
        zip_source_free(buffer);
        return r;
    }
    zip_error_fini(&zipError);
    zip_source_keep(buffer); // it must outlive zip_close, which writes into it

    for (const Entry& entry : m_entries) {
        zip_source_t* data =
            zip_source_buffer(archive, entry.data.constData(), zip_uint64_t(entry.data.size()), 0);
        const QByteArray name = entry.name.toUtf8();
        const zip_int64_t index =
            data ? zip_file_add(archive, name.constData(), data, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) : -1;
        if (index < 0) {
            if (data) zip_source_free(data);
            auto r = fail("zip add", zip_get_error(archive));
            // zip_discard drops the archive's hold on the buffer, and zip_source_free drops the
            // extra reference taken by zip_source_keep.
            zip_discard(archive);
            zip_source_free(buffer);
            return r;
        }
        zip_set_file_compression(archive, zip_uint64_t(index), entry.deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE,
                                 0);
    }
    if (zip_close(archive) != 0) {
        auto r = fail("zip close", zip_get_error(archive));
        zip_discard(archive);
        zip_source_free(buffer);
        return r;
    }

    std::optional<QByteArray> result;
    // The buffer now holds the finished archive. Its size comes from seeking to the end, and all
    // of it is then read in one call, which must return every byte.
    if (zip_source_open(buffer) == 0) {
        if (zip_source_seek(buffer, 0, SEEK_END) == 0) {
            const zip_int64_t size = zip_source_tell(buffer);
            if (size >= 0 && zip_source_seek(buffer, 0, SEEK_SET) == 0) {
                QByteArray bytes(qsizetype(size), Qt::Uninitialized);
                if (zip_source_read(buffer, bytes.data(), zip_uint64_t(size)) == size)
                    result = std::move(bytes);
            }
        }
        zip_source_close(buffer);
    }
    if (!result && error) *error = QStringLiteral("zip read back");
    zip_source_free(buffer);
    return result;
}

} // namespace vocitor::documents
