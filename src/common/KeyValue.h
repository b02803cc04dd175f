#pragma once
// Lines of list and rule files: "key<separator>value".

#include <QString>

namespace vocitor::common {

struct KeyValue
{
    QString key; ///< the whole line when there is no separator
    QString value;
    bool hasSeparator = false;
};

/// Splits at the first U+0006 if the line has one, else at the first "::", else at the first "=".
/// The separator belongs to neither part; nothing is trimmed.
KeyValue splitKeyValue(QStringView line);

} // namespace vocitor::common
