#include "dictionaries/MatchTemplate.h"

#include "dictionaries/DicPattern.h"

namespace vocitor::dictionaries {

bool MatchTemplate(QStringView group, QStringView templ)
{
    // A template always fits itself; most groups that reach here are the very word of a rule.
    if (group == templ) return true;
    if (group.startsWith(u'$')) {
        group = group.sliced(1);
        if (!templ.isEmpty()) templ = templ.sliced(1);
    }
    const qsizetype firstStar = templ.indexOf(u'*');
    const QStringView first = firstStar < 0 ? templ : templ.first(firstStar);
    if (!first.isEmpty()) {
        const qsizetype at = group.indexOf(first);
        if (at < 0 || !isPunctuationOnly(group.first(at))) return false;
    }
    // Every piece between stars in turn, each after the one before.
    qsizetype from = 0;
    QStringView piece;
    for (qsizetype start = 0; start <= templ.size();) {
        qsizetype end = templ.indexOf(u'*', start);
        if (end < 0) end = templ.size();
        piece = templ.sliced(start, end - start);
        if (!piece.isEmpty()) {
            const qsizetype at = group.indexOf(piece, from);
            if (at < 0) return false;
            from = at + piece.size();
        }
        start = end + 1;
    }
    const QStringView last = piece;
    if (last.isEmpty()) return true;
    const qsizetype at = group.lastIndexOf(last);
    return isPunctuationOnly(group.sliced(at + last.size()));
}

} // namespace vocitor::dictionaries
