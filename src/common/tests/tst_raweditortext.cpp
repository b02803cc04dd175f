/*
 * Checks that rawEditorText turns a QTextDocument into a string whose every index is the matching
 * cursor position in the document. Paragraph ends and the table frame marks that toRawText() shows
 * as U+FDD0 and U+FDD1 each become one CR. Line separators, object replacement characters and
 * no-break spaces are kept as they are. checkAligned compares the result with the document one
 * character at a time, and positionOf cross-checks single offsets through the document's own
 * search.
 */
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include "common/RawEditorText.h"

using namespace vocitor::common;

namespace {

// Each position of the text holds the document's character at that cursor position, a CR standing for
// a paragraph end or a table boundary.
void checkAligned(const QTextDocument& document, const QString& text)
{
    QCOMPARE(text.size(), document.characterCount() - 1); // the document counts its final paragraph end
    for (int i = 0; i < text.size(); ++i) {
        const char16_t u = document.characterAt(i).unicode();
        // U+2029 marks paragraph ends, and U+FDD0 and U+FDD1 are the frame marks shown in
        // tableKeepsPositions. All three must appear as CR in the text.
        const bool boundary = u == QChar::ParagraphSeparator || u == 0xFDD0 || u == 0xFDD1;
        QCOMPARE(text[i], boundary ? QChar(u'\r') : QChar(u));
    }
}

int positionOf(const QTextDocument& document, const QString& word)
{
    return document.find(word, 0, QTextDocument::FindCaseSensitively).selectionStart();
}

} // namespace

class RawEditorTextTest : public QObject
{
    Q_OBJECT
private slots:
    // The newline makes two blocks joined by one CR. Text offsets are used as cursor positions
    // directly, so selecting six characters from the offset of "Второй" gives exactly that word.
    void plainParagraphs()
    {
        QTextDocument document;
        document.setPlainText(QStringLiteral("Первый абзац\u00A0— да.\nВторой абзац, слово."));
        const QString text = rawEditorText(document);
        QCOMPARE(text, QStringLiteral("Первый абзац\u00A0— да.\rВторой абзац, слово."));
        QCOMPARE(text.count(u'\r') + 1, document.blockCount());
        QCOMPARE(text.indexOf(QStringLiteral("слово")), positionOf(document, QStringLiteral("слово")));
        QTextCursor cursor(&document);
        cursor.setPosition(text.indexOf(QStringLiteral("Второй")));
        cursor.setPosition(cursor.position() + 6, QTextCursor::KeepAnchor);
        QCOMPARE(cursor.selectedText(), QStringLiteral("Второй"));
        checkAligned(document, text);
    }

    // rawEditorText keeps U+00A0, while toPlainText() turns it into an ordinary space.
    void noBreakSpaceKept()
    {
        QTextDocument document;
        document.setPlainText(QStringLiteral("10\u00A0км"));
        QCOMPARE(rawEditorText(document), QStringLiteral("10\u00A0км"));
        QCOMPARE(document.toPlainText(), QStringLiteral("10 км")); // why toPlainText() is never used
    }

    // An empty document gives an empty string even though it has one block. "\n\na\n" gives four
    // blocks, the last one empty, and therefore three CRs.
    void emptyAndBlankParagraphs()
    {
        QTextDocument document;
        QCOMPARE(rawEditorText(document), QString());
        document.setPlainText(QStringLiteral("\n\na\n"));
        QCOMPARE(rawEditorText(document), QStringLiteral("\r\ra\r"));
        QCOMPARE(document.blockCount(), 4);
    }

    void tableKeepsPositions()
    {
        // toRawText() gives "before" U+FDD0 "A" U+FDD0 "B" U+FDD0 "C" U+FDD0 "D" U+FDD1 "after":
        // one frame mark before each cell, one after the table, and no paragraph end around the table.
        QTextDocument document;
        QTextCursor cursor(&document);
        cursor.insertText(QStringLiteral("before"));
        QTextTable* table = cursor.insertTable(2, 2);
        const QStringList cells{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                QStringLiteral("D")};
        for (int i = 0; i < cells.size(); ++i)
            table->cellAt(i / 2, i % 2).firstCursorPosition().insertText(cells[i]);
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QStringLiteral("after"));

        QCOMPARE(document.toRawText(), QStringLiteral("before\uFDD0A\uFDD0B\uFDD0C\uFDD0D\uFDD1after"));
        const QString text = rawEditorText(document);
        // Each of the five frame marks in the raw text becomes one CR, so every word keeps its
        // document offset.
        QCOMPARE(text, QStringLiteral("before\rA\rB\rC\rD\rafter"));
        for (const QString& word : cells + QStringList{QStringLiteral("after")})
            QCOMPARE(text.indexOf(word), positionOf(document, word));
        checkAligned(document, text);
    }

    // <br> yields U+2028, the list item becomes its own block, and the image yields U+FFFC. All of
    // them keep one position each, so "y" stays at offset 21 in both the text and the document.
    void richTextKeepsPositions()
    {
        QTextDocument document;
        document.setHtml(
            QStringLiteral("<p>one</p><p>two<br>three</p><ul><li>item</li></ul><p>x<img src='a.png'>y</p>"));
        const QString text = rawEditorText(document);
        QCOMPARE(text, QStringLiteral("one\rtwo\u2028three\ritem\rx\uFFFCy"));
        QCOMPARE(text.indexOf(u'y'), positionOf(document, QStringLiteral("y")));
        checkAligned(document, text);
    }
};

QTEST_MAIN(RawEditorTextTest)
#include "tst_raweditortext.moc"
