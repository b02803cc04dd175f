#pragma once
// The EPUB reader: the chapters in reading order become one text, headed by the author and the title.

#include "documents/formats/html/ImportResult.h"

#include <QByteArray>

namespace vocitor::documents {

class EpubToText
{
public:
    /// `book` is the whole .epub file. A damaged archive or one without its package gives an empty text.
    static ImportResult convert(const QByteArray& book, bool importPictures);
};

} // namespace vocitor::documents
