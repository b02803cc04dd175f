/*
 * Tells a picture's type from its leading signature bytes and decodes FB2 Base64 blocks, naming
 * the result after that type when the name needs it.
 */
#include "documents/formats/fb2/PictureBlocks.h"

namespace vocitor::documents::PictureBlocks {

QString extensionFor(const QByteArray& data)
{
    if (data.startsWith("BM") || data.startsWith("MB")) return QStringLiteral("bmp");
    if (data.startsWith("\xFF\xD8")) return QStringLiteral("jpg");
    if (data.startsWith("GIF89a")) return QStringLiteral("gif");
    if (data.startsWith("\x89PNG\r\n\x1A\n")) return QStringLiteral("png");
    return {};
}

QByteArray decode(QStringView base64, QString& name)
{
    // Line breaks and spaces inside the block are skipped by the decoder.
    const QByteArray data = QByteArray::fromBase64(base64.toLatin1());
    // A name with any dot is kept; "cover" with PNG data becomes "cover.png", and unknown data
    // leaves it bare.
    if (!name.contains(u'.')) {
        const QString extension = extensionFor(data);
        if (!extension.isEmpty()) name += u'.' + extension;
    }
    return data;
}

} // namespace vocitor::documents::PictureBlocks
