/*
 * Answers questions about one match from a flat span list, where entry 2n is group n's start and
 * 2n+1 its end, with -1 for a group that did not take part. Each numbered accessor goes through
 * hasCaptured first, so a missing or non-participating group gives -1, 0 or empty text instead of
 * reading past the list. Named lookups map a name to numbers through the expression that regex()
 * rebuilds from the shared code.
 */
#include "common/RegexMatch.h"

#include "common/Regex.h"

namespace vocitor::common {

RegexMatch::RegexMatch(const QString& subject, QList<qsizetype> spans, std::shared_ptr<const RegexCode> code)
    : m_subject(subject), m_spans(std::move(spans)), m_code(std::move(code))
{
}

Regex RegexMatch::regex() const
{
    // A default-constructed match holds no code and then hands back an expression that matches
    // nothing.
    return m_code ? Regex(m_code) : Regex();
}

int RegexMatch::lastCapturedIndex() const
{
    // The loop stops before group 0. If groups 0 to 2 exist and only group 1 took part, the result
    // is 1; if none took part, it is 0.
    for (int g = groupCount() - 1; g > 0; --g) {
        if (m_spans[2 * g] >= 0) return g;
    }
    return 0;
}

bool RegexMatch::hasCaptured(int n) const
{
    // An invalid match has no spans, so groupCount() is 0 and this is false for every n.
    return n >= 0 && n < groupCount() && m_spans[2 * n] >= 0;
}

bool RegexMatch::hasCaptured(QStringView name) const
{
    return numberOf(name) >= 0;
}

qsizetype RegexMatch::capturedStart(int n) const
{
    return hasCaptured(n) ? m_spans[2 * n] : -1;
}

qsizetype RegexMatch::capturedEnd(int n) const
{
    return hasCaptured(n) ? m_spans[2 * n + 1] : -1;
}

qsizetype RegexMatch::capturedLength(int n) const
{
    return hasCaptured(n) ? m_spans[2 * n + 1] - m_spans[2 * n] : 0;
}

QString RegexMatch::captured(int n) const
{
    return capturedView(n).toString();
}

QStringView RegexMatch::capturedView(int n) const
{
    if (!hasCaptured(n)) return {};
    return QStringView(m_subject).sliced(m_spans[2 * n], m_spans[2 * n + 1] - m_spans[2 * n]);
}

int RegexMatch::numberOf(QStringView name) const
{
    // Skips the name lookup for a match that has no expression behind it.
    if (!isValid()) return -1;
    // Group numbers come in ascending order. If groups 1 and 3 are both named "x" and only 3 took
    // part, the result is 3; -1 then passes through the numbered accessors as -1, 0 or empty text.
    for (int g : regex().groupNumbers(name)) {
        if (hasCaptured(g)) return g;
    }
    return -1;
}

qsizetype RegexMatch::capturedStart(QStringView name) const
{
    return capturedStart(numberOf(name));
}

qsizetype RegexMatch::capturedLength(QStringView name) const
{
    return capturedLength(numberOf(name));
}

QString RegexMatch::captured(QStringView name) const
{
    return captured(numberOf(name));
}

} // namespace vocitor::common
