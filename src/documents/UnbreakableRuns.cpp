/*
 * Measures the gaps between consecutive Unicode line break opportunities and reports whether any
 * gap exceeds the limit, either for one string or for each paragraph of a document.
 */
#include "documents/UnbreakableRuns.h"

#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextDocument>

namespace vocitor::documents {

bool hasLongUnbreakableRun(QStringView text, int limit)
{
    if (text.size() <= limit) return false;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text.data(), int(text.size()));
    qsizetype last = 0;
    // Each gap between two boundaries is one run that no line may split. With a limit of 4000,
    // boundaries at 10 and 4020 leave 4010 characters, so the function returns true.
    for (qsizetype pos = finder.toNextBoundary(); pos != -1; pos = finder.toNextBoundary()) {
        if (pos - last > limit) return true;
        last = pos;
    }
    return text.size() - last > limit;
}

bool hasLongUnbreakableRun(const QTextDocument& document, int limit)
{
    for (QTextBlock block = document.firstBlock(); block.isValid(); block = block.next())
        if (block.length() - 1 > limit && hasLongUnbreakableRun(block.text(), limit)) return true;
    return false;
}

} // namespace vocitor::documents
