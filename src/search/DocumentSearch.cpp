/*
 * Drives SearchEngine over the editor's raw text and applies replacements through a QTextCursor,
 * so positions found in that text are used directly as document positions. Find next may leave a
 * pending REX replacement that replaceSelection consumes; every other entry clears it.
 */
#include "search/DocumentSearch.h"

#include "common/RawEditorText.h"

#include <QTextCursor>
#include <QTextDocument>

namespace vocitor::search {

namespace {

void setError(QString* error, const QString& text)
{
    if (error) *error = text;
}

/// Puts `replacement` over [start, end) and returns by how much the document grew.
qsizetype replaceRange(QTextDocument& document, QTextCursor& cursor, qsizetype start, qsizetype end,
                       const QString& replacement)
{
    // The growth is measured as a difference in the document's character count, not from the
    // replacement's length.
    const int before = document.characterCount();
    cursor.setPosition(int(start));
    cursor.setPosition(int(end), QTextCursor::KeepAnchor);
    if (replacement.isEmpty())
        cursor.removeSelectedText();
    else
        cursor.insertText(replacement);
    // Counted in the document: a CR LF in the replacement becomes one paragraph break there.
    return document.characterCount() - before;
}

} // namespace

std::optional<TextMatch> DocumentSearch::findNext(const QTextDocument& document, const SearchRequest& request,
                                                  Selection selection, QString* error)
{
    // A new search drops any earlier pending replacement, even when this one finds nothing.
    m_pendingRex.reset();
    SearchEngine engine(request, common::rawEditorText(document));
    // Searching from the selection's end keeps the match already selected from being found again.
    const std::optional<SearchHit> hit = engine.find(selection.end());
    setError(error, engine.errorText());
    if (!hit) return std::nullopt;
    // A REX replacement depends on where the search began, because the text is seen as starting
    // there. A later search from the selection's start could expand it differently, so the one
    // expanded now is kept.
    if (request.mode == SearchMode::Rex) {
        const TextMatch m = hit->match;
        m_pendingRex = PendingRex{&document,
                                  request.pattern,
                                  request.replacement,
                                  {m.pos, m.length},
                                  engine.text().sliced(m.pos, m.length),
                                  hit->replacement};
    }
    return hit->match;
}

std::optional<Selection> DocumentSearch::replaceSelection(QTextDocument& document,
                                                          const SearchRequest& request, Selection selection,
                                                          QString* error)
{
    if (selection.length <= 0) return std::nullopt;
    SearchEngine engine(request, common::rawEditorText(document));
    const QString selected = engine.text().sliced(selection.start, selection.length);
    QString replacement;
    // Every field must agree. The QPointer turns null once the document is destroyed, so a pending
    // replacement for a deleted document never fits a new one.
    const bool pendingFits = request.mode == SearchMode::Rex && m_pendingRex &&
                             m_pendingRex->document == &document &&
                             m_pendingRex->pattern == request.pattern &&
                             m_pendingRex->replacementTemplate == request.replacement &&
                             m_pendingRex->selection == selection && m_pendingRex->matched == selected;
    if (pendingFits) {
        replacement = m_pendingRex->replacement;
    } else {
        // The selection counts only when a search from its start finds exactly it.
        const std::optional<SearchHit> hit = engine.find(selection.start);
        setError(error, engine.errorText());
        // A hit that starts elsewhere or has another length means the selection is not a match,
        // and the document is left unchanged.
        if (!hit || hit->match != TextMatch{selection.start, selection.length}) return std::nullopt;
        replacement = request.mode == SearchMode::Rex ? hit->replacement : engine.replacementFor(hit->match);
    }
    // The pending replacement is used at most once.
    m_pendingRex.reset();
    QTextCursor cursor(&document);
    const qsizetype growth = replaceRange(document, cursor, selection.start, selection.end(), replacement);
    // For example, a selection of 3 replaced by 5 characters returns length 5.
    return Selection{selection.start, selection.length + growth};
}

ReplaceAllResult DocumentSearch::replaceAll(QTextDocument& document, const SearchRequest& request,
                                            qsizetype caret, const LoopControl& control, QString* error)
{
    m_pendingRex.reset();
    ReplaceAllResult result;
    result.caret = caret;
    SearchEngine engine(request, common::rawEditorText(document));
    const QString& text = engine.text();
    QTextCursor cursor(&document);
    qsizetype shift = 0;
    bool editing = false;
    // Matches are found in the original text; each next search starts at the end of the last
    // match.
    for (auto hit = engine.find(0); hit; hit = engine.find(hit->match.end())) {
        const TextMatch m = hit->match;
        const QString replacement =
            request.mode == SearchMode::Rex ? hit->replacement : engine.replacementFor(m);
        // Matches whose text would not change are skipped, so the document and its undo stack stay
        // untouched when nothing really changes.
        if (QStringView(text).sliced(m.pos, m.length) != replacement) {
            // The edit block is opened only at the first real change.
            if (!editing) {
                cursor.beginEditBlock();
                editing = true;
            }
            const qsizetype growth =
                replaceRange(document, cursor, m.pos + shift, m.end() + shift, replacement);
            // A match wholly before the caret moves the caret by its growth; a match over the
            // caret puts it at the replacement's end. For example, caret 10 with a match at 8 of
            // length 4 replaced by one character: 8 + 0 + 4 - 3 = 9. Matches after the caret leave
            // it.
            if (m.end() <= caret)
                result.caret += growth;
            else if (m.pos < caret)
                result.caret = m.pos + shift + m.length + growth;
            shift += growth;
            ++result.replaced;
        }
        // Progress is reported after every match, including the skipped ones.
        control.report(m.end(), text.size());
        if (control.stopRequested()) {
            result.stopped = true;
            break;
        }
    }
    if (editing) cursor.endEditBlock();
    setError(error, engine.errorText());
    return result;
}

} // namespace vocitor::search
