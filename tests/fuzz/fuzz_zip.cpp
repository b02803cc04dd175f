// The in-memory ZIP reader under EPUB, DOCX and .vok: any archive, every entry read against small limits.
// An entry is never longer than the limits allow, and a failed read always says why.

#include "FuzzSupport.h"
#include "documents/formats/zip/InMemoryZip.h"

using namespace vocitor::documents;
using vocitor::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const qint64 entryLimit = 1 << 20;
    const qint64 totalLimit = 4 << 20;
    InMemoryZip zip(vocitor::fuzz::bytesOf(data, size), entryLimit, totalLimit);
    qint64 total = 0;
    for (const QString& name : zip.names()) {
        require(zip.contains(name), "every listed entry can be found");
        const std::optional<QByteArray> entry = zip.read(name);
        if (entry) {
            require(entry->size() <= entryLimit, "an entry keeps the entry limit");
            total += entry->size();
            require(total <= totalLimit, "all entries keep the total limit");
        } else {
            require(zip.lastFailure() != InMemoryZip::Failure::None, "a failed read says why");
        }
        const QString resolved = InMemoryZip::resolve(name, name);
        require(!resolved.startsWith(u'/') && !resolved.split(u'/').contains(QStringLiteral("..")),
                "a resolved name stays inside the archive");
    }
    return 0;
}
