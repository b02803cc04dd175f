/*
 * Drives the import of one markup source. The head decides whether the source is markup and
 * whether it is FB2, and elementText takes the title. MarkupScanner produces marked text, and
 * TextLayout indents it and places the picture marks. The scanner's anchors are then paired in
 * order with those positions and given bytes from FB2 blocks or from files beside the page. Each
 * of the three size checks against maxChars ends the import with TooLong and no text.
 */
#include "documents/formats/html/MarkupToText.h"

#include "documents/formats/fb2/PictureBlocks.h"
#include "documents/formats/html/MarkupScanner.h"
#include "documents/formats/html/MarkupTags.h"
#include "documents/formats/html/TextLayout.h"
#include "documents/formats/html/WebPagePictures.h"

#include <QHash>

namespace vocitor::documents {
namespace {

using namespace Qt::Literals::StringLiterals;

constexpr qsizetype kHeadLength = 1024;

QStringView head(QStringView source)
{
    // A leading byte-order mark is skipped, so it neither uses up the kilobyte nor stands before
    // the first '<'.
    if (source.startsWith(QChar(0xFEFF))) source = source.sliced(1);
    return source.left(kHeadLength);
}

// The content of the first element with this name, as plain text.
QString elementText(QStringView source, QLatin1StringView name)
{
    const QString open = u'<' + name;
    qsizetype at = 0;
    while ((at = source.indexOf(open, at, Qt::CaseInsensitive)) >= 0) {
        // Longer names that share the prefix, such as <titlebar> when looking for title, are
        // passed over.
        if (MarkupTags::nameIs(MarkupTags::nameAt(source, at), name)) break;
        at += open.size();
    }
    if (at < 0) return {};
    const qsizetype start = source.indexOf(u'>', at);
    if (start < 0) return {};
    // The first closing tag after the start ends the content, so a nested element of the same name
    // cuts it short.
    const qsizetype close = source.indexOf("</"_L1 + name, start, Qt::CaseInsensitive);
    if (close < 0) return {};
    // Web-page reference rules are used even for FB2 titles.
    return MarkupTags::plainText(source.sliced(start + 1, close - start - 1), false);
}

} // namespace

bool MarkupToText::isFictionBook(QStringView source)
{
    return head(source).contains("FictionBook"_L1);
}

ImportResult MarkupToText::convert(const QString& source, const MarkupOptions& options)
{
    ImportResult result;
    const QStringView start = head(source);
    if (source.isEmpty()) return result;
    const QStringView trimmedHead = start.trimmed();
    // A head that is empty or all white space counts as markup; a source whose first visible
    // character is not '<' is returned as is if it fits.
    if (!trimmedHead.isEmpty() && !trimmedHead.startsWith(u'<')) {
        if (source.size() > options.maxChars)
            result.error = ImportError::TooLong;
        else
            result.text = source;
        return result;
    }
    const bool fb2 = isFictionBook(source);
    result.title = fb2 ? elementText(source, "book-title"_L1) : elementText(source, "title"_L1);

    // Style sheets are dropped only for web pages, and the note template reaches FB2 scans only.
    MarkupScanner scanner(source, fb2, options.webPage && !fb2, fb2 ? options.noteTemplate : QString());
    QString scanned = scanner.scan();
    if (scanned.size() > options.maxChars) {
        result.error = ImportError::TooLong;
        return result;
    }
    TextLayout::Result laidOut = TextLayout::layOut(scanned, fb2);
    // The scanned text is released once laid out, so two large copies do not stay alive while
    // pictures are read.
    scanned = QString();
    if (laidOut.text.size() > options.maxChars) {
        result.error = ImportError::TooLong;
        return result;
    }
    result.text = std::move(laidOut.text);
    if (!options.importPictures) return result;

    QHash<QString, qsizetype> blockById;
    // With duplicate ids the later block wins.
    for (qsizetype b = 0; b < scanner.blocks().size(); ++b)
        blockById.insert(scanner.blocks()[b].id, b);
    const QList<MarkupScanner::Anchor>& anchors = scanner.anchors();
    // Anchors and picture positions pair up by order; any surplus on either side is ignored.
    for (qsizetype k = 0; k < anchors.size() && k < laidOut.picturePositions.size(); ++k) {
        ImportedPicture picture{laidOut.picturePositions[k], anchors[k].name, {}};
        // A name that is an FB2 block id takes that block's data; web pages otherwise look for a
        // file, and FB2 anchors without a block get no bytes.
        if (const auto block = blockById.constFind(picture.name); block != blockById.cend())
            picture.bytes = PictureBlocks::decode(scanner.blockData(scanner.blocks()[*block]), picture.name);
        else if (!fb2)
            picture.bytes = WebPagePictures::find(options.pagePath, anchors[k].reference);
        // Pictures without bytes are dropped; a kept name loses its folder part, e.g.
        // images/cover.jpg becomes cover.jpg.
        if (!picture.bytes.isEmpty()) {
            picture.name = picture.name.sliced(
                std::max(picture.name.lastIndexOf(u'/'), picture.name.lastIndexOf(u'\\')) + 1);
            result.pictures.append(std::move(picture));
        }
    }
    return result;
}

} // namespace vocitor::documents
