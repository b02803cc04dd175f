#pragma once
// Reads a whole .vok document file: the ZIP archive, its content entry, the rich text with the bookmarks
// and pictures. A file that cannot be read whole is not read at all, so that a damaged document is never
// shown (and then saved) as an empty or partial one.

#include "documents/formats/html/ImportResult.h"

#include <QByteArray>

class QTextDocument;

namespace vocitor::documents {

class VokReader
{
public:
    /// Fills the document and hands back its bookmarks and, when asked, its pictures. On an error the
    /// document is left as it was; errorDetail names the part concerned.
    static ImportResult read(const QByteArray& file, QTextDocument& document, bool withPictures);
};

} // namespace vocitor::documents
