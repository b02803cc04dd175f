/*
 * Tests whether a text holds only spaces, tabs, CR and LF, rejecting anything above 32768
 * characters at once.
 */
#include "common/TextUtil.h"

namespace vocitor::common {

bool isBlankText(const QString& text)
{
    if (text.size() > 32768) return false;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u != u' ' && u != u'\t' && u != u'\r' && u != u'\n') return false;
    }
    return true;
}

} // namespace vocitor::common
