#pragma once
// The last step of every importer: scanned text becomes indented paragraphs, and the marks the scanners left
// for pictures and bookmarks become spaces whose positions are recorded.

#include <QList>
#include <QString>
#include <QStringView>

namespace vocitor::documents {

class TextLayout
{
public:
    // Noncharacters, which no document may carry (the scanners drop them from their input), so a picture or
    // bookmark mark is never confused with text.
    static constexpr QChar kPictureMark = QChar(0xFDD0);
    static constexpr QChar kBookmarkStart = QChar(0xFDD1);
    static constexpr QChar kBookmarkEnd = QChar(0xFDD2);

    static bool isMark(QChar c) { return c.unicode() >= 0xFDD0 && c.unicode() <= 0xFDEF; }

    struct Result
    {
        QString text;
        QList<qsizetype> picturePositions; ///< one per picture mark, in order, 0-based editor positions
        QString bookmarks;                 ///< "start:length|..." with starts counted from 1
    };

    /// Lines are trimmed; a non-empty line gets four spaces in front; leading and trailing blank lines go and
    /// a run of blank lines becomes one. With `authorLine`, a first line that ends with "," (the FB2 author
    /// list) loses the comma and its doubled spaces.
    static Result layOut(QStringView scanned, bool authorLine);
};

} // namespace vocitor::documents
