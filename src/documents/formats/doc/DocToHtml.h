#pragma once
// Word 97-2003 documents become a web page through LibreOffice, when it is installed: the page keeps the
// pictures, which the text converters lose.

#include <QString>

#include <atomic>

namespace vocitor::documents {

class DocToHtml
{
public:
    /// Writes "<name>.html" into `targetFolder` (beside the document when empty) and returns its path; empty
    /// when LibreOffice is not installed, the conversion fails or `stop` is raised while it runs. A private
    /// profile keeps a running office untouched.
    static QString convert(const QString& documentPath, const QString& targetFolder = QString(),
                           const std::atomic_bool* stop = nullptr);

    /// The LibreOffice program found on the PATH, or empty.
    static QString program();
};

} // namespace vocitor::documents
