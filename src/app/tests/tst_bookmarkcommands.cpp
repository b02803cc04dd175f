// Bookmarks in the window: Ctrl+F3 at the caret, the bookmarks window (order, go to, delete, delete all),
// "Создать оглавление" with the shipped heading patterns, and what reaches the settings file.

#include "app/Assembly.h"
#include "app/SettingsController.h"
#include "common/PrefsFile.h"
#include "documents/ui/TZakBox.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QDir>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>

using namespace vocitor;
using namespace vocitor::app;

using testing::readFile;

// Each test starts from a fresh program home in a temporary folder, with scripted answers for
// questions and messages and the whole Assembly built on that home, so nothing a previous test
// left in bookmarks, windows or $.cfg is seen.
class TestBookmarkCommands : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // QtTest runs init before every test function; assigning a new unique_ptr drops the
        // previous test's folder, and the path handed to Assembly ends with a slash.
        m_home = std::make_unique<QTemporaryDir>();
        m_answers = std::make_unique<testing::ScopedAnswers>();
        m_app = std::make_unique<Assembly>(m_home->path() + u'/', cfg());
        // Tab index 0 is the window numbered 1, which is why the settings key below is BookMarks1
        // and theWindow reads the caret from editor(1).
        m_app->form.activateTab(0);
    }
    void cleanup()
    {
        // Torn down in reverse order of init, the application before the scripted answers; the
        // temporary folder stays until the next init replaces it.
        m_app.reset();
        m_answers.reset();
    }

    void addedAtTheCaretAndStoredAlone()
    {
        setText(QStringLiteral("Первая строка\nВторая строка"));
        // Without bookmarks in the tab the go-to command is disabled, and the first one added
        // enables it.
        QVERIFY(!m_app->workbench.commands.isEnabled("AZakGo"));
        // Saving first makes the snapshot a complete settings file, so changedLines below sees
        // only what the new bookmark adds.
        QVERIFY(m_app->settings->SavePrefs());
        const QByteArray before = readFile(cfg());
        // A bookmark is the caret's one-based position plus ":length" of a selection: caret at 0
        // with 10 selected gives "1:10", caret at 3 with nothing selected later gives "4", joined
        // by "|" in the order added.
        moveCaret(0, 10);
        trigger("AZakAdd");
        QCOMPARE(bookmarks(), QStringLiteral("1:10"));
        QVERIFY(m_app->workbench.commands.isEnabled("AZakGo"));
        // Only the tab's key changed in the settings file.
        QCOMPARE(changedLines(before, readFile(cfg())), QStringList{"BookMarks1=1:10"});
        // With saving off (a loaded profile waits), nothing is written.
        m_app->workbench.settings->file().setSaveOnExit(false);
        // The workspace string still grows to "1:10|4" below, but the bytes on disk stay those of
        // this snapshot.
        const QByteArray stored = readFile(cfg());
        moveCaret(3, 0);
        trigger("AZakAdd");
        QCOMPARE(bookmarks(), QStringLiteral("1:10|4"));
        QCOMPARE(readFile(cfg()), stored);
    }

    void theWindow()
    {
        // Letters at offsets 20, 300 and 500 mark three bookmarks, added out of order: the stored
        // string keeps insertion order, one-based ("501|21|301"), while the window's list is
        // sorted by position.
        QString text(600, u'x');
        text[20] = u'A';
        text[300] = u'B';
        text[500] = u'C';
        setText(text);
        for (int at : {500, 20, 300}) {
            moveCaret(at, 0);
            trigger("AZakAdd");
        }
        QCOMPARE(bookmarks(), QStringLiteral("501|21|301"));
        trigger("AZakGo");
        documents::TZakBox* box = window();
        QVERIFY(box && box->isVisible());
        auto* list = box->findChild<QListWidget*>(QStringLiteral("ListBox1"));
        QCOMPARE(list->count(), 3);
        // Each row begins with the text at its bookmark, so its first letter tells which one it
        // is: A (offset 20) first, C (offset 500) last.
        QCOMPARE(list->item(0)->text().left(1), QStringLiteral("A"));
        QCOMPARE(list->item(2)->text().left(1), QStringLiteral("C"));
        // "Разделить" waits for the series command.
        QVERIFY(!box->findChild<QToolButton*>(QStringLiteral("TBSplit"))->isEnabled());

        // Row 1 is the B bookmark, and going to it puts the zero-based caret at 300.
        list->setCurrentRow(1);
        box->findChild<QToolButton*>(QStringLiteral("TBGOTO"))->click();
        QCOMPARE(m_app->form.editor(1)->textCursor().position(), 300);

        // Deleting the current row removes "301" from the string and leaves row 1 current, now the
        // C bookmark.
        box->findChild<QToolButton*>(QStringLiteral("TBDele"))->click();
        QCOMPARE(bookmarks(), QStringLiteral("501|21"));
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->currentRow(), 1);

        // Delete all asks; the default is No.
        box->findChild<QToolButton*>(QStringLiteral("TBDeleAll"))->click();
        QCOMPARE(bookmarks(), QStringLiteral("501|21"));
        m_answers->interaction().setAnswers(QStringLiteral("Msg_DeleAllBookmarks = Yes"));
        box->findChild<QToolButton*>(QStringLiteral("TBDeleAll"))->click();
        // Once all are gone the window closes and go-to is disabled again.
        QCOMPARE(bookmarks(), QString());
        QVERIFY(!box->isVisible());
        QVERIFY(!m_app->workbench.commands.isEnabled("AZakGo"));
    }

    void switchingTabsClosesTheWindow()
    {
        setText(QStringLiteral("abc"));
        trigger("AZakAdd");
        trigger("AZakGo");
        QVERIFY(window()->isVisible());
        // The window closes and go-to follows the newly active tab, which has no bookmarks here.
        m_app->form.activateTab(1);
        QVERIFY(!window()->isVisible());
        QVERIFY(!m_app->workbench.commands.isEnabled("AZakGo"));
    }

    void contentsWithTheShippedPatterns()
    {
        // The patterns are read from profiles/headers.re in the program home, so the shipped file
        // is copied there first.
        QVERIFY(QDir(m_home->path()).mkpath(QStringLiteral("profiles")));
        QVERIFY(QFile::copy(QStringLiteral(VOCITOR_SOURCE_DIR "/data/defaults/profiles/headers.re"),
                            m_home->filePath(QStringLiteral("profiles/headers.re"))));
        setText(QStringLiteral("Пролог\nНачало.\n  Глава 1\nТекст.\nГлава 2\nКонец."));
        trigger("AZakContents");
        // Each heading is marked from its first letter to the end of its line: "Пролог" at 0 gives
        // "1:6", "Глава 1" after two blanks starts at 17 and gives "18:7", "Глава 2" at 32 gives
        // "33:7".
        QCOMPARE(bookmarks(), QStringLiteral("1:6|18:7|33:7"));
        QVERIFY(window()->isVisible());
        QCOMPARE(window()->findChild<QListWidget*>(QStringLiteral("ListBox1"))->item(1)->text(),
                 QStringLiteral("Глава 1"));

        // Building them again asks first; unanswered, the question gets No and they stay.
        setText(QStringLiteral("Глава 3"));
        trigger("AZakContents");
        QCOMPARE(bookmarks(), QStringLiteral("1:6|18:7|33:7"));
        m_answers->interaction().setAnswers(QStringLiteral("Msg_ContentsWarn = Yes"));
        trigger("AZakContents");
        // The new text has one heading, "Глава 3" at 0, so the marks are rebuilt as "1:7".
        QCOMPARE(bookmarks(), QStringLiteral("1:7"));
    }

    void contentsWithoutPatternsOrHeadings()
    {
        setText(QStringLiteral("Глава 1"));
        // Without profiles/headers.re nothing is marked and the first message says the file could
        // not be opened; all messages are printed if the check fails.
        trigger("AZakContents");
        QCOMPARE(bookmarks(), QString());
        QVERIFY2(m_answers->texts("message").value(0).startsWith(QStringLiteral("Не удалось открыть")),
                 qPrintable(m_answers->texts("message").join(u'\n')));

        QVERIFY(QDir(m_home->path()).mkpath(QStringLiteral("profiles")));
        // A patterns file that finds no heading in "Глава 1" ends with a different message.
        testing::writeFile(m_home->filePath(QStringLiteral("profiles/headers.re")), "# nothing\n^Часть");
        trigger("AZakContents");
        QCOMPARE(m_answers->texts("message").last(), QStringLiteral("Не удалось выполнить"));
    }

private:
    QString cfg() const { return m_home->filePath(QStringLiteral("$.cfg")); }
    // Bookmarks are one string per window number, read here for the active tab.
    QString bookmarks() const { return m_app->workbench.workspace.BookMarks[m_app->form.activeNumber()]; }
    void trigger(const char* id) { m_app->form.action(QString::fromLatin1(id))->trigger(); }
    // findChild returns null until the form has created a bookmarks window.
    documents::TZakBox* window() const { return m_app->form.findChild<documents::TZakBox*>(); }

    void setText(const QString& text)
    {
        QTextEdit* edit = m_app->form.editor(m_app->form.activeNumber());
        edit->setPlainText(text);
    }
    // The anchor goes at position and the caret at position + selected, so selected > 0 gives a
    // forward selection of that length and 0 a bare caret.
    void moveCaret(int position, int selected)
    {
        QTextEdit* edit = m_app->form.editor(m_app->form.activeNumber());
        QTextCursor cursor(edit->document());
        cursor.setPosition(position);
        cursor.setPosition(position + selected, QTextCursor::KeepAnchor);
        edit->setTextCursor(cursor);
    }
    // Splits both files at CRLF and returns the lines of after found nowhere in before; a changed
    // key shows up as its new line only, and removed lines are not reported.
    static QStringList changedLines(const QByteArray& before, const QByteArray& after)
    {
        const QStringList old = QString::fromUtf8(before).split(QStringLiteral("\r\n"));
        QStringList changed;
        for (const QString& line : QString::fromUtf8(after).split(QStringLiteral("\r\n")))
            if (!old.contains(line)) changed << line;
        return changed;
    }

    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<testing::ScopedAnswers> m_answers;
    std::unique_ptr<Assembly> m_app;
};

QTEST_MAIN(TestBookmarkCommands)
#include "tst_bookmarkcommands.moc"
