/*
 * Connects the find/replace dialog and the search engine to the main window. The constructor
 * creates the dialog, registers it with the workbench windows, builds the engine with this object
 * as its host and binds the "AFind" command to AFindExecute. Each search request from the dialog
 * passes through a lambda that stamps the current hash preference before the engine runs it. The
 * engine calls back through the host methods below to reach the active editor, the statistics tab,
 * the progress bar and the shared stop flag.
 */
#include "app/SearchController.h"

#include "workbench/SettingsService.h"
#include "workbench/MainView.h"
#include "workbench/TabLogic.h"
#include "common/RawEditorText.h"
#include "search/ui/EditorSearch.h"
#include "search/ui/TFR.h"

#include <QSignalBlocker>
#include <QTextEdit>

using vocitor::workbench::StatisticsTab;

namespace vocitor::app {

SearchController::SearchController(workbench::MainView& form, workbench::SettingsService& settings)
    : QObject(form.widget()), m_form(form), m_settings(settings)
{
    m_dialog = new search::TFR(form.widget());
    form.workbench().windows.add(m_dialog);
    m_dialog->setPlacementFile(&settings.file());
    m_search = new search::EditorSearch(*this, this);
    connect(m_dialog, &search::TFR::searchRequested, this,
            [this](search::SearchAction action, search::SearchRequest request) {
                // Read on every request, so a preference changed since the dialog opened still
                // applies.
                request.hashedDic = m_settings.prefs().HashAlgorithm;
                m_search->run(action, request);
            });
    // The dialog's busy state follows the engine's running state.
    connect(m_search, &search::EditorSearch::runningChanged, m_dialog, &search::TFR::setBusy);
    form.workbench().commands.setHandler(QStringLiteral("AFind"), [this] { AFindExecute(); });
}

void SearchController::AFindExecute()
{
    const common::Prefs& prefs = m_settings.prefs();
    // Read at every opening: the settings dialog may have changed them meanwhile.
    const int encoding = prefs.DefaultEncodingNumber;
    // The encoding falls back to UTF-16 LE outside 1 to 4: a preference of 0 or 7 gives Utf16LE,
    // and 3 gives Encoding(3).
    m_dialog->setLibraryFile(m_form.StartDir() + QStringLiteral("profiles/search.lst"),
                             encoding >= 1 && encoding <= 4 ? common::Encoding(encoding)
                                                            : common::Encoding::Utf16LE);
    m_dialog->setLibrarianFolder(prefs.InitDirForLibrarian.isEmpty()
                                     ? m_form.StartDir() + QStringLiteral("_Tests_")
                                     : prefs.InitDirForLibrarian);
    QString selected;
    if (QTextEdit* editor = m_form.RichEdit()) {
        const QTextCursor cursor = editor->textCursor();
        // The range is cut from the raw text by the cursor's start and length, so a selection from
        // 10 to 15 takes 5 characters. Without a selection the dialog gets an empty pattern.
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
    QTextEdit* statistics = m_form.editor(StatisticsTab);
    {
        // Both the editor and its document are blocked, so replacing the report text fires no
        // change signals from either.
        const QSignalBlocker blockEditor(statistics);
        const QSignalBlocker blockDocument(statistics->document());
        statistics->setPlainText(report);
    }
    m_form.ReportReady(true);
    m_form.setProgress(0);
    statistics->setFocus();
}

void SearchController::searchDocumentModified()
{
    m_form.workspace().Modi[m_form.activeNumber()] = true;
    m_form.GoodMainFormCap();
}

void SearchController::setSearchProgress(qsizetype value, qsizetype maximum)
{
    // The bar takes int: long texts are shown in thousands.
    const int scale = maximum > 1'000'000 ? 1000 : 1;
    // With maximum 5,000,000 the scale is 1000, so value 2,500,500 shows as 2500 of 5000. A
    // maximum of exactly 1,000,000 keeps scale 1.
    m_form.setProgress(int(value / scale), int(maximum / scale));
}

std::atomic_bool& SearchController::stopFlag()
{
    return m_form.runState().Basta;
}

void SearchController::searchStatusChanged()
{
    m_form.StatusExecute();
}

} // namespace vocitor::app
