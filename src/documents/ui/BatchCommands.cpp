/*
 * Runs the two batch commands that turn many documents into plain text: one writes each document
 * as its own file in a chosen folder, the other merges them all into one named file. Both commands
 * take a long operation, ask for the documents and a target folder, then pass the work to
 * BatchText along with the Steps built here. The steps read each file through the hidden buffer
 * editor using the normal opening routine, show progress in status panel 4 while letting the user
 * stop, and write in the encoding chosen from the default one. finish clears the status panels,
 * then reports either a write failure or a summary.
 */
#include "documents/ui/BatchCommands.h"

#include "common/FileNames.h"
#include "common/Interaction.h"
#include "common/Prefs.h"
#include "documents/DocumentSaver.h"
#include "documents/PlainText.h"
#include "documents/ui/DocumentCommands.h"
#include "i18n/FormatMsg.h"
#include "i18n/Messages.h"
#include "workbench/LongOperation.h"
#include "workbench/MainView.h"

#include <QDir>
#include <QFileInfo>
#include <QTextEdit>

namespace vocitor::documents {

using common::Interaction;
using i18n::msg;

namespace {

/// The open dialog's entry that lists every supported format.
constexpr int AllSupportedFormats = 2;

} // namespace

BatchCommands::BatchCommands(workbench::MainView& form, common::Prefs& prefs, DocumentCommands& documents)
    : QObject(form.widget()), m_form(form), m_prefs(prefs), m_documents(documents)
{
    // Registers a member function as the handler for a command id; the handler captures this, and
    // the object is a child of the form's widget.
    auto bind = [this](const char* id, void (BatchCommands::*handler)()) {
        m_form.workbench().commands.setHandler(QString::fromLatin1(id),
                                               [this, handler] { (this->*handler)(); });
    };
    bind("ABatchTxt", &BatchCommands::ABatchTxtExecute);
    bind("AMergeTxt", &BatchCommands::AMergeTxtExecute);
}

QStringList BatchCommands::chooseDocuments()
{
    // The dialog starts on the entry that lists every supported format; it gets the index's
    // address, so it may change it.
    int filterIndex = AllSupportedFormats;
    return Interaction::instance().openFileNames(QStringLiteral("Msg_ODTitle"), msg(u"Msg_ODTitle"),
                                                 m_documents.openFolder(), m_documents.openFilter(), true,
                                                 &filterIndex);
}

std::optional<QString> BatchCommands::chooseFolder(QString& remembered)
{
    // A remembered folder that no longer exists is forgotten here, so the dialog starts from the
    // start folder and the caption shows no stale folder.
    if (!remembered.isEmpty() && !QFileInfo(remembered).isDir()) remembered.clear();
    const QString prompt = msg(u"Msg_TargetDirectory") + u'\n' + common::shortFolderCaption(remembered);
    std::optional<QString> folder = Interaction::instance().folder(
        QStringLiteral("Msg_TargetDirectory"), prompt, remembered.isEmpty() ? m_form.StartDir() : remembered);
    // An empty answer counts as a cancel; only a real choice is written back through the
    // reference, which points into the preferences.
    if (folder && folder->isEmpty()) folder.reset();
    if (folder) remembered = *folder;
    return folder;
}

BatchText::Steps BatchCommands::steps(workbench::LongOperation& operation)
{
    BatchText::Steps steps;
    // Panel 4 shows a count that starts at one, e.g. index 0 of 5 for a.doc gives 1/5 a.doc.
    // Returning false ends the run, either because a stop was requested or because pumpEvents
    // returned false.
    steps.next = [this, &operation](int index, int count, const QString& file) {
        m_form.setStatusPanelText(
            4, QStringLiteral("%1/%2 %3").arg(index + 1).arg(count).arg(QFileInfo(file).fileName()));
        return !operation.stopRequested() && operation.pumpEvents();
    };
    steps.read = [this](const QString& file) -> std::optional<QString> {
        QTextEdit* buffer = m_form.BufferEdit();
        // A document that cannot be read must not leave the previous one's text behind.
        buffer->clear();
        // A file the normal open routine cannot read gives no text for that file instead of an
        // empty string.
        if (!m_documents.YOpen(-1, file, false)) return std::nullopt;
        return PlainText::documentText(*buffer->document());
    };
    steps.write = [this](const QString& path, const QString& text, QString* error) {
        // The encoding is worked out from the target path and the text, starting from the default
        // encoding.
        const std::optional<common::Encoding> encoding =
            m_documents.encodingForWriting(path, text, m_documents.GetDefaultEnc());
        if (!encoding) return false; // the user would rather not write than lose characters
        return DocumentSaver::saveText(text, path, *encoding, true, error);
    };
    return steps;
}

void BatchCommands::finish(const BatchText::Outcome& outcome, const QString& where)
{
    m_form.setStatusPanelText(3, QString());
    m_form.setStatusPanelText(4, QString());
    // A non-empty failedPath ends the run here without the summary; the write-failure report
    // appears only when a failure text came with it.
    if (!outcome.failedPath.isEmpty()) {
        if (!outcome.failure.isEmpty()) m_documents.reportWriteFailure(outcome.failedPath, outcome.failure);
        return;
    }
    // The completion sound plays only when a speech service exists.
    if (workbench::SpeechService* speech = m_form.workbench().speech) speech->playCompletionSound();
    // The done message gets the number of files written, then the target after an arrow; any
    // documents that could not be read are then listed one per line.
    QString text = i18n::formatMsg(msg(u"Msg_Done"), {outcome.written}) + QStringLiteral(" --> ") + where;
    if (!outcome.unread.isEmpty()) text += u'\n' + msg(u"Msg_NotRead") + u'\n' + outcome.unread.join(u'\n');
    Interaction::instance().message(QStringLiteral("Msg_Done"), text);
}

void BatchCommands::ABatchTxtExecute()
{
    // The operation object stays alive until the command ends, because the steps keep a reference
    // to it for stop requests and event pumping.
    workbench::LongOperation operation(m_form.runState(), QStringLiteral("documents"));
    if (operation.refused()) return;
    const QStringList documents = chooseDocuments();
    if (documents.isEmpty()) return;
    const std::optional<QString> folder = chooseFolder(m_prefs.InitDirForBatchConverter);
    if (!folder) return;
    m_form.setStatusPanelText(3, msg(u"Msg_LongProcess") + m_prefs.GKName4);
    // The extensions the open filter accepts are passed to BatchText along with the documents.
    const QStringList opened = BatchText::openedExtensions(m_documents.openFilter());
    finish(BatchText::convertEach(documents, *folder, opened, steps(operation)), *folder);
}

void BatchCommands::AMergeTxtExecute()
{
    workbench::LongOperation operation(m_form.runState(), QStringLiteral("documents"));
    if (operation.refused()) return;
    const QStringList documents = chooseDocuments();
    if (documents.isEmpty()) return;
    const std::optional<QString> folder = chooseFolder(m_prefs.InitDirForMergeTexts);
    if (!folder) return;
    // The suggested name comes from BatchText for the chosen folder; a cancel ends the command.
    const std::optional<QString> answer =
        Interaction::instance().inputText(QStringLiteral("Msg_MergedText"), msg(u"Msg_MergedText"),
                                          msg(u"Msg_FileName"), BatchText::unitedSuggestion(*folder));
    if (!answer) return;
    // mergeName checks the answer against the opened extensions; an empty result ends the command
    // before anything is written.
    const QString name = BatchText::mergeName(*answer, BatchText::openedExtensions(m_documents.openFilter()));
    if (name.isEmpty()) return;
    m_form.setStatusPanelText(3, msg(u"Msg_LongProcess") + m_prefs.GKName4);
    const QString target = QDir(*folder).filePath(name);
    const BatchText::Outcome outcome = BatchText::merge(documents, target, steps(operation));
    // The summary names the first output BatchText reports, or the planned target when there is
    // none.
    finish(outcome, outcome.outputs.value(0, target));
}

} // namespace vocitor::documents
