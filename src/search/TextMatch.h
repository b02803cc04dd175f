#pragma once
// Where a match lies in a text: start and length in UTF-16 code units, counted from 0.

#include <QtGlobal>

namespace vocitor::search {

struct TextMatch
{
    qsizetype pos = -1;
    qsizetype length = 0;

    bool isValid() const { return pos >= 0; }
    qsizetype end() const { return pos + length; }
    bool operator==(const TextMatch&) const = default;
};

} // namespace vocitor::search
