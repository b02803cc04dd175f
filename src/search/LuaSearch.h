#pragma once
// The Lua search mode hands each operation to the user's Lua library as one fixed chunk ("frFindNext()"
// and so on), which the Lua host runs after the library file. The host installs the runner here; until it
// does, the mode is not available and says so instead of pretending to search.

#include "search/SearchMode.h"

#include <QString>
#include <functional>

namespace vocitor::search {

class LuaSearch
{
public:
    /// Runs one chunk of Lua text after the user's library; reports its own errors and returns false then.
    using ChunkRunner = std::function<bool(const QString& chunk)>;

    /// Which operation runs which chunk; `wholeText` picks the replace all that rewrites the text at once
    /// over the one that goes match by match (formatted documents).
    static QString chunkFor(SearchAction action, bool wholeText = true);

    static void setRunner(ChunkRunner runner);
    static bool isAvailable();
    /// Runs the chunk of the operation; false (and nothing run) while no runner is installed.
    static bool run(SearchAction action, bool wholeText = true);
    /// The text shown when the mode is asked for while it is not available.
    static QString unavailableMessage();

    /// What the library reads of the dialog: the two "Что" fields, the "Чем" field, the active page
    /// (0 find, 1 replace, 2 librarian) and the two report headings, joined by U+0003.
    static QString dialogState(const QString& findPattern, const QString& replacePattern,
                               const QString& replacement, int page);
};

} // namespace vocitor::search
