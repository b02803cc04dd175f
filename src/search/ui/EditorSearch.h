#pragma once
// Runs the operations of the find/replace dialog on the host's active editor: selects what find next
// finds, replaces, replaces all with painting frozen and one undo step, and turns counts and lists into
// reports. Each operation runs as the program's long operation "search": long loops move the progress
// bar, let events through and stop at the stop key.

#include "search/DocumentSearch.h"
#include "search/SearchRequest.h"

#include <QObject>

class QTextEdit;

namespace vocitor::workbench {
class LongOperation;
}

namespace vocitor::search {

class SearchHost;

class EditorSearch : public QObject
{
    Q_OBJECT
public:
    explicit EditorSearch(SearchHost& host, QObject* parent = nullptr);

    /// Runs one operation; refused while another one is running.
    void run(SearchAction action, const SearchRequest& request);
    bool isRunning() const { return m_operation != nullptr; }

    /// Whether the document is one whose formatting a whole-text replace would lose (".vok", ".rtf"):
    /// the Lua library then replaces match by match.
    static bool isFormattedDocument(const QString& path);

signals:
    void runningChanged(bool running);

private:
    void findNext(QTextEdit* editor, const SearchRequest& request, qsizetype from);
    void replace(QTextEdit* editor, const SearchRequest& request);
    void replaceAll(QTextEdit* editor, const SearchRequest& request);
    void count(QTextEdit* editor, const SearchRequest& request);
    void allMatches(QTextEdit* editor, const SearchRequest& request);
    void runLua(SearchAction action);
    /// Shows the error of an operation, if it had one.
    static void showError(const QString& error);
    /// The stop flag and progress of the operation under way, for the search loops.
    LoopControl loopControl();
    QString reportName() const;

    SearchHost& m_host;
    DocumentSearch m_search;
    workbench::LongOperation* m_operation = nullptr; ///< the operation under way
};

} // namespace vocitor::search
