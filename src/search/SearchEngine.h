#pragma once
// One search request over one text, in any mode but Lua: prepared once (pattern decoded or compiled,
// text lower-cased when case does not count), then asked for matches from any position. Positions are
// those of the plain editor text (see common/RawEditorText.h), counted from 0.

#include "search/LoopControl.h"
#include "search/RexSearch.h"
#include "search/SearchRequest.h"
#include "search/TextMatch.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace vocitor::search {

struct SearchHit
{
    TextMatch match;
    QString replacement; ///< what the match becomes in a replace
};

class SearchEngine
{
public:
    SearchEngine(const SearchRequest& request, const QString& text);

    /// The Lua mode is the user's library's business, not this engine's.
    bool isSupported() const { return m_request.mode != SearchMode::Lua; }
    /// The message for a pattern that cannot be searched (an invalid regular expression, or one that
    /// failed while matching); empty otherwise.
    QString errorText() const;
    const QString& text() const { return m_text; }
    const SearchRequest& request() const { return m_request; }

    /// The first match that begins at or after `from`.
    std::optional<SearchHit> find(qsizetype from);
    /// Non-overlapping matches from the start of the text, each search going on after the previous match.
    qsizetype count(const LoopControl& control = {});
    /// The list of the "all matching" report: the DIC groups, the REX matches, the fuzzy words. The
    /// Normal and Extended modes have no such list.
    QStringList allMatches(const LoopControl& control = {});
    /// The whole text with every match replaced; `caret` (when given) is moved with the text before it.
    QString replaceAll(qsizetype* replaced = nullptr, qsizetype* caret = nullptr);

    /// What `match` becomes: the decoded replacement (Extended), the rule's rewriting (DIC), the
    /// replacement typed (Normal, fuzzy). For REX use the hit's own, which knows the match's context.
    QString replacementFor(TextMatch match) const;

private:
    SearchRequest m_request;
    QString m_text;
    QString m_pattern;     ///< decoded (Extended) and lower-cased when case does not count
    QString m_replacement; ///< decoded (Extended)
    QString m_folded;      ///< the text lower-cased when the literal modes ignore case
    std::unique_ptr<RexSearch> m_rex;
};

} // namespace vocitor::search
