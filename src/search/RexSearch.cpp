#include "search/RexSearch.h"

#include "common/RegexService.h"
#include "i18n/FormatMsg.h"
#include "i18n/Messages.h"

namespace vocitor::search {

using common::Regex;
using common::RegexMatch;

namespace {

QString wellFormed(const QString& text)
{
    if (Regex::isWellFormed(text)) return text;
    QString copy = text;
    for (qsizetype i = 0; i < copy.size(); ++i) {
        const QChar c = copy[i];
        if (c.isHighSurrogate() && i + 1 < copy.size() && copy[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            copy[i] = QChar::ReplacementCharacter;
    }
    return copy;
}

} // namespace

RexSearch::RexSearch(const QString& pattern, const QString& text, const QString& replacementTemplate)
    : m_pattern(pattern), m_text(wellFormed(text)), m_template(replacementTemplate)
{
    const bool caseSensitive = pattern.startsWith(u'@');
    const QString expression = withoutCaseMark(pattern);
    if (expression.isEmpty()) return;
    m_regex = common::RegexService::compile(expression, caseSensitive ? Regex::Options(Regex::MultiLine)
                                                                      : Regex::DefaultOptions);
    if (!m_regex.isValid()) fail();
}

QString RexSearch::withoutCaseMark(const QString& pattern)
{
    return pattern.startsWith(u'@') ? pattern.sliced(1) : pattern;
}

void RexSearch::fail()
{
    // The box names the expression as the user wrote it, not the library's reason.
    m_error = i18n::formatMsg(i18n::msg(u"Msg_RexError"), {withoutCaseMark(m_pattern)});
}

std::optional<RegexMatch> RexSearch::firstNonEmpty(const QString& subject)
{
    QString error;
    RegexMatch match = m_regex.match(subject, 0, Regex::SubjectWellFormed, &error);
    if (!error.isEmpty()) {
        fail();
        return std::nullopt;
    }
    if (!match.isValid()) return std::nullopt;
    if (match.capturedLength() > 0) return match;
    // After an empty match the library's global scan tries a non-empty one at the same place before it
    // moves on; taking its first non-empty match is what a "not empty" search gives. Batches keep the
    // empty matches of a long text without any from filling memory.
    constexpr qsizetype batch = 64;
    qsizetype from = match.capturedStart();
    for (;;) {
        const QList<RegexMatch> matches =
            m_regex.matchAll(subject, from, batch, Regex::SubjectWellFormed, &error);
        if (!error.isEmpty()) {
            fail();
            return std::nullopt;
        }
        for (const RegexMatch& m : matches)
            if (m.capturedLength() > 0) return m;
        if (matches.size() < batch) return std::nullopt;
        // The last one is empty: searching again from it repeats it and then goes on past it.
        from = matches.back().capturedStart();
        if (from >= subject.size()) return std::nullopt;
    }
}

std::optional<RexHit> RexSearch::find(qsizetype start)
{
    if (!isValid() || start < 0 || start > m_text.size()) return std::nullopt;
    // The subject begins at `start` without a copy: the text stays alive and unchanged meanwhile.
    const QString subject = QString::fromRawData(m_text.constData() + start, m_text.size() - start);
    const std::optional<RegexMatch> match = firstNonEmpty(subject);
    if (!match) return std::nullopt;
    RexHit hit;
    hit.match = {start + match->capturedStart(), match->capturedLength()};
    if (!m_template.text().isEmpty()) hit.replacement = m_template.expand(*match);
    return hit;
}

} // namespace vocitor::search
