/*
 * Runs the bookmark commands for the active tab: adding a bookmark at the selection, listing
 * bookmarks in a TZakBox window created on first use, jumping to them, deleting them or splitting
 * the text at them, and building a table of contents from header patterns. Each tab's bookmarks
 * are one string in the workspace, indexed by tab number. Every change rewrites that string
 * through the Bookmarks helpers, marks a .vok tab modified, updates whether the go-to command is
 * available, and stores the string in the preferences and the settings file. The window sends its
 * requests back to goTo, deleteSelected, deleteAll and split.
 */
#include "documents/ui/BookmarkCommands.h"

#include "common/Interaction.h"
#include "common/PrefsFile.h"
#include "common/RawEditorText.h"
#include "documents/Bookmarks.h"
#include "documents/DocumentNames.h"
#include "documents/ui/TZakBox.h"
#include "i18n/FormatMsg.h"
#include "i18n/Messages.h"
#include "search/ContentsScan.h"
#include "workbench/LongOperation.h"
#include "workbench/MainView.h"

#include <QFile>
#include <QTextCursor>
#include <QTextEdit>

namespace vocitor::documents {

using common::Interaction;
using i18n::msg;

namespace {

const QString kGoTo = QStringLiteral("AZakGo");
const QString kSeries = QStringLiteral("ASeries");

} // namespace

BookmarkCommands::BookmarkCommands(workbench::MainView& form) : QObject(form.widget()), m_form(form)
{
    workbench::CommandRegistry& commands = m_form.workbench().commands;
    commands.setHandler(QStringLiteral("AZakAdd"), [this] { AZakAddExecute(); });
    commands.setHandler(kGoTo, [this] { AZakGoExecute(); });
    commands.setHandler(QStringLiteral("AZakContents"), [this] { AZakContentsExecute(); });
    workbench::Workspace& workspace = m_form.workspace();
    // Another tab's bookmarks are not these: switching tabs closes the window.
    connect(&workspace, &workbench::Workspace::activeChanged, this, [this] {
        if (m_window) m_window->hide();
        updateAvailability();
    });
    // Opening, clearing and restoring a tab change its bookmarks too; each ends with a status refresh.
    m_form.addStatusContributor([this](workbench::StatusInput&) { updateAvailability(); });
    // Sets availability for the tab active at startup, before any signal arrives.
    updateAvailability();
}

// Created on first use as a child of the form's widget and registered with the workbench windows;
// every later call returns the same window. The settings file is null when there is no settings
// service.
TZakBox& BookmarkCommands::window()
{
    if (!m_window) {
        workbench::SettingsService* settings = m_form.workbench().settings;
        m_window = new TZakBox(m_form.widget(), settings ? &settings->file() : nullptr);
        connect(m_window, &TZakBox::goToRequested, this, &BookmarkCommands::goTo);
        connect(m_window, &TZakBox::deleteRequested, this, &BookmarkCommands::deleteSelected);
        connect(m_window, &TZakBox::deleteAllRequested, this, &BookmarkCommands::deleteAll);
        connect(m_window, &TZakBox::splitRequested, this, &BookmarkCommands::split);
        m_form.workbench().windows.add(m_window);
    }
    return *m_window;
}

void BookmarkCommands::updateAvailability()
{
    const int n = m_form.activeNumber();
    // Go-to is available only when the active tab has at least one bookmark.
    m_form.workbench().commands.setAvailable(kGoTo, !m_form.workspace().BookMarks[n].isEmpty());
}

void BookmarkCommands::store(int number)
{
    workbench::SettingsService* settings = m_form.workbench().settings;
    if (!settings) return;
    // Preference slots count from zero while tab numbers count from one, so tab 1 is stored in
    // slot 0.
    settings->prefs().BookMarks[std::size_t(number - 1)] = m_form.workspace().BookMarks[number];
    // Refused while saving is off: a loaded profile, or the standard one, is never overwritten.
    settings->file().writeValue(u"Text", QStringLiteral("BookMarks%1").arg(number),
                                m_form.workspace().BookMarks[number]);
}

void BookmarkCommands::markVokModified(int number)
{
    // Only a tab whose name has the .vok extension is marked modified by a bookmark change; the
    // status refresh then shows the new state.
    if (DocumentNames::extensionOf(m_form.workspace().FNames[number]) != QLatin1String(".vok")) return;
    m_form.workspace().Modi[number] = true;
    m_form.StatusExecute();
}

void BookmarkCommands::AZakAddExecute()
{
    const int n = m_form.activeNumber();
    QTextEdit* edit = m_form.editor(n);
    if (!edit) return;
    const QTextCursor cursor = edit->textCursor();
    QString& bookmarks = m_form.workspace().BookMarks[n];
    // The item records where the selection starts and how long it is, e.g. a selection from 10 to
    // 15 gives an item at 10 with length 5; without a selection the length is 0.
    bookmarks =
        Bookmarks::withItem(bookmarks, Bookmarks::itemFor(cursor.selectionStart(),
                                                          cursor.selectionEnd() - cursor.selectionStart()));
    markVokModified(n);
    updateAvailability();
    // The list is refilled only while the window is shown; a hidden window is refilled when
    // AZakGoExecute opens it.
    if (m_window && m_window->isVisible()) rebuild();
    store(n);
}

void BookmarkCommands::rebuild()
{
    const int n = m_form.activeNumber();
    QTextEdit* edit = m_form.editor(n);
    if (!edit) return;
    // Lines are built from the bookmark string and the raw editor text; calling window() here
    // creates the window if it does not exist yet.
    window().fill(
        Bookmarks::lines(m_form.workspace().BookMarks[n], common::rawEditorText(*edit->document())));
}

void BookmarkCommands::AZakGoExecute()
{
    rebuild();
    TZakBox& box = window();
    // The split button is enabled only when the series command is.
    box.findChild<QWidget*>(QStringLiteral("TBSplit"))
        ->setEnabled(m_form.workbench().commands.isEnabled(kSeries));
    // The window is placed only when it is not already showing, so a visible window keeps its
    // position.
    if (!box.isVisible()) box.place();
    box.show();
    box.raise();
}

void BookmarkCommands::goTo()
{
    const std::optional<Bookmarks::Item> item = Bookmarks::parse(window().currentItem());
    QTextEdit* edit = m_form.editor(m_form.activeNumber());
    // Nothing happens if the current line does not parse as an item or the active tab has no
    // editor.
    if (!item || !edit) return;
    QTextCursor cursor(edit->document());
    // characterCount includes the document's final paragraph separator, so one less is the text
    // length; caretFor gets it as the upper bound.
    cursor.setPosition(int(Bookmarks::caretFor(*item, edit->document()->characterCount() - 1)));
    edit->setTextCursor(cursor);
    edit->ensureCursorVisible();
    edit->setFocus();
    m_form.StatusExecute();
}

void BookmarkCommands::deleteSelected()
{
    TZakBox& box = window();
    const QList<int> selected = box.selectedItems();
    if (selected.isEmpty()) return;
    // The current row is kept so that after the rebuild the selection stays near where it was; max
    // turns a row of -1 into 0.
    const int row = box.currentRow();
    const int n = m_form.activeNumber();
    QString& bookmarks = m_form.workspace().BookMarks[n];
    bookmarks = Bookmarks::withoutItems(bookmarks, selected);
    rebuild();
    box.selectRow(std::max(0, row));
    markVokModified(n);
    updateAvailability();
    store(n);
}

void BookmarkCommands::deleteAll()
{
    // No is the default button, so a plain confirm keeps the bookmarks.
    const common::Button answer = Interaction::instance().question(
        QStringLiteral("Msg_DeleAllBookmarks"), msg(u"Msg_DeleAllBookmarks"),
        common::Button::Yes | common::Button::No, common::Button::No, {}, common::MessageKind::Warning);
    if (answer != common::Button::Yes) return;
    const int n = m_form.activeNumber();
    m_form.workspace().BookMarks[n].clear();
    markVokModified(n);
    updateAvailability();
    store(n);
    // With nothing left to list, the window is emptied and hidden.
    window().fill({});
    window().hide();
}

void BookmarkCommands::split()
{
    // The series command cuts the text at the bookmarks of the active tab.
    if (window().count() > 0) m_form.workbench().commands.run(kSeries);
}

void BookmarkCommands::AZakContentsExecute()
{
    workbench::LongOperation operation(m_form.runState(), QStringLiteral("contents"));
    if (operation.refused()) return;
    const int n = m_form.activeNumber();
    QTextEdit* edit = m_form.editor(n);
    if (!edit) return;
    QString& bookmarks = m_form.workspace().BookMarks[n];
    // The scan replaces any existing bookmarks, so the user is asked first; Yes is the default
    // here.
    if (!bookmarks.isEmpty()) {
        const common::Button answer =
            Interaction::instance().question(QStringLiteral("Msg_ContentsWarn"), msg(u"Msg_ContentsWarn"),
                                             common::Button::Yes | common::Button::No, common::Button::Yes,
                                             msg(u"Msg_Contents"), common::MessageKind::Warning);
        if (answer != common::Button::Yes) return;
    }
    // The header patterns come from a fixed file under the start folder; if it cannot be opened,
    // the message gives the path and the reason, and the bookmarks stay as they were.
    const QString path = m_form.StartDir() + QStringLiteral("profiles/headers.re");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Interaction::instance().message(QStringLiteral("Msg_CannotOpen"),
                                        i18n::formatMsg(msg(u"Msg_CannotOpen"), {path, file.errorString()}),
                                        common::MessageKind::Error, msg(u"Msg_Contents"));
        return;
    }
    // Bookmarks are cleared only once the pattern file has opened.
    bookmarks.clear();
    const QStringList lines = search::ContentsScan::patternLines(file.readAll());
    QStringList errors;
    bookmarks = search::ContentsScan::scan(
        common::rawEditorText(*edit->document()), lines,
        [&operation](qint64 done, qint64 total) { return operation.step(done, total); }, &errors);
    // Progress is reset and the new bookmarks are stored before any error is shown, so they are
    // kept even when the scan reported problems.
    m_form.setProgress(0);
    updateAvailability();
    store(n);
    for (const QString& error : std::as_const(errors))
        Interaction::instance().message(QStringLiteral("Msg_Contents"), error, common::MessageKind::Error,
                                        msg(u"Msg_Contents"));
    // An empty result only warns; a non-empty one marks a .vok tab modified and opens the bookmark
    // window.
    if (bookmarks.isEmpty()) {
        Interaction::instance().message(QStringLiteral("Msg_CannotExecute"), msg(u"Msg_CannotExecute"),
                                        common::MessageKind::Warning, msg(u"Msg_Contents"));
        return;
    }
    markVokModified(n);
    AZakGoExecute();
}

} // namespace vocitor::documents
