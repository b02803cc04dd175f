#include "dictionaries/DicRuleLine.h"

#include "common/LowerCase.h"
#include "dictionaries/DicPattern.h"

namespace vocitor::dictionaries {

QStringView DicRuleLine::withoutSortPrefix(QStringView listLine)
{
    // Twelve digits and U+0003, as LoadDictionarySet writes them. A U+0003 elsewhere in a line is left
    // alone rather than costing the rule its first characters.
    if (listLine.size() >= 13 && listLine[12] == QChar(3)) return listLine.sliced(13);
    return listLine;
}

qsizetype DicRuleLine::findSeparator(QStringView line, Separators separators, qsizetype* separatorLength)
{
    static constexpr char16_t kControl[] = u"\u0006";
    const QStringView words[] = {kControl, u"::", u"="};
    const QStringView text[] = {u"::", kControl, u"="};
    for (QStringView separator : separators == Separators::Words ? words : text) {
        const qsizetype at = line.indexOf(separator);
        if (at >= 0) {
            *separatorLength = separator.size();
            return at;
        }
    }
    return -1;
}

DicRuleLine::DicRuleLine(const QString& listLine, Separators separators)
{
    QStringView view = withoutSortPrefix(listLine);
    if (view.isEmpty()) return;
    if (view.front() == u'#') {
        if (!view.contains(u"##")) return;
        view = view.sliced(1);
    }
    qsizetype separatorLength = 0;
    const qsizetype separator = findSeparator(view, separators, &separatorLength);
    if (separator < 0) return;
    const QStringView left = view.left(separator);
    const QStringView pattern = trimmedRulePart(left);
    if (pattern.isEmpty()) return;

    m_caseSensitive = view.startsWith(u'$');
    m_patternStart = pattern.data() - view.data();
    m_patternLength = pattern.size();
    m_replacementStart = separator + separatorLength;
    if (!m_caseSensitive) {
        QString lowered = common::lowerCased(left);
        if (lowered != left) {
            m_line = lowered.append(view.sliced(separator));
            return;
        }
    }
    m_line = view.size() == listLine.size() ? listLine : view.toString();
}

} // namespace vocitor::dictionaries
