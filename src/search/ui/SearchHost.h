#pragma once
// What the search operations need of the window they work in: the editor of the active document, its
// name for report headings, where reports go, and the program's run state, under which a long search runs
// as a long operation (its progress bar, its stop key).

#include <QString>

class QTextEdit;

namespace vocitor::workbench {
class RunState;
}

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
    /// What the program is doing: an operation runs under it, with its progress bar and stop flag.
    virtual workbench::RunState& runState() = 0;
    /// After an operation moved the caret or changed the text: refresh the status bar.
    virtual void searchStatusChanged() {}
};

} // namespace vocitor::search
