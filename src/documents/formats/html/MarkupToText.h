#pragma once
// The reader of web pages and FB2 books: markup in, indented plain text with its pictures out.

#include "documents/formats/html/ImportResult.h"

#include <QString>

namespace vocitor::documents {

struct MarkupOptions
{
    /// The file is a web page opened as such: its style sheets are dropped.
    bool webPage = false;
    /// Not empty: FB2 note links become the note's text put into this template at "%1", and the note leaves
    /// the notes at the end of the book.
    QString noteTemplate;
    bool importPictures = false;
    /// The page's own file, where pictures kept beside a web page are looked for.
    QString pagePath;
    /// A longer text gives ImportError::TooLong and no text.
    qsizetype maxChars = kDefaultMaxImportChars;
};

class MarkupToText
{
public:
    /// Text that does not start with "<" within its first kilobyte is no markup and comes back unchanged.
    /// A source with "FictionBook" in its first kilobyte is read as FB2, any other as a web page.
    static ImportResult convert(const QString& source, const MarkupOptions& options = {});

    static bool isFictionBook(QStringView source);
};

} // namespace vocitor::documents
