// EPUB books. An input that is a ZIP archive is read as the whole book; any other input becomes the one
// chapter of a small book around it, so that the markup of chapters and packages is reached too. A book
// is read whole or refused, pictures lie inside the text, and the bound on the text is kept.

#include "FuzzSupport.h"
#include "documents/ZipWriter.h"
#include "documents/formats/epub/EpubToText.h"

using namespace vocitor::documents;
using vocitor::fuzz::require;

namespace {

QByteArray bookAround(const QByteArray& chapter)
{
    ZipWriter zip;
    zip.add(QStringLiteral("mimetype"), "application/epub+zip", false);
    zip.add(QStringLiteral("META-INF/container.xml"),
            "<container><rootfiles><rootfile full-path=\"OEBPS/content.opf\"/></rootfiles></container>");
    zip.add(QStringLiteral("OEBPS/content.opf"),
            "<package><metadata><dc:title>T</dc:title><dc:creator opf:role=\"aut\">A</dc:creator></metadata>"
            "<manifest><item id=\"c\" href=\"Text/c.xhtml\"/><item id=\"p\" href=\"Images/p.png\"/>"
            "</manifest><spine><itemref idref=\"c\"/><itemref idref=\"c\"/></spine></package>");
    zip.add(QStringLiteral("OEBPS/Text/c.xhtml"), chapter);
    zip.add(QStringLiteral("OEBPS/Images/p.png"), "\x89PNG\r\n\x1A\n");
    return zip.finish().value_or(QByteArray());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes = vocitor::fuzz::bytesOf(data, size);
    if (!bytes.startsWith("PK")) bytes = bookAround(bytes);
    const qsizetype bound = 1 << 16;
    const ImportResult result = EpubToText::convert(bytes, true, bound);
    require(result.ok() || result.text.isEmpty(), "a refused book gives no text");
    require(result.text.size() <= bound, "the text keeps the bound");
    for (const ImportedPicture& picture : result.pictures)
        require(picture.position >= 0 && picture.position <= result.text.size(), "pictures lie in the text");
    return 0;
}
