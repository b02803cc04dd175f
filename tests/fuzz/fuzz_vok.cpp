// .vok documents. An input that is a ZIP archive is read as the whole file; any other input becomes the
// content entry of a document around it, so that the content scanner and the rich text are reached too.
// A document is read whole or not at all: a refused one leaves the editor's text as it was.

#include "FuzzSupport.h"
#include "documents/ZipWriter.h"
#include "documents/formats/vok/VokContent.h"
#include "documents/formats/vok/VokReader.h"

#include <QTextDocument>

using namespace vocitor::documents;
using vocitor::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vocitor::fuzz::guiApplication();
    QByteArray bytes = vocitor::fuzz::bytesOf(data, size);
    if (!bytes.startsWith("PK")) {
        VokContent::parse(QString::fromUtf8(bytes), true);
        ZipWriter zip;
        zip.add(QStringLiteral("d.content"), bytes);
        bytes = zip.finish().value_or(QByteArray());
    }
    QTextDocument document;
    document.setPlainText(QStringLiteral("before"));
    const ImportResult result = VokReader::read(bytes, document, true);
    if (!result.ok())
        require(document.toPlainText() == QStringLiteral("before"), "a refused file changes nothing");
    for (const ImportedPicture& picture : result.pictures)
        require(!picture.name.contains(u'/') && !picture.name.contains(u'"'), "picture names are bare");
    return 0;
}
