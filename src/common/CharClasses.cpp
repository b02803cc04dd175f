/*
 * Code-point classifiers that add the soft hyphen to Qt's punctuation.
 */
#include "common/CharClasses.h"

namespace vocitor::common {

bool isPunctuation(char32_t c)
{
    return c == 0x00AD || QChar::isPunct(c);
}

bool isLetter(char32_t c)
{
    return QChar::isLetter(c);
}

} // namespace vocitor::common
