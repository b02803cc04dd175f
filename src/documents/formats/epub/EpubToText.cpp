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

struct Chapter
{
    qsizetype offset; ///< where the chapter starts in the joined text
    QString entry;
};

} // namespace

ImportResult EpubToText::convert(const QByteArray& book, bool importPictures)
{
    InMemoryZip zip(book);
    if (!zip.isOpen()) return failed(ImportError::Damaged, u"not a readable ZIP archive"_s);
    const auto container = zip.read(u"META-INF/container.xml"_s);
    if (!container) return failed(ImportError::MissingPart, u"META-INF/container.xml"_s);
    const QString opfPath = InMemoryZip::resolve(QString(), EpubPackage::rootFile(decodeUtf8(*container)));
    const auto opf = opfPath.isEmpty() ? std::nullopt : zip.read(opfPath);
    if (!opf) return failed(ImportError::MissingPart, u"package file "_s + opfPath);
    const EpubPackage package = EpubPackage::parse(decodeUtf8(*opf));

    QHash<QString, QString> hrefById;
    for (const EpubPackage::Item& item : package.manifest)
        if (!hrefById.contains(item.id)) hrefById.insert(item.id, item.href);

    // Hrefs are relative to the package file's folder. A chapter named twice (some books list every
    // section of a file as "file#section") is read once.
    QString joined;
    QList<Chapter> chapters;
    QSet<QString> taken;
    for (const QString& id : package.spine) {
        const auto href = hrefById.constFind(id);
        if (href == hrefById.cend()) continue;
        const QString entry = InMemoryZip::resolve(opfPath, *href);
        if (!isContent(entry) || taken.contains(entry.toLower())) continue;
        taken.insert(entry.toLower());
        const auto bytes = zip.read(entry);
        if (!bytes) continue;
        chapters.append({joined.size(), entry});
        joined += decodeUtf8(*bytes);
        joined += "\r\n"_L1;
    }

    MarkupScanner scanner(std::move(joined), false, true, QString());
    const TextLayout::Result laidOut = TextLayout::layOut(scanner.scan(), false);

    ImportResult result;
    result.title = package.title;
    QString heading;
    if (!package.author.isEmpty()) heading += "    "_L1 + package.author + "\r\n"_L1;
    if (!package.title.isEmpty()) heading += "    "_L1 + package.title + "\r\n\r\n"_L1;
    result.text = heading + laidOut.text;
    if (!importPictures) return result;

    // Positions were counted in the body; the heading's line breaks count one each.
    const qsizetype shift = heading.size() - heading.count("\r\n"_L1);
    QHash<QString, QString> pictureByName;
    for (const EpubPackage::Item& item : package.manifest) {
        const QString entry = InMemoryZip::resolve(opfPath, item.href);
        if (isPicture(entry)) pictureByName.insert(entry.sliced(entry.lastIndexOf(u'/') + 1), entry);
    }
    const QList<MarkupScanner::Anchor>& anchors = scanner.anchors();
    for (qsizetype k = 0; k < anchors.size() && k < laidOut.picturePositions.size(); ++k) {
        const MarkupScanner::Anchor& anchor = anchors[k];
        auto chapter = std::upper_bound(chapters.cbegin(), chapters.cend(), anchor.sourceOffset,
                                        [](qsizetype offset, const Chapter& c) { return offset < c.offset; });
        QString entry;
        if (chapter != chapters.cbegin())
            entry = InMemoryZip::resolve(std::prev(chapter)->entry, anchor.reference);
        if (!isPicture(entry) || !zip.contains(entry)) entry = pictureByName.value(anchor.name);
        const auto bytes = entry.isEmpty() ? std::nullopt : zip.read(entry);
        if (bytes && !bytes->isEmpty())
            result.pictures.append(
                {laidOut.picturePositions[k] + shift, entry.sliced(entry.lastIndexOf(u'/') + 1), *bytes});
    }
    return result;
}

} // namespace vocitor::documents
