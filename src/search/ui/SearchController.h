#pragma once
// Attaches the find/replace dialog to the main window: the find command opens it, its operations work on
// the active tab's editor, counts and lists land in the statistics tab, and scripts read its fields
// through the workbench's search service.

#include "search/ui/SearchHost.h"
#include "workbench/SearchService.h"

#include <QObject>

namespace vocitor::workbench {
class MainView;
class SettingsService;
} // namespace vocitor::workbench

namespace vocitor::search {

class EditorSearch;
class TFR;

class SearchController : public QObject, public SearchHost, public workbench::SearchService
{
    Q_OBJECT
public:
    /// Attaches the find command and becomes the workbench's search service.
    SearchController(workbench::MainView& form, workbench::SettingsService& settings);
    ~SearchController() override;

    /// Shows the dialog, taking the editor's selection as the pattern where the page allows it.
    void AFindExecute();
    TFR* dialog() const { return m_dialog; }

    // SearchHost
    QTextEdit* searchEditor() override;
    QString searchDocumentPath() override;
    void showSearchReport(const QString& report) override;
    void searchDocumentModified() override;
    workbench::RunState& runState() override;
    void searchStatusChanged() override;

    // SearchService
    std::optional<QString> findDialogState() override;

private:
    workbench::MainView& m_form;
    workbench::SettingsService& m_settings;
    TFR* m_dialog = nullptr;
    EditorSearch* m_search = nullptr;
};

} // namespace vocitor::search
