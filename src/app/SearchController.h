#pragma once
// Attaches the find/replace dialog to the main window: the find command opens it, its operations work on
// the active tab's editor, and counts and lists land in the statistics tab.

#include "search/ui/SearchHost.h"

#include <QObject>

namespace vocitor::search {
class EditorSearch;
class TFR;
} // namespace vocitor::search

namespace vocitor::workbench {
class MainView;
class SettingsService;
}

namespace vocitor::app {


class SearchController : public QObject, public search::SearchHost
{
    Q_OBJECT
public:
    SearchController(workbench::MainView& form, workbench::SettingsService& settings);

    /// Shows the dialog, taking the editor's selection as the pattern where the page allows it.
    void AFindExecute();
    search::TFR* dialog() const { return m_dialog; }

    QTextEdit* searchEditor() override;
    QString searchDocumentPath() override;
    void showSearchReport(const QString& report) override;
    void searchDocumentModified() override;
    void setSearchProgress(qsizetype value, qsizetype maximum) override;
    std::atomic_bool& stopFlag() override;
    void searchStatusChanged() override;

private:
    workbench::MainView& m_form;
    workbench::SettingsService& m_settings;
    search::TFR* m_dialog = nullptr;
    search::EditorSearch* m_search = nullptr;
};

} // namespace vocitor::app
