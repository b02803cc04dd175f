#pragma once
// What the search operations need of the window they work in: the editor of the active document, its
// name for report headings, where reports go, and the shared progress bar and stop flag.

#include <QString>
#include <atomic>

class QTextEdit;

namespace vocitor::search {

class SearchHost
{
public:
    virtual ~SearchHost() = default;

    /// The editor of the active document; nullptr when there is none.
    virtual QTextEdit* searchEditor() = 0;
    /// The active document's file name with its folder; empty for an unsaved one.
    virtual QString searchDocumentPath() = 0;
    /// Shows a count or list report (in the statistics tab).
    virtual void showSearchReport(const QString& report) = 0;
    /// A replace changed the active document.
    virtual void searchDocumentModified() = 0;
    /// Progress of a long operation; (0, 0) when it ends.
    virtual void setSearchProgress(qsizetype value, qsizetype maximum) = 0;
    /// The program's stop flag, set by the stop key.
    virtual std::atomic_bool& stopFlag() = 0;
    /// After an operation moved the caret or changed the text: refresh the status bar.
    virtual void searchStatusChanged() {}
};

} // namespace vocitor::search
