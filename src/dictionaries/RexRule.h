#pragma once
// One line of a regular-expression rule file taken apart: pattern, replacement template and case mode.
//   pattern=replacement      (the separator is U+0006 when the line has one, else "::", else "=")
//   @Pattern=replacement     "@" makes the pattern case-sensitive
//   # comment                also a line whose pattern is empty, and a line without separator
// "\=" in a line is an escaped "=" (it becomes "\x3d" before the line is split), and "\xHH" in the
// replacement is the character of byte HH in the ANSI code page.

#include "common/Regex.h"

#include <QString>

namespace vocitor::dictionaries {

class RexRule
{
public:
    RexRule() = default;
    explicit RexRule(const QString& line);

    /// The line as written in the file (for reports that have to find it there again).
    const QString& line() const { return m_line; }
    /// The line with every "\=" written as "\x3d", the form the rule is applied in.
    const QString& preparedLine() const { return m_prepared; }
    /// False for blank lines, comments and lines without a pattern: they are not applied.
    bool isRule() const { return m_isRule; }
    /// The expression, trimmed and without its "@"; empty when the line is no rule.
    const QString& pattern() const { return m_pattern; }
    /// The replacement template with "\xHH" decoded.
    const QString& replacement() const { return m_replacement; }
    bool isCaseSensitive() const { return m_caseSensitive; }
    common::Regex::Options regexOptions() const;
    /// The compiled expression (through the program's regular-expression service); invalid when the line
    /// is no rule.
    common::Regex compile() const;

    /// "\x" followed by two hexadecimal digits becomes that byte read in the ANSI code page; any other "\x"
    /// loses its backslash. Other backslashes stay.
    static QString decodeHexEscapes(const QString& text);

private:
    QString m_line;
    QString m_prepared;
    QString m_pattern;
    QString m_replacement;
    bool m_isRule = false;
    bool m_caseSensitive = false;
};

} // namespace vocitor::dictionaries
