#pragma once
// The .doc reader: through LibreOffice's web page when it is installed, else the text of antiword, else that
// of catdoc. The text converters give the document's lines as they are (no indents added).

#include "documents/formats/html/ImportResult.h"

#include <QString>

namespace vocitor::documents {

class DocToText
{
public:
    /// `documentPath` is a Word 97-2003 file (it begins with the compound-document signature).
    /// No installed converter gives ImportError::NoConverter; converters that all fail, ConverterFailed.
    static ImportResult convert(const QString& documentPath, bool importPictures);
};

} // namespace vocitor::documents
