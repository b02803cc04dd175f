/*
 * Maps each mode to its template letter and back through the single kLetters table, so both
 * directions stay consistent.
 */
#include "search/SearchMode.h"

namespace vocitor::search {

namespace {
constexpr struct
{
    SearchMode mode;
    char16_t letter;
} kLetters[] = {
    {SearchMode::Normal, u'N'}, {SearchMode::Extended, u'E'}, {SearchMode::Dic, u'D'},
    {SearchMode::Rex, u'R'},    {SearchMode::Fuzzy, u'F'},    {SearchMode::Lua, u'L'},
};
} // namespace

QChar modeLetter(SearchMode mode)
{
    for (const auto& entry : kLetters)
        if (entry.mode == mode) return QChar(entry.letter);
    // A mode value missing from the table falls back to the Normal letter.
    return QChar(u'N');
}

bool modeFromLetter(QChar letter, SearchMode* mode)
{
    for (const auto& entry : kLetters) {
        // The comparison is exact, so lower-case letters name no mode; `mode` is written only on
        // success.
        if (entry.letter == letter.unicode()) {
            *mode = entry.mode;
            return true;
        }
    }
    return false;
}

} // namespace vocitor::search
