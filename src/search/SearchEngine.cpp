/*
 * Prepares one request in the constructor and then answers find calls from any position. count,
 * allMatches and replaceAll each loop over find, starting every search at the end of the previous
 * match. The literal modes search m_text, or its lower-cased copy m_folded, with the already
 * folded m_pattern. DIC and fuzzy requests go to TemplatePos and FuzzyPos. REX requests go to the
 * RexSearch built once here, which also supplies each hit's replacement.
 */
#include "search/SearchEngine.h"

#include "common/LowerCase.h"
#include "search/CharCodes.h"
#include "search/DicReplacement.h"
#include "search/MatchLists.h"
#include "search/TemplatePos.h"
#include "search/WordPositions.h"

namespace vocitor::search {

SearchEngine::SearchEngine(const SearchRequest& request, const QString& text)
    : m_request(request), m_text(text), m_pattern(request.pattern), m_replacement(request.replacement)
{
    // Extended decodes character codes in both pattern and replacement, then falls through to the
    // same case folding as Normal. Whole words are switched off for it, so find uses PosWholeWord
    // only for Normal.
    switch (request.mode) {
    case SearchMode::Extended:
        m_pattern = DecodeCharCodes(m_pattern);
        m_replacement = DecodeCharCodes(m_replacement);
        m_request.wholeWords = false;
        [[fallthrough]];
    case SearchMode::Normal:
        if (!request.matchCase) {
            m_pattern = common::lowerCased(m_pattern);
            // find reads m_folded instead of m_text exactly when matchCase is false, so the text
            // must be folded under that same condition.
            m_folded = common::lowerCased(m_text);
        }
        break;
    case SearchMode::Rex:
        // find dereferences m_rex in REX mode without a check, while errorText returns an empty
        // string for every other mode.
        m_rex = std::make_unique<RexSearch>(request.pattern, m_text, request.replacement);
        break;
    default:
        break;
    }
}

QString SearchEngine::errorText() const
{
    return m_rex ? m_rex->errorText() : QString();
}

std::optional<SearchHit> SearchEngine::find(qsizetype from)
{
    // A negative start is treated as 0.
    from = std::max<qsizetype>(from, 0);
    TextMatch match;
    switch (m_request.mode) {
    case SearchMode::Normal:
    case SearchMode::Extended: {
        // An empty pattern finds nothing; a zero-length match would let the resume-at-end loops of
        // count and replaceAll repeat at the same position.
        if (m_pattern.isEmpty()) break;
        const QStringView text = m_request.matchCase ? QStringView(m_text) : QStringView(m_folded);
        const qsizetype at =
            m_request.wholeWords ? PosWholeWord(m_pattern, text, from) : text.indexOf(m_pattern, from);
        if (at >= 0) match = {at, m_pattern.size()};
        break;
    }
    case SearchMode::Dic:
        match = TemplatePos(m_pattern, m_text, from);
        break;
    case SearchMode::Fuzzy:
        match = FuzzyPos(m_pattern, m_text, from, m_request.level);
        break;
    case SearchMode::Rex:
        // A REX hit is returned directly, carrying the replacement already expanded for this
        // particular match.
        if (std::optional<RexHit> hit = m_rex->find(from)) return SearchHit{hit->match, hit->replacement};
        break;
    // Lua leaves match invalid, so find returns nothing.
    case SearchMode::Lua:
        break;
    }
    if (!match.isValid()) return std::nullopt;
    return SearchHit{match, {}};
}

QString SearchEngine::replacementFor(TextMatch match) const
{
    // DIC rewrites the matched text by the rule made of the raw request pattern and replacement,
    // not the folded m_pattern.
    if (m_request.mode == SearchMode::Dic)
        return dicReplacement(m_text.sliced(match.pos, match.length), m_request.pattern,
                              m_request.replacement, m_request.hashedDic);
    return m_replacement;
}

qsizetype SearchEngine::count(const LoopControl& control)
{
    qsizetype n = 0;
    // Each search resumes at the previous match's end, so matches never overlap. Progress is
    // reported as that end against the text length, and a stop request returns the count reached
    // so far.
    for (auto hit = find(0); hit; hit = find(hit->match.end())) {
        ++n;
        control.report(hit->match.end(), m_text.size());
        if (control.stopRequested()) break;
    }
    return n;
}

QStringList SearchEngine::allMatches(const LoopControl& control)
{
    switch (m_request.mode) {
    case SearchMode::Dic:
        // DIC and fuzzy have their own collectors, which get the loop control; REX matches are
        // gathered here by the same loop as count.
        return HuntD(m_request.pattern, m_text, control);
    case SearchMode::Fuzzy:
        return HuntF(m_request.pattern, m_text, m_request.level, control);
    case SearchMode::Rex: {
        QStringList found;
        for (auto hit = find(0); hit; hit = find(hit->match.end())) {
            found.append(m_text.sliced(hit->match.pos, hit->match.length));
            control.report(hit->match.end(), m_text.size());
            if (control.stopRequested()) break;
        }
        return found;
    }
    // Normal, Extended and Lua have no list.
    default:
        return {};
    }
}

QString SearchEngine::replaceAll(qsizetype* replaced, qsizetype* caret)
{
    QString result;
    qsizetype copied = 0;
    qsizetype n = 0;
    const qsizetype oldCaret = caret ? *caret : 0;
    qsizetype newCaret = oldCaret;
    // The result is built from the text between matches plus each replacement; copied marks how
    // much of m_text has been consumed.
    for (auto hit = find(0); hit; hit = find(hit->match.end())) {
        const TextMatch m = hit->match;
        const QString replacement = m_request.mode == SearchMode::Rex ? hit->replacement : replacementFor(m);
        // The reserve happens only on the first hit, so nothing is allocated when there is no
        // match.
        if (n == 0) result.reserve(m_text.size());
        result += QStringView(m_text).sliced(copied, m.pos - copied);
        result += replacement;
        copied = m.end();
        ++n;
        // A match wholly before the caret shifts it by the length change. A match containing the
        // caret puts it at the end of the replacement plus earlier shifts: caret 5, match at 2 of
        // length 6, replacement "ab" gives 2 + 0 + 2 = 4. Matches at or after the caret leave it
        // unchanged.
        if (m.end() <= oldCaret)
            newCaret += replacement.size() - m.length;
        else if (m.pos < oldCaret)
            newCaret = m.pos + (newCaret - oldCaret) + replacement.size();
    }
    if (replaced) *replaced = n;
    if (caret) *caret = newCaret;
    // With no match, the original text is returned unchanged.
    if (n == 0) return m_text;
    result += QStringView(m_text).sliced(copied);
    return result;
}

} // namespace vocitor::search
