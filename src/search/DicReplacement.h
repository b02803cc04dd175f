#pragma once
// What a group of words found by a DIC template becomes: the DIC engine applied to that group alone with
// the one rule "pattern -> replacement", so that stars keep the rest of each word as a dictionary does.

#include <QString>

namespace vocitor::search {

/// The group rewritten by the rule; the group itself when the rule does not act on it. `hashed` picks
/// the hashed word engine (the HashAlgorithm setting) rather than the plain one. The blank the hashed
/// engine puts before each line is not kept, and line breaks stay single CRs.
QString dicReplacement(const QString& group, const QString& pattern, const QString& replacement, bool hashed);

} // namespace vocitor::search
