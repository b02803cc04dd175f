// The "Формат" commands in the main window: styles, alignment and bullets on the active tab, each marking
// the tab modified only when it changed something and undone in one step; enabled only where the document
// keeps formatting; the table dialog and the table it inserts; the font of a rich selection or of every plain
// tab; word wrap; the background colour and picture, and what of them the settings keep.

#include "app/Assembly.h"
#include "app/SettingsController.h"
#include "app/TForm1.h"
#include "common/Prefs.h"
#include "common/PrefsFile.h"
#include "documents/RichFormatting.h"
#include "documents/formats/rtf/RtfReader.h"
#include "documents/ui/FormatCommands.h"
#include "documents/ui/TInta.h"
#include "documents/ui/TabEditor.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextTable>

using namespace vocitor;
using namespace vocitor::app;
using documents::FormatCommands;
using documents::TInta;
using documents::RichFormatting::Style;
using Answers = testing::ScopedAnswers;

namespace {

// An RTF sample of three paragraphs: "First bold line" with "bold" in bold, "Second italic line"
// with "italic" in italics, and "Third line" centred by \qc; the first two stay left-aligned,
// which the left-alignment and partly-bold rows rely on.
const QByteArray kSample = "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0 Arial;}}\\fs24 "
                           "First {\\b bold} line\\par "
                           "Second {\\i italic} line\\par "
                           "\\qc Third line\\par}";

/// Everything about the document's look and text, for comparing before and after.
QString describe(const QTextDocument& document)
{
    // Builds one string per block as [alignment|in a list|text], followed by (length:weight, then
    // i, u, s or a dash) for each fragment. A block "ab" with one plain fragment reads
    // "[a|0|ab](2:w---)", where a is the alignment's integer value and w the font weight, so any
    // change in style, alignment, list or text changes the string.
    QString out;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        out += QStringLiteral("[%1|%2|%3]")
                   .arg(int(block.blockFormat().alignment()))
                   .arg(block.textList() ? 1 : 0)
                   .arg(block.text());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            out += QStringLiteral("(%1:%2%3%4%5)")
                       .arg(it.fragment().length())
                       .arg(f.fontWeight())
                       .arg(f.fontItalic() ? QStringLiteral("i") : QStringLiteral("-"),
                            f.fontUnderline() ? QStringLiteral("u") : QStringLiteral("-"),
                            f.fontStrikeOut() ? QStringLiteral("s") : QStringLiteral("-"));
        }
    }
    return out;
}

// A 10×10 tile whose columns 0–4 are red and 5–9 are blue, so a picture tiled from the viewport's
// origin is red wherever x mod 10 is below 5 and blue elsewhere.
QImage twoColourTile()
{
    QImage tile(10, 10, QImage::Format_RGB32);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            tile.setPixelColor(x, y, x < 5 ? QColor(Qt::red) : QColor(Qt::blue));
    return tile;
}

} // namespace

// Drives the format commands through the command registry, by id, on a fresh main window for each
// test function, with ScopedAnswers standing in for the dialogs.
class FormatCommandsTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Each test gets its own home folder, so files and settings written by one test never
        // reach the next.
        m_home = std::make_unique<QTemporaryDir>();
        // The answers object is made before the form, so any question the form asks while it is
        // being built already finds an answer.
        m_answers = std::make_unique<Answers>();
        m_form = std::make_unique<TForm1>(m_home->path() + u'/');
        // Sixteen tabs; the loops below check editors 1 to 16 and depend on this count.
        m_form->workspace().NTS = 16;
        m_form->SetNumberOfTabs();
        // Built anew by each init on the new form; the tests use it to reach the table dialog and
        // the current background picture.
        m_commands = new FormatCommands(*m_form);
    }
    void cleanup()
    {
        // The form is released first, while the answers are still in place, and the answers go
        // after it.
        m_form.reset();
        m_answers.reset();
    }

    // Each command once, then again: what changed, the modified mark, one undo step each.
    void commandsOnTheActiveTab_data()
    {
        // The command id as the registry knows it, for example "ABold".
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("from"); // the selection: from this text ...
        QTest::addColumn<QString>("to");   // ... to the end of this one (empty: the caret only)
        // Whether the first run must change the description, set Modi and leave one undo step.
        QTest::addColumn<bool>("changes");
        QTest::addColumn<bool>("toggles"); // the second run gives back the document
        // The selection starts at the first "line", in the first paragraph, and ends after
        // "Second", so it spans two paragraphs, none of which is bold; bold goes on and then comes
        // off again.
        QTest::newRow("bold, across paragraphs") << "ABold"
                                                 << "line"
                                                 << "Second" << true << true;
        // "First bold line" up to "Second" is partly bold: the first run makes all of it bold, and
        // the second removes bold from all of it, which differs from both earlier states.
        QTest::newRow("bold, partly bold: all bold") << "ABold"
                                                     << "First"
                                                     << "Second" << true << false;
        QTest::newRow("italic") << "AItalic"
                                << "Second"
                                << "Second" << true << true;
        QTest::newRow("underline") << "AUnderline"
                                   << "bold"
                                   << "bold" << true << true;
        QTest::newRow("strike-out") << "AStrikeout"
                                    << "Third"
                                    << "Third line" << true << true;
        // With only a caret, bold goes to what is typed next, so the document's description stays
        // the same, Modi stays false and nothing can be undone.
        QTest::newRow("bold, caret only") << "ABold"
                                          << "Sec"
                                          << "" << false << false;
        // Centring spans the first two paragraphs; running it again sets the same alignment and so
        // changes nothing.
        QTest::newRow("centre") << "AJustCenter"
                                << "First"
                                << "Second" << true << false;
        QTest::newRow("justify") << "AJustify"
                                 << "line"
                                 << "" << true << false;
        QTest::newRow("right") << "AJustRight"
                               << "Third"
                               << "" << true << false;
        // Both paragraphs are already left-aligned in the sample, so nothing changes and no undo
        // step appears.
        QTest::newRow("left where left") << "AJustLeft"
                                         << "First"
                                         << "italic" << false << false;
        // From "bold" to the end of "Third" covers all three paragraphs; the second run takes them
        // out of the list and brings the document back to what it was.
        QTest::newRow("bullets") << "ABullet"
                                 << "bold"
                                 << "Third" << true << true;
    }
    void commandsOnTheActiveTab()
    {
        QFETCH(QString, id);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, changes);
        QFETCH(bool, toggles);
        // Workspace arrays such as FNames and Modi are indexed from 1 here, while activateTab
        // takes n - 1.
        const int n = 2;
        QTextDocument* document = m_form->workspace().document(n);
        // Reading the sample may leave an undo history and the modified mark, so both are cleared
        // below before the baseline is taken.
        QVERIFY(documents::RtfReader().read(kSample, document));
        // An .rtf name keeps formatting, so the commands are enabled on this tab.
        m_form->workspace().FNames[n] = m_home->filePath(QStringLiteral("letter.rtf"));
        m_form->activateTab(n - 1);
        m_form->workspace().Modi[n] = false;
        document->clearUndoRedoStacks();
        const QString before = describe(*document);
        QTextEdit* edit = m_form->editor(n);
        const QString text = document->toPlainText();
        QTextCursor cursor(document);
        // The anchor goes to the first occurrence of "from", and the position then moves to the
        // end of the first occurrence of "to", which makes the selection.
        cursor.setPosition(int(text.indexOf(from)));
        if (!to.isEmpty()) cursor.setPosition(int(text.indexOf(to) + to.size()), QTextCursor::KeepAnchor);
        edit->setTextCursor(cursor);

        QVERIFY(m_form->action(id)->isEnabled());
        QVERIFY(m_form->workbench().commands.run(id));
        const QString once = describe(*document);
        // A command that should change nothing must leave every block and fragment exactly as it
        // was.
        QCOMPARE(once != before, changes);
        QCOMPARE(bool(m_form->workspace().Modi[n]), changes);
        // With the undo stack cleared beforehand, isUndoAvailable tells whether this run pushed a
        // step.
        QCOMPARE(document->isUndoAvailable(), changes);
        // Rows that change nothing end here; the remaining checks need a first step to undo.
        if (!changes) return;
        QVERIFY(m_form->workbench().commands.run(id));
        if (toggles) {
            QCOMPARE(describe(*document), before);
            // One undo brings back the state after the first run, so the whole second run was one
            // step.
            document->undo(); // the second run, in one step
            QCOMPARE(describe(*document), once);
        } else if (id.startsWith(QLatin1String("AJust"))) {
            QCOMPARE(describe(*document), once); // the same alignment again changes nothing
        } else {
            // A partly styled selection got the style: the second run takes it from all of it.
            QVERIFY(describe(*document) != once && describe(*document) != before);
            document->undo();
            QCOMPARE(describe(*document), once);
        }
        // After this undo the stack must be empty, which shows that the first run was also a
        // single step.
        document->undo(); // the first run, in one step
        QCOMPARE(describe(*document), before);
        QVERIFY(!document->isUndoAvailable());
    }

    void boldWithoutASelectionGoesToWhatIsTyped()
    {
        m_form->activateTab(0);
        QTextEdit* edit = m_form->editor(1);
        // setPlainText leaves the caret at the end, so the cursor is moved to position 1, between
        // "a" and "b".
        edit->setPlainText(QStringLiteral("ab"));
        edit->document()->setModified(false);
        m_form->workspace().Modi[1] = false;
        QTextCursor cursor = edit->textCursor();
        cursor.setPosition(1);
        edit->setTextCursor(cursor);
        // With no selection the command only sets the format for what is typed next, so Modi must
        // stay false.
        QVERIFY(m_form->workbench().commands.run(QStringLiteral("ABold")));
        QVERIFY(!m_form->workspace().Modi[1]);
        // The typed "X" lands at position 1 and should take the bold format set by the command.
        QTest::keyClicks(edit, QStringLiteral("X"));
        QCOMPARE(edit->toPlainText(), QStringLiteral("aXb"));
        cursor.setPosition(1);
        // The selection covers exactly the typed "X".
        cursor.setPosition(2, QTextCursor::KeepAnchor);
        QVERIFY(documents::RichFormatting::selectionHas(cursor, Style::Bold));
    }

    // A named plain document cannot keep formatting: the commands are disabled there and do nothing.
    void formattingOnlyWhereItIsKept_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("enabled");
        // An untitled tab counts as one that keeps formatting, like .rtf and .vok.
        QTest::newRow("untitled") << "" << true;
        QTest::newRow("rtf") << "a.rtf" << true;
        QTest::newRow("vok") << "b.vok" << true;
        // Plain-text .txt and .html names turn the formatting commands off.
        QTest::newRow("txt") << "c.txt" << false;
        QTest::newRow("html") << "d.html" << false;
    }
    void formattingOnlyWhereItIsKept()
    {
        QFETCH(QString, name);
        QFETCH(bool, enabled);
        const int n = 3;
        // Plain text goes in before the name is set, so the check below is about the name only and
        // not about the content.
        m_form->editor(n)->setPlainText(QStringLiteral("some text"));
        m_form->workspace().FNames[n] = name.isEmpty() ? QString() : m_home->filePath(name);
        m_form->activateTab(n - 1);
        // The whole text is selected, so an enabled bold would change every fragment.
        m_form->editor(n)->selectAll();
        const QString before = describe(*m_form->workspace().document(n));
        // Every style, alignment, bullet and table command follows the same rule; the id is given
        // as the failure message.
        for (const char* id : {"ABold", "AItalic", "AUnderline", "AStrikeout", "AJustLeft", "AJustCenter",
                               "AJustRight", "AJustify", "ABullet", "AInsertTable"}) {
            QAction* action = m_form->action(QString::fromLatin1(id));
            QVERIFY2(action && action->isEnabled() == enabled, id);
        }
        // The font command stays enabled on any tab, because on plain tabs it sets the editor's
        // font.
        QVERIFY(m_form->action(QStringLiteral("AFont"))->isEnabled());
        if (!enabled) {
            // Running a disabled command returns false and must leave the document as it was.
            QVERIFY(!m_form->workbench().commands.run(QStringLiteral("ABold")));
            QCOMPARE(describe(*m_form->workspace().document(n)), before);
        }
    }

    // ---- the table

    void tableDialogKeepsCountAndWidthsInStep()
    {
        // The dialog's widgets are found by their object names, the same names that the answer
        // strings in the table-insertion test use.
        TInta* dialog = m_commands->tableDialog();
        auto* count = dialog->findChild<QLineEdit*>(QStringLiteral("eColCount"));
        auto* memo = dialog->findChild<QPlainTextEdit*>(QStringLiteral("MemoColWidth"));
        auto* total = dialog->findChild<QLabel*>(QStringLiteral("lbTotalWidth"));
        auto* invisible = dialog->findChild<QCheckBox*>(QStringLiteral("chkbInvisibleBorders"));
        QVERIFY(count && memo && total && invisible);
        QCOMPARE(dialog->objectName(), QStringLiteral("Inta"));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Вставить таблицу"));
        // The checkbox is ticked on purpose, to show that prepare() clears it.
        invisible->setChecked(true);
        dialog->prepare();
        QVERIFY(!invisible->isChecked());
        // After prepare() the widths hold one default column of 30 followed by a space.
        QCOMPARE(memo->toPlainText(), QStringLiteral("30 "));

        // Changing the count refills the widths with 30 for each column: 3 columns give "30 30 30
        // " and a total of 90.
        count->setText(QStringLiteral("3"));
        QCOMPARE(memo->toPlainText(), QStringLiteral("30 30 30 "));
        QCOMPARE(total->text(), QStringLiteral("= 90"));
        // Editing the widths works the other way: the count follows the number of values, and the
        // total follows their sum, 20 + 30 + 40 = 90.
        memo->setPlainText(QStringLiteral("20 30 40"));
        QCOMPARE(count->text(), QStringLiteral("3"));
        QCOMPARE(total->text(), QStringLiteral("= 90"));
        // With "20 30 " the count drops to 2 and the total to 50; the trailing space adds no
        // column.
        memo->setPlainText(QStringLiteral("20 30 "));
        QCOMPARE(count->text(), QStringLiteral("2"));
        QCOMPARE(total->text(), QStringLiteral("= 50"));
        count->setText(QStringLiteral("2")); // the same count keeps the widths typed
        QCOMPARE(memo->toPlainText(), QStringLiteral("20 30 "));
        // A count that is not a number refills a single default width, but the text in the count
        // field is left as typed.
        count->setText(QStringLiteral("x"));
        QCOMPARE(memo->toPlainText(), QStringLiteral("30 "));
        QCOMPARE(count->text(), QStringLiteral("x"));
        count->setText(QStringLiteral("12"));
        QCOMPARE(dialog->widths().size(), 12);
        // A very large count is capped at TInta::kMaxRefill widths.
        count->setText(QStringLiteral("999999999"));
        QCOMPARE(dialog->widths().size(), TInta::kMaxRefill);

        // Typing: digits, spaces and backspace only; a paste keeps digits and spaces.
        memo->clear();
        memo->setFocus();
        // Letters, the comma and the dash are dropped as they are typed, so "1a2 b,3-" becomes "12
        // 3".
        QTest::keyClicks(memo, QStringLiteral("1a2 b,3-"));
        QCOMPARE(memo->toPlainText(), QStringLiteral("12 3"));
        // Return is ignored, and Backspace removes the "3", leaving "12 ".
        QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClick(memo, Qt::Key_Backspace);
        QCOMPARE(memo->toPlainText(), QStringLiteral("12 "));
        // A paste keeps only digits and spaces: "4x5\n6" loses the x and the line break and
        // becomes "456", which joins the "12 " already there.
        QGuiApplication::clipboard()->setText(QStringLiteral("4x5\n6"));
        memo->paste();
        QCOMPARE(memo->toPlainText(), QStringLiteral("12 456"));
        // "12 456" has two values, so the count is 2 and the total is 12 + 456 = 468.
        QCOMPARE(count->text(), QStringLiteral("2"));
        QCOMPARE(total->text(), QStringLiteral("= 468"));
    }

    void aTableIsInsertedAtTheCaret_data()
    {
        QTest::addColumn<QString>("answer");
        // Zero rows means the dialog was not accepted and no table should appear.
        QTest::addColumn<int>("rows"); // 0: cancelled
        QTest::addColumn<int>("columns");
        // Cumulative right edges of the cells, in twips. 20, 30 and 40 mm sum to 20, 50 and 90 mm,
        // which at about 56.7 twips per mm gives 1134, 2835 and 5103.
        QTest::addColumn<QList<int>>("boundaries"); // twips
        QTest::newRow("3 × 2, 20 30 40 mm") << "eColCount=3; eRowCount=2; MemoColWidth=20 30 40; OKButton"
                                            << 2 << 3 << QList<int>{1134, 2835, 5103};
        // Twelve columns and 500 rows are clamped to 10 and 100; no widths are given, so none are
        // checked.
        QTest::newRow("counts clamped")
            << "eColCount=12; eRowCount=500; OKButton" << 100 << 10 << QList<int>{};
        QTest::newRow("cancelled") << "eColCount=3; eRowCount=2; CancelButton" << 0 << 0 << QList<int>{};
        // With no answer at all, the dialog is treated as not accepted.
        QTest::newRow("unanswered") << "" << 0 << 0 << QList<int>{};
    }
    void aTableIsInsertedAtTheCaret()
    {
        QFETCH(QString, answer);
        QFETCH(int, rows);
        QFETCH(int, columns);
        QFETCH(QList<int>, boundaries);
        // The answers are keyed by the dialog's object name "Inta", checked in the table-dialog
        // test.
        Answers answers(answer.isEmpty() ? QString() : QStringLiteral("Inta = ") + answer);
        QClipboard* clipboard = QGuiApplication::clipboard();
        // Something is put on the clipboard first, so the test can show that inserting a table
        // leaves the user's clipboard as it was.
        clipboard->setText(QStringLiteral("what the user copied"));
        const int n = 1;
        QTextDocument* document = m_form->workspace().document(n);
        QVERIFY(documents::RtfReader().read(kSample, document));
        m_form->activateTab(n - 1);
        m_form->workspace().Modi[n] = false;
        document->clearUndoRedoStacks();
        QTextEdit* edit = m_form->editor(n);
        QTextCursor cursor(document);
        // The caret goes to the start of "Second", and the table is expected to go before that
        // paragraph.
        cursor.setPosition(int(document->toPlainText().indexOf(QStringLiteral("Second"))));
        edit->setTextCursor(cursor);
        const QString before = describe(*document);

        QVERIFY(m_form->workbench().commands.run(QStringLiteral("AInsertTable")));
        QCOMPARE(clipboard->text(), QStringLiteral("what the user copied"));
        // Besides keeping the same text, the clipboard must not have gained RTF data from the
        // insertion.
        QVERIFY(!clipboard->mimeData()->hasFormat(QStringLiteral("text/rtf")));
        // When cancelled or unanswered, the document and Modi must be unchanged.
        if (rows == 0) {
            QCOMPARE(describe(*document), before);
            QVERIFY(!m_form->workspace().Modi[n]);
            return;
        }
        QVERIFY(m_form->workspace().Modi[n]);
        QTextTable* table = nullptr;
        // The first block that lies inside a table gives the inserted table.
        for (QTextBlock block = document->begin(); block.isValid() && !table; block = block.next())
            table = QTextCursor(block).currentTable();
        QVERIFY(table);
        QCOMPARE(table->rows(), rows);
        QCOMPARE(table->columns(), columns);
        // Between the first line and the second, which the table went before.
        QVERIFY(table->firstPosition() > document->toPlainText().indexOf(QStringLiteral("First")));
        QVERIFY(table->lastPosition() < document->toPlainText().indexOf(QStringLiteral("Second")));
        if (!boundaries.isEmpty()) {
            // The cell boundaries give the columns' widths, in proportion.
            const QList<QTextLength> widths = table->format().columnWidthConstraints();
            QCOMPARE(widths.size(), boundaries.size());
            for (int c = 1; c < widths.size(); ++c) {
                QCOMPARE(widths[c].type(), QTextLength::FixedLength);
                // Each column's width relative to the first one. For 20 30 40 mm, (2835 - 1134) /
                // 1134 = 1.5 and (5103 - 2835) / 1134 = 2.0, which match 30/20 and 40/20.
                const double expected = double(boundaries[c] - boundaries[c - 1]) / boundaries[0];
                QVERIFY(qAbs(widths[c].rawValue() / widths[0].rawValue() - expected) < 0.01);
            }
        }
        // The whole insertion is undone in one step, and afterwards nothing is left to undo.
        document->undo();
        QCOMPARE(describe(*document), before);
        QVERIFY(!document->isUndoAvailable());
    }

    // ---- the font

    void fontOfEveryPlainTab()
    {
        // Tab 1 .txt (active, modified), 2 .rtf, 3 untitled, 4 .vok, 5 .TXT unmodified.
        const QStringList names{"a.txt", "b.rtf", "", "d.vok", "E.TXT"};
        // The editors' fonts before the command; the rich tabs must keep theirs.
        QList<QFont> before;
        for (int n = 1; n <= 5; ++n) {
            m_form->workspace().FNames[n] =
                names[n - 1].isEmpty() ? QString() : m_home->filePath(names[n - 1]);
            m_form->editor(n)->setPlainText(QStringLiteral("text of tab %1").arg(n));
            // Both the document's flag and Modi are cleared, so the only tab left modified is the
            // one typed into next.
            m_form->editor(n)->document()->setModified(false);
            m_form->workspace().Modi[n] = false;
            before << m_form->editor(n)->font();
        }
        // Typing into tab 1 marks it modified, and the font command must leave that mark and the
        // text as they are.
        m_form->editor(1)->insertPlainText(QStringLiteral("typed "));
        QVERIFY(m_form->workspace().Modi[1]);
        // The buffer editor's text is checked at the end to show the command leaves it alone.
        m_form->BufferEdit()->setPlainText(QStringLiteral("a script's text"));
        m_form->activateTab(0);

        QFont chosen(QStringLiteral("DejaVu Serif"));
        chosen.setPointSize(17);
        chosen.setItalic(true);
        // The font dialog is answered with the chosen font's QFont::toString() form.
        Answers answers(QStringLiteral("font = ") + chosen.toString());
        QVERIFY(m_form->workbench().commands.run(QStringLiteral("AFont")));

        for (int n = 1; n <= 16; ++n) {
            // Only tab 2 (.rtf) and tab 4 (.vok) keep formatting. The untitled tab 3, the
            // uppercase .TXT tab 5 and the unnamed tabs 6–16 all take the font.
            const bool rich = n == 2 || n == 4;
            QTextEdit* edit = m_form->editor(n);
            // For plain tabs, both the document's default font and the widget font are changed.
            const QFont shown = edit->document()->defaultFont();
            QCOMPARE(shown.family() == chosen.family(), !rich);
            QCOMPARE(edit->font().family() == chosen.family(), !rich);
            if (!rich) {
                QCOMPARE(shown.pointSize(), 17);
                QVERIFY(shown.italic());
            } else {
                QCOMPARE(edit->font(), before[n - 1]);
            }
            // Setting the font on plain tabs does not mark them modified; only tab 1, which was
            // typed into, stays marked.
            QCOMPARE(bool(m_form->workspace().Modi[n]), n == 1);
        }
        QCOMPARE(m_form->BufferEdit()->toPlainText(), QStringLiteral("a script's text"));
        // The text typed earlier is still in front of the original text.
        QCOMPARE(m_form->editor(1)->toPlainText(), QStringLiteral("typed text of tab 1"));
    }

    void fontOfARichSelection()
    {
        const int n = 2;
        QTextDocument* document = m_form->workspace().document(n);
        QVERIFY(documents::RtfReader().read(kSample, document));
        m_form->workspace().FNames[n] = m_home->filePath(QStringLiteral("b.rtf"));
        m_form->activateTab(n - 1);
        m_form->workspace().Modi[n] = false;
        document->clearUndoRedoStacks();
        const QFont plainBefore = m_form->editor(1)->font();
        QTextCursor cursor(document);
        // Positions 6 to 10 cover "bold" in "First bold line" ("First " takes 0–5).
        cursor.setPosition(6);
        cursor.setPosition(10, QTextCursor::KeepAnchor);
        m_form->editor(n)->setTextCursor(cursor);
        QFont chosen(QStringLiteral("DejaVu Serif"));
        chosen.setPointSize(21);
        Answers answers(QStringLiteral("font = ") + chosen.toString());
        QVERIFY(m_form->workbench().commands.run(QStringLiteral("AFont")));
        QTextCursor at(document);
        // Position 8 lies inside "bold" and must have the new family and size.
        at.setPosition(8);
        QCOMPARE(at.charFormat().font().family(), chosen.family());
        QCOMPARE(at.charFormat().font().pointSize(), 21);
        // Position 3, in "First", lies outside the selection and must keep its old size.
        at.setPosition(3);
        QVERIFY(at.charFormat().font().pointSize() != 21);
        QVERIFY(m_form->workspace().Modi[n]);
        // On a rich tab the command changes only the selection and leaves plain tab 1's font
        // alone.
        QCOMPARE(m_form->editor(1)->font(), plainBefore);
        // A single undo removes the font change and empties the stack.
        document->undo();
        QVERIFY(!document->isUndoAvailable());
        at.setPosition(8);
        QVERIFY(at.charFormat().font().pointSize() != 21);
    }

    void cancelledFontChangesNothing()
    {
        const QFont before = m_form->editor(1)->font();
        Answers answers(QStringLiteral("font = cancel"));
        QVERIFY(m_form->workbench().commands.run(QStringLiteral("AFont")));
        QCOMPARE(m_form->editor(1)->font(), before);
        QCOMPARE(m_form->editor(3)->font(), before);
    }

    // A text laid out in the plainest way for an enormous unbroken run keeps that layout through the font
    // and wrap commands: wrapping it at words or not at all would freeze the editor.
    void theFontAndWrappingKeepThePlainestLayout()
    {
        auto* tab = qobject_cast<documents::TabEditor*>(m_form->editor(2));
        QVERIFY(tab);
        // 20000 characters with no break point, which chooseLineBreaking handles by picking the
        // plainest layout.
        tab->setPlainText(QString(20000, u'x'));
        tab->chooseLineBreaking();
        QVERIFY(tab->plainestLayout());
        m_form->activateTab(0);
        QFont chosen(QStringLiteral("DejaVu Serif"));
        chosen.setPointSize(15);
        Answers answers(QStringLiteral("font = ") + chosen.toString());
        // Tab 2 is not active and holds plain text, so the font command changes its default font,
        // but it must keep the plainest layout.
        QVERIFY(m_form->workbench().commands.run(QStringLiteral("AFont")));
        QCOMPARE(tab->document()->defaultFont().pointSize(), 15);
        QVERIFY(tab->plainestLayout());
        // The setting before the loop; three runs flip it an odd number of times, so it ends as
        // the opposite.
        const bool wrapped = m_form->workbench().prefs.WordWrap;
        for (int i = 0; i < 3; ++i) {
            QVERIFY(m_form->workbench().commands.run(QStringLiteral("AWrapText")));
            // Whatever the setting, this editor stays at widget-width wrapping while its text
            // keeps the plainest layout.
            QCOMPARE(tab->lineWrapMode(), QTextEdit::WidgetWidth);
            QVERIFY(tab->plainestLayout());
        }
        // Once its text is ordinary, the editor follows the setting it was given meanwhile.
        QCOMPARE(m_form->workbench().prefs.WordWrap, !wrapped);
        // Short text with spaces lets chooseLineBreaking drop the plainest layout.
        tab->setPlainText(QStringLiteral("short words"));
        tab->chooseLineBreaking();
        QVERIFY(!tab->plainestLayout());
        // The editor now follows the setting, which is !wrapped: when wrapping is on it wraps at
        // the widget's width, otherwise it does not wrap.
        QCOMPARE(tab->lineWrapMode(), wrapped ? QTextEdit::NoWrap : QTextEdit::WidgetWidth);
    }

    // ---- wrapping and background

    void wrapTextFlipsEveryEditor()
    {
        // The starting value depends on the defaults; the loop runs the command twice and expects
        // the setting to flip, then come back.
        const bool wrapped = m_form->workbench().prefs.WordWrap;
        QAction* action = m_form->action(QStringLiteral("AWrapText"));
        QCOMPARE(action->isChecked(), wrapped);
        // Each run must set the setting, the action's check mark and all sixteen editors the same
        // way.
        for (const bool expected : {!wrapped, wrapped}) {
            QVERIFY(m_form->workbench().commands.run(QStringLiteral("AWrapText")));
            QCOMPARE(m_form->workbench().prefs.WordWrap, expected);
            QCOMPARE(action->isChecked(), expected);
            for (int n = 1; n <= 16; ++n) {
                QTextEdit* edit = m_form->editor(n);
                QCOMPARE(edit->lineWrapMode(), expected ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
                // Wrapped editors never show a horizontal scroll bar; unwrapped ones show it as
                // needed.
                QCOMPARE(edit->horizontalScrollBarPolicy(),
                         expected ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
            }
        }
    }

    void backgroundColourOfEveryEditor()
    {
        // The colour dialog is answered with #ff8000.
        Answers answers(QStringLiteral("colour = #ff8000"));
        QVERIFY(m_form->workbench().commands.run(QStringLiteral("ABackGround")));
        // The setting holds the colour with red in the low byte, so #ff8000 is stored as 0x0080FF.
        QCOMPARE(m_form->workbench().prefs.BackColor, 0x0080FF);
        for (int n = 1; n <= 16; ++n)
            QCOMPARE(m_form->editor(n)->palette().color(QPalette::Base), QColor(0xff, 0x80, 0x00));
    }

    void backgroundPictureTiledBehindTheText()
    {
        // The picture is put under profiles/, the only folder from which a stored picture name is
        // found again at the next start.
        const QString path = m_home->filePath(QStringLiteral("profiles/tile.png"));
        QVERIFY(QDir().mkpath(m_home->filePath(QStringLiteral("profiles"))));
        QVERIFY(twoColourTile().save(path));
        workbench::CommandRegistry& commands = m_form->workbench().commands;
        // Before any picture is chosen, "ANotUseBgrPic" is disabled and the background colour can
        // be set.
        QVERIFY(!commands.isEnabled(QStringLiteral("ANotUseBgrPic")));
        QVERIFY(commands.isEnabled(QStringLiteral("ABackGround")));
        {
            // The answers last only for this block, so later file dialogs get other answers.
            Answers answers(QStringLiteral("open = ") + path);
            QVERIFY(commands.run(QStringLiteral("AUseBgrPic")));
        }
        // The command keeps the full path, but the settings hold only the file name.
        QCOMPARE(m_commands->backgroundPicture(), path);
        QCOMPARE(m_form->workbench().prefs.BackgroundImage, QStringLiteral("tile.png"));
        QVERIFY(commands.isEnabled(QStringLiteral("ANotUseBgrPic")));
        // While a picture is in use, the colour command is disabled, both in the registry and on
        // its action.
        QVERIFY(!commands.isEnabled(QStringLiteral("ABackGround")));
        QVERIFY(!m_form->action(QStringLiteral("ABackGround"))->isEnabled());

        // Tiled from the top-left corner of the text's area: red and blue halves every ten pixels.
        m_form->resize(600, 400);
        m_form->show();
        // The viewport must be shown and exposed before grab() gives the pixels that are painted.
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        QTextEdit* edit = m_form->editor(1);
        // With the editor empty, no text covers the sampled row.
        edit->clear();
        const QImage shown = edit->viewport()->grab().toImage();
        // Sample x positions 2, 12, 22 and 102 have x mod 10 below 5 and fall in red halves of the
        // tile; 7, 17, 27 and 107 fall in blue halves.
        for (const int x : {2, 12, 22, 102})
            QCOMPARE(shown.pixelColor(x, 30), QColor(Qt::red));
        for (const int x : {7, 17, 27, 107})
            QCOMPARE(shown.pixelColor(x, 30), QColor(Qt::blue));
        // Every editor's base brush now uses the picture as its texture.
        for (int n = 1; n <= 16; ++n)
            QCOMPARE(m_form->editor(n)->palette().brush(QPalette::Base).style(), Qt::TexturePattern);

        // A file that is not a picture is reported and the picture shown stays.
        const QString bad = m_home->filePath(QStringLiteral("profiles/bad.png"));
        // A file named .png that holds text cannot be loaded as a picture.
        testing::writeFile(bad, "not a picture");
        {
            Answers answers(QStringLiteral("open = ") + bad);
            QVERIFY(commands.run(QStringLiteral("AUseBgrPic")));
            // Exactly one message is shown, and it names the file that failed.
            QCOMPARE(answers.texts(QStringLiteral("message")).size(), 1);
            QVERIFY(answers.texts(QStringLiteral("message")).first().contains(QStringLiteral("bad.png")));
        }
        // The failed load leaves the earlier picture in use.
        QCOMPARE(m_commands->backgroundPicture(), path);

        // Turning the picture off clears both the path and the stored name, enables the colour
        // command again and gives every editor a solid base brush.
        QVERIFY(commands.run(QStringLiteral("ANotUseBgrPic")));
        QVERIFY(m_commands->backgroundPicture().isEmpty());
        QVERIFY(m_form->workbench().prefs.BackgroundImage.isEmpty());
        QVERIFY(!commands.isEnabled(QStringLiteral("ANotUseBgrPic")));
        QVERIFY(commands.isEnabled(QStringLiteral("ABackGround")));
        for (int n = 1; n <= 16; ++n)
            QCOMPARE(m_form->editor(n)->palette().brush(QPalette::Base).style(), Qt::SolidPattern);
    }

private:
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<Answers> m_answers;
    std::unique_ptr<TForm1> m_form;
    FormatCommands* m_commands = nullptr;
};

// The settings the commands leave behind, written at exit and read at the next start.
class FormatSettingsTest : public QObject
{
    Q_OBJECT
private slots:
    // Only the home folder and the answers are made here; each test builds its own Assembly, which
    // reads and writes the configuration file.
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        m_answers = std::make_unique<Answers>();
    }
    void cleanup() { m_answers.reset(); }

    void fontWrapAndColourAreKept()
    {
        // The configuration file lives in the test's home folder, so the first Assembly writes it
        // and the second one reads it.
        const QString cfg = m_home->filePath(QStringLiteral("$.cfg"));
        {
            // The scope ends before the file is read, so this Assembly is gone before the second
            // one starts.
            Assembly app(m_home->path() + u'/', cfg);
            // Tab 1 gets a .txt name and so is a plain tab, which takes the chosen font.
            app.workbench.workspace.FNames[1] = m_home->filePath(QStringLiteral("a.txt"));
            app.form.activateTab(0);
            QFont chosen(QStringLiteral("DejaVu Serif"));
            chosen.setPointSize(17);
            chosen.setBold(true);
            // Both dialogs are answered by one answers object, one answer per line.
            Answers answers(QStringLiteral("font = ") + chosen.toString() +
                            QStringLiteral("\ncolour = #102030"));
            QVERIFY(app.workbench.commands.run(QStringLiteral("AFont")));
            // One run from a fresh start turns wrapping off, as the saved setting checked below
            // shows.
            QVERIFY(app.workbench.commands.run(QStringLiteral("AWrapText")));
            QVERIFY(app.workbench.commands.run(QStringLiteral("ABackGround")));
            // The settings are saved explicitly here rather than left to exit.
            QVERIFY(app.settings->SavePrefs());
        }
        common::IniFile ini = common::PrefsFile(cfg).read();
        QCOMPARE(ini.value(u"Font", u"Name"), QStringLiteral("DejaVu Serif"));
        QCOMPARE(ini.readInt(u"Font", u"Size", 0), 17);
        // Style 1 stands for the bold that was chosen.
        QCOMPARE(ini.readInt(u"Font", u"Style", 0), 1);
        QCOMPARE(ini.readBool(u"Text", u"WordWrap", true), false);
        // #102030 is stored with red in the low byte, as 0x302010.
        QCOMPARE(ini.readInt(u"Background", u"Color", 0), 0x302010);

        // A new Assembly on the same file must bring back the font, wrapping and colour in an
        // untouched plain editor and in the action's check mark.
        Assembly again(m_home->path() + u'/', cfg);
        QCOMPARE(again.form.editor(5)->font().family(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(again.form.editor(5)->lineWrapMode(), QTextEdit::NoWrap);
        QVERIFY(!again.form.action(QStringLiteral("AWrapText"))->isChecked());
        QCOMPARE(again.form.editor(5)->palette().color(QPalette::Base), QColor(0x10, 0x20, 0x30));
    }

    // Only the picture's name is stored; it comes back from profiles/ and from nowhere else.
    void backgroundPictureAtTheNextStart_data()
    {
        QTest::addColumn<bool>("inProfiles");
        QTest::addColumn<bool>("restored");
        // A picture chosen in profiles/ is restored at the next start; one chosen elsewhere is
        // not, because only its name is stored.
        QTest::newRow("chosen in profiles") << true << true;
        QTest::newRow("chosen elsewhere") << false << false;
    }
    void backgroundPictureAtTheNextStart()
    {
        QFETCH(bool, inProfiles);
        QFETCH(bool, restored);
        const QString cfg = m_home->filePath(QStringLiteral("$.cfg"));
        // The picture goes either under profiles/ or under an unrelated folder, pics/.
        const QString folder =
            m_home->filePath(inProfiles ? QStringLiteral("profiles") : QStringLiteral("pics"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/tile.png");
        QVERIFY(twoColourTile().save(path));
        {
            Assembly app(m_home->path() + u'/', cfg);
            Answers answers(QStringLiteral("open = ") + path);
            QVERIFY(app.workbench.commands.run(QStringLiteral("AUseBgrPic")));
            // In the first session the picture is used wherever it came from.
            QCOMPARE(app.form.editor(1)->palette().brush(QPalette::Base).style(), Qt::TexturePattern);
            QVERIFY(app.settings->SavePrefs());
        }
        // Only "tile.png" is written, with no folder, in both cases.
        QCOMPARE(common::PrefsFile(cfg).read().value(u"Background", u"BackgroundImage"),
                 QStringLiteral("tile.png"));
        Assembly again(m_home->path() + u'/', cfg);
        // When the picture is restored, the colour command is disabled and "ANotUseBgrPic" is
        // enabled; when it is not restored, the reverse holds.
        QCOMPARE(again.form.editor(3)->palette().brush(QPalette::Base).style() == Qt::TexturePattern,
                 restored);
        QCOMPARE(again.workbench.commands.isEnabled(QStringLiteral("ABackGround")), !restored);
        QCOMPARE(again.workbench.commands.isEnabled(QStringLiteral("ANotUseBgrPic")), restored);
    }

private:
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<Answers> m_answers;
};

int main(int argc, char** argv)
{
    // One QApplication serves both test objects, which run one after the other.
    QApplication app(argc, argv);
    // Each qExec result is ORed in, so a failure in either test object gives a nonzero exit
    // status.
    int status = 0;
    {
        // Each test object lives in its own scope and is destroyed before the next one runs.
        FormatCommandsTest commands;
        status |= QTest::qExec(&commands, argc, argv);
    }
    {
        FormatSettingsTest settings;
        status |= QTest::qExec(&settings, argc, argv);
    }
    return status;
}

#include "tst_formatcommands.moc"
