#pragma once
// The six ways a pattern of the find/replace dialog can be read, and the operations the dialog starts.

#include <QChar>

namespace vocitor::search {

enum class SearchMode {
    Normal,   ///< literal text, with the case and whole-word switches
    Extended, ///< literal text in which "#" and digits stand for a character code
    Dic,      ///< a word template in the syntax of the left side of a DIC rule
    Rex,      ///< a regular expression ("@" in front: case-sensitive) with a replacement template
    Fuzzy,    ///< a word; every text word similar enough to it matches
    Lua,      ///< handed to the user's Lua library
};

enum class SearchAction { FindNext, Count, AllMatches, Replace, ReplaceAll };

/// The letter a mode has in a saved template ("N", "E", "D", "R", "F", "L").
QChar modeLetter(SearchMode mode);
/// The mode of a template letter; false for a letter that names none.
bool modeFromLetter(QChar letter, SearchMode* mode);

} // namespace vocitor::search
