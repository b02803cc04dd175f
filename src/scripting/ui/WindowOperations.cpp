/*
 * Carries out a running script's tab calls on the main window's editors and workspace. Script
 * numbers pass through mapNumber: -1 is the buffer editor, which has no workspace slot and keeps
 * its file name in riname; 0 and numbers above TabCount are the statistics tab; numbers below -1
 * match no editor. Text is written through putText, which leaves the workspace modified mark for
 * the caller to set, and each call then updates the marks, file name, title and active tab as it
 * needs. The dictionary filters build their settings from the preferences and the speech service
 * in changedText and finish in afterFilter.
 */
#include "scripting/ui/WindowOperations.h"

#include "common/Interaction.h"
#include "common/Prefs.h"
#include "common/RawEditorText.h"
#include "documents/DocumentSaver.h"
#include "documents/PlainText.h"
#include "i18n/Messages.h"
#include "scripting/DictionaryChange.h"
#include "scripting/NotAvailable.h"
#include "scripting/ScriptText.h"
#include "speech/VoiceSession.h"
#include "workbench/LongOperation.h"
#include "workbench/MainView.h"
#include "workbench/TabLogic.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextEdit>

using vocitor::workbench::StatisticsTab;
using vocitor::workbench::TabCount;

namespace vocitor::scripting {

namespace {

common::Encoding encodingOf(int number)
{
    // Encoding numbers 2, 3 and 4 convert directly; every other number, 1 included, gives Ansi.
    return number >= 2 && number <= 4 ? common::Encoding(number) : common::Encoding::Ansi;
}

bool isTab(int n)
{
    // True for 1 to TabCount inclusive.
    return n >= 1 && n <= TabCount;
}

} // namespace

WindowOperations::WindowOperations(workbench::MainView& form, common::Prefs& prefs)
    : QObject(form.widget()), m_form(form), m_prefs(prefs)
{
    setObjectName(QStringLiteral("WindowOperations"));
}

int WindowOperations::mapNumber(int i)
{
    // Examples: -7 gives 0 (no editor), -1 gives the buffer, 0 or TabCount + 1 gives the
    // statistics tab, and 3 stays 3.
    if (i < -1) return 0;
    if (i == -1) return -1;
    return i == 0 || i > TabCount ? StatisticsTab : i;
}

QTextEdit* WindowOperations::editorOf(int i) const
{
    const int n = mapNumber(i);
    if (n == 0) return nullptr;
    return n == -1 ? m_form.BufferEdit() : m_form.editor(n);
}

bool WindowOperations::inUse(int number) const
{
    // The statistics tab always counts as in use; other tabs count only below NTS.
    return number == StatisticsTab || (number >= 1 && number < m_form.workspace().NTS);
}

QString WindowOperations::dicFolder() const
{
    return m_form.StartDir() + QStringLiteral("dic/");
}

void WindowOperations::putText(QTextEdit* editor, const QString& text)
{
    // Setting the text passes through "modified" on its way; the tab's mark is the caller's to set.
    for (int n = 1; n <= TabCount; ++n) {
        if (m_form.editor(n) == editor) {
            const bool mark = m_form.workspace().Modi[n];
            editor->setPlainText(text);
            m_form.workspace().Modi[n] = mark;
            return;
        }
    }
    // The buffer editor matches no tab, so it is set directly and has no mark to keep.
    editor->setPlainText(text);
}

void WindowOperations::WNew(int i, const QString& newtext, bool mode)
{
    const int n = mapNumber(i);
    QTextEdit* edit = editorOf(n);
    if (!edit) return;
    // For the buffer, the text is cleared and its file name is forgotten; no modified marks apply.
    if (n == -1) {
        edit->clear();
        riname.clear();
        if (!newtext.isEmpty()) putText(edit, newtext);
        return;
    }
    // A new text leaves both modified flags as they were.
    const bool mark = m_form.workspace().Modi[n];
    const bool editorFlag = edit->document()->isModified();
    edit->clear();
    if (!newtext.isEmpty()) putText(edit, newtext);
    edit->document()->setModified(editorFlag);
    m_form.workspace().Modi[n] = mark;
    // mode also detaches the tab from its file by dropping the name, bookmarks and title. When the
    // tab is active, the window's current file name is cleared too.
    if (mode) {
        m_form.workspace().FNames[n].clear();
        m_form.workspace().BookMarks[n].clear();
        // APTitle, like YOpen, takes the zero-based tab index, n - 1.
        m_form.APTitle(QString(), n - 1);
        if (n == m_form.activeNumber()) m_form.workspace().sFileName.clear();
        m_form.StatusExecute();
    }
}

void WindowOperations::WAdd(int i, int j, const QString& separator)
{
    const int n = mapNumber(i);
    QTextEdit* edit = editorOf(n);
    if (!edit) return;
    QString text = WText(n);
    // j == -2 appends only the separator. Otherwise tab j's text follows the separator, or stands
    // alone when this text is empty: "ab", "-", "cd" give "ab-cd", and "", "-", "cd" give "cd".
    if (j == -2) {
        text += separator;
    } else {
        // When j maps to no editor, the target is left unchanged.
        if (!editorOf(j)) return;
        const QString other = WText(j);
        text = text.isEmpty() ? other : text + separator + other;
    }
    putText(edit, text);
    // A tab is marked modified in both places; the buffer gets no marks.
    if (n != -1) {
        edit->document()->setModified(true);
        m_form.workspace().Modi[n] = true;
    }
}

void WindowOperations::WOpen(int i, const QString& fname, bool picimp)
{
    const int n = mapNumber(i);
    QTextEdit* edit = editorOf(n);
    const QFileInfo file(scripting::forwardSlashes(fname));
    // Nothing happens for an empty name, a missing file or a missing editor.
    if (!edit || fname.isEmpty() || !file.isFile()) return;
    const QString path = file.absoluteFilePath();
    workbench::DocumentService* documents = m_form.workbench().documents;
    if (n == -1) {
        // The buffer records the path only when YOpen succeeds.
        if (documents && documents->YOpen(-1, path, false)) riname = path;
        return;
    }
    // Bookmarks and the stored caret position are reset before the load, whether or not the load
    // succeeds.
    m_form.workspace().BookMarks[n].clear();
    m_form.workspace().CharPos[n] = 0;
    const bool opened = documents && documents->YOpen(n - 1, path, picimp);
    if (!opened) return;
    edit->document()->setModified(false);
    m_form.workspace().Modi[n] = false;
    m_form.workspace().FNames[n] = path;
    m_form.APTitle(path, n - 1);
    emit m_form.workspace().fileUsed(path);
    if (n == m_form.activeNumber()) m_form.PageControl1Change();
}

void WindowOperations::WSave(int i, const QString& fname, bool picimp)
{
    const int n = mapNumber(i);
    QTextEdit* edit = editorOf(n);
    if (!edit) return;
    QString name = scripting::forwardSlashes(fname);
    // The name is chosen in order: the given name, then the tab's or buffer's file name, then a
    // time-stamp name.
    if (name.isEmpty()) name = n == -1 ? riname : m_form.workspace().FNames[n];
    if (name.isEmpty()) name = scripting::TimeStampFileName(QDateTime::currentDateTime());
    // A relative name lands in the current folder (the program folder while a script runs); the tab keeps
    // the full path, so that a later save does not depend on the current folder.
    const QString path = QFileInfo(name).absoluteFilePath();
    const QString extension = QFileInfo(path).suffix().toLower();
    workbench::DocumentService* documentCommands = m_form.workbench().documents;
    // A .vok file is saved through the document service when one exists; otherwise DocumentSaver
    // writes it.
    if (extension == QLatin1String("vok") && documentCommands) {
        // With the tab's bookmarks and, when asked, its pictures; a failure has been reported.
        if (!documentCommands->SaveVOK(edit, n == -1 ? 0 : n, path, picimp)) return;
    } else {
        const QTextDocument& document = *edit->document();
        QString error;
        bool saved = false;
        if (extension == QLatin1String("vok"))
            saved = documents::DocumentSaver::saveVok(
                document, path, n == -1 ? QString() : m_form.workspace().BookMarks[n], {}, &error);
        else if (extension == QLatin1String("rtf"))
            saved = documents::DocumentSaver::saveRtf(document, path, &error);
        else {
            const QString text = documents::PlainText::documentText(document);
            // The preferred encoding is offered to the document service, which may change it or
            // return none.
            std::optional<common::Encoding> encoding = encodingOf(m_prefs.DefaultEncodingNumber);
            if (documentCommands) encoding = documentCommands->encodingForWriting(path, text, *encoding);
            if (!encoding) return; // the user would rather not save than lose characters
            saved = documents::DocumentSaver::saveText(text, path, *encoding, true, &error);
        }
        // A failed save reports the path and the saver's error, and leaves the marks and names as
        // they were.
        if (!saved) {
            common::Interaction::instance().message(QStringLiteral("Msg_CannotCreate"),
                                                    i18n::msg(u"Msg_CannotCreate") + QStringLiteral(" \"") +
                                                        path + QStringLiteral("\": ") + error,
                                                    common::MessageKind::Error);
            return;
        }
    }
    // For the buffer, only riname records the path.
    if (n == -1) {
        riname = path;
        return;
    }
    edit->document()->setModified(false);
    m_form.workspace().Modi[n] = false;
    m_form.workspace().FNames[n] = path;
    m_form.APTitle(path, n - 1);
    emit m_form.workspace().fileUsed(path);
    if (n == m_form.activeNumber()) {
        m_form.workspace().sFileName = path;
        m_form.StatusExecute();
    }
}

void WindowOperations::WMove(int i, int j)
{
    // A source outside 1 to TabCount becomes the statistics tab; an invalid target ends the call.
    if (i < 1 || i > TabCount) i = StatisticsTab;
    if (!isTab(j)) return;
    QTextEdit* source = m_form.editor(i);
    if (!source) return;
    const QTextCursor c = source->textCursor();
    // The source's selection is passed as a start and a length. The status is refreshed only when
    // the form's WMove returns true.
    if (m_form.WMove(i, j, c.selectionStart(), c.selectionEnd() - c.selectionStart())) m_form.StatusExecute();
}

std::pair<int, int> WindowOperations::WSel(int i, int pos, int len)
{
    // A number outside 1 to TabCount means the statistics tab; an unused tab returns {0, 0}.
    const int n = isTab(i) ? i : StatisticsTab;
    if (!inUse(n)) return {0, 0};
    QTextEdit* edit = m_form.editor(n);
    QTextCursor c = edit->textCursor();
    // end is the last cursor position, because the document counts one extra character after its
    // text.
    const int end = edit->document()->characterCount() - 1;
    int res = 0;
    // With pos 5 and len 3, the cursor moves to 5, the selection becomes 5 to 8, and {8, 3} is
    // returned. With pos -1 and len 0, the current selection is left alone and returned as {start,
    // length}. Positions are clamped to 0..end, but res is not.
    if (pos >= 0) {
        c.setPosition(qBound(0, pos, end));
        res = pos + len;
    } else {
        res = c.selectionStart();
    }
    if (len > 0) {
        const int start = c.selectionStart();
        c.setPosition(start);
        c.setPosition(qBound(0, start + len, end), QTextCursor::KeepAnchor);
    } else if (pos < 0) {
        res = c.selectionStart();
        len = c.selectionEnd() - c.selectionStart();
    }
    edit->setTextCursor(c);
    return {res, len};
}

std::optional<QString> WindowOperations::WSetSelText(int i, const std::optional<QString>& replacement)
{
    const int n = isTab(i) ? i : StatisticsTab;
    if (!inUse(n)) return std::nullopt;
    QTextEdit* edit = m_form.editor(n);
    QTextCursor c = edit->textCursor();
    // The selection is read before any replacement, so the old text is returned; a replacement
    // marks the tab modified.
    const QString selected = common::rawEditorText(*edit->document())
                                 .mid(c.selectionStart(), c.selectionEnd() - c.selectionStart());
    if (replacement) {
        c.insertText(*replacement);
        edit->setTextCursor(c);
        edit->document()->setModified(true);
        m_form.workspace().Modi[n] = true;
    }
    return selected;
}

QString WindowOperations::changedText(int source, const QString& dname, bool gauger)
{
    scripting::DictionaryChangeSettings settings;
    settings.dicFolder = dicFolder();
    if (const workbench::SpeechService* speech = m_form.workbench().speech) {
        settings.currentVoice = speech->currentVoiceName();
        settings.voices = speech->voiceNames();
        settings.shortVoices = speech->shortVoiceNames();
    }
    settings.multilingva = m_prefs.Multilingva;
    settings.hashAlgorithm = m_prefs.HashAlgorithm;
    settings.orderedRules = m_prefs.DicRO;
    settings.blockSize = m_prefs.BytesInFrag;
    // The long operation lasts only for this call. The progress lambda refers to it by reference,
    // and ChangedByDictionary runs within this call.
    workbench::LongOperation operation(m_form.runState(), QStringLiteral("WFilter"));
    // Setting the run's Basta flag also stops the dictionary change.
    settings.stop = &m_form.runState().Basta;
    if (gauger) {
        settings.progress = [&operation](qsizetype done, qsizetype total) { operation.step(done, total); };
    }
    return scripting::ChangedByDictionary(WText(source), dname, settings);
}

void WindowOperations::WFilter(int i, int j, const QString& dname, bool gauger)
{
    // An empty dictionary name, or a missing source or target editor, does nothing.
    if (dname.isEmpty()) return;
    const int source = mapNumber(i);
    const int target = mapNumber(j);
    QTextEdit* to = editorOf(target);
    if (!editorOf(source) || !to) return;
    // Paragraphs of the changed text are indented by the ParagChangeText preference.
    putText(to, scripting::IndentParagraphs(changedText(source, dname, gauger), m_prefs.ParagChangeText));
    afterFilter(source, target);
}

void WindowOperations::WStat(int i, int j, int k, const QString& dname, bool gauger)
{
    Q_UNUSED(k); // the report tab waits for the rules report
    if (dname.isEmpty()) return;
    // After the not-available notice, the source text is still run through the dictionary into the
    // target, without paragraph indenting.
    scripting::notAvailable("WSuperStat", "the rules report");
    const int source = mapNumber(i);
    const int target = mapNumber(j);
    QTextEdit* to = editorOf(target);
    if (!editorOf(source) || !to) return;
    putText(to, changedText(source, dname, gauger));
    afterFilter(source, target);
}

void WindowOperations::afterFilter(int source, int target)
{
    // A buffer target gets no marks. A tab target is marked modified, and it loses its file name
    // and title when it differs from the source or is the statistics tab, so a later WSave without
    // a name does not write to that file.
    if (target != -1) {
        m_form.editor(target)->document()->setModified(true);
        m_form.workspace().Modi[target] = true;
        if (source != target || target == StatisticsTab) {
            m_form.workspace().FNames[target].clear();
            m_form.APTitle(QString(), target - 1);
        }
    }
    m_form.PageControl1Change();
}

int WindowOperations::WActive(int i, bool canedit)
{
    const int before = m_form.activeNumber();
    // A negative number only asks for the active tab. The previously active number is returned in
    // every case.
    if (i < 0) return before;
    const int n = mapNumber(i);
    if (!inUse(n)) return before;
    QTextEdit* edit = m_form.editor(n);
    if (n != before) {
        m_form.activateTab(n - 1);
        // Focus is set only while the window is shown.
        if (m_form.isShown()) edit->setFocus();
    }
    m_form.setRichEdit(edit);
    m_form.workspace().sFileName = m_form.workspace().FNames[n];
    // canedit sets read-only even when the tab was already active.
    edit->setReadOnly(!canedit);
    m_form.PageControl1Change();
    return before;
}

QString WindowOperations::WText(int i) const
{
    QTextEdit* edit = editorOf(i);
    return edit ? common::rawEditorText(*edit->document()) : QString();
}

QString WindowOperations::WName(int i) const
{
    const int n = mapNumber(i);
    // 0 gives an empty name, and -1 gives the buffer's riname.
    if (n == 0) return {};
    return n == -1 ? riname : m_form.workspace().FNames[n];
}

} // namespace vocitor::scripting
