/*
 * Splits at the first separator kind present, trying U+0006, then "::", then "=": "a=b::c" gives
 * key "a=b" and value "c".
 */
#include "common/KeyValue.h"

namespace vocitor::common {

KeyValue splitKeyValue(QStringView line)
{
    for (QStringView separator : {QStringView(u"\u0006"), QStringView(u"::"), QStringView(u"=")}) {
        const qsizetype at = line.indexOf(separator);
        if (at >= 0) return {line.left(at).toString(), line.sliced(at + separator.size()).toString(), true};
    }
    return {line.toString(), QString(), false};
}

} // namespace vocitor::common
