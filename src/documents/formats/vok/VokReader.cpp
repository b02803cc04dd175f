/*
 * Reads a .vok file in stages: the bytes are opened as an in-memory ZIP, the first entry whose
 * name ends in ".content" is read under the ZIP's size limits, decoded as UTF-8 and split by
 * VokContent::parse into RTF, bookmarks and pictures. The RTF is turned back into bytes and
 * checked for its signature and its nesting depth before RtfReader writes into the document. As a
 * result, each error return leaves the document as it was. Bookmarks and pictures reach the result
 * only after the text has been read.
 */
#include "documents/formats/vok/VokReader.h"

#include "common/TextCodec.h"
#include "documents/formats/rtf/RtfReader.h"
#include "documents/formats/vok/VokContent.h"
#include "documents/formats/zip/InMemoryZip.h"

#include <QTextDocument>

namespace vocitor::documents {

namespace TextCodec = common::TextCodec;

ImportResult VokReader::read(const QByteArray& file, QTextDocument& document, bool withPictures)
{
    ImportResult result;
    InMemoryZip zip(file);
    if (!zip.isOpen()) {
        result.error = ImportError::Damaged;
        return result;
    }
    const QStringList names = zip.names();
    // The first match in the archive's order is taken, whatever the letter case of ".content".
    const auto content = std::find_if(names.begin(), names.end(), [](const QString& name) {
        return name.endsWith(QLatin1String(".content"), Qt::CaseInsensitive);
    });
    if (content == names.end()) {
        result.error = ImportError::MissingPart;
        result.errorDetail = QStringLiteral("*.content");
        return result;
    }
    const std::optional<QByteArray> entry = zip.read(*content);
    if (!entry) {
        // Only a size limit maps to PartTooLarge; a missing entry or broken data both count as
        // damage.
        result.error = zip.lastFailure() == InMemoryZip::Failure::TooLarge ? ImportError::PartTooLarge
                                                                           : ImportError::Damaged;
        result.errorDetail = *content;
        return result;
    }
    VokContent::Parsed parsed =
        VokContent::parse(TextCodec::decode(*entry, common::Encoding::Utf8), withPictures);
    // The rich text is 7-bit RTF; anything else in it is taken in the ANSI code page.
    const QByteArray rtf = TextCodec::encodeAnsi(parsed.rtf);
    if (!RtfReader::isRtf(rtf)) {
        result.error = ImportError::Damaged;
        result.errorDetail = *content;
        return result;
    }
    // Checked before reading, so that a too-deep RTF fails without the reader touching the
    // document.
    if (RtfReader::nestsTooDeep(rtf)) {
        result.error = ImportError::TooDeep;
        result.errorDetail = *content;
        return result;
    }
    RtfReader().read(rtf, &document);
    result.bookmarks = parsed.bookmarks;
    // The picture data is moved, not copied, since parsed is not used afterwards.
    for (VokContent::Picture& picture : parsed.pictures)
        result.pictures << ImportedPicture{picture.pos, picture.name, std::move(picture.data)};
    return result;
}

} // namespace vocitor::documents
