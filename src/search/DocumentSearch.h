#pragma once
// Find next, replace and replace all on a document, for the find/replace dialog. It keeps the one thing
// that outlives an operation: the REX replacement worked out when find next selected a match, used by the
// next replace only while the selection still is that match.

#include "search/LoopControl.h"
#include "search/SearchEngine.h"
#include "search/SearchRequest.h"

#include <QPointer>
#include <QString>
#include <optional>

class QTextDocument;

namespace vocitor::search {

struct Selection
{
    qsizetype start = 0;
    qsizetype length = 0;
    qsizetype end() const { return start + length; }
    bool operator==(const Selection&) const = default;
};

struct ReplaceAllResult
{
    qsizetype replaced = 0; ///< matches whose text changed
    qsizetype caret = 0;    ///< where the caret was, moved with the text before it
    bool stopped = false;   ///< the stop flag ended the loop; what was replaced stays
};

class DocumentSearch
{
public:
    /// The first match after the selection (at the caret when nothing is selected). Nothing when there is
    /// none or the pattern is in error (`error` then holds the message to show).
    std::optional<TextMatch> findNext(const QTextDocument& document, const SearchRequest& request,
                                      Selection selection, QString* error = nullptr);

    /// Replaces the selection when it is a match of the request and returns where the replacement now
    /// stands; nothing (and the document unchanged) when the selection is empty or no match.
    std::optional<Selection> replaceSelection(QTextDocument& document, const SearchRequest& request,
                                              Selection selection, QString* error = nullptr);

    /// Replaces every match of the request in one edit block (one undo step). Only the matched stretches
    /// are touched: formatting, voice markers and blanks elsewhere stay as they are. A document with no
    /// match, or whose matches all stay as they were, is left unmodified.
    ReplaceAllResult replaceAll(QTextDocument& document, const SearchRequest& request, qsizetype caret,
                                const LoopControl& control = {}, QString* error = nullptr);

private:
    struct PendingRex
    {
        QPointer<const QTextDocument> document;
        QString pattern;
        QString replacementTemplate;
        Selection selection;
        QString matched;
        QString replacement;
    };

    std::optional<PendingRex> m_pendingRex;
};

} // namespace vocitor::search
