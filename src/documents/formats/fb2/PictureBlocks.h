#pragma once
// Pictures an FB2 book carries inside itself as Base64 blocks, found by the id its image links name.

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace vocitor::documents::PictureBlocks {

/// The picture type told by the first bytes: "bmp", "jpg", "gif", "png", or empty when unknown.
QString extensionFor(const QByteArray& data);

/// The decoded picture, and `name` with the extension its data tells when the name has none.
QByteArray decode(QStringView base64, QString& name);

} // namespace vocitor::documents::PictureBlocks
