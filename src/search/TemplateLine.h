#pragma once
// One saved request of the template library, as a line of profiles/search.lst:
//     flags pattern=second
// flags: the mode letter (N E D R L, or F with the fuzzy level: "F70"), then "C" for match case and "W"
// for whole words; second: "_SEARCH_ONLY_" (find page), "_LIBRARIAN_" (librarian page) or the replacement
// (replace page). The separator is U+0006 instead of "=" when a side holds "=" or "::", so that every
// line reads back as it was saved. Flags that begin with "#" make the line a comment.

#include "search/SearchMode.h"

#include <QString>
#include <optional>

namespace vocitor::search {

struct TemplateLine
{
    enum class Page { Find = 0, Replace = 1, Librarian = 2 };

    Page page = Page::Find;
    SearchMode mode = SearchMode::Normal;
    QString level; ///< fuzzy level as it goes into the level field ("40" when the line has none)
    bool matchCase = false;
    bool wholeWords = false;
    QString pattern;
    QString replacement; ///< replace page only

    /// The line to store; empty when the pattern is empty (nothing is stored then).
    QString compose() const;
    /// The request a line holds; nothing for an empty line or a comment. A line without separator has an
    /// empty pattern and its whole rest as replacement.
    static std::optional<TemplateLine> parse(const QString& line);
    static bool isComment(const QString& line);

    static const QString SearchOnly;
    static const QString LibrarianOnly;
};

} // namespace vocitor::search
