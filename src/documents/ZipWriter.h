#pragma once
// Builds a ZIP archive in memory, so that the caller can write it to its file in one atomic step.

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace vocitor::documents {

class ZipWriter
{
public:
    /// Adds an entry; its name is stored in UTF-8. Deflated unless `deflate` is false (stored).
    void add(const QString& name, const QByteArray& data, bool deflate = true);

    /// The whole archive; nothing, with a reason in `error`, when libzip fails.
    std::optional<QByteArray> finish(QString* error = nullptr) const;

private:
    struct Entry
    {
        QString name;
        QByteArray data;
        bool deflate = true;
    };
    QList<Entry> m_entries;
};

} // namespace vocitor::documents
