#include "dictionaries/MatchTemplate.h"

#include "dictionaries/DicPattern.h"

namespace vocitor::dictionaries {

bool MatchTemplate(QStringView group, QStringView templ)
{
    // A template always fits itself; most groups that reach here are the very word of a rule.
    if (sameText(group, templ)) return true;
    if (group.startsWith(u'$')) {
        group = group.sliced(1);
        if (!templ.isEmpty()) templ = templ.sliced(1);
    }
    const char16_t* const chars = templ.utf16();
    const qsizetype size = templ.size();
    const auto nextStar = [chars, size](qsizetype from) {
        while (from < size && chars[from] != u'*')
            ++from;
        return from;
    };
    const qsizetype firstStar = nextStar(0);
    QStringView piece = templ.first(firstStar);
    qsizetype from = 0;
    if (!piece.isEmpty()) {
        const qsizetype at = indexOfIn(group, piece);
        if (at < 0 || !isPunctuationOnly(group.first(at))) return false;
        from = at + piece.size();
    }
    // Every piece between stars in turn, each after the one before.
    for (qsizetype start = firstStar + 1; start <= size;) {
        const qsizetype end = nextStar(start);
        piece = templ.sliced(start, end - start);
        if (!piece.isEmpty()) {
            const qsizetype at = indexOfIn(group, piece, from);
            if (at < 0) return false;
            from = at + piece.size();
        }
        start = end + 1;
    }
    const QStringView last = piece;
    if (last.isEmpty()) return true;
    const qsizetype at = lastIndexOfIn(group, last);
    return isPunctuationOnly(group.sliced(at + last.size()));
}

} // namespace vocitor::dictionaries
