#include "dictionaries/MatchTemplate.h"

#include "dictionaries/DicPattern.h"

namespace vocitor::dictionaries {

bool MatchTemplate(QStringView group, QStringView templ)
{
    if (group.startsWith(u'$')) {
        group = group.sliced(1);
        if (!templ.isEmpty()) templ = templ.sliced(1);
    }
    const QList<QStringView> pieces = templ.split(u'*');
    const QStringView first = pieces.front();
    if (!first.isEmpty()) {
        const qsizetype at = group.indexOf(first);
        if (at < 0 || !isPunctuationOnly(group.left(at))) return false;
    }
    qsizetype from = 0;
    for (QStringView piece : pieces) {
        if (piece.isEmpty()) continue;
        const qsizetype at = group.indexOf(piece, from);
        if (at < 0) return false;
        from = at + piece.size();
    }
    const QStringView last = pieces.back();
    if (last.isEmpty()) return true;
    const qsizetype at = group.lastIndexOf(last);
    return isPunctuationOnly(group.sliced(at + last.size()));
}

} // namespace vocitor::dictionaries
