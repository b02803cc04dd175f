// A tab's bookmarks: the items made at the caret, the lines of the bookmarks window in text order with
// their snippets, and deleting lines, which removes exactly their items.

#include "documents/Bookmarks.h"

#include <QTest>

using namespace vocitor::documents;

class BookmarksTest : public QObject
{
    Q_OBJECT
private slots:
    // An item counts from 1, and a zero length adds no ":length": caret 0 with no selection gives
    // "1", and a 10-character selection gives "1:10". withItem joins items with "|".
    void itemsAtTheCaret()
    {
        QString bookmarks;
        bookmarks = Bookmarks::withItem(bookmarks, Bookmarks::itemFor(0, 0));
        QCOMPARE(bookmarks, QStringLiteral("1"));
        bookmarks = Bookmarks::withItem(bookmarks, Bookmarks::itemFor(0, 10));
        QCOMPARE(bookmarks, QStringLiteral("1|1:10"));
    }

    // An item is digits, optionally followed by ":" and digits. Letters, a sign or an empty length
    // make it invalid, and the numbers are kept as written.
    void parse_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("length"); // -1: none
        QTest::newRow("position") << "21" << true << qint64(21) << qint64(-1);
        QTest::newRow("every digit kept") << "1234567:12345" << true << qint64(1234567) << qint64(12345);
        QTest::newRow("no number") << "p:0" << false << qint64(0) << qint64(-1);
        QTest::newRow("empty length") << "5:" << false << qint64(0) << qint64(-1);
        QTest::newRow("sign") << "-5" << false << qint64(0) << qint64(-1);
    }
    void parse()
    {
        QFETCH(QString, item);
        QFETCH(bool, valid);
        const std::optional<Bookmarks::Item> parsed = Bookmarks::parse(item);
        QCOMPARE(parsed.has_value(), valid);
        if (!parsed) return;
        QTEST(parsed->start, "start");
        QTEST(parsed->length.value_or(-1), "length");
    }

    // Each row: the bookmarks, the text (⏎ = one paragraph break), the window's lines as snippet=item.
    void lines_data()
    {
        QTest::addColumn<QString>("bookmarks");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        const QString numbers = QString(600, u'x');
        // 600 x's with A at index 20 (item 21) and B at index 300 (item 301). A snippet takes 150
        // characters, but 501 has only 100 left, and the lines are sorted by position.
        QTest::newRow("by position") << "501|21|301"
                                     << QString(numbers).replace(20, 1, "A").replace(300, 1, "B")
                                     << QStringList{"A" + QString(149, u'x') + "=21",
                                                    "B" + QString(149, u'x') + "=301",
                                                    QString(100, u'x') + "=501"};
        QTest::newRow("line breaks and runs of spaces") << "1"
                                                        << "a\rb    c" << QStringList{"a b c=1"};
        // Item 3 is index 2, and 4 characters give "  cd"; the leading blanks are dropped.
        QTest::newRow("a passage of its length") << "3:4"
                                                 << "ab  cdef" << QStringList{"cd=3:4"};
        // 50 lies beyond the 5 characters and "2:3" covers only blanks, so only "1" is listed, its
        // run of spaces shown as one.
        QTest::newRow("beyond the text, over blanks: not listed") << "50|2:3|1"
                                                                  << "a   b" << QStringList{"a b=1"};
        QTest::newRow("a snippet with the separator of old") << "1"
                                                             << "x_#_99" << QStringList{"x_#_99=1"};
        // One item runs to the end of its length ("b"), the other to the snippet's end ("bc");
        // their order in the bookmarks is kept.
        QTest::newRow("one start twice: in their order") << "2:1|2"
                                                         << "abc" << QStringList{"b=2:1", "bc=2"};
    }
    void lines()
    {
        QFETCH(QString, bookmarks);
        QFETCH(QString, text);
        QStringList shown;
        for (const Bookmarks::Line& line : Bookmarks::lines(bookmarks, text))
            shown << line.snippet + u'=' + line.item;
        QTEST(shown, "lines");
    }

    void deletingLinesRemovesTheirItems()
    {
        // 9999 lies beyond the text, and "2:0" has nothing to show, so only 21, 301 and 501 are
        // listed, in text order.
        const QString bookmarks = QStringLiteral("501|21|301|9999|2:0");
        const QString text = QString(600, u'x');
        const QList<Bookmarks::Line> lines = Bookmarks::lines(bookmarks, text);
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[1].item, QStringLiteral("301"));
        // The items not listed (beyond the text, nothing to show) stay.
        QCOMPARE(Bookmarks::withoutItems(bookmarks, {lines[1].index}), QStringLiteral("501|21|9999|2:0"));
        QCOMPARE(Bookmarks::withoutItems(bookmarks, {lines[0].index, lines[2].index}),
                 QStringLiteral("301|9999|2:0"));
    }

    void caret()
    {
        // The caret is zero-based: 21 gives 20, a start beyond the text is clamped to its length,
        // 100, and 0 stays 0 rather than -1.
        QCOMPARE(Bookmarks::caretFor({21, std::nullopt}, 100), 20);
        QCOMPARE(Bookmarks::caretFor({500, 3}, 100), 100);
        QCOMPARE(Bookmarks::caretFor({0, std::nullopt}, 100), 0);
    }
};

QTEST_GUILESS_MAIN(BookmarksTest)
#include "tst_bookmarks.moc"
