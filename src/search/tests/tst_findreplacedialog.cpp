// The find/replace dialog and the template library window, driven by their controls' names offscreen.

#include "common/RawEditorText.h"
#include "common/ScriptedInteraction.h"
#include "search/ui/EditorSearch.h"
#include "search/ui/SearchHost.h"
#include "search/ui/TFR.h"
#include "search/ui/TFrlBox.h"
#include "workbench/RunState.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

using namespace vocitor;
using namespace vocitor::search;

namespace {

/// The window the dialog works for: one editor, and the reports it was given.
class TestHost : public SearchHost
{
public:
    // The editor that the dialog searches and changes. report keeps only the last report given,
    // and modifications counts the calls of searchDocumentModified.
    QTextEdit editor;
    QString report;
    int modifications = 0;
    workbench::RunState run;

    QTextEdit* searchEditor() override { return &editor; }
    // Only the file name of this path appears in the report headers, as "t.txt".
    QString searchDocumentPath() override { return QStringLiteral("/books/t.txt"); }
    void showSearchReport(const QString& text) override { report = text; }
    void searchDocumentModified() override { ++modifications; }
    workbench::RunState& runState() override { return run; }
};

// Returns an empty array when the file cannot be opened, so a missing library file fails the
// comparisons instead of ending the test.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Skips the two-byte order mark that the test checks separately and reads the rest as UTF-16 code
// units; an odd trailing byte is lost in the division.
QString utf16Text(const QByteArray& bytes)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                              (bytes.size() - 2) / 2);
}

} // namespace

class FindReplaceDialogTest : public QObject
{
    Q_OBJECT
private slots:
    // Each test gets a fresh temporary home, host, dialog and search. The dialog's searchRequested
    // signal drives EditorSearch::run, which works on the host's editor.
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        m_host = std::make_unique<TestHost>();
        m_dialog = std::make_unique<TFR>();
        m_search = std::make_unique<EditorSearch>(*m_host);
        // The library file lives under the temporary directory, so stored requests go there and
        // vanish with m_home.
        m_dialog->setLibraryFile(m_home->filePath("profiles/search.lst"), common::Encoding::Utf16LE);
        connect(m_dialog.get(), &TFR::searchRequested, m_search.get(), &EditorSearch::run);
        // Messages go to a scripted interaction with echo off, so tests read them from its log
        // instead of meeting a message box. setInstance hands back the instance it replaced, which
        // is kept for cleanup.
        auto scripted = std::make_unique<common::ScriptedInteraction>();
        scripted->setEchoToStandardError(false);
        m_interaction = scripted.get();
        m_previousInteraction = common::Interaction::setInstance(std::move(scripted));
    }
    // Restores the interaction swapped out in init, then destroys the search, dialog and host in
    // the reverse of their creation order.
    void cleanup()
    {
        common::Interaction::setInstance(std::move(m_previousInteraction));
        m_search.reset();
        m_dialog.reset();
        m_host.reset();
    }

    // Each control must be found by its object name. The librarian page has no Lua radio button,
    // the fuzzy level starts at 40 and the view button starts disabled.
    void controlsHaveTheirNames()
    {
        for (const char* name : {"eFR1",
                                 "btFindFindNext",
                                 "btFindCalc",
                                 "btFindAllMatches",
                                 "btFindESC",
                                 "btFindToLib",
                                 "btFindLib",
                                 "eFR2",
                                 "eFR3",
                                 "btReplFindNext",
                                 "btReplRepl",
                                 "btReplReplAll",
                                 "btReplESC",
                                 "btReplToLib",
                                 "btReplLib",
                                 "eFR4",
                                 "eLbrFolder",
                                 "btLbrFolder",
                                 "btLbrSearch",
                                 "btLbrView",
                                 "btEscLibrarian",
                                 "btLbrToLib",
                                 "btLbrLib",
                                 "chkbFindCaseSens",
                                 "chkbFindWholeWords",
                                 "chkbReplCaseSens",
                                 "chkbReplWholeWords",
                                 "eFindFeDeep",
                                 "eReplFeDeep",
                                 "eLbrFeDeep",
                                 "rbFindLUA",
                                 "rbReplLUA",
                                 "rbLbrFE"})
            QVERIFY2(m_dialog->findChild<QWidget*>(QString::fromLatin1(name)), name);
        QVERIFY(!m_dialog->findChild<QWidget*>("rbLbrLUA"));
        QCOMPARE(m_dialog->objectName(), QStringLiteral("FR"));
        QCOMPARE(m_dialog->library()->objectName(), QStringLiteral("FrlBox"));
        QCOMPARE(widget<QLineEdit>("eFindFeDeep")->text(), QStringLiteral("40"));
        QVERIFY(!widget<QPushButton>("btLbrView")->isEnabled());
    }

    // Both boxes are checked before the switch. Normal mode keeps them enabled and checked.
    // Extended mode disables and clears only whole words. The other modes disable and clear both
    // boxes. The all-matches button is enabled only outside normal and extended mode.
    void modeSwitchingSetsTheBoxes_data()
    {
        QTest::addColumn<QString>("radio");
        QTest::addColumn<bool>("caseEnabled");
        QTest::addColumn<bool>("caseKept");
        QTest::addColumn<bool>("wholeEnabled");
        QTest::addColumn<bool>("wholeKept");
        QTest::addColumn<bool>("allMatches");
        QTest::newRow("normal") << "rbFindNormal" << true << true << true << true << false;
        QTest::newRow("extended") << "rbFindExtended" << true << true << false << false << false;
        QTest::newRow("dic") << "rbFindDIC" << false << false << false << false << true;
        QTest::newRow("rex") << "rbFindREX" << false << false << false << false << true;
        QTest::newRow("fuzzy") << "rbFindFE" << false << false << false << false << true;
        QTest::newRow("lua") << "rbFindLUA" << false << false << false << false << true;
    }
    void modeSwitchingSetsTheBoxes()
    {
        QFETCH(QString, radio);
        QFETCH(bool, caseEnabled);
        QFETCH(bool, caseKept);
        QFETCH(bool, wholeEnabled);
        QFETCH(bool, wholeKept);
        QFETCH(bool, allMatches);
        widget<QCheckBox>("chkbFindCaseSens")->setChecked(true);
        widget<QCheckBox>("chkbFindWholeWords")->setChecked(true);
        widget<QRadioButton>(radio)->click();
        if (radio == u"rbFindNormal") widget<QRadioButton>("rbFindNormal")->click();
        QCOMPARE(widget<QCheckBox>("chkbFindCaseSens")->isEnabled(), caseEnabled);
        QCOMPARE(widget<QCheckBox>("chkbFindCaseSens")->isChecked(), caseKept);
        QCOMPARE(widget<QCheckBox>("chkbFindWholeWords")->isEnabled(), wholeEnabled);
        QCOMPARE(widget<QCheckBox>("chkbFindWholeWords")->isChecked(), wholeKept);
        QCOMPARE(widget<QPushButton>("btFindAllMatches")->isEnabled(), allMatches);
    }

    // Storing the same request twice writes a single line, in UTF-16LE with the FF FE mark. "NCW"
    // is the default mode's letter followed by letters for the two checked boxes, and
    // "_SEARCH_ONLY_" stands after '=' because a find-page request has no replacement.
    void storesARequestOnce()
    {
        widget<QCheckBox>("chkbFindCaseSens")->setChecked(true);
        widget<QCheckBox>("chkbFindWholeWords")->setChecked(true);
        widget<QLineEdit>("eFR1")->setText("Дом");
        widget<QPushButton>("btFindToLib")->click();
        widget<QPushButton>("btFindToLib")->click();
        const QByteArray bytes = readBytes(m_home->filePath("profiles/search.lst"));
        QVERIFY(bytes.startsWith("\xFF\xFE"));
        QCOMPARE(utf16Text(bytes), QStringLiteral("NCW Дом=_SEARCH_ONLY_\r\n"));
        QCOMPARE(m_dialog->library()->currentLine(), QStringLiteral("NCW Дом=_SEARCH_ONLY_"));
    }

    // Each page stores its own kind of line. The replace page writes pattern and replacement after
    // "R". The librarian page writes the fuzzy level after "F", then "_LIBRARIAN_". The find page
    // with an empty pattern adds nothing, so the list holds two lines.
    void storesEachPagesRequest()
    {
        m_dialog->setCurrentPage(TFR::Page::Replace);
        widget<QRadioButton>("rbReplREX")->click();
        widget<QLineEdit>("eFR2")->setText("([0-9]+)");
        widget<QLineEdit>("eFR3")->setText("№$1");
        widget<QPushButton>("btReplToLib")->click();
        m_dialog->setCurrentPage(TFR::Page::Librarian);
        widget<QRadioButton>("rbLbrFE")->click();
        widget<QLineEdit>("eLbrFeDeep")->setText("70");
        widget<QLineEdit>("eFR4")->setText("колокол");
        widget<QPushButton>("btLbrToLib")->click();
        m_dialog->setCurrentPage(TFR::Page::Find);
        widget<QLineEdit>("eFR1")->clear();
        widget<QPushButton>("btFindToLib")->click();
        QCOMPARE(m_dialog->library()->library().load(),
                 QStringList({"R ([0-9]+)=№$1", "F70 колокол=_LIBRARIAN_"}));
    }

    // A pattern that contains '=' is stored and restored whole. The list shows U+0006 where the
    // separator stands. Return on a find-only line switches to the Find page and fills its
    // pattern, even though the list was opened from the Replace page.
    void appliesAStoredRequestWithEnter()
    {
        widget<QLineEdit>("eFR1")->setText("a=b");
        widget<QPushButton>("btFindToLib")->click();
        widget<QLineEdit>("eFR1")->clear();
        m_dialog->setCurrentPage(TFR::Page::Replace);
        widget<QPushButton>("btReplLib")->click();
        auto* list = m_dialog->library()->findChild<QListWidget*>("ListBox1");
        QCOMPARE(list->currentItem()->text(), "N a=b" + QString(QChar(0x0006)) + "_SEARCH_ONLY_");
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(m_dialog->currentPage(), TFR::Page::Find);
        QCOMPARE(widget<QLineEdit>("eFR1")->text(), QStringLiteral("a=b"));
    }

    // For "F0" the level field shows 40, and for the other lines it shows the stated level. A line
    // with no '=' fills the replacement field eFR3 and empties the replace pattern. A librarian
    // line fills the librarian fields.
    void appliesTemplateLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("patternField");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("levelField");
        QTest::addColumn<QString>("level");
        QTest::newRow("level 0") << "F0 x=_SEARCH_ONLY_"
                                 << "eFR1"
                                 << "x"
                                 << "eFindFeDeep"
                                 << "40";
        QTest::newRow("level 100") << "F100 x=_SEARCH_ONLY_"
                                   << "eFR1"
                                   << "x"
                                   << "eFindFeDeep"
                                   << "100";
        QTest::newRow("no separator") << "N abc"
                                      << "eFR3"
                                      << "abc"
                                      << "eReplFeDeep"
                                      << "40";
        QTest::newRow("librarian") << "F70 колокол=_LIBRARIAN_"
                                   << "eFR4"
                                   << "колокол"
                                   << "eLbrFeDeep"
                                   << "70";
    }
    void appliesTemplateLines()
    {
        QFETCH(QString, line);
        QFETCH(QString, patternField);
        QFETCH(QString, pattern);
        QFETCH(QString, levelField);
        QFETCH(QString, level);
        // Setting 55 first shows whether applying a line wrote the level field at all.
        widget<QLineEdit>("eFindFeDeep")->setText("55");
        // Row 0 is a comment and row 1 is the line under test.
        m_dialog->library()->library().save({"# заметка", line});
        m_dialog->OpenLib();
        TFrlBox* library = m_dialog->library();
        library->TBGOTOClick(); // the comment line is selected: nothing happens
        QCOMPARE(widget<QLineEdit>("eFindFeDeep")->text(), QStringLiteral("55"));
        library->selectRow(1);
        library->TBGOTOClick();
        QCOMPARE(widget<QLineEdit>(patternField)->text(), pattern);
        QCOMPARE(widget<QLineEdit>(levelField)->text(), level);
        if (patternField == u"eFR3") QCOMPARE(widget<QLineEdit>("eFR2")->text(), QString());
    }

    // Save writes each memo line to the file as a separate entry and selects the first one.
    void editsTheWholeList()
    {
        m_dialog->OpenLib();
        TFrlBox* library = m_dialog->library();
        library->findChild<QPushButton*>("TBEdit")->click();
        library->findChild<QPlainTextEdit*>("MemoFrl")->setPlainText("N кот=_SEARCH_ONLY_\nR \\d+=#");
        library->findChild<QPushButton*>("TBSave")->click();
        QCOMPARE(library->library().load(), QStringList({"N кот=_SEARCH_ONLY_", "R \\d+=#"}));
        QCOMPARE(library->currentLine(), QStringLiteral("N кот=_SEARCH_ONLY_"));
    }

    // The third click, after the last match, leaves no selection. The fourth click starts again
    // from the top, at 0.
    void findNextGoesToTheTopAfterTheLastMatch()
    {
        m_host->editor.setPlainText("кот и кот");
        widget<QLineEdit>("eFR1")->setText("кот");
        auto* findNext = widget<QPushButton>("btFindFindNext");
        QList<int> starts;
        for (int i = 0; i < 4; ++i) {
            findNext->click();
            const QTextCursor cursor = m_host->editor.textCursor();
            starts << (cursor.hasSelection() ? cursor.selectionStart() : -1);
        }
        QCOMPARE(starts, QList<int>({0, 6, -1, 0}));
    }

    // The dialog must be shown and exposed so that the key clicks reach it. Return in the pattern
    // field runs find next, and Escape hides the dialog.
    void enterInThePatternFieldFindsNext()
    {
        m_dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
        m_host->editor.setPlainText("кот и кот");
        QLineEdit* pattern = widget<QLineEdit>("eFR1");
        pattern->setText("и");
        pattern->setFocus();
        QTest::keyClick(pattern, Qt::Key_Return);
        QCOMPARE(m_host->editor.textCursor().selectedText(), QStringLiteral("и"));
        QTest::keyClick(pattern, Qt::Key_Escape);
        QVERIFY(!m_dialog->isVisible());
    }

    // The first Replace only finds and selects the first match. The second replaces it and selects
    // the next match at 6. The host hears of exactly one modification.
    void replaceWithoutSelectionOnlyFinds()
    {
        m_host->editor.setPlainText("кот и кот");
        m_dialog->setCurrentPage(TFR::Page::Replace);
        widget<QLineEdit>("eFR2")->setText("кот");
        widget<QLineEdit>("eFR3")->setText("пёс");
        widget<QPushButton>("btReplRepl")->click();
        QCOMPARE(m_host->editor.toPlainText(), QStringLiteral("кот и кот"));
        QCOMPARE(m_host->editor.textCursor().selectedText(), QStringLiteral("кот"));
        widget<QPushButton>("btReplRepl")->click();
        QCOMPARE(m_host->editor.toPlainText(), QStringLiteral("пёс и кот"));
        QCOMPARE(m_host->editor.textCursor().selectionStart(), 6);
        QCOMPARE(m_host->modifications, 1);
    }

    // The REX replace-all in the editor is taken back by one editor undo.
    void replaceAllIsOneUndoStep()
    {
        m_host->editor.setPlainText("цена 5 руб\rи 10 руб");
        m_dialog->setCurrentPage(TFR::Page::Replace);
        widget<QRadioButton>("rbReplREX")->click();
        widget<QLineEdit>("eFR2")->setText("(\\d+) руб");
        widget<QLineEdit>("eFR3")->setText("$1 рублей");
        widget<QPushButton>("btReplReplAll")->click();
        QCOMPARE(common::rawEditorText(*m_host->editor.document()),
                 QStringLiteral("цена 5 рублей\rи 10 рублей"));
        m_host->editor.undo();
        QCOMPARE(common::rawEditorText(*m_host->editor.document()), QStringLiteral("цена 5 руб\rи 10 руб"));
    }

    // 250 is written back to the field as 100. At 100, "кот" and "КОТ" count but "кит" does not,
    // and the all-matches report lists the words lower-cased.
    void levelAbove100CountsAt100()
    {
        m_host->editor.setPlainText("кот кит КОТ");
        widget<QRadioButton>("rbFindFE")->click();
        widget<QLineEdit>("eFR1")->setText("кот");
        widget<QLineEdit>("eFindFeDeep")->setText("250");
        widget<QPushButton>("btFindCalc")->click();
        QCOMPARE(widget<QLineEdit>("eFindFeDeep")->text(), QStringLiteral("100"));
        QCOMPARE(m_host->report, QStringLiteral("# Подсчет совпадений в \"t.txt\"\r\n\r\nкот - 2"));
        widget<QPushButton>("btFindAllMatches")->click();
        QCOMPARE(m_host->report, QStringLiteral("# Все подходящие из \"t.txt\"\r\n\r\nкот\r\nкот\r\n"));
    }

    // "много" is not a number, so replace all shows one message keyed LevelNotNumber and leaves
    // the text alone.
    void fuzzyReplaceAllNeedsANumber()
    {
        m_host->editor.setPlainText("кот");
        m_dialog->setCurrentPage(TFR::Page::Replace);
        widget<QRadioButton>("rbReplFE")->click();
        widget<QLineEdit>("eFR2")->setText("кот");
        widget<QLineEdit>("eFR3")->setText("пёс");
        widget<QLineEdit>("eReplFeDeep")->setText("много");
        widget<QPushButton>("btReplReplAll")->click();
        QCOMPARE(m_host->editor.toPlainText(), QStringLiteral("кот"));
        QCOMPARE(m_interaction->log().size(), 1);
        QCOMPARE(m_interaction->log().front().key, QStringLiteral("LevelNotNumber"));
    }

    // The leading '@' case mark is left out of the pattern named in the message.
    void invalidExpressionIsReported()
    {
        m_host->editor.setPlainText("abc");
        widget<QRadioButton>("rbFindREX")->click();
        widget<QLineEdit>("eFR1")->setText("@(");
        widget<QPushButton>("btFindFindNext")->click();
        QCOMPARE(m_interaction->log().size(), 1);
        QCOMPARE(m_interaction->log().front().text, QStringLiteral("Некорректное регулярное выражение: ("));
    }

    // Lua mode gives only a message that names Lua, and no report.
    void luaModeSaysItIsNotAvailable()
    {
        m_host->editor.setPlainText("кот");
        widget<QRadioButton>("rbFindLUA")->click();
        widget<QLineEdit>("eFR1")->setText("кот");
        widget<QPushButton>("btFindCalc")->click();
        QCOMPARE(m_interaction->log().size(), 1);
        QVERIFY(m_interaction->log().front().text.contains(QStringLiteral("Lua")));
        QCOMPARE(m_host->report, QString());
    }

    // The 2000-character selection enters the find field cut to 1024 characters, while the replace
    // field in DIC mode keeps its own text. Showing again with an empty selection keeps the
    // previous pattern and selects all of it.
    void selectedTextBecomesThePatternInNormalMode()
    {
        widget<QRadioButton>("rbReplDIC")->click();
        widget<QLineEdit>("eFR2")->setText("кот*");
        m_dialog->showForEditor(QString(2000, u'я'));
        QCOMPARE(widget<QLineEdit>("eFR1")->text(), QString(1024, u'я'));
        QCOMPARE(widget<QLineEdit>("eFR2")->text(), QStringLiteral("кот*"));
        m_dialog->showForEditor({});
        QCOMPARE(widget<QLineEdit>("eFR1")->selectedText(), QString(1024, u'я'));
    }

private:
    // qFatal ends the run and names the missing control, rather than letting a test use a null
    // pointer.
    template <class T> T* widget(const QString& name) const
    {
        T* w = m_dialog->findChild<T*>(name);
        if (!w) qFatal("no control %s", qPrintable(name));
        return w;
    }

    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<TestHost> m_host;
    std::unique_ptr<TFR> m_dialog;
    std::unique_ptr<EditorSearch> m_search;
    // Points at the interaction that init moved into Interaction; it is only used between init and
    // cleanup.
    common::ScriptedInteraction* m_interaction = nullptr;
    // The instance that was replaced in init; cleanup puts it back.
    std::unique_ptr<common::Interaction> m_previousInteraction;
};

QTEST_MAIN(FindReplaceDialogTest)
#include "tst_findreplacedialog.moc"
