/*
 * Builds and reads the tagged text that a .vok document keeps next to its RTF. It has a header
 * line, then bookmarks as pos attributes, the RTF inside <text>, and pictures as base64 with a
 * position and a name. build and parse are a pair: bookmarks travel as one "|"-joined string of
 * positions, and picture names go through safePictureName on both sides. parse is a forgiving scan
 * for known tags rather than an XML parser.
 */
#include "documents/formats/vok/VokContent.h"

#include <QFileInfo>

namespace vocitor::documents::VokContent {

namespace {

bool startsAt(QStringView text, qsizetype at, QStringView tag)
{
    return text.sliced(at).startsWith(tag, Qt::CaseInsensitive);
}

} // namespace

QString entryName(const QString& documentPath)
{
    // Only the last suffix is replaced: "a.b.vok" becomes "a.b.content".
    return QFileInfo(documentPath).completeBaseName() + QStringLiteral(".content");
}

QString safePictureName(const QString& name)
{
    QString bare = name;
    // Keeps the last path component: "C:\img\a.png" becomes "a.png". The quote would end the name
    // attribute early, and "|", ":" and U+0006 are removed as well.
    bare.replace(u'\\', u'/');
    bare = bare.section(u'/', -1);
    bare.remove(u'"');
    bare.remove(u'|');
    bare.remove(u':');
    bare.remove(QChar(0x0006));
    return bare;
}

QByteArray base64Lines(QByteArrayView data)
{
    const QByteArray plain = data.toByteArray().toBase64();
    QByteArray out;
    // Room for a two-byte line break after every 76 characters (size / 38 is two bytes per 76).
    out.reserve(plain.size() + plain.size() / 38 + 2);
    for (qsizetype i = 0; i < plain.size(); i += 76) {
        if (i > 0) out += "\r\n";
        out += QByteArrayView(plain).sliced(i, qMin<qsizetype>(76, plain.size() - i));
    }
    return out;
}

QByteArray build(QByteArrayView rtf, const QString& bookmarks, const QList<Picture>& pictures)
{
    QByteArray out;
    out.reserve(rtf.size() + 256);
    out += "<?VOKDocument version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<bookmarks>";
    // Empty items are skipped, so "3||7|" writes two bookmarks.
    for (const QString& item : bookmarks.split(u'|', Qt::SkipEmptyParts))
        out += "<bookmark pos=\"" + item.toUtf8() + "\"/>";
    out += "</bookmarks>\r\n\r\n<text>";
    out += rtf;
    out += "</text>\r\n\r\n<pictures>";
    for (const Picture& picture : pictures) {
        out += "<picture pos=\"" + QByteArray::number(picture.pos) + "\" name=\"" +
               safePictureName(picture.name).toUtf8() + "\">";
        out += base64Lines(picture.data);
        out += "</picture>";
    }
    out += "</pictures>\r\n\r\n</VOKDocument>";
    return out;
}

Parsed parse(QStringView content, bool withPictures)
{
    Parsed parsed;
    QStringList bookmarks;
    const QChar quote(u'"');
    for (qsizetype i = content.indexOf(u'<'); i >= 0; i = content.indexOf(u'<', i + 1)) {
        if (startsAt(content, i, u"<bookmark ")) {
            const qsizetype pos = content.indexOf(u"pos=\"", i + 10);
            const qsizetype end = pos < 0 ? -1 : content.indexOf(quote, pos + 5);
            if (end < 0) continue;
            bookmarks << content.sliced(pos + 5, end - pos - 5).toString();
            i = end;
        } else if (startsAt(content, i, u"<text>")) {
            // The text runs to the last </text> in the content, so tags inside the RTF cannot end
            // it. The scan then jumps past it, and no '<' in the RTF is taken for a tag.
            const qsizetype last = content.lastIndexOf(u"</text>", -1, Qt::CaseInsensitive);
            if (last < i + 6) continue;
            parsed.rtf = content.sliced(i + 6, last - i - 6).toString();
            i = last;
        } else if (withPictures && startsAt(content, i, u"<picture ")) {
            const qsizetype pos = content.indexOf(u"pos=\"", i + 9);
            const qsizetype posEnd = pos < 0 ? -1 : content.indexOf(quote, pos + 5);
            const qsizetype name = posEnd < 0 ? -1 : content.indexOf(u"name=\"", posEnd + 1);
            const qsizetype nameEnd = name < 0 ? -1 : content.indexOf(u"\">", name + 6);
            const qsizetype end = nameEnd < 0 ? -1 : content.indexOf(u"</picture>", nameEnd + 2);
            // A picture missing its pos, name or closing tag is skipped. One whose pos is not an
            // integer is dropped after it is read.
            if (end < 0) continue;
            bool ok = false;
            const int at = content.sliced(pos + 5, posEnd - pos - 5).trimmed().toInt(&ok);
            if (ok) {
                parsed.pictures << Picture{
                    at, safePictureName(content.sliced(name + 6, nameEnd - name - 6).toString()),
                    QByteArray::fromBase64(content.sliced(nameEnd + 2, end - nameEnd - 2).toLatin1())};
            }
            i = end;
        }
    }
    parsed.bookmarks = bookmarks.join(u'|');
    return parsed;
}

} // namespace vocitor::documents::VokContent
