#pragma once
// Reads a ZIP container (EPUB, DOCX) from memory. Nothing is ever unpacked to disk, so no entry name can
// become a path, and every entry is read against a size limit, so a small file that inflates to gigabytes is
// refused instead of filling the memory. Names are looked up without regard to case or slash direction.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

struct zip;
struct zip_source;

namespace vocitor::documents {

class InMemoryZip
{
public:
    static constexpr qint64 kDefaultEntryLimit = 256LL * 1024 * 1024;
    static constexpr qint64 kDefaultTotalLimit = 1024LL * 1024 * 1024;

    /// Keeps a reference to `bytes` (Qt shares the data), which must not change while this object lives.
    explicit InMemoryZip(QByteArray bytes, qint64 entryLimit = kDefaultEntryLimit,
                         qint64 totalLimit = kDefaultTotalLimit);
    ~InMemoryZip();
    InMemoryZip(const InMemoryZip&) = delete;
    InMemoryZip& operator=(const InMemoryZip&) = delete;

    /// False for data that is no readable ZIP archive (truncated, damaged, not a ZIP at all).
    bool isOpen() const { return m_archive != nullptr; }
    QStringList names() const;
    bool contains(const QString& name) const;
    /// Why the last read() gave nothing.
    enum class Failure { None, NoEntry, Damaged, TooLarge };

    /// The entry's bytes; nothing when there is no such entry, it is damaged or over a limit, and then
    /// lastFailure() says which.
    std::optional<QByteArray> read(const QString& name);
    Failure lastFailure() const { return m_failure; }

    /// "OEBPS/Text/../Images/a%20b.png" -> "OEBPS/Images/a b.png": a reference resolved against the folder
    /// of `fromEntry`. Steps above the root stay at the root; the fragment is dropped.
    static QString resolve(const QString& fromEntry, const QString& reference);

private:
    static QString key(const QString& name);

    QByteArray m_bytes;
    zip* m_archive = nullptr;
    QHash<QString, qint64> m_index;
    QStringList m_names;
    qint64 m_entryLimit;
    qint64 m_totalLeft;
    Failure m_failure = Failure::None;
};

} // namespace vocitor::documents
