// The file commands of the main window: opening several files into the tabs, the question before a tab with
// unsaved changes receives another document, saving in the default encoding, Save As with its suggested name,
// enforced extension and overwrite question, failed saves, Save All, .vok documents with the saved tab's own
// bookmarks and pictures, printing into a PDF file, and the file choices offered to scripts.

#include "app/TForm1.h"
#include "common/Prefs.h"
#include "documents/ui/DocumentCommands.h"
#include "documents/ui/PrintSetup.h"
#include "support/TestSupport.h"
#include "workbench/LongOperation.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QPrinter>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextLayout>

using namespace vocitor;
using namespace vocitor::app;
using vocitor::documents::DocumentCommands;
using vocitor::documents::PrintSetup;

using testing::readFile;
using testing::writeFile;
using Answers = testing::ScopedAnswers;

namespace {

/// Prints into a PDF file instead of asking.
class PdfSetup : public PrintSetup
{
public:
    // Keeps the PDF path that choose puts into the printer.
    explicit PdfSetup(QString path) : m_path(std::move(path)) {}
    // Sets PDF output to m_path and returns true without showing a dialog; printIntoPdf reads that
    // file back.
    bool choose(QPrinter& printer, QWidget*) override
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_path);
        return true;
    }

private:
    QString m_path;
};

int pdfPages(const QByteArray& pdf)
{
    // Counts page objects: "/Type /Page" followed by anything but "s", so "/Type /Pages" is left
    // out. Latin-1 maps each byte to one character, so binary streams in the file cannot upset the
    // count.
    return int(QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

} // namespace

// Each test gets a fresh home, default prefs and a form with sixteen tabs. Tab index i shows
// editor(i + 1); FNames, BookMarks and Modi are indexed by that window number, while
// GalleryList.add and picturesOf take the tab index.
class TestDocumentCommands : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_home.reset(new QTemporaryDir);
        // The tests change m_prefs after DocumentCommands is built (MaxImportChars,
        // DefaultEncodingNumber, margins) and expect the commands to follow, so it is reset to
        // defaults here.
        m_prefs = common::Prefs();
        m_form.reset(new TForm1(m_home->path() + u'/'));
        // NTS sets the tab count and SetNumberOfTabs applies it to the form.
        m_form->workspace().NTS = 16;
        m_form->SetNumberOfTabs();
        m_documents = new DocumentCommands(*m_form, m_prefs);
    }
    void cleanup() { m_form.reset(); }

    void openTargets_data()
    {
        QTest::addColumn<int>("active");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("tabs");
        QTest::addColumn<QList<int>>("targets");
        // From 14 with all sixteen usable: 14, 15, then round to 1; index 0 is not come back to
        // once passed.
        QTest::newRow("three from 14") << 14 << 3 << 16 << QList<int>{14, 15, 1};
        // Starting at 0, twenty files fill all sixteen tabs once and the rest get none.
        QTest::newRow("twenty from 0: all sixteen")
            << 0 << 20 << 16 << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
        // From 10, index 1 follows 15 and the files stop before the first one's tab comes round again.
        QTest::newRow("sixteen from 10")
            << 10 << 16 << 16 << QList<int>{10, 11, 12, 13, 14, 15, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        // With 10 tabs the usable indexes are 0 to 8 plus 15, so from 7 five files go to 7, 8, 15,
        // 1, 2.
        QTest::newRow("hidden tabs skipped") << 7 << 5 << 10 << QList<int>{7, 8, 15, 1, 2};
    }
    void openTargets()
    {
        QFETCH(int, active);
        QFETCH(int, count);
        QFETCH(int, tabs);
        QFETCH(QList<int>, targets);
        // An index is usable when it is 15 or below tabs - 1, so tabs = 16 allows every index.
        const auto usable = [tabs](int index) { return index == 15 || index < tabs - 1; };
        QCOMPARE(DocumentCommands::openTargets(active, count, usable), targets);
    }

    void openSeveralFiles()
    {
        QStringList files;
        for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
            writeFile(m_home->filePath(name), QByteArray("text of ") + name);
            files << m_home->filePath(name);
        }
        // One scripted open answer picks three files at once, separated by "|".
        Answers answers("open = " + files.join(u'|'));
        m_form->activateTab(14);
        // Tab 14 is active, so the files go to indexes 14, 15 and 1, i.e. editors 15, 16 and 2;
        // BookMarks[15] belongs to the first of these and is set to see it cleared.
        m_form->workspace().BookMarks[15] = "3:1";
        m_form->action("AOpen")->trigger();
        QCOMPARE(m_form->editor(15)->toPlainText(), QStringLiteral("text of a.txt"));
        QCOMPARE(m_form->editor(16)->toPlainText(), QStringLiteral("text of b.txt"));
        QCOMPARE(m_form->editor(2)->toPlainText(), QStringLiteral("text of c.txt"));
        QCOMPARE(m_form->workspace().FNames[2], files[2]);
        QCOMPARE(m_form->workspace().BookMarks[15], QString()); // the old document's bookmarks went with it
        // Tab index 1 is captioned with its number and the file's base name.
        QCOMPARE(m_form->pageControl()->tabText(1), QStringLiteral("2 - c"));
        // The tab active before opening stays active, holds the first file, and that file becomes
        // sFileName.
        QCOMPARE(m_form->activeNumber(), 15);
        QCOMPARE(m_form->RichEdit(), m_form->editor(15));
        QCOMPARE(m_form->workspace().sFileName, files[0]);
        QCOMPARE(m_prefs.LastOpenedType, 1); // the entry the dialog closed with ("*.*" for the scripted one)
        QVERIFY(!m_form->workspace().Modi[15] && !m_form->workspace().Modi[2]);
    }

    void openAsksBeforeReplacingChanges_data()
    {
        QTest::addColumn<QString>("answers");
        QTest::addColumn<bool>("noModiSave");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("text");
        // Cancel keeps the typed text, No drops it and loads the file, and with NoModiSave the
        // question is never asked.
        QTest::newRow("cancel keeps the tab") << "Msg_SaveQuery = Cancel" << false << true << "typed";
        QTest::newRow("no replaces it") << "Msg_SaveQuery = No" << false << true << "from file";
        QTest::newRow("never asked with NoModiSave") << "" << true << false << "from file";
    }
    void openAsksBeforeReplacingChanges()
    {
        QFETCH(QString, answers);
        QFETCH(bool, noModiSave);
        QFETCH(bool, asked);
        QFETCH(QString, text);
        const QString file = m_home->filePath("f.txt");
        writeFile(file, "from file");
        // The answer to the save question, then the file for the open dialog, one per line.
        Answers scripted(answers + "\nopen = " + file);
        m_form->workbench().prefs.NoModiSave = noModiSave;
        m_form->activateTab(0);
        // setPlainText leaves the tab modified, which is what makes Open ask.
        m_form->editor(1)->setPlainText("typed");
        m_form->action("AOpen")->trigger();
        QCOMPARE(scripted.texts("question"),
                 asked ? QStringList{"Сохранить изменения в окне 1 ?"} : QStringList());
        QCOMPARE(m_form->editor(1)->toPlainText(), text);
    }

    // A file that cannot be read whole is not opened: a message names it and says why, and the tab keeps
    // its text, name and bookmarks, so that a later save cannot overwrite the file with an empty document.
    void unreadableFileKeepsTheTab_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("maxImportChars");
        QTest::addColumn<QString>("message");
        const QString cannotOpen = QStringLiteral("Не удалось открыть \"%1\": ");
        // An unrecognised encoding has a message of its own layout; the other failures share the
        // cannotOpen prefix, %1 being the file path.
        QTest::newRow("unknown encoding")
            << "bad.txt" << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\xC0\x41") << 0
            << "\"%1\"\nНераспознанная кодировка или файл поврежден";
        QTest::newRow("damaged .vok") << "book.vok" << QByteArray("PK\x03\x04\x14\0\0\0\x08\0garbage") << 0
                                      << cannotOpen + "файл поврежден";
        QTest::newRow("damaged .epub")
            << "book.epub" << QByteArray(1000, '\x5A') << 0 << cannotOpen + "файл поврежден";
        QTest::newRow("damaged .docx")
            << "book.docx" << QByteArray("PK\x05\x06") << 0 << cannotOpen + "файл поврежден";
        // With MaxImportChars at 2000 the page's 3000 letters are too many, and the message names
        // the limit and where it is set.
        QTest::newRow("book longer than MaxImportChars")
            << "long.htm"
            << "<p>" + QByteArray(3000, 'x') << 2000
            << cannotOpen +
                   "текст длиннее 2000 символов (предел задан ключом MaxImportChars в разделе [Others] файла "
                   "$.cfg)";
    }
    void unreadableFileKeepsTheTab()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(int, maxImportChars);
        QFETCH(QString, message);
        const QString file = m_home->filePath(name);
        writeFile(file, bytes);
        // 0 leaves the default limit in place.
        if (maxImportChars > 0) m_prefs.MaxImportChars = maxImportChars;
        Answers answers("open = " + file);
        m_form->activateTab(0);
        m_form->editor(1)->setPlainText("old text");
        m_form->workspace().FNames[1] = m_home->filePath("old.txt");
        m_form->workspace().BookMarks[1] = "2:3";
        // The tab is marked saved, so Open asks nothing and the only answer needed is the file.
        m_form->workspace().Modi[1] = false;
        m_form->editor(1)->document()->setModified(false);
        m_form->action("AOpen")->trigger();
        QCOMPARE(answers.texts("message"), QStringList{message.arg(file)});
        QCOMPARE(m_form->editor(1)->toPlainText(), QStringLiteral("old text"));
        QCOMPARE(m_form->workspace().FNames[1], m_home->filePath("old.txt"));
        QCOMPARE(m_form->workspace().BookMarks[1], QStringLiteral("2:3"));
        // Ctrl+S afterwards must leave the unread file's bytes as they were.
        m_form->action("ASave")->trigger();
        QCOMPARE(readFile(file), bytes);
    }

    // While a file command is at work (a converter runs, events come in), another one waits its turn.
    void aFileCommandDoesNotStartInsideAnother()
    {
        const QString file = m_home->filePath("new.txt");
        writeFile(file, "new text");
        Answers answers("open = " + file);
        m_form->activateTab(0);
        m_form->editor(1)->setPlainText("old text");
        m_form->workspace().Modi[1] = false;
        m_form->editor(1)->document()->setModified(false);
        {
            // While a LongOperation is alive AOpen leaves the tab alone; once the scope ends the
            // same command opens the file.
            const workbench::LongOperation converting(m_form->runState(), QStringLiteral("documents"));
            m_form->action("AOpen")->trigger();
            QCOMPARE(m_form->editor(1)->toPlainText(), QStringLiteral("old text"));
        }
        m_form->action("AOpen")->trigger();
        QCOMPARE(m_form->editor(1)->toPlainText(), QStringLiteral("new text"));
    }

    // "Открыть..." shows a document from its start, whatever it is, so that reading starts there.
    void openPutsTheCaretAtTheStart_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        // A text with a mark and CRLF, an RTF and a web page, each with several paragraphs.
        QTest::newRow("text") << "book.txt" << QByteArray("\xEF\xBB\xBFПервая строка\r\nвторая\r\nтретья");
        QTest::newRow("rtf") << "book.rtf" << QByteArray("{\\rtf1\\ansi one\\par two\\par three}");
        QTest::newRow("web page") << "page.htm" << QByteArray("<p>one</p><p>two</p><p>three</p>");
    }
    void openPutsTheCaretAtTheStart()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        const QString file = m_home->filePath(name);
        writeFile(file, bytes);
        Answers answers("open = " + file);
        m_form->activateTab(0);
        m_form->action("AOpen")->trigger();
        // More than ten characters shows the document was really loaded before the caret is
        // checked.
        QVERIFY(m_form->editor(1)->document()->characterCount() > 10);
        QCOMPARE(m_form->editor(1)->textCursor().position(), 0);
        // Nothing is selected: a key pressed next must not replace the whole document.
        QVERIFY(!m_form->editor(1)->textCursor().hasSelection());
        // The scroll bar shown while loading is left to the text again.
        QCOMPARE(m_form->editor(1)->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        // The first status panel reports the start as "1: 1".
        QCOMPARE(m_form->statusPanelText(0), QStringLiteral("1: 1"));
    }

    // After "Открыть..." the keys go to the text, wherever the focus was before.
    void openFocusesTheEditor()
    {
        const QString file = m_home->filePath("focus.txt");
        writeFile(file, QByteArray("text"));
        m_form->show();
        m_form->activateWindow();
        // Focus is checked in an active window, so the test waits for activation, then puts focus
        // on ComboBox1, away from the editor.
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        auto* voices = m_form->findChild<QWidget*>(QStringLiteral("ComboBox1"));
        QVERIFY(voices);
        voices->setFocus();
        QVERIFY(voices->hasFocus());
        Answers answers("open = " + file);
        m_form->activateTab(0);
        m_form->action("AOpen")->trigger();
        QVERIFY(m_form->editor(1)->hasFocus());
    }

    // Showing a freshly opened book lays out its first page, not the whole book (the editor lays out the rest
    // in the background).
    void openLaysOutTheFirstPageOnly()
    {
        // 20000 lines in UTF-8 with a mark, far more than one screen.
        QByteArray bytes("\xEF\xBB\xBF");
        for (int line = 0; line < 20000; ++line)
            bytes += "Строка книги, в которой есть несколько слов.\r\n";
        const QString file = m_home->filePath("book.txt");
        writeFile(file, bytes);
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        Answers answers("open = " + file);
        m_form->activateTab(0);
        m_form->action("AOpen")->trigger();
        (void)m_form->editor(1)->viewport()->grab();
        const QTextDocument* document = m_form->editor(1)->document();
        QVERIFY(document->blockCount() >= 20000);
        // After that paint the first block has lines, while the block before the last has not been
        // laid out.
        QVERIFY(document->firstBlock().layout()->lineCount() > 0);
        QCOMPARE(document->lastBlock().previous().layout()->lineCount(), 0);
    }

    // A paragraph with a very long run where no line may break would take minutes to wrap at word
    // boundaries: its document wraps anywhere; any other wraps at words. The text is kept as it is.
    void longUnbreakableLinesWrapAnywhere_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("anywhere");
        const QString prose = QStringLiteral("Слово за словом, строка за строкой. ").repeated(600);
        // 5000 repeated letters form one run with no break; since runs of 3999 and 4000 keep word
        // wrap, only runs longer than those switch.
        QTest::newRow("one letter repeated") << QString(5000, u'a') << true;
        QTest::newRow("NUL characters") << QString(5000, QChar(0)) << true;
        // A 6000-character base64 run between two prose stretches is enough.
        QTest::newRow("base64 inside prose") << prose + QStringLiteral("QUJD").repeated(1500) + prose << true;
        QTest::newRow("runs at the limit") << QString(3999, u'a') + u' ' + QString(4000, u'b') << false;
        // A long prose paragraph breaks at every blank and keeps word wrap.
        QTest::newRow("long prose paragraph") << prose << false;
        // Ideographs may break between any two of them.
        QTest::newRow("Chinese without spaces") << QString(6000, QChar(0x4E2D)) << false;
    }
    void longUnbreakableLinesWrapAnywhere()
    {
        QFETCH(QString, text);
        QFETCH(bool, anywhere);
        const QString file = m_home->filePath("line.txt");
        writeFile(file, "\xEF\xBB\xBF" + text.toUtf8());
        m_form->activateTab(0);
        // YOpen with index 0 loads straight into editor(1) without a dialog.
        QVERIFY(m_documents->YOpen(0, file, false));
        QTextEdit* edit = m_form->editor(1);
        QCOMPARE(edit->wordWrapMode(),
                 anywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
        // Characters no font has (NUL) are not looked for in every font installed, and the run is wrapped
        // although word wrap is off (as it is without settings), so that no repaint draws all of it.
        QCOMPARE(bool(edit->document()->defaultFont().styleStrategy() & QFont::NoFontMerging), anywhere);
        QCOMPARE(edit->lineWrapMode(), anywhere ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
        // toRawText keeps NUL and every other character, so the text is compared exactly.
        QCOMPARE(edit->document()->toRawText(), text);
        // The next document of the tab chooses again.
        const QString other = m_home->filePath("other.txt");
        writeFile(other, "\xEF\xBB\xBFкороткий текст");
        QVERIFY(m_documents->YOpen(0, other, false));
        QCOMPARE(edit->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
        QVERIFY(!(edit->document()->defaultFont().styleStrategy() & QFont::NoFontMerging));
        QCOMPARE(edit->lineWrapMode(), QTextEdit::NoWrap);
    }

    // A document handed over by a second copy goes through the same question, and one that cannot be read
    // leaves the tab's text and unsaved mark alone.
    void handedOverDocument_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("answers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("modified");
        // The tab holds unsaved "edited": No lets the file replace it, Cancel keeps it, and an
        // unreadable file keeps it even after No.
        QTest::newRow("read") << QByteArray("\xEF\xBB\xBFна диске") << "Msg_SaveQuery = No"
                              << "на диске" << false;
        QTest::newRow("cancelled") << QByteArray("\xEF\xBB\xBFна диске") << "Msg_SaveQuery = Cancel"
                                   << "edited" << true;
        QTest::newRow("unreadable") << QByteArray("\xEF\xBB\xBF\xC0\x41") << "Msg_SaveQuery = No"
                                    << "edited" << true;
    }
    void handedOverDocument()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, answers);
        QFETCH(QString, text);
        QFETCH(bool, modified);
        Answers scripted(answers);
        const QString file = m_home->filePath("f.txt");
        writeFile(file, bytes);
        // The tab already names the same file, yet the question is still asked.
        m_form->workspace().FNames[1] = file;
        m_form->activateTab(0);
        m_form->editor(1)->setPlainText("edited");
        m_form->openFromOtherCopy(file);
        QCOMPARE(scripted.texts("question"), QStringList{"Сохранить изменения в окне 1 ?"});
        QCOMPARE(m_form->editor(1)->toPlainText(), text);
        QCOMPARE(m_form->activeModified(), modified);
    }

    // A file handed over by another copy opens at its start with nothing selected, so "/r" reads it all.
    void fileFromAnotherCopyOpensAtItsStart()
    {
        const QString file = m_home->filePath("handed.txt");
        writeFile(file, QByteArray("first line\r\nsecond line\r\n"));
        // No tab is chosen first: the file goes to the active tab, whose FNames entry becomes the
        // file.
        m_form->openFromOtherCopy(file);
        QTextEdit* editor = m_form->editor(m_form->activeNumber());
        QCOMPARE(m_form->workspace().FNames[m_form->activeNumber()], file);
        QCOMPARE(editor->textCursor().position(), 0);
        QVERIFY(!editor->textCursor().hasSelection());
    }

    void saveInTheDefaultEncoding_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QByteArray>("bytes");
        // Each row picks one default-encoding item and gives the submenu caption and the bytes
        // "Жи" must have on disk after it.
        QTest::newRow("ANSI") << "EncANSI"
                              << "Кодировка: ANSI" << QByteArray("\xC6\xE8");
        QTest::newRow("Unicode") << "EncUnicode"
                                 << "Кодировка: Unicode" << QByteArray("\xFF\xFE\x16\x04\x38\x04", 6);
        QTest::newRow("Big Endian") << "EncUnicodeBE"
                                    << "Кодировка: Unicode Big Endian"
                                    << QByteArray("\xFE\xFF\x04\x16\x04\x38", 6);
        QTest::newRow("UTF-8") << "EncUTF8"
                               << "Кодировка: UTF-8" << QByteArray("\xEF\xBB\xBF\xD0\x96\xD0\xB8");
    }
    void saveInTheDefaultEncoding()
    {
        QFETCH(QString, item);
        QFETCH(QString, caption);
        QFETCH(QByteArray, bytes);
        Answers answers;
        m_form->action(item)->trigger();
        QCOMPARE(m_form->menu("NFileEncoding")->title(), caption);
        QVERIFY(m_form->action(item)->isChecked());
        // Exactly one of the four encoding items is checked at a time.
        int checked = 0;
        for (const char* id : {"EncANSI", "EncUnicode", "EncUnicodeBE", "EncUTF8"})
            checked += m_form->action(id)->isChecked();
        QCOMPARE(checked, 1);

        const QString file = m_home->filePath("o.txt");
        m_form->activateTab(0);
        // With a file name the tab is saved by ASave without a dialog.
        m_form->workspace().FNames[1] = file;
        m_form->workspace().sFileName = file;
        m_form->editor(1)->setPlainText("Жи");
        m_form->action("ASave")->trigger();
        QCOMPARE(readFile(file), bytes);
        QVERIFY(!m_form->workspace().Modi[1]);
        // A leading "* " in the title marks unsaved changes.
        QVERIFY(!m_form->windowTitle().startsWith("* "));
    }

    void saveAsSuggestsEnforcesAndAsks()
    {
        writeFile(m_home->filePath("Глава первая.txt"), "old");
        // The first dialog is answered with the suggested name: the file exists and the default is No.
        // The second answer goes to another name without an extension, under filter 1.
        Answers answers(QStringLiteral("save = Глава первая.txt\nsave = новая|4\n"));
        m_form->activateTab(0);
        // The suggestion comes from the first non-blank line, its leading blanks dropped and cut
        // at the period: "Глава первая" in the home folder, without extension.
        m_form->editor(1)->setPlainText("\n  Глава первая. В которой всё начинается\nтекст");
        m_form->action("ASaveAs")->trigger();
        QCOMPARE(answers.texts("save").value(0), m_home->path() + "/Глава первая");
        QCOMPARE(answers.texts("question"),
                 QStringList{"\"Глава первая.txt\" уже существует. Перезаписать?"});
        // The default No to the overwrite question leaves the old file, and the tab stays untitled
        // and modified.
        QCOMPARE(readFile(m_home->filePath("Глава первая.txt")), QByteArray("old"));
        QVERIFY(m_form->workspace().FNames[1].isEmpty());
        QVERIFY(m_form->activeModified());
        QVERIFY(m_form->windowTitle().startsWith("* "));

        // A name matching no single-type entry is written as typed, in the encoding chosen in the dialog.
        m_form->action("ASaveAs")->trigger();
        const QString written = m_home->filePath("новая");
        QVERIFY(readFile(written).startsWith("\xEF\xBB\xBF\r\n  \xD0\x93"));
        // The tab now names the new file, counts as saved and is captioned "1 - новая".
        QCOMPARE(m_form->workspace().FNames[1], written);
        QCOMPARE(m_form->workspace().sFileName, written);
        QVERIFY(!m_form->activeModified());
        QCOMPARE(m_form->pageControl()->tabText(0), QStringLiteral("1 - новая"));
    }

    void foreignDocumentsGoToSaveAs_data()
    {
        QTest::addColumn<QString>("name");
        // A web page, FictionBook, EPUB and an extensionless name, each set directly as the tab's
        // file.
        for (const char* name : {"page.htm", "book.fb2", "book.epub", "notes"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void foreignDocumentsGoToSaveAs()
    {
        QFETCH(QString, name);
        Answers answers("save = cancel");
        const QString file = m_home->filePath(name);
        writeFile(file, "<p>source</p>");
        m_form->activateTab(0);
        m_form->workspace().FNames[1] = file;
        m_form->PageControl1Change();
        m_form->editor(1)->setPlainText("changed");
        // Ctrl+S opens the Save As dialog instead of writing; cancelled, the source stays as it
        // was and the tab stays modified.
        m_form->action("ASave")->trigger();
        QCOMPARE(answers.texts("save").size(), 1);
        QCOMPARE(readFile(file), QByteArray("<p>source</p>"));
        QVERIFY(m_form->activeModified());
    }

    // A file that was read as plain text is written back as plain text under its own name by Ctrl+S,
    // whatever its extension; a web page that was turned into text still asks for a new name.
    void plainTextGoesBackUnderItsOwnName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("asks");
        // Each of these is opened through AOpen and written in place; compare the extensionless
        // "notes" in foreignDocumentsGoToSaveAs, set directly as a file name, which goes to Save
        // As.
        for (const char* name : {"notes.md", "server.log", "table.csv", "README", "letter.doc", "plain.rtf"})
            QTest::newRow(name) << QString::fromLatin1(name) << false;
        QTest::newRow("web page") << "page.htm" << true;
    }
    void plainTextGoesBackUnderItsOwnName()
    {
        QFETCH(QString, name);
        QFETCH(bool, asks);
        const QString file = m_home->filePath(name);
        writeFile(file, "первая строка\n");
        Answers answers("open = " + file + "\nsave = cancel");
        m_form->activateTab(0);
        m_form->action("AOpen")->trigger();
        QCOMPARE(m_form->workspace().FNames[1], file);
        QTextEdit* edit = m_form->editor(1);
        edit->moveCursor(QTextCursor::End);
        edit->insertPlainText("вторая");
        m_form->action("ASave")->trigger();
        QCOMPARE(answers.texts("save").size(), asks ? 1 : 0);
        QCOMPARE(readFile(file),
                 asks ? QByteArray("первая строка\n") : QByteArray("\xEF\xBB\xBFпервая строка\r\nвторая"));
        QCOMPARE(m_form->activeModified(), asks);
    }

    // ANSI cannot hold every character: the user chooses between ANSI all the same, UTF-8 or not saving.
    // Without an answer nothing is lost: UTF-8.
    void ansiAsksBeforeLosingCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("answers");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("asked");
        const QString greek = QStringLiteral("Ёж и α");
        // Yes writes ANSI with "?" for what it cannot hold, No or no answer writes UTF-8, Cancel
        // writes nothing; "ё" and "№" fit into ANSI, so that row is never asked.
        QTest::newRow("ANSI all the same")
            << greek << "Msg_AnsiLoss = Yes" << QByteArray("\xA8\xE6 \xE8 ?") << true;
        QTest::newRow("UTF-8 instead")
            << greek << "Msg_AnsiLoss = No" << QByteArray("\xEF\xBB\xBFЁж и α") << true;
        QTest::newRow("unanswered: UTF-8") << greek << "" << QByteArray("\xEF\xBB\xBFЁж и α") << true;
        QTest::newRow("cancelled") << greek << "Msg_AnsiLoss = Cancel" << QByteArray("old") << true;
        QTest::newRow("emoji") << QStringLiteral("кот \U0001F408") << "Msg_AnsiLoss = Yes"
                               << QByteArray("\xEA\xEE\xF2 ?") << true;
        QTest::newRow("ё and № fit") << QStringLiteral("ёж №1") << ""
                                     << QByteArray("\xB8\xE6 \xB9"
                                                   "1")
                                     << false;
    }
    void ansiAsksBeforeLosingCharacters()
    {
        QFETCH(QString, text);
        QFETCH(QString, answers);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, asked);
        Answers scripted(answers);
        // DefaultEncodingNumber 1 is the ANSI choice these rows expect.
        m_prefs.DefaultEncodingNumber = 1;
        const QString file = m_home->filePath("o.txt");
        writeFile(file, "old");
        m_form->activateTab(0);
        m_form->workspace().FNames[1] = file;
        m_form->PageControl1Change();
        m_form->editor(1)->setPlainText(text);
        m_form->action("ASave")->trigger();
        QCOMPARE(readFile(file), bytes);
        const QStringList questions = scripted.texts("question");
        QCOMPARE(questions.size(), asked ? 1 : 0);
        if (asked)
            QVERIFY2(questions[0].startsWith(
                         "В кодировке ANSI нельзя записать все знаки текста \"o.txt\" (например, «"),
                     qPrintable(questions[0]));
        // The tab stays modified only when nothing was written.
        QCOMPARE(m_form->activeModified(), bytes == "old");
    }

    // A write that fails shows why, keeps the document marked as modified and leaves what was there.
    void failedSaveKeepsTheTabModified_data()
    {
        QTest::addColumn<QString>("target");
        // A folder already at the path, a folder missing from the path, and an RTF name that is a
        // folder.
        QTest::newRow("target is a folder") << "folder.txt";
        QTest::newRow("folder missing") << "missing/x.vok";
        QTest::newRow("rtf into a folder") << "folder.rtf";
    }
    void failedSaveKeepsTheTabModified()
    {
        QFETCH(QString, target);
        Answers answers;
        const QString path = m_home->filePath(target);
        if (target.startsWith("folder")) {
            // The folder holds a file of its own, checked afterwards to be untouched.
            QVERIFY(QDir(m_home->path()).mkdir(target));
            writeFile(path + "/inside", "inside");
        }
        m_form->activateTab(0);
        m_form->workspace().FNames[1] = path;
        m_form->PageControl1Change();
        m_form->editor(1)->setPlainText("unsaved work");
        m_form->action("ASave")->trigger();
        const QStringList messages = answers.texts("message");
        QCOMPARE(messages.size(), 1);
        // A single message starts with the quoted path and a line break, followed by the reason.
        QVERIFY(messages[0].startsWith("Не удалось создать \"" + path + "\"\n"));
        QVERIFY(m_form->activeModified());
        QCOMPARE(m_form->editor(1)->toPlainText(), QStringLiteral("unsaved work"));
        if (target.startsWith("folder"))
            QCOMPARE(readFile(path + "/inside"), QByteArray("inside"));
        else
            QVERIFY(!QFileInfo::exists(path));
    }

    void saveAll()
    {
        Answers answers("save = cancel");
        // Encoding 4 is the default for these saves; the unchanged named file is still rewritten
        // in it.
        m_prefs.DefaultEncodingNumber = 4;
        const QString named = m_home->filePath("named.txt");
        writeFile(named, "ansi");
        m_form->workspace().FNames[1] = named;
        m_form->editor(1)->setPlainText("ansi");
        // Blanks-only text marked modified is cleared and counts as saved without a name being
        // asked for.
        m_form->editor(2)->setPlainText("  \n\t");
        m_form->workspace().Modi[2] = true;
        m_form->editor(3)->setPlainText("untitled text");
        // Tab 16 is left out: only one name is asked for, and it goes to tab 3, although both are
        // untitled with text.
        m_form->editor(16)->setPlainText("statistics");
        m_form->activateTab(2);
        m_form->action("ASaveAll")->trigger();
        QCOMPARE(readFile(named), QByteArray("\xEF\xBB\xBF"
                                             "ansi")); // written although unchanged
        QVERIFY(m_form->editor(2)->document()->isEmpty());
        QVERIFY(!m_form->workspace().Modi[2]);
        QCOMPARE(answers.texts("save").size(), 1); // only the untitled tab with text asks for a name
        QCOMPARE(m_form->editor(3)->toPlainText(), QStringLiteral("untitled text"));
        QCOMPARE(m_form->editor(16)->toPlainText(), QStringLiteral("statistics"));
        // Number 3 was active before (activateTab(2)) and still is.
        QCOMPARE(m_form->activeNumber(), 3);
    }

    // A .vok document holds the bookmarks and pictures of the tab it was saved from, whichever tab is active.
    void vokKeepsTheSavedTabsOwnBookmarksAndPictures()
    {
        Answers answers;
        m_form->workbench().prefs.PicImport = true;
        m_form->editor(1)->setPlainText("first document with a picture");
        // BookMarks takes the window number 1, GalleryList.add the tab index 0 and a text
        // position, 6 here.
        m_form->workspace().BookMarks[1] = "5:2|9";
        m_form->workspace().GalleryList.add(0, 6, "p.png", "PNGDATA");
        m_form->workspace().BookMarks[2] = "1";
        m_form->workspace().GalleryList.add(1, 0, "other.png", "OTHER");
        // Tab 2 is active while tab 1's document is saved, so that the saved tab, not the active
        // one, decides what goes into the file.
        m_form->activateTab(1);

        const QString path = m_home->filePath("first.vok");
        QVERIFY(m_documents->SaveVOK(m_form->editor(1), 1, path, true));
        const QString buffer = m_home->filePath("buffer.vok");
        m_form->BufferEdit()->setPlainText("buffer");
        // The hidden BufferEdit is saved with number 0.
        QVERIFY(m_documents->SaveVOK(m_form->BufferEdit(), 0, buffer, true));

        // Opening into index 4 (editor 5) brings back tab 1's bookmarks under number 5 and its
        // picture under index 4 at position 6.
        QVERIFY(m_documents->YOpen(4, path, true));
        QCOMPARE(m_form->editor(5)->toPlainText(), QStringLiteral("first document with a picture"));
        QVERIFY(m_form->editor(5)->acceptRichText());
        QCOMPARE(m_form->workspace().BookMarks[5], QStringLiteral("5:2|9"));
        const QList<workbench::GalleryPicture> pictures = m_form->workspace().GalleryList.picturesOf(4);
        QCOMPARE(pictures.size(), 1);
        QCOMPARE(pictures[0].pos, 6);
        QCOMPARE(pictures[0].name, QStringLiteral("p.png"));
        QCOMPARE(pictures[0].data, QByteArray("PNGDATA"));

        // The hidden editor's document has no bookmarks and no pictures, and opening into it touches no tab.
        QVERIFY(m_documents->YOpen(4, buffer, true));
        QCOMPARE(m_form->workspace().BookMarks[5], QString());
        QVERIFY(m_form->workspace().GalleryList.picturesOf(4).isEmpty());
        // Index -1 opens into the hidden editor: the text arrives there, while tab 2's bookmarks
        // and both gallery entries stay.
        QVERIFY(m_documents->YOpen(-1, path, true));
        QCOMPARE(m_form->BufferEdit()->toPlainText(), QStringLiteral("first document with a picture"));
        QCOMPARE(m_form->workspace().BookMarks[2], QStringLiteral("1"));
        QCOMPARE(m_form->workspace().GalleryList.entries().size(), 2);
    }

    void richCommandsFollowTheDocument_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("picImport");
        QTest::addColumn<bool>("paste");
        QTest::addColumn<bool>("picture");
        // Paste as text is offered only for .vok documents, and inserting a picture only when
        // PicImport is also on.
        QTest::newRow("txt") << "a.txt" << true << false << false;
        QTest::newRow("vok with pictures") << "a.vok" << true << true << true;
        QTest::newRow("vok without pictures") << "a.vok" << false << true << false;
        QTest::newRow("untitled") << "" << true << false << false;
    }
    void richCommandsFollowTheDocument()
    {
        QFETCH(QString, name);
        QFETCH(bool, picImport);
        QFETCH(bool, paste);
        QFETCH(bool, picture);
        m_form->workbench().prefs.PicImport = picImport;
        m_form->activateTab(0);
        m_form->workspace().FNames[1] = name.isEmpty() ? QString() : m_home->filePath(name);
        m_form->PageControl1Change();
        const auto visible = [this](const char* item) {
            return m_form->findChild<QAction*>(QString::fromLatin1(item))->isVisible();
        };
        QCOMPARE(visible("NEditPasteAsText"), paste);
        QCOMPARE(visible("NPopPasteAsText"), paste);
        QCOMPARE(visible("NEditInsertPic"), picture);
    }

    // Printing goes into the page inside the margins: wider margins need more pages.
    void printIntoPdf()
    {
        QString text;
        for (int i = 1; i <= 150; ++i)
            text += QStringLiteral("Строка %1\n").arg(i);
        m_form->activateTab(0);
        m_form->editor(1)->setPlainText(text);
        int pages[2] = {};
        for (int margins : {0, 1}) {
            // Top and bottom margins of 0, then of 100 each, printed into two PDF files.
            m_prefs.PrnMargT = m_prefs.PrnMargB = margins ? 100 : 0;
            const QString pdf = m_home->filePath(QStringLiteral("out%1.pdf").arg(margins));
            m_documents->setPrintSetup(std::make_unique<PdfSetup>(pdf));
            m_form->action("APrint")->trigger();
            const QByteArray bytes = readFile(pdf);
            QVERIFY(bytes.startsWith("%PDF"));
            pages[margins] = pdfPages(bytes);
        }
        QVERIFY2(pages[0] >= 2, qPrintable(QString::number(pages[0])));
        // At least two pages without margins and more than twice as many with them: 2 pages must
        // become 5 or more.
        QVERIFY2(pages[1] > 2 * pages[0], qPrintable(QStringLiteral("%1 %2").arg(pages[0]).arg(pages[1])));
    }

    void scriptFileChoices()
    {
        // Two open and two save answers, taken in order: two files, a cancel, a name, a cancel.
        Answers answers("open = x.txt|y.txt\nopen = cancel\nsave = run.lua\nsave = cancel\n");
        // Several chosen files come back as full paths joined by "|", and a cancelled choice as an
        // empty string.
        QCOMPARE(m_documents->_OpenAs(true, QString(), m_home->path(), QString(), 0),
                 m_home->filePath("x.txt") + u'|' + m_home->filePath("y.txt"));
        QCOMPARE(m_documents->_OpenAs(false, "Pick", m_home->path(), "Text|*.txt", 1), QString());
        // An empty title gives the multi-select dialog its default one; a given title is shown as
        // passed.
        QCOMPARE(answers.interaction().log()[0].title,
                 QStringLiteral("Выбор файлов: Shift+ArrowDn/Up и/или Ctrl+LeftMouseClick"));
        QCOMPARE(answers.interaction().log()[1].title, QStringLiteral("Pick"));
        // _SaveAs returns the full path of the chosen name, or an empty string when cancelled.
        QCOMPARE(m_documents->_SaveAs(), m_home->filePath("run.lua"));
        QCOMPARE(m_documents->_SaveAs(), QString());
    }

private:
    std::unique_ptr<QTemporaryDir> m_home;
    common::Prefs m_prefs;
    std::unique_ptr<TForm1> m_form;
    DocumentCommands* m_documents = nullptr;
};

QTEST_MAIN(TestDocumentCommands)
#include "tst_documentcommands.moc"
