#pragma once
// One match of a Regex in a subject: where the whole match and each group lie, in UTF-16 code units of
// the subject as given (no copy of it is made).

#include <QList>
#include <QString>
#include <QStringView>
#include <memory>
#include <span>

namespace vocitor::common {

class Regex;
struct RegexCode;

class RegexMatch
{
public:
    /// No match.
    RegexMatch() = default;
    /// `spans` holds a start and an end per group, group 0 (the whole match) first; -1 marks a group
    /// that did not take part.
    RegexMatch(const QString& subject, QList<qsizetype> spans, std::shared_ptr<const RegexCode> code);

    bool isValid() const { return !m_spans.isEmpty(); }
    const QString& subject() const { return m_subject; }
    /// The expression that produced the match.
    Regex regex() const;

    /// Number of groups the expression has, the whole match included.
    int groupCount() const { return int(m_spans.size() / 2); }
    /// The highest-numbered group that took part, 0 when none did.
    int lastCapturedIndex() const;
    /// Whether group `n` exists and took part in the match.
    bool hasCaptured(int n) const;
    bool hasCaptured(QStringView name) const;

    /// Start of group `n`, -1 when it did not take part or does not exist.
    qsizetype capturedStart(int n = 0) const;
    qsizetype capturedEnd(int n = 0) const;
    qsizetype capturedLength(int n = 0) const;
    /// Text of group `n`; empty when it did not take part or does not exist.
    QString captured(int n = 0) const;
    QStringView capturedView(int n = 0) const;

    /// The named group; when several groups share the name, the first that took part.
    qsizetype capturedStart(QStringView name) const;
    qsizetype capturedLength(QStringView name) const;
    QString captured(QStringView name) const;

    std::span<const qsizetype> spans() const { return m_spans; }

private:
    int numberOf(QStringView name) const;

    QString m_subject;
    QList<qsizetype> m_spans;
    std::shared_ptr<const RegexCode> m_code;
};

} // namespace vocitor::common
