// Dictionary rules: the first line of the input is the text, the other lines are rules. They go through
// the hashed and the plain DIC engines as .dic rules and through the regular-expression engine as .rex
// rules; the engines must finish on any rule and text.

#include "FuzzSupport.h"
#include "dictionaries/DicFilter.h"
#include "dictionaries/RexFilter.h"

#include <QStringList>

using namespace vocitor::dictionaries;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    QStringList rules = input.split(u'\n');
    const QString text = rules.takeFirst();
    Filter(text, rules);
    Filter0(text, rules);
    DicOptions unsorted;
    unsorted.sortRules = false;
    Filter(text, rules, unsorted);
    RexFilter(text, rules);
    return 0;
}
