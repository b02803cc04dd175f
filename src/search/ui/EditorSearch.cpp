/*
 * Runs find, replace, count and list-all requests against the host's editor, and hands Lua-mode
 * requests to LuaSearch instead. run is the single entry point: it refuses to start while another
 * operation is active, wraps the action in a LongOperation whose address sits in m_operation while
 * it runs, and announces start and end through runningChanged. Single matches end as a selection
 * in the editor, while counts and match lists go to the host as reports. loopControl lends the
 * long loops the host's stop flag and a throttled progress callback, and needs m_operation to be
 * set.
 */
#include "search/ui/EditorSearch.h"

#include "common/Interaction.h"
#include "common/RawEditorText.h"
#include "search/LuaSearch.h"
#include "search/SearchEngine.h"
#include "search/SearchReports.h"
#include "search/ui/SearchHost.h"
#include "workbench/LongOperation.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QTextEdit>

namespace vocitor::search {

namespace {

// With no selection both cursor ends sit at the caret, which gives a zero length at the caret
// position.
Selection selectionOf(const QTextEdit* editor)
{
    const QTextCursor cursor = editor->textCursor();
    return {cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()};
}

// A zero length only moves the caret; the view then scrolls to it and the editor takes focus.
void select(QTextEdit* editor, qsizetype start, qsizetype length)
{
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(int(start));
    if (length > 0) cursor.setPosition(int(start + length), QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
    editor->ensureCursorVisible();
    editor->setFocus();
}

} // namespace

EditorSearch::EditorSearch(SearchHost& host, QObject* parent) : QObject(parent), m_host(host) {}

// The suffix test ignores case, so "notes.RTF" counts as formatted; runLua uses the answer to tell
// Lua whether the document is plain text.
bool EditorSearch::isFormattedDocument(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == u"vok" || suffix == u"rtf";
}

void EditorSearch::run(SearchAction action, const SearchRequest& request)
{
    // The loops let events through, so a second action can arrive while one is running; that
    // action is dropped.
    if (m_operation) return;
    // Lua requests need neither the editor nor the long-operation wrapper.
    if (request.mode == SearchMode::Lua) {
        runLua(action);
        return;
    }
    QTextEdit* editor = m_host.searchEditor();
    if (!editor) return;
    // Clears the stop request and, whichever way the operation leaves, resets the progress bar.
    workbench::LongOperation operation(m_host.runState(), QStringLiteral("search"));
    // A refused operation returns before runningChanged is emitted, so listeners never see a start
    // without an end.
    if (operation.refused()) return;
    m_operation = &operation;
    emit runningChanged(true);
    // The guard is declared after operation, so it runs first on exit and clears m_operation
    // before the object it points to is destroyed.
    const auto done = qScopeGuard([this] {
        m_operation = nullptr;
        emit runningChanged(false);
    });
    switch (action) {
    case SearchAction::FindNext:
        // Starting at the selection end keeps a match that is already selected from being found
        // again.
        findNext(editor, request, selectionOf(editor).end());
        break;
    case SearchAction::Replace:
        replace(editor, request);
        break;
    case SearchAction::ReplaceAll:
        replaceAll(editor, request);
        break;
    case SearchAction::Count:
        count(editor, request);
        break;
    case SearchAction::AllMatches:
        allMatches(editor, request);
        break;
    }
}

void EditorSearch::runLua(SearchAction action)
{
    if (!LuaSearch::isAvailable()) {
        common::Interaction::instance().message(QStringLiteral("LuaSearchUnavailable"),
                                                LuaSearch::unavailableMessage(),
                                                common::MessageKind::Warning);
        return;
    }
    LuaSearch::run(action, !isFormattedDocument(m_host.searchDocumentPath()));
    m_host.searchStatusChanged();
}

void EditorSearch::showError(const QString& error)
{
    if (!error.isEmpty())
        common::Interaction::instance().message(QStringLiteral("Msg_RexError"), error,
                                                common::MessageKind::Error);
}

QString EditorSearch::reportName() const
{
    return QFileInfo(m_host.searchDocumentPath()).fileName();
}

LoopControl EditorSearch::loopControl()
{
    LoopControl control;
    // The loop reads the host's stop flag through this pointer, so a stop set while events get
    // through ends the loop.
    control.stop = &m_host.runState().Basta;
    // Call this only inside run: the lambda keeps a raw pointer to the operation on run's stack.
    workbench::LongOperation* operation = m_operation;
    // The bar moves and events (repaints, the stop key) get through every 30 ms or so, not after every match.
    control.progress = [operation](qsizetype done, qsizetype total) {
        if (operation->stepDue()) operation->step(done, total);
    };
    return control;
}

void EditorSearch::findNext(QTextEdit* editor, const SearchRequest& request, qsizetype from)
{
    QString error;
    const std::optional<TextMatch> match = m_search.findNext(*editor->document(), request, {from, 0}, &error);
    showError(error);
    // No match: the caret goes to the top, so that the next search starts there.
    if (match)
        select(editor, match->pos, match->length);
    else
        select(editor, 0, 0);
    m_host.searchStatusChanged();
}

void EditorSearch::replace(QTextEdit* editor, const SearchRequest& request)
{
    const Selection selection = selectionOf(editor);
    // With nothing selected there is nothing to replace, so the action only finds the next match
    // from the caret.
    if (selection.length == 0) {
        findNext(editor, request, selection.start);
        return;
    }
    QString error;
    const std::optional<Selection> replaced =
        m_search.replaceSelection(*editor->document(), request, selection, &error);
    showError(error);
    // After an error the selection stays where it was.
    if (!error.isEmpty()) return;
    if (replaced) {
        m_host.searchDocumentModified();
        // Searching on from the end of the inserted text keeps the replacement itself from
        // matching again.
        findNext(editor, request, replaced->end());
    } else {
        // The selection is no match: find the first one from its start.
        findNext(editor, request, selection.start);
    }
}

void EditorSearch::replaceAll(QTextEdit* editor, const SearchRequest& request)
{
    // The engine starts from this caret and returns where the caret should end up once the text
    // has changed.
    const int caret = editor->textCursor().position();
    const bool wasReadOnly = editor->isReadOnly();
    // No painting and no typing while the loop changes the document and lets events through.
    editor->setUpdatesEnabled(false);
    editor->setReadOnly(true);
    QString error;
    const ReplaceAllResult result =
        m_search.replaceAll(*editor->document(), request, caret, loopControl(), &error);
    // The editor's own read-only state is restored, not simply cleared.
    editor->setReadOnly(wasReadOnly);
    editor->setUpdatesEnabled(true);
    showError(error);
    select(editor, result.caret, 0);
    // The document is marked modified only when at least one replacement happened.
    if (result.replaced > 0) m_host.searchDocumentModified();
    m_host.searchStatusChanged();
}

void EditorSearch::count(QTextEdit* editor, const SearchRequest& request)
{
    // Count works on the raw text of the document and takes no loop control, so it shows no
    // progress and cannot be stopped.
    SearchEngine engine(request, common::rawEditorText(*editor->document()));
    const qsizetype n = engine.count();
    showError(engine.errorText());
    m_host.showSearchReport(countReport(reportName(), request.pattern, n));
}

void EditorSearch::allMatches(QTextEdit* editor, const SearchRequest& request)
{
    SearchEngine engine(request, common::rawEditorText(*editor->document()));
    const QStringList items = engine.allMatches(loopControl());
    showError(engine.errorText());
    m_host.showSearchReport(allMatchesReport(reportName(), items));
}

} // namespace vocitor::search
