/*
 * Turns a .docx held in memory into text. The main part is scanned with marks kept, the notes it
 * refers to are scanned without marks and appended, and TextLayout lays the result out and locates
 * pictures and bookmarks. A main or note part that exists but cannot be read fails the whole
 * import, while the title and the pictures are optional and are passed over when missing. Pictures
 * are found through the scanner's relationship ids, matched by order to the laid-out picture
 * positions.
 */
#include "documents/formats/docx/DocxToText.h"

#include "common/TextCodec.h"
#include "documents/formats/docx/DocxScanner.h"
#include "documents/formats/html/MarkupTags.h"
#include "documents/formats/html/TextLayout.h"
#include "documents/formats/zip/InMemoryZip.h"

#include <QHash>

namespace vocitor::documents {
namespace {

using namespace Qt::Literals::StringLiterals;
namespace TextCodec = vocitor::common::TextCodec;

const QString kDocument = u"word/document.xml"_s;

QString decodeXml(const QByteArray& bytes)
{
    // A byte order mark chooses the encoding; without one, the XML is read as UTF-8.
    if (const auto marked = TextCodec::detectMark(bytes)) return TextCodec::decode(bytes, *marked);
    return TextCodec::decode(bytes, vocitor::common::Encoding::Utf8);
}

// Calls `visit(tag, contentStart)` for each opening tag of exactly this name.
template <typename Visit> void forEachTag(QStringView xml, QLatin1StringView name, Visit visit)
{
    const QString open = u'<' + name;
    for (qsizetype at = xml.indexOf(open); at >= 0; at = xml.indexOf(open, at + 1)) {
        // "<w:footnote" is also the start of "<w:footnotes" and "<w:footnoteReference"; nameAt
        // keeps only the exact name.
        if (MarkupTags::nameAt(xml, at) != name) continue;
        const qsizetype gt = xml.indexOf(u'>', at);
        if (gt < 0) return;
        // The tag runs from '<' through the first '>', and its content starts just after.
        visit(xml.sliced(at, gt + 1 - at), gt + 1);
    }
}

// Relationship id -> target entry in the archive.
QHash<QString, QString> relations(InMemoryZip& zip)
{
    QHash<QString, QString> targets;
    const auto rels = zip.read(u"word/_rels/document.xml.rels"_s);
    if (!rels) return targets;
    const QString xml = decodeXml(*rels);
    forEachTag(xml, "Relationship"_L1, [&](QStringView tag, qsizetype) {
        // External targets, such as web links, are not entries of the archive.
        if (MarkupTags::attribute(tag, "TargetMode"_L1) == "External"_L1) return;
        // The target is resolved against the location of word/document.xml, which the
        // relationships belong to.
        targets.insert(MarkupTags::attribute(tag, "Id"_L1).toString(),
                       InMemoryZip::resolve(kDocument, MarkupTags::attribute(tag, "Target"_L1).toString()));
    });
    return targets;
}

ImportResult failed(ImportError error, const QString& detail)
{
    ImportResult result;
    result.error = error;
    result.errorDetail = detail;
    return result;
}

// A part that is there but cannot be read makes the document unreadable, so that nothing of it is lost
// by saving what could be read over it.
ImportResult unreadablePart(const InMemoryZip& zip, const QString& entry)
{
    return failed(zip.lastFailure() == InMemoryZip::Failure::TooLarge ? ImportError::PartTooLarge
                                                                      : ImportError::Damaged,
                  entry);
}

// The notes of word/footnotes.xml or word/endnotes.xml that the text refers to, in the order referred.
// Nothing when the part cannot be read (`readable` false) or is not there.
QString notesText(InMemoryZip& zip, const QString& entry, QLatin1StringView element,
                  const QList<QString>& ids, bool& readable)
{
    readable = true;
    if (ids.isEmpty()) return {};
    const auto bytes = zip.read(entry);
    if (!bytes) {
        // A missing part counts as having no notes; any other failure makes the part unreadable.
        readable = zip.lastFailure() == InMemoryZip::Failure::NoEntry;
        return {};
    }
    const QString xml = decodeXml(*bytes);
    QHash<QString, QStringView> noteById;
    const QString close = "</"_L1 + element + u'>';
    forEachTag(xml, element, [&](QStringView tag, qsizetype content) {
        const qsizetype end = QStringView(xml).indexOf(close, content);
        // The views point into xml, which lives until this function returns. When two notes share
        // a w:id, the later one wins.
        noteById.insert(MarkupTags::attribute(tag, "w:id"_L1).toString(),
                        QStringView(xml).sliced(content, (end < 0 ? xml.size() : end) - content));
    });
    QString text;
    // Note k gets number k+1, the number its reference shows as "[k+1]" in the main text. An id
    // missing from the part gives an empty note, and each note follows a blank line.
    for (qsizetype k = 0; k < ids.size(); ++k) {
        DocxScanner scanner(noteById.value(ids[k]), DocxScanner::Marks::Drop);
        scanner.setNoteNumber(int(k + 1));
        text += "\r\n\r\n"_L1;
        text += scanner.scan();
    }
    return text;
}

} // namespace

ImportResult DocxToText::convert(const QByteArray& document, bool importPictures, qsizetype maxChars)
{
    InMemoryZip zip(document);
    if (!zip.isOpen()) return failed(ImportError::Damaged, QString());
    const auto main = zip.read(kDocument);
    if (!main) {
        if (zip.lastFailure() != InMemoryZip::Failure::NoEntry) return unreadablePart(zip, kDocument);
        return failed(ImportError::MissingPart, kDocument);
    }
    const QString xml = decodeXml(*main);
    DocxScanner scanner(xml, DocxScanner::Marks::Keep);
    QString scanned = scanner.scan();
    const struct
    {
        QString entry;
        QLatin1StringView element;
        // These refer to the scanner's lists, which stay valid because the scanner lives to the
        // end of convert.
        const QList<QString>& ids;
    } notes[] = {{u"word/footnotes.xml"_s, "w:footnote"_L1, scanner.footnoteIds()},
                 {u"word/endnotes.xml"_s, "w:endnote"_L1, scanner.endnoteIds()}};
    for (const auto& part : notes) {
        bool readable = true;
        scanned += notesText(zip, part.entry, part.element, part.ids, readable);
        if (!readable) return unreadablePart(zip, part.entry);
    }
    // Checked before layout so that oversized text is never laid out, and checked again after,
    // because layout changes the length.
    if (scanned.size() > maxChars) return failed(ImportError::TooLong, kDocument);

    TextLayout::Result laidOut = TextLayout::layOut(scanned, false);
    if (laidOut.text.size() > maxChars) return failed(ImportError::TooLong, kDocument);
    ImportResult result;
    result.text = std::move(laidOut.text);
    result.bookmarks = std::move(laidOut.bookmarks);
    if (const auto core = zip.read(u"docProps/core.xml"_s)) {
        const QString coreXml = decodeXml(*core);
        forEachTag(coreXml, "dc:title"_L1, [&](QStringView, qsizetype content) {
            const qsizetype end = QStringView(coreXml).indexOf("</dc:title>"_L1, content);
            // end > content skips an empty title, and only the first non-empty title is taken.
            if (end > content && result.title.isEmpty())
                result.title =
                    MarkupTags::plainText(QStringView(coreXml).sliced(content, end - content), true);
        });
    }
    if (!importPictures) return result;

    const QHash<QString, QString> targets = relations(zip);
    // Drawings that name no relation fall back on the media file named after their number.
    QHash<QString, QString> mediaByStem;
    for (const QString& name : zip.names()) {
        if (!name.startsWith("word/media/"_L1, Qt::CaseInsensitive)) continue;
        const QString file = name.sliced(name.lastIndexOf(u'/') + 1);
        // Keys are lowercased stems: "word/media/Image3.PNG" is stored under "image3", and a later
        // file with the same stem replaces an earlier one.
        mediaByStem.insert(file.left(file.lastIndexOf(u'.')).toLower(), name);
    }
    const QList<QString>& pictures = scanner.pictureRelations();
    // Only indices present in both lists are matched; any extra relations or positions are left
    // unmatched.
    for (qsizetype k = 0; k < pictures.size() && k < laidOut.picturePositions.size(); ++k) {
        QString entry = targets.value(pictures[k]);
        if (entry.isEmpty() || !zip.contains(entry))
            entry = mediaByStem.value(u"image"_s + QString::number(k + 1));
        const auto bytes = entry.isEmpty() ? std::nullopt : zip.read(entry);
        // An unreadable or empty picture is skipped, and the document is still imported.
        if (bytes && !bytes->isEmpty())
            result.pictures.append(
                {laidOut.picturePositions[k], entry.sliced(entry.lastIndexOf(u'/') + 1), *bytes});
    }
    return result;
}

} // namespace vocitor::documents
