/*
 * Tests the rich-text commands on a QTextDocument and the command that builds an RTF table.
 * Documents come either from a small RTF sample read by RtfReader or from the same words typed as
 * plain text. A Snapshot records text, character runs and paragraph formats, so a test can prove
 * that a command changed something and that a second command or an undo gives back exactly the
 * earlier state. The table tests check millimetre-to-twip rounding, the exact RTF produced, the
 * caps on columns and rows, and the dialog fields. They also check that a styled document with a
 * table survives an RTF save, cross-checked with the external unrtf tool when it is installed.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

#include "documents/RichFormatting.h"
#include "documents/TableRtf.h"
#include "documents/formats/rtf/RtfReader.h"
#include "documents/formats/rtf/RtfWriter.h"

using namespace vocitor::documents;
using RichFormatting::Alignment;
using RichFormatting::Style;

// Registered so Style and Alignment values can sit in QTest data columns.
Q_DECLARE_METATYPE(RichFormatting::Style)
Q_DECLARE_METATYPE(RichFormatting::Alignment)

namespace {

/// Three paragraphs as an .rtf file brings them: a bold word, an italic one, a centred last paragraph.
const QByteArray kSample = "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0 Arial;}}\\fs24 "
                           "First {\\b bold} line\\par "
                           "Second {\\i italic} line\\par "
                           "\\qc Third line\\par}";

// Everything two documents must share to count as formatted alike. The defaulted == compares all
// five lists and the text, so a toggle that leaves runs split differently is caught even when
// every character looks the same.
struct Snapshot
{
    QList<QTextCharFormat> runs;
    QList<int> runStarts;
    QList<QTextBlockFormat> blocks;
    // Each block's own character format, kept apart from the formats of its fragments.
    QList<QTextCharFormat> marks;
    QString text;
    bool operator==(const Snapshot&) const = default;
};

// Walks every block in document order, table cells included, and inside each block every fragment.
Snapshot snapshot(const QTextDocument& document)
{
    Snapshot s;
    s.text = document.toRawText();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        s.blocks.append(block.blockFormat());
        s.marks.append(block.charFormat());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            s.runs.append(it.fragment().charFormat());
            // Start positions catch a run that is split or merged at a different place even when
            // the list of formats happens to match.
            s.runStarts.append(it.fragment().position());
        }
    }
    return s;
}

// The anchor stays at from and the position moves to to; from equal to to gives a bare caret.
QTextCursor select(QTextDocument& document, int from, int to)
{
    QTextCursor cursor(&document);
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    return cursor;
}

// Gives the index of the first occurrence, or -1 when absent. Raw-text indices match cursor
// positions because each paragraph break takes one character in both, so "line" finds the one in
// the first paragraph.
int find(const QTextDocument& document, const QString& what)
{
    return int(document.toRawText().indexOf(what));
}

// Returns false when the reader rejects the sample; callers wrap it in QVERIFY so a bad read stops
// the test.
bool readSample(QTextDocument& document)
{
    RtfReader reader;
    return reader.read(kSample, &document);
}

/// The same words typed into a new tab: no character format states anything.
void typeSample(QTextDocument& document)
{
    // Newlines become paragraph breaks, giving the same three paragraphs and text as kSample but
    // with default formats throughout.
    document.setPlainText(QStringLiteral("First bold line\nSecond italic line\nThird line"));
}

} // namespace

class RichFormattingTest : public QObject
{
    Q_OBJECT
private slots:
    // Each row selects from the first occurrence of from to the end of the first occurrence of to.
    // For example, "bold, across paragraphs" covers the first "line" through "Third". In every row
    // but the last, the range starts without the style.
    void styleTwiceGivesBackTheFormats_data()
    {
        QTest::addColumn<Style>("style");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to"); // the selection ends after this text
        QTest::addColumn<bool>("typed"); // the text was typed, not read from RTF
        for (const bool typed : {false, true}) {
            const char* source = typed ? "typed" : "RTF";
            QTest::addRow("%s: bold, one word", source) << Style::Bold << "line"
                                                        << "line" << typed;
            QTest::addRow("%s: bold, across paragraphs", source) << Style::Bold << "line"
                                                                 << "Third" << typed;
            QTest::addRow("%s: italic, from the second word on", source) << Style::Italic << "bold"
                                                                         << "Second" << typed;
            QTest::addRow("%s: underline, whole text", source) << Style::Underline << "First"
                                                               << "Third line" << typed;
            QTest::addRow("%s: strike-out, inside a word", source) << Style::StrikeOut << "ital"
                                                                   << "ital" << typed;
        }
        // Here the first toggle removes bold and the second restores it, so the exact-snapshot
        // check below is skipped.
        QTest::newRow("RTF: bold, an already bold word") << Style::Bold << "bold"
                                                         << "bold" << false;
    }

    void styleTwiceGivesBackTheFormats()
    {
        QFETCH(Style, style);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, typed);
        QTextDocument document;
        if (typed)
            typeSample(document);
        else
            QVERIFY(readSample(document));
        const Snapshot before = snapshot(document);
        const int start = find(document, from);
        // For example, from "line" and to "Third" give a start at the first paragraph's "line" and
        // an end just after "Third" in the third paragraph.
        const int end = find(document, to) + int(to.size());
        QVERIFY(start >= 0 && end > start);
        // Read before any change, so the test knows whether the toggle should add the style or
        // remove it.
        const bool hadStyle = RichFormatting::selectionHas(select(document, start, end), style);

        QTextCursor cursor = select(document, start, end);
        // A true return means the document changed; the same cursor then serves the second toggle.
        QVERIFY(RichFormatting::toggleStyle(cursor, style));
        QCOMPARE(RichFormatting::selectionHas(select(document, start, end), style), !hadStyle);
        const Snapshot once = snapshot(document);
        // The snapshot must differ, which shows the toggle really changed formats and did not just
        // report success.
        QVERIFY(!(once == before));
        QVERIFY(RichFormatting::toggleStyle(cursor, style));
        // After adding and then removing, the very runs and formats must come back, not just the
        // same look; this exact check is made only when the style was absent at first.
        if (!hadStyle) QVERIFY(snapshot(document) == before);
        // Each command undoes as one step.
        document.undo();
        QVERIFY(snapshot(document) == once);
        document.undo();
        QVERIFY(snapshot(document) == before);
        // Two undos reach the start and leave nothing, so each toggle was one undo step and
        // nothing else was recorded.
        QVERIFY(!document.isUndoAvailable());
        QCOMPARE(document.toRawText(), before.text);
    }

    // Each range holds a word that already has the style and text that lacks it. So selectionHas
    // is false beforehand, and the toggle must add the style to the whole range rather than remove
    // it.
    void aPartlyStyledSelectionGetsTheStyle_data()
    {
        QTest::addColumn<Style>("style");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("bold over a bold word") << Style::Bold << "First"
                                               << "line";
        QTest::newRow("italic over an italic word") << Style::Italic << "Second"
                                                    << "italic";
        QTest::newRow("bold ending in a bold word") << Style::Bold << "First"
                                                    << "bo";
    }

    void aPartlyStyledSelectionGetsTheStyle()
    {
        QFETCH(Style, style);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QTextDocument document;
        QVERIFY(readSample(document));
        const int start = find(document, from);
        const int end = find(document, to) + int(to.size());
        QVERIFY(!RichFormatting::selectionHas(select(document, start, end), style));
        QTextCursor cursor = select(document, start, end);
        QVERIFY(RichFormatting::toggleStyle(cursor, style));
        QVERIFY(RichFormatting::selectionHas(select(document, start, end), style));
        // Nothing outside the selection changed.
        QVERIFY(!RichFormatting::selectionHas(select(document, end, end + 1), Style::Underline));
        // start is 0 for rows beginning at "First", so the character before the range is checked
        // only where one exists.
        if (start > 0)
            QCOMPARE(RichFormatting::selectionHas(select(document, start - 1, start), style), false);
    }

    // Position 3 lies inside "First" with no selection. The toggle must report no change, record
    // no undo step and leave the document unmodified, yet the character typed next at that caret
    // must come out bold.
    void withoutASelectionOnlyTypingChanges()
    {
        QTextDocument document;
        QVERIFY(readSample(document));
        const Snapshot before = snapshot(document);
        QTextCursor cursor(&document);
        cursor.setPosition(3);
        QVERIFY(!RichFormatting::toggleStyle(cursor, Style::Bold));
        QVERIFY(snapshot(document) == before);
        QCOMPARE(document.availableUndoSteps(), 0);
        QVERIFY(!document.isModified());
        cursor.insertText(QStringLiteral("X"));
        // The inserted X occupies positions 3 to 4.
        QVERIFY(RichFormatting::selectionHas(select(document, 3, 4), Style::Bold));
    }

    // An empty to means a bare caret, as in "right, caret only". changes is false only where every
    // paragraph in range already has the requested alignment.
    void alignment_data()
    {
        QTest::addColumn<Alignment>("alignment");
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("changes"); // the first two paragraphs are left-aligned, the third centred
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("centre two") << Alignment::Center << int(Qt::AlignHCenter) << true << "bold"
                                    << "Second";
        QTest::newRow("right, caret only") << Alignment::Right << int(Qt::AlignRight) << true << "Sec"
                                           << "";
        QTest::newRow("justify all") << Alignment::Justify << int(Qt::AlignJustify) << true << "First"
                                     << "Third";
        QTest::newRow("left all") << Alignment::Left << int(Qt::AlignLeft) << true << "First"
                                  << "Third";
        QTest::newRow("left where already left") << Alignment::Left << int(Qt::AlignLeft) << false << "First"
                                                 << "Second";
        // The range sits inside the third paragraph, which is already centred, so centring changes
        // nothing.
        QTest::newRow("centre where already centred")
            << Alignment::Center << int(Qt::AlignHCenter) << false << "Thi"
            << "rd";
    }

    void alignment()
    {
        QFETCH(Alignment, alignment);
        QFETCH(int, flags);
        QFETCH(bool, changes);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QTextDocument document;
        QVERIFY(readSample(document));
        const Snapshot before = snapshot(document);
        const int start = find(document, from);
        const int end = to.isEmpty() ? start : find(document, to) + int(to.size());
        QTextCursor cursor = select(document, start, end);
        // The return value and the undo stack must agree: a command that changes nothing records
        // no step.
        QCOMPARE(RichFormatting::setAlignment(cursor, alignment), changes);
        QCOMPARE(document.isUndoAvailable(), changes);
        // first and last are the paragraphs holding the range ends; those and any between take the
        // new alignment, and every other paragraph keeps the one it had.
        const int first = document.findBlock(start).blockNumber();
        const int last = document.findBlock(end).blockNumber();
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            const int n = block.blockNumber();
            // Masking to the horizontal bits keeps any vertical flags out of the comparison.
            const auto expected = n >= first && n <= last
                                      ? Qt::Alignment(flags)
                                      : before.blocks[n].alignment() & Qt::AlignHorizontal_Mask;
            QCOMPARE(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, expected);
        }
        // One undo must restore the exact earlier snapshot, so the alignment change was a single
        // step.
        if (changes) {
            document.undo();
            QVERIFY(snapshot(document) == before);
            QVERIFY(!document.isUndoAvailable());
        }
    }

    // paragraphs is how many paragraphs the range touches, and so how many must end up in the
    // list; "two paragraphs" runs from "bold" in the first to "Second".
    void bullets_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("paragraphs");
        QTest::newRow("one paragraph, caret only") << "Second"
                                                   << "" << 1;
        QTest::newRow("two paragraphs") << "bold"
                                        << "Second" << 2;
        QTest::newRow("all three") << "First"
                                   << "Third line" << 3;
    }

    void bullets()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, paragraphs);
        QTextDocument document;
        QVERIFY(readSample(document));
        const Snapshot before = snapshot(document);
        const int start = find(document, from);
        const int end = to.isEmpty() ? start : find(document, to) + int(to.size());
        QTextCursor cursor = select(document, start, end);
        // The sample has no lists, so the first toggle adds bullets.
        QVERIFY(!RichFormatting::paragraphsHaveBullets(cursor));

        QVERIFY(RichFormatting::toggleBullets(cursor));
        const Snapshot once = snapshot(document);
        // The list is found through the paragraph holding start. Its count must equal the number
        // of paragraphs, so all bulleted paragraphs share this one list.
        const QTextList* list = document.findBlock(start).textList();
        QVERIFY(list);
        QCOMPARE(list->format().style(), QTextListFormat::ListDisc);
        QCOMPARE(list->count(), paragraphs);
        QVERIFY(RichFormatting::paragraphsHaveBullets(select(document, start, end)));
        // Counts list members across the whole document to show that paragraphs outside the range
        // stay out of any list.
        int inLists = 0;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            inLists += block.textList() ? 1 : 0;
        QCOMPARE(inLists, paragraphs);

        // With a fresh cursor over the same range, the second toggle must remove the bullets and
        // give back the exact original snapshot.
        cursor = select(document, start, end);
        QVERIFY(RichFormatting::toggleBullets(cursor));
        QVERIFY(snapshot(document) == before);
        document.undo();
        // Undoing the removal brings back the bulleted state, and the second undo restores the
        // original; after that no undo is left.
        QVERIFY(snapshot(document) == once);
        QVERIFY(RichFormatting::paragraphsHaveBullets(select(document, start, end)));
        document.undo();
        QVERIFY(snapshot(document) == before);
        QVERIFY(!document.isUndoAvailable());
    }

    // The second paragraph gets bullets first. The next range runs from 0 to the start of "Third",
    // so its end lies in the third paragraph and it covers all three. With only one of three
    // bulleted, paragraphsHaveBullets is false and the toggle adds bullets rather than removing
    // them.
    void aPartlyBulletedSelectionGetsBullets()
    {
        QTextDocument document;
        QVERIFY(readSample(document));
        QTextCursor second = select(document, find(document, "Second"), find(document, "Second"));
        QVERIFY(RichFormatting::toggleBullets(second));
        QTextCursor all = select(document, 0, find(document, "Third"));
        QVERIFY(!RichFormatting::paragraphsHaveBullets(all));
        QVERIFY(RichFormatting::toggleBullets(all));
        QVERIFY(RichFormatting::paragraphsHaveBullets(select(document, 0, find(document, "Third"))));
        // The first and third paragraphs must land in one shared list, not in separate lists.
        QCOMPARE(document.begin().textList(), document.begin().next().next().textList());
    }

    // Applies each kind of command and inserts a table, saves with RtfWriter and reads the result
    // back, checking that every change survived.
    void stylesAndTablesSurviveAnRtfSave()
    {
        QTextDocument document;
        QVERIFY(readSample(document));
        // Five characters: exactly the word "First".
        QTextCursor cursor = select(document, find(document, "First"), find(document, "First") + 5);
        QVERIFY(RichFormatting::toggleStyle(cursor, Style::Underline));
        cursor = select(document, find(document, "Third"), find(document, "Third") + 5);
        QVERIFY(RichFormatting::toggleStyle(cursor, Style::Italic));
        QVERIFY(RichFormatting::toggleStyle(cursor, Style::Bold));
        // A bare caret is enough for alignment and bullets, which act on whole paragraphs.
        cursor = select(document, find(document, "Second"), find(document, "Second"));
        QVERIFY(RichFormatting::setAlignment(cursor, Alignment::Justify));
        cursor = select(document, find(document, "Third"), find(document, "Third"));
        QVERIFY(RichFormatting::toggleBullets(cursor));
        cursor.movePosition(QTextCursor::End);
        // The table goes at the very end of the document: 3 columns, 2 rows, widths of 20, 30 and
        // 40 mm.
        QVERIFY(TableRtf::insert(cursor, 3, 2, {20, 30, 40}, false));

        const QByteArray saved = RtfWriter().write(document);
        QTextDocument again;
        QVERIFY(RtfReader().read(saved, &again));
        QVERIFY(RichFormatting::selectionHas(select(again, 0, 5), Style::Underline));
        // Six characters reach the space after "First", which must not be underlined, so the
        // underline did not spread past the word.
        QVERIFY(!RichFormatting::selectionHas(select(again, 0, 6), Style::Underline));
        const int third = find(again, "Third");
        QVERIFY(RichFormatting::selectionHas(select(again, third, third + 5), Style::Bold));
        QVERIFY(RichFormatting::selectionHas(select(again, third, third + 5), Style::Italic));
        QCOMPARE(again.findBlock(find(again, "Second")).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
                 Qt::AlignJustify);
        QVERIFY(RichFormatting::paragraphsHaveBullets(select(again, third, third)));
        QTextCursor inTable(&again);
        inTable.movePosition(QTextCursor::End);
        // From the end of the document, one block back lands inside the table, the last thing
        // inserted.
        inTable.movePosition(QTextCursor::PreviousBlock);
        const QTextTable* table = inTable.currentTable();
        QVERIFY(table);
        QCOMPARE(table->rows(), 2);
        QCOMPARE(table->columns(), 3);

        const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
        if (unrtf.isEmpty()) QSKIP("unrtf is not installed (tools/debian-packages.txt lists it)");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("styles.rtf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(saved);
        file.close();
        QProcess process;
        process.start(unrtf, {QStringLiteral("--html"), path});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
        // Lower-cased so the tag case in unrtf's output does not matter; the whole HTML is printed
        // when a check fails.
        const QString html = QString::fromUtf8(process.readAllStandardOutput()).toLower();
        QVERIFY2(html.contains(QStringLiteral("<u>first</u>")), qPrintable(html));
        // "bold</b>" is the sample's own bold word, so formats read from the RTF sample must be
        // written back as well as those added by the commands.
        QVERIFY2(html.contains(QStringLiteral("<b>")) && html.contains(QStringLiteral("bold</b>")),
                 qPrintable(html));
        QVERIFY2(html.contains(QStringLiteral("<i>")), qPrintable(html));
        QVERIFY2(html.contains(QStringLiteral("<table")), qPrintable(html));
        QCOMPARE(html.count(QStringLiteral("</tr>")), 2); // unrtf writes no opening <tr>
        // Two rows of three cells give six cells.
        QCOMPARE(html.count(QStringLiteral("<td")), 6);
    }

    // ---- the table command

    void twips_data()
    {
        // One millimetre is 1440 / 25.4 ≈ 56.693 twips. Results round to the nearest whole twip,
        // and exact halves go to the even neighbour: 28346.5 becomes 28346 and 85039.5 becomes
        // 85040.
        QTest::addColumn<int>("millimetres");
        QTest::addColumn<int>("twips");
        QTest::newRow("20") << 20 << 1134; // 1133.86
        QTest::newRow("30") << 30 << 1701; // 1700.79
        QTest::newRow("40") << 40 << 2268; // 2267.72
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("1") << 1 << 57;                       // 56.693
        QTest::newRow("500 half to even") << 500 << 28346;   // 28346.5
        QTest::newRow("1500 half to even") << 1500 << 85040; // 85039.5
        // 2000000000 mm would be far beyond int range as twips; the result must equal that of
        // kMaxWidth.
        QTest::newRow("beyond the largest width") << 2000000000 << TableRtf::twips(TableRtf::kMaxWidth);
    }

    void twips()
    {
        QFETCH(int, millimetres);
        QFETCH(int, twips);
        QCOMPARE(TableRtf::twips(millimetres), twips);
    }

    void tableText_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("widths");
        QTest::addColumn<bool>("invisible");
        QTest::addColumn<QByteArray>("expected");
        // head is the fixed document start and row definition. Each column then adds its border
        // group and its right edge, cellx, in twips counted from the table's left edge. So widths
        // of 20, 30 and 40 give 1134, 1134 + 1701 = 2835 and 2835 + 2268 = 5103.
        const QByteArray head = "{\\rtf1\\ansi\\ansicpg1251\\deff0\\nouicompat\\deflang1049\\deflangfe1049"
                                "{\\fonttbl{}}{\\colortbl ;\\red0\\green0\\blue0;}\\viewkind4\\uc1\\pard"
                                "\\nowidctlpar\\cf1\\f0\\fs20"
                                "\\trowd\\trgaph10\\trbrdrl\\brdrs\\brdrw10 \\trbrdrt\\brdrs\\brdrw10 "
                                "\\trbrdrr\\brdrs\\brdrw10 \\trbrdrb\\brdrs\\brdrw10 "
                                "\\trpaddl10\\trpaddr10\\trpaddfl3\\trpaddfr3";
        const QByteArray visible = "\\clbrdrl\\brdrw10\\brdrs\\clbrdrt\\brdrw10\\brdrs\\clbrdrr\\brdrw10\\brd"
                                   "rs\\clbrdrb\\brdrw10\\brdrs \\cellx";
        // Invisible borders keep the border kind but leave out the width control.
        const QByteArray invisible =
            "\\clbrdrl\\brdrs\\clbrdrt\\brdrs\\clbrdrr\\brdrs\\clbrdrb\\brdrs \\cellx";
        const QByteArray tail = "\\pard\\nowidctlpar}";
        // One row of three empty cells; each row repeats this text.
        const QByteArray row3 = "\\pard\\intbl\\nowidctlpar \\cell \\cell \\cell\\row\r\n";

        QTest::newRow("3 × 2, 20 30 40")
            << 3 << 2 << "20 30 40" << false
            << head + visible + "1134" + visible + "2835" + visible + "5103" + row3 + row3 + tail;
        QTest::newRow("invisible borders")
            << 3 << 1 << "20 30 40 " << true
            << head + invisible + "1134" + invisible + "2835" + invisible + "5103" + row3 + tail;
        // Column count 0 and row count -4 both become 1, and with no widths given, the one column
        // takes the default 30 mm, 1701 twips.
        QTest::newRow("count and rows below 1 are 1")
            << 0 << -4 << "" << false
            << head + visible + "1701" + "\\pard\\intbl\\nowidctlpar \\cell\\row\r\n" + tail;
        // 10 mm gives 567, and the second column falls back to 30 mm, so its edge is 567 + 1701 =
        // 2268.
        QTest::newRow("a missing width is the default")
            << 2 << 1 << "10" << false
            << head + visible + "567" + visible + "2268" +
                   "\\pard\\intbl\\nowidctlpar \\cell \\cell\\row\r\n" + tail;
        // Only one column, so the second width never reaches the RTF.
        QTest::newRow("widths beyond the count are left out")
            << 1 << 1 << "10 20" << false
            << head + visible + "567" + "\\pard\\intbl\\nowidctlpar \\cell\\row\r\n" + tail;
    }

    void tableText()
    {
        QFETCH(int, columns);
        QFETCH(int, rows);
        QFETCH(QString, widths);
        QFETCH(bool, invisible);
        QFETCH(QByteArray, expected);
        // parseWidths turns the memo text into the list that build takes.
        QCOMPARE(TableRtf::build(columns, rows, TableRtf::parseWidths(widths), invisible), expected);
    }

    // widthsForCount(12) fills the memo with twelve default widths, but build caps a row at 10
    // cells and the table at 100 rows. That gives 10 edges, the last at 10 × 1701, 100 row ends
    // and 1000 cell ends.
    void twelveWidthsGiveTenCellsARow()
    {
        const QString memo = TableRtf::widthsForCount(12);
        QCOMPARE(memo, QStringLiteral("30 30 30 30 30 30 30 30 30 30 30 30 "));
        const QList<int> widths = TableRtf::parseWidths(memo);
        QCOMPARE(widths.size(), 12);
        const QByteArray rtf =
            TableRtf::build(TableRtf::countFromText(QStringLiteral("12")), 500, widths, false);
        QCOMPARE(rtf.count("\\cellx"), 10);
        QVERIFY(rtf.contains("\\cellx17010")); // 10 × 1701
        QCOMPARE(rtf.count("\\row"), 100);
        QCOMPARE(rtf.count("\\intbl"), 100);
        // " \\cell" also matches the space before each "\\cellx", so those matches are subtracted
        // to count cell ends alone.
        QCOMPARE(rtf.count(" \\cell") - rtf.count(" \\cellx"), 1000);

        QTextDocument document;
        QTextCursor cursor(&document);
        // insert applies the same column cap in a document: 12 columns become 10.
        QVERIFY(TableRtf::insert(cursor, 12, 3, widths, false));
        QTextCursor inTable(&document);
        inTable.movePosition(QTextCursor::NextBlock);
        QTextTable* table = inTable.currentTable();
        // Both the first and second block are tried, so the check does not depend on whether the
        // table begins at position 0.
        if (!table) {
            inTable.setPosition(0);
            table = inTable.currentTable();
        }
        QVERIFY(table);
        QCOMPARE(table->columns(), 10);
        QCOMPARE(table->rows(), 3);
    }

    // A count that is not a number, or is empty, becomes 1. Widths split on spaces and line
    // breaks, with repeated separators ignored. The total is written as "= " followed by the sum.
    void dialogFields_data()
    {
        QTest::addColumn<QString>("countText");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("memo");
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<QString>("total");
        QTest::newRow("three") << "3" << 3 << "20 30  40" << QList<int>{20, 30, 40} << "= 90";
        QTest::newRow("not a number") << "x" << 1 << "" << QList<int>{} << "= 0";
        QTest::newRow("empty") << "" << 1 << "  " << QList<int>{} << "= 0";
        QTest::newRow("line breaks separate") << " 2 " << 2 << "15\r\n25\n" << QList<int>{15, 25} << "= 40";
        // A width too large for int is capped to kMaxWidth, and the total then reads "= 99999".
        QTest::newRow("a huge width is capped")
            << "1" << 1 << "123456789012" << QList<int>{TableRtf::kMaxWidth} << "= 99999";
    }

    void dialogFields()
    {
        QFETCH(QString, countText);
        QFETCH(int, count);
        QFETCH(QString, memo);
        QFETCH(QList<int>, widths);
        QFETCH(QString, total);
        QCOMPARE(TableRtf::countFromText(countText), count);
        QCOMPARE(TableRtf::parseWidths(memo), widths);
        QCOMPARE(TableRtf::totalWidthText(widths), total);
        // Whatever the count, the default memo for it parses back to exactly that many widths.
        QCOMPARE(TableRtf::parseWidths(TableRtf::widthsForCount(count)).size(), count);
    }

    // Inserting a table must leave the clipboard text as set, add no RTF format to it, keep the
    // surrounding text, and undo as one step back to the exact earlier snapshot.
    void insertingATableKeepsTheTextAndTheClipboard()
    {
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->setText(QStringLiteral("what the user copied"));
        QTextDocument document;
        QVERIFY(readSample(document));
        const QString text = document.toRawText();
        const Snapshot before = snapshot(document);
        QTextCursor cursor(&document);
        cursor.setPosition(find(document, "Second"));
        QVERIFY(TableRtf::insert(cursor, 3, 2, {20, 30, 40}, true));
        QVERIFY(document.toRawText().contains(QStringLiteral("First bold line")));
        QVERIFY(document.toRawText().contains(QStringLiteral("Second italic line")));
        QTextTable* table = nullptr;
        // Blocks are scanned until one lies inside a table, so the check does not depend on where
        // exactly the table starts.
        for (QTextBlock block = document.begin(); block.isValid() && !table; block = block.next())
            table = QTextCursor(block).currentTable();
        QVERIFY(table);
        QCOMPARE(table->rows(), 2);
        QCOMPARE(table->columns(), 3);
        QCOMPARE(clipboard->text(), QStringLiteral("what the user copied"));
        QVERIFY(!clipboard->mimeData()->hasFormat(QStringLiteral("text/rtf")));
        document.undo();
        QCOMPARE(document.toRawText(), text);
        QVERIFY(snapshot(document) == before);
        QVERIFY(!document.isUndoAvailable());
    }
};

// The moc include is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(RichFormattingTest)
#include "tst_richformatting.moc"
