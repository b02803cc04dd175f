// DOCX documents. An input that is a ZIP archive is read as the whole document; any other input becomes
// its main text and its notes, so that the WordprocessingML scanner is reached too. A document is read
// whole or refused, bookmarks and pictures lie inside the text, and the bound on the text is kept.

#include "FuzzSupport.h"
#include "documents/ZipWriter.h"
#include "documents/formats/docx/DocxToText.h"

using namespace vocitor::documents;
using vocitor::fuzz::require;

namespace {

QByteArray documentAround(const QByteArray& xml)
{
    ZipWriter zip;
    zip.add(QStringLiteral("word/document.xml"), xml);
    zip.add(QStringLiteral("word/footnotes.xml"), xml);
    zip.add(QStringLiteral("word/endnotes.xml"), xml);
    zip.add(QStringLiteral("word/_rels/document.xml.rels"),
            "<Relationships><Relationship Id=\"rId1\" Target=\"media/image1.png\"/></Relationships>");
    zip.add(QStringLiteral("word/media/image1.png"), "\x89PNG\r\n\x1A\n");
    return zip.finish().value_or(QByteArray());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes = vocitor::fuzz::bytesOf(data, size);
    if (!bytes.startsWith("PK")) bytes = documentAround(bytes);
    const qsizetype bound = 1 << 16;
    const ImportResult result = DocxToText::convert(bytes, true, bound);
    require(result.ok() || result.text.isEmpty(), "a refused document gives no text");
    require(result.text.size() <= bound, "the text keeps the bound");
    for (const ImportedPicture& picture : result.pictures)
        require(picture.position >= 0 && picture.position <= result.text.size(), "pictures lie in the text");
    for (const QString& item : result.bookmarks.split(u'|', Qt::SkipEmptyParts)) {
        const qsizetype start = item.section(u':', 0, 0).toLongLong();
        require(start >= 1 && start <= result.text.size() + 1, "bookmarks lie in the text");
    }
    return 0;
}
