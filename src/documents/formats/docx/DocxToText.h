#pragma once
// The DOCX reader: the main document's text with its bookmarks and pictures; footnotes and endnotes follow
// the text, numbered as their references in it.

#include "documents/formats/html/ImportResult.h"

#include <QByteArray>

namespace vocitor::documents {

class DocxToText
{
public:
    /// `document` is the whole .docx file. A damaged archive, one without word/document.xml, one whose
    /// text or notes cannot be read, or a text longer than `maxChars` gives an empty text and the error.
    static ImportResult convert(const QByteArray& document, bool importPictures,
                                qsizetype maxChars = kDefaultMaxImportChars);
};

} // namespace vocitor::documents
