#include "dictionaries/DicRuleLine.h"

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
    // One pass for the three separators: every rule of a large list goes through here on every call.
    qsizetype control = -1;
    qsizetype colons = -1;
    qsizetype equals = -1;
    const bool words = separators == Separators::Words;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char16_t c = line[i].unicode();
        // Letters and most other characters lie above all three separators.
        if (c > u'=') continue;
        if (c == u'\u0006' && control < 0) {
            control = i;
            if (words) break;
        } else if (c == u':' && colons < 0 && i + 1 < line.size() && line[i + 1] == u':') {
            colons = i;
            if (!words) break;
        } else if (c == u'=' && equals < 0) {
            equals = i;
        }
    }
    const qsizetype order[] = {words ? control : colons, words ? colons : control, equals};
    for (int i = 0; i < 3; ++i) {
        if (order[i] >= 0) {
            *separatorLength = order[i] == colons ? 2 : 1;
            return order[i];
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
        QString lowered;
        lowerCasedInto(left, lowered);
        if (lowered != left) {
            m_line = lowered.append(view.sliced(separator));
            return;
        }
    }
    m_line = view.size() == listLine.size() ? listLine : view.toString();
}

} // namespace vocitor::dictionaries
