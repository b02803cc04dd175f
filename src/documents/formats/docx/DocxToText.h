#pragma once
// The DOCX reader: the main document's text with its bookmarks and pictures; footnotes and endnotes follow
// the text, numbered as their references in it.

#include "documents/formats/html/ImportResult.h"

#include <QByteArray>

namespace vocitor::documents {

class DocxToText
{
public:
    /// `document` is the whole .docx file. A damaged archive or one without word/document.xml gives an
    /// empty text.
    static ImportResult convert(const QByteArray& document, bool importPictures);
};

} // namespace vocitor::documents
