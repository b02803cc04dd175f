#pragma once
// One search or replace request as the dialog hands it over at the moment of an operation: the engine
// keeps nothing between operations except what DocumentSearch says it keeps.

#include "search/SearchMode.h"

#include <QString>

namespace vocitor::search {

struct SearchRequest
{
    QString pattern;
    QString replacement;
    SearchMode mode = SearchMode::Normal;
    bool matchCase = false;  ///< Normal and Extended only; DIC and REX say it in the pattern
    bool wholeWords = false; ///< Normal only
    int level = 100;         ///< fuzzy: the similarity in percent a word must reach (0 or less: any word)
    /// DIC replacements go through the hashed word engine (the HashAlgorithm setting), else the plain one.
    bool hashedDic = true;
};

} // namespace vocitor::search
