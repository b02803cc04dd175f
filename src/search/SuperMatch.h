#pragma once
// The match functions the Lua library offers scripts: a regular expression or a DIC template searched from
// a position, with positions counted from 1 as scripts count them.

#include <QString>

namespace vocitor::search {

struct SuperMatchResult
{
    QString text;           ///< the matched part of the text; empty when nothing matched
    qsizetype position = 0; ///< from 1; 0 when nothing matched
    QString error;          ///< the message for an invalid expression, for the caller to show
};

/// A regular expression ("@" in front: case-sensitive) searched from character `start` on, the text taken
/// as beginning there. A match of zero length does not count.
SuperMatchResult SuperMatchRex(const QString& text, const QString& pattern, qsizetype start);
/// A DIC template searched from character `start` on.
SuperMatchResult SuperMatchTemplate(const QString& text, const QString& pattern, qsizetype start);

} // namespace vocitor::search
