// Find next, replace and replace all on documents: one undo step, only the matched stretches touched,
// the REX replacement worked out in the match's context.

#include "common/RawEditorText.h"
#include "search/DocumentSearch.h"

#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

using namespace vocitor::search;
using vocitor::common::rawEditorText;

// Registers SearchMode so that the data functions can use it as a column type.
Q_DECLARE_METATYPE(vocitor::search::SearchMode)

namespace {

// Level defaults to 100; only the fuzzy rows pass a lower one.
SearchRequest request(SearchMode mode, const QString& pattern, const QString& replacement = {},
                      int level = 100)
{
    SearchRequest r;
    r.mode = mode;
    r.pattern = pattern;
    r.replacement = replacement;
    r.level = level;
    return r;
}

/// A document typed in, so that undo has a history to go back through.
void typeInto(QTextDocument& document, const QString& text)
{
    QTextCursor cursor(&document);
    cursor.insertText(text);
    // Clearing the stacks and the modified flag after typing means the later undo and isModified
    // checks reflect only what the search did.
    document.clearUndoRedoStacks();
    document.setModified(false);
}

// QTextCursor::charFormat gives the format of the character before the cursor, so the cursor goes
// one past position to read the character at position itself.
QTextCharFormat formatAt(QTextDocument& document, int position)
{
    QTextCursor cursor(&document);
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

} // namespace

class DocumentSearchTest : public QObject
{
    Q_OBJECT
private slots:
    void replaceAllIsOneUndoStep_data()
    {
        QTest::addColumn<SearchMode>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("replaced");
        QTest::newRow("normal") << SearchMode::Normal << "Кот и кот\rи кот"
                                << "кот"
                                << "пёс"
                                << "пёс и пёс\rи пёс" << 3;
        // "#32" and "#13" are character codes, so each blank becomes a paragraph break: two blanks
        // give two replacements. The next row goes the other way.
        QTest::newRow("extended, new paragraphs") << SearchMode::Extended << "а б в"
                                                  << "#32"
                                                  << "#13"
                                                  << "а\rб\rв" << 2;
        QTest::newRow("extended, joined paragraphs") << SearchMode::Extended << "а\rб\rв"
                                                     << "#13"
                                                     << ""
                                                     << "абв" << 2;
        // "$1" brings back the digits captured by the group. One match grows and the other shrinks
        // relative to its own length, and the text between them must stay put.
        QTest::newRow("rex, longer and shorter") << SearchMode::Rex << "1 руб, 22 руб"
                                                 << "(\\d+) руб"
                                                 << "$1 р. ($1)"
                                                 << "1 р. (1), 22 р. (22)" << 2;
        // The replacement rewrites only the matched words. Tabs and the doubled blank between them
        // come back unchanged.
        QTest::newRow("dic, tabs and double blanks elsewhere stay")
            << SearchMode::Dic << "кот\tи  пёс,\tмой кот!"
            << "кот"
            << "кошка"
            << "кошка\tи  пёс,\tмой кошка!" << 2;
        // The {{...}} markers and the doubled blank outside the matches are left exactly as they
        // were.
        QTest::newRow("dic, voice markers elsewhere stay")
            << SearchMode::Dic << "{{Irina}} мой кот {{Pavel}}  твой кот"
            << "кот"
            << "пёс"
            << "{{Irina}} мой пёс {{Pavel}}  твой пёс" << 2;
        // At level 33, "кит" is close enough to "кот" (the engine tests put their similarity at
        // 4/12) while "пёс" is not, so two words change.
        QTest::newRow("fuzzy") << SearchMode::Fuzzy << "кит, кот и пёс"
                               << "кот"
                               << "X"
                               << "X, X и пёс" << 2;
    }
    // After replacing, one undo restores the typed text and leaves no further undo. This proves
    // that all replacements form a single step.
    void replaceAllIsOneUndoStep()
    {
        QFETCH(SearchMode, mode);
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(QString, replacement);
        QFETCH(QString, result);
        QFETCH(int, replaced);
        QTextDocument document;
        typeInto(document, text);
        DocumentSearch search;
        const ReplaceAllResult outcome = search.replaceAll(
            document, request(mode, pattern, replacement, mode == SearchMode::Fuzzy ? 33 : 100), 0);
        QCOMPARE(rawEditorText(document), result);
        QCOMPARE(int(outcome.replaced), replaced);
        QVERIFY(document.isModified());
        document.undo();
        QCOMPARE(rawEditorText(document), text);
        QVERIFY(!document.isUndoAvailable());
    }

    // Neither an absent pattern nor a replacement equal to its match counts as a replacement.
    // Neither one marks the document modified or adds an undo step.
    void replaceAllWithoutChangeLeavesTheDocumentAlone()
    {
        QTextDocument document;
        typeInto(document, "кот и кот");
        DocumentSearch search;
        QCOMPARE(search.replaceAll(document, request(SearchMode::Normal, "пёс", "кот"), 0).replaced, 0);
        QCOMPARE(search.replaceAll(document, request(SearchMode::Normal, "кот", "кот"), 0).replaced, 0);
        QVERIFY(!document.isModified());
        QVERIFY(!document.isUndoAvailable());
    }

    // Before: bold 0–5, plain " кот " 6–10, italic 11–16, plain 17–19, bold "кот" 20–22. Each
    // replacement adds three characters, so afterwards "собака" is plain at 7–12, the italic word
    // shifts to 14–19 and the second "собака" is bold at 23–28.
    void replaceAllKeepsTheFormattingAroundMatches()
    {
        QTextDocument document;
        QTextCursor cursor(&document);
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        QTextCharFormat italic;
        italic.setFontItalic(true);
        cursor.insertText("Жирный", bold);
        cursor.insertText(" кот ", QTextCharFormat());
        cursor.insertText("курсив", italic);
        cursor.insertText(" и ", QTextCharFormat());
        cursor.insertText("кот", bold);
        DocumentSearch search;
        QCOMPARE(search.replaceAll(document, request(SearchMode::Normal, "кот", "собака"), 0).replaced, 2);
        QCOMPARE(rawEditorText(document), QStringLiteral("Жирный собака курсив и собака"));
        QCOMPARE(formatAt(document, 0).fontWeight(), int(QFont::Bold));
        QCOMPARE(formatAt(document, 5).fontWeight(), int(QFont::Bold));
        QCOMPARE(formatAt(document, 7).fontWeight(), int(QFont::Normal));
        QVERIFY(formatAt(document, 14).fontItalic());
        QVERIFY(formatAt(document, 19).fontItalic());
        QVERIFY(!formatAt(document, 20).fontItalic());
        // A match in bold gives a replacement in bold.
        QCOMPARE(formatAt(document, 24).fontWeight(), int(QFont::Bold));
        QCOMPARE(formatAt(document, 28).fontWeight(), int(QFont::Bold));
    }

    // Caret 12 is the start of "ccc". The two three-letter matches before it each shrink to one
    // letter, so the caret moves back by 4, to 8.
    void replaceAllMovesTheCaretWithTheText()
    {
        QTextDocument document;
        typeInto(document, "Aaa bbb aAA ccc");
        DocumentSearch search;
        QCOMPARE(search.replaceAll(document, request(SearchMode::Normal, "aaa", "x"), 12).caret, 8);
    }

    // The progress callback raises the stop flag on its second call. The two digits replaced by
    // then stay, and the outcome reports the stop.
    void stopLeavesTheReplacementsMadeSoFar()
    {
        QTextDocument document;
        typeInto(document, "1 2 3 4 5");
        std::atomic_bool stop{false};
        LoopControl control;
        control.stop = &stop;
        int steps = 0;
        control.progress = [&](qsizetype, qsizetype) {
            if (++steps == 2) stop = true;
        };
        DocumentSearch search;
        const ReplaceAllResult outcome =
            search.replaceAll(document, request(SearchMode::Rex, "\\d", "<$&>"), 0, control);
        QVERIFY(outcome.stopped);
        QCOMPARE(outcome.replaced, 2);
        QCOMPARE(rawEditorText(document), QStringLiteral("<1> <2> 3 4 5"));
    }

    // The error message names the pattern that failed, and the document is left untouched.
    void invalidExpressionChangesNothing()
    {
        QTextDocument document;
        typeInto(document, "abc");
        DocumentSearch search;
        QString error;
        QCOMPARE(search.replaceAll(document, request(SearchMode::Rex, "(", "x"), 0, {}, &error).replaced, 0);
        QCOMPARE(error, QStringLiteral("Некорректное регулярное выражение: ("));
        QVERIFY(!document.isModified());
    }

    // Each call searches after the given selection {position, length}. Past the last match it
    // returns nothing instead of starting over at the top.
    void findNextWrapsOnlyThroughTheCaller()
    {
        QTextDocument document;
        typeInto(document, "кот и кот");
        DocumentSearch search;
        const SearchRequest r = request(SearchMode::Normal, "кот");
        QCOMPARE(search.findNext(document, r, {0, 0}), TextMatch({0, 3}));
        QCOMPARE(search.findNext(document, r, {0, 3}), TextMatch({6, 3}));
        QVERIFY(!search.findNext(document, r, {6, 3}));
    }

    // The look-around pattern matches the lone blank only because of the digits around it. So
    // replaceSelection must judge the selection inside the document, not as a bare string. The
    // returned selection covers the one-character no-break space.
    void rexReplaceUsesTheReplacementOfTheMatchFound()
    {
        QTextDocument document;
        typeInto(document, "1 000");
        DocumentSearch search;
        const SearchRequest r = request(SearchMode::Rex, "(?<=\\d) (?=\\d)", QString(QChar(0xA0)));
        const std::optional<TextMatch> found = search.findNext(document, r, {0, 0});
        QCOMPARE(found, TextMatch({1, 1}));
        QCOMPARE(search.replaceSelection(document, r, {1, 1}), Selection({1, 1}));
        QCOMPARE(rawEditorText(document), QString::fromUtf16(u"1\u00A0000"));
    }

    void replaceActsOnlyOnAMatch()
    {
        QTextDocument document;
        typeInto(document, "цена 5 руб");
        DocumentSearch search;
        const SearchRequest r = request(SearchMode::Rex, "(\\d+) руб", "$1 рублей");
        QVERIFY(search.findNext(document, r, {0, 0}));
        // The user selected something else since: the replacement found for "5 руб" must not land there.
        QVERIFY(!search.replaceSelection(document, r, {0, 4}));
        QVERIFY(!search.replaceSelection(document, r, {0, 0}));
        QCOMPARE(rawEditorText(document), QStringLiteral("цена 5 руб"));
        // On the real match, the result is the replaced stretch: "5 рублей" at 5, length 8.
        QCOMPARE(search.replaceSelection(document, r, {5, 5}), Selection({5, 8}));
        QCOMPARE(rawEditorText(document), QStringLiteral("цена 5 рублей"));
    }

    void rexReplaceIgnoresAReplacementFoundForAnotherPattern()
    {
        QTextDocument document;
        typeInto(document, "1 000");
        DocumentSearch search;
        // The earlier find used one pattern and replacement; the replace call below brings a
        // different request.
        QVERIFY(search.findNext(document, request(SearchMode::Rex, "(?<=\\d) (?=\\d)", "_"), {0, 0}));
        // Another pattern that also matches the selected blank: its own replacement applies.
        QCOMPARE(search.replaceSelection(document, request(SearchMode::Rex, " ", "+"), {1, 1}),
                 Selection({1, 1}));
        QCOMPARE(rawEditorText(document), QStringLiteral("1+000"));
    }
};

QTEST_MAIN(DocumentSearchTest)
#include "tst_documentsearch.moc"
