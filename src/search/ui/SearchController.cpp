/*
 * Construction builds the dialog and its EditorSearch, routes the dialog's requests into
 * EditorSearch::run with the hash setting added, and feeds the running state back to the dialog's
 * busy buttons. The SearchHost methods look up the active tab's number at each call, so every call
 * sees whichever tab is active at that moment. The destructor withdraws the controller as the
 * workbench's search service only while it still holds that place.
 */
#include "search/ui/SearchController.h"

#include "common/RawEditorText.h"
#include "search/ui/EditorSearch.h"
#include "search/ui/TFR.h"
#include "workbench/MainView.h"
#include "workbench/SettingsService.h"
#include "workbench/TabLogic.h"

#include <QSignalBlocker>
#include <QTextEdit>

using vocitor::workbench::StatisticsTab;

namespace vocitor::search {

SearchController::SearchController(workbench::MainView& form, workbench::SettingsService& settings)
    : QObject(form.widget()), m_form(form), m_settings(settings)
{
    m_dialog = new TFR(form.widget());
    form.workbench().windows.add(m_dialog);
    m_dialog->setPlacementFile(&settings.file());
    m_search = new EditorSearch(*this, this);
    connect(m_dialog, &TFR::searchRequested, this, [this](SearchAction action, SearchRequest request) {
        // The hash setting is read at each request, so a settings change applies to the next
        // operation without reopening the dialog.
        request.hashedDic = m_settings.prefs().HashAlgorithm;
        m_search->run(action, request);
    });
    connect(m_search, &EditorSearch::runningChanged, m_dialog, &TFR::setBusy);
    form.workbench().commands.setHandler(QStringLiteral("AFind"), [this] { AFindExecute(); });
    form.workbench().search = this;
}

SearchController::~SearchController()
{
    // Clearing only when still registered leaves any other service that took the place untouched.
    if (m_form.workbench().search == this) m_form.workbench().search = nullptr;
}

void SearchController::AFindExecute()
{
    const common::Prefs& prefs = m_settings.prefs();
    // Read at every opening: the settings dialog may have changed them meanwhile.
    const int encoding = prefs.DefaultEncodingNumber;
    // Encodings 1 to 4 are used as they are; any other number, e.g. 0 or 7, falls back to
    // UTF-16LE.
    m_dialog->setLibraryFile(m_form.StartDir() + QStringLiteral("profiles/search.lst"),
                             encoding >= 1 && encoding <= 4 ? common::Encoding(encoding)
                                                            : common::Encoding::Utf16LE);
    m_dialog->setLibrarianFolder(prefs.InitDirForLibrarian.isEmpty()
                                     ? m_form.StartDir() + QStringLiteral("_Tests_")
                                     : prefs.InitDirForLibrarian);
    QString selected;
    if (QTextEdit* editor = m_form.RichEdit()) {
        const QTextCursor cursor = editor->textCursor();
        // The selection's start and end are used as indexes into the raw text; a selection from 10
        // to 15 yields five characters. With no editor or no selection the dialog gets an empty
        // string.
        if (cursor.hasSelection())
            selected = common::rawEditorText(*editor->document())
                           .mid(cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart());
    }
    m_dialog->showForEditor(selected);
}

QTextEdit* SearchController::searchEditor()
{
    return m_form.RichEdit();
}

QString SearchController::searchDocumentPath()
{
    return m_form.workspace().FNames[m_form.activeNumber()];
}

void SearchController::showSearchReport(const QString& report)
{
    m_form.showReport(report);
    // The progress bar is reset after the report is shown, and the focus goes to the statistics
    // tab's editor.
    m_form.setProgress(0);
    m_form.editor(StatisticsTab)->setFocus();
}

void SearchController::searchDocumentModified()
{
    m_form.workspace().Modi[m_form.activeNumber()] = true;
    m_form.GoodMainFormCap();
}

workbench::RunState& SearchController::runState()
{
    return m_form.runState();
}

void SearchController::searchStatusChanged()
{
    m_form.StatusExecute();
}

std::optional<QString> SearchController::findDialogState()
{
    return m_dialog->scriptState();
}

} // namespace vocitor::search
