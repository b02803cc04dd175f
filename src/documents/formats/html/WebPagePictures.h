#pragma once
// Finds the file of a picture that a web page on disk shows: in the folder a browser or a word processor
// saved beside the page ("page.files" or "page_files"), else at the path the page names, relative to it.

#include <QByteArray>
#include <QString>

namespace vocitor::documents::WebPagePictures {

/// The companion folder of a page: "<page>.files" when it exists, else "<page without extension>_files"
/// when that exists, else the ".files" name.
QString companionFolder(const QString& pagePath);

/// The picture's bytes, or nothing when no such file is there (or it is too large to be a picture).
QByteArray find(const QString& pagePath, const QString& reference);

} // namespace vocitor::documents::WebPagePictures
