#pragma once
// The .doc reader: through LibreOffice's web page when it is installed, else the text of antiword, else that
// of catdoc. The text converters give the document's lines as they are (no indents added).

#include "documents/formats/html/ImportResult.h"

#include <QString>

#include <atomic>

namespace vocitor::documents {

class DocToText
{
public:
    /// `documentPath` is a Word 97-2003 file (it begins with the compound-document signature).
    /// No installed converter gives ImportError::NoConverter; converters that all fail, ConverterFailed.
    /// Raising `stop` ends the running converter and tries no other: ImportError::Cancelled.
    static ImportResult convert(const QString& documentPath, bool importPictures,
                                const std::atomic_bool* stop = nullptr);
};

} // namespace vocitor::documents
