#include "documents/formats/epub/EpubToText.h"

#include "common/TextCodec.h"
#include "documents/formats/epub/EpubPackage.h"
#include "documents/formats/html/MarkupScanner.h"
#include "documents/formats/html/TextLayout.h"
#include "documents/formats/zip/InMemoryZip.h"

#include <QHash>
#include <QSet>

namespace vocitor::documents {
namespace {

using namespace Qt::Literals::StringLiterals;
using vocitor::common::Encoding;
namespace TextCodec = vocitor::common::TextCodec;

QString decodeUtf8(const QByteArray& bytes)
{
    if (const auto marked = TextCodec::detectMark(bytes)) return TextCodec::decode(bytes, *marked);
    return TextCodec::decode(bytes, Encoding::Utf8);
}

QString extensionOf(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    return dot < 0 || dot < path.lastIndexOf(u'/') ? QString() : path.sliced(dot + 1).toLower();
}

bool isContent(const QString& path)
{
    const QString e = extensionOf(path);
    return e == "xhtml"_L1 || e == "html"_L1 || e == "htm"_L1 || e == "xml"_L1;
}

bool isPicture(const QString& path)
{
    const QString e = extensionOf(path);
    return e == "jpg"_L1 || e == "jpeg"_L1 || e == "png"_L1 || e == "gif"_L1 || e == "bmp"_L1;
}

ImportResult failed(ImportError error, const QString& detail)
{
    ImportResult r;
    r.error = error;
    r.errorDetail = detail;
    return r;
}

// A part that is there but cannot be read makes the whole book unreadable: a book with a chapter missing
// would be saved back without it.
ImportResult unreadablePart(const InMemoryZip& zip, const QString& entry)
{
    return failed(zip.lastFailure() == InMemoryZip::Failure::TooLarge ? ImportError::PartTooLarge
                                                                      : ImportError::Damaged,
                  entry);
}

struct Anchor
{
    QString chapter; ///< the entry whose references the anchor's reference is relative to
    MarkupScanner::Anchor anchor;
};

} // namespace

ImportResult EpubToText::convert(const QByteArray& book, bool importPictures, qsizetype maxChars)
{
    InMemoryZip zip(book);
    if (!zip.isOpen()) return failed(ImportError::Damaged, QString());
    const QString containerName = u"META-INF/container.xml"_s;
    const auto container = zip.read(containerName);
    if (!container) {
        if (zip.lastFailure() != InMemoryZip::Failure::NoEntry) return unreadablePart(zip, containerName);
        return failed(ImportError::MissingPart, containerName);
    }
    const QString opfPath = InMemoryZip::resolve(QString(), EpubPackage::rootFile(decodeUtf8(*container)));
    const auto opf = opfPath.isEmpty() ? std::nullopt : zip.read(opfPath);
    if (!opf) {
        if (!opfPath.isEmpty() && zip.lastFailure() != InMemoryZip::Failure::NoEntry)
            return unreadablePart(zip, opfPath);
        return failed(ImportError::MissingPart, opfPath.isEmpty() ? u"content.opf"_s : opfPath);
    }
    const EpubPackage package = EpubPackage::parse(decodeUtf8(*opf));

    QHash<QString, QString> hrefById;
    for (const EpubPackage::Item& item : package.manifest)
        if (!hrefById.contains(item.id)) hrefById.insert(item.id, item.href);

    // Hrefs are relative to the package file's folder. A chapter named twice (some books list every
    // section of a file as "file#section") is read once. Each chapter is scanned on its own, so that no
    // more than one chapter's source is held beside the text, and a book whose text outgrows the bound is
    // refused as soon as it does.
    QString scanned;
    QList<Anchor> anchors;
    QSet<QString> taken;
    for (const QString& id : package.spine) {
        const auto href = hrefById.constFind(id);
        if (href == hrefById.cend()) continue;
        const QString entry = InMemoryZip::resolve(opfPath, *href);
        if (!isContent(entry) || taken.contains(entry.toLower())) continue;
        taken.insert(entry.toLower());
        const auto bytes = zip.read(entry);
        if (!bytes) {
            // A chapter the package lists but the archive lacks was never there to lose.
            if (zip.lastFailure() == InMemoryZip::Failure::NoEntry) continue;
            return unreadablePart(zip, entry);
        }
        MarkupScanner scanner(decodeUtf8(*bytes) + "\r\n"_L1, false, true, QString());
        scanned += scanner.scan();
        if (scanned.size() > maxChars) return failed(ImportError::TooLong, entry);
        for (const MarkupScanner::Anchor& anchor : scanner.anchors())
            anchors.append({entry, anchor});
    }

    TextLayout::Result laidOut = TextLayout::layOut(scanned, false);
    scanned = QString();

    ImportResult result;
    result.title = package.title;
    QString heading;
    if (!package.author.isEmpty()) heading += "    "_L1 + package.author + "\r\n"_L1;
    if (!package.title.isEmpty()) heading += "    "_L1 + package.title + "\r\n\r\n"_L1;
    if (heading.size() + laidOut.text.size() > maxChars) return failed(ImportError::TooLong, QString());
    result.text = heading + laidOut.text;
    if (!importPictures) return result;

    // Positions were counted in the body; the heading's line breaks count one each.
    const qsizetype shift = heading.size() - heading.count("\r\n"_L1);
    QHash<QString, QString> pictureByName;
    for (const EpubPackage::Item& item : package.manifest) {
        const QString entry = InMemoryZip::resolve(opfPath, item.href);
        if (isPicture(entry)) pictureByName.insert(entry.sliced(entry.lastIndexOf(u'/') + 1), entry);
    }
    for (qsizetype k = 0; k < anchors.size() && k < laidOut.picturePositions.size(); ++k) {
        const MarkupScanner::Anchor& anchor = anchors[k].anchor;
        QString entry = InMemoryZip::resolve(anchors[k].chapter, anchor.reference);
        if (!isPicture(entry) || !zip.contains(entry)) entry = pictureByName.value(anchor.name);
        const auto bytes = entry.isEmpty() ? std::nullopt : zip.read(entry);
        if (bytes && !bytes->isEmpty())
            result.pictures.append(
                {laidOut.picturePositions[k] + shift, entry.sliced(entry.lastIndexOf(u'/') + 1), *bytes});
    }
    return result;
}

} // namespace vocitor::documents
