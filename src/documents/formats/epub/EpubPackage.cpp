/*
 * Reads an EPUB's container.xml and package file by scanning the text for tags, not by parsing
 * XML. forEachTag passes each opening tag with a wanted local name to a callback until the
 * callback returns false. elementText takes the content up to the next matching closing tag. parse
 * fills title, author, manifest and spine in separate passes.
 */
#include "documents/formats/epub/EpubPackage.h"

#include "documents/formats/html/MarkupTags.h"

namespace vocitor::documents {
namespace {

using namespace Qt::Literals::StringLiterals;

// "opf:item" and "item" are one element: packages may spell their namespace out.
bool localNameIs(QStringView name, QLatin1StringView local)
{
    const qsizetype colon = name.lastIndexOf(u':');
    return MarkupTags::nameIs(colon < 0 ? name : name.sliced(colon + 1), local);
}

// Calls `visit(tagText, contentEnd)` for every opening tag with the given local name.
template <typename Visit> void forEachTag(QStringView text, QLatin1StringView local, Visit visit)
{
    for (qsizetype at = text.indexOf(u'<'); at >= 0; at = text.indexOf(u'<', at + 1)) {
        const QStringView name = MarkupTags::nameAt(text, at);
        // nameAt keeps a closing tag's slash, so "/item" is passed over.
        if (name.startsWith(u'/') || !localNameIs(name, local)) continue;
        const qsizetype gt = text.indexOf(u'>', at);
        // A tag left without '>' ends the walk.
        if (gt < 0) return;
        if (!visit(text.sliced(at, gt + 1 - at), gt + 1)) return;
    }
}

QString decoded(QStringView value)
{
    return MarkupTags::plainText(value, true);
}

// The text of the element whose opening tag ends at `contentStart`.
QString elementText(QStringView text, qsizetype contentStart, QLatin1StringView local)
{
    for (qsizetype at = text.indexOf("</"_L1, contentStart); at >= 0; at = text.indexOf("</"_L1, at + 2)) {
        const QStringView name = MarkupTags::nameAt(text, at);
        // The first closing tag with this local name ends the text, even when a same-named element
        // is nested inside.
        if (name.size() > 1 && localNameIs(name.sliced(1), local))
            return decoded(text.sliced(contentStart, at - contentStart));
    }
    return {};
}

} // namespace

QString EpubPackage::rootFile(QStringView container)
{
    QString path;
    forEachTag(container, "rootfile"_L1, [&](QStringView tag, qsizetype) {
        path = decoded(MarkupTags::attribute(tag, "full-path"_L1));
        // Returning true while the path is empty moves on, so the first rootfile that has a
        // full-path wins.
        return path.isEmpty();
    });
    return path;
}

EpubPackage EpubPackage::parse(QStringView opf)
{
    EpubPackage package;
    forEachTag(opf, "title"_L1, [&](QStringView, qsizetype content) {
        package.title = elementText(opf, content, "title"_L1);
        return false;
    });
    QString firstCreator;
    forEachTag(opf, "creator"_L1, [&](QStringView tag, qsizetype content) {
        const QString name = elementText(opf, content, "creator"_L1);
        if (firstCreator.isEmpty()) firstCreator = name;
        // Only an exact "aut" role makes the author and stops the walk; otherwise the first
        // creator is the fallback.
        if (MarkupTags::attribute(tag, "role"_L1) == "aut"_L1) {
            package.author = name;
            return false;
        }
        return true;
    });
    if (package.author.isEmpty()) package.author = firstCreator;
    // Items keep document order and duplicate ids; EpubToText takes the first href for each id.
    forEachTag(opf, "item"_L1, [&](QStringView tag, qsizetype) {
        package.manifest.append(
            {decoded(MarkupTags::attribute(tag, "id"_L1)), decoded(MarkupTags::attribute(tag, "href"_L1))});
        return true;
    });
    forEachTag(opf, "itemref"_L1, [&](QStringView tag, qsizetype) {
        package.spine.append(decoded(MarkupTags::attribute(tag, "idref"_L1)));
        return true;
    });
    return package;
}

} // namespace vocitor::documents
