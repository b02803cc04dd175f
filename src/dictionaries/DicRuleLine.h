#pragma once
// One line of a plain rule list as the DIC engines read it: comments and "#" escapes, the sort prefix the
// loader may have put in front, the separator, and the lower-casing of patterns that ignore letter case.

#include <QString>
#include <QStringView>

namespace vocitor::dictionaries {

class DicRuleLine
{
public:
    /// The two engines look for the separators in different orders.
    enum class Separators {
        Words, ///< the hashed word engine: U+0006, then "::", then "="
        Text,  ///< the plain text engine: "::", then U+0006, then "="
    };

    /// Reads one line of the rule list. Not a rule: an empty line, a comment (a line that begins with "#"
    /// and has no "##" anywhere; a line with "##" loses its first character instead), a line without a
    /// separator, a line whose pattern is empty.
    DicRuleLine(const QString& listLine, Separators separators);

    bool isRule() const { return m_patternLength > 0; }
    /// The rule as the engine applies it: escape and sort prefix gone, and the part before the separator
    /// lower-cased unless the rule is case-sensitive.
    const QString& line() const { return m_line; }
    /// The pattern, trimmed (with its leading "$" when it has one).
    QStringView pattern() const { return QStringView(m_line).sliced(m_patternStart, m_patternLength); }
    /// The replacement as written; it may be empty.
    QStringView replacement() const { return QStringView(m_line).sliced(m_replacementStart); }
    /// Whether the line begins with "$".
    bool isCaseSensitive() const { return m_caseSensitive; }

    /// The line as its file holds it: without the sort prefix of LoadDictionarySet, if it has one.
    static QStringView withoutSortPrefix(QStringView listLine);
    /// The start of the separator in `line`, its length in `separatorLength`; -1 when there is none.
    static qsizetype findSeparator(QStringView line, Separators separators, qsizetype* separatorLength);

private:
    QString m_line;
    qsizetype m_patternStart = 0;
    qsizetype m_patternLength = 0;
    qsizetype m_replacementStart = 0;
    bool m_caseSensitive = false;
};

} // namespace vocitor::dictionaries
