/*
 * Rewrites one word group with a single dictionary rule by running the chosen DIC engine and
 * normalising its line breaks.
 */
#include "search/DicReplacement.h"

#include "dictionaries/DicFilter.h"

namespace vocitor::search {

QString dicReplacement(const QString& group, const QString& pattern, const QString& replacement, bool hashed)
{
    // U+0006 parts the two sides, so "=" may stand in either.
    const QStringList rules{pattern + QChar(0x0006) + replacement};
    bool changed = false;
    QString result = hashed ? dictionaries::Filter(group, rules, {}, nullptr, nullptr, &changed)
                            : dictionaries::Filter0(group, rules, {}, nullptr, nullptr, &changed);
    // The unchanged flag returns the input as it came, so none of the line-break rewriting below
    // applies.
    if (!changed) return group;
    if (hashed) {
        // The hashed engine's blank after each line break is dropped along with the break's LF.
        result.replace(QStringLiteral("\r\n "), QStringLiteral("\r"));
        if (result.startsWith(u' ')) result.remove(0, 1);
    }
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    return result;
}

} // namespace vocitor::search
