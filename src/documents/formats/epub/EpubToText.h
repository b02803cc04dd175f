#pragma once
// The EPUB reader: the chapters in reading order become one text, headed by the author and the title.

#include "documents/formats/html/ImportResult.h"

#include <QByteArray>

namespace vocitor::documents {

class EpubToText
{
public:
    /// `book` is the whole .epub file. A damaged archive, one without its package, one with a chapter that
    /// cannot be read, or a text longer than `maxChars` gives an empty text and the error.
    static ImportResult convert(const QByteArray& book, bool importPictures,
                                qsizetype maxChars = kDefaultMaxImportChars);
};

} // namespace vocitor::documents
