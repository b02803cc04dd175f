/*
 * Tests FilterFragments, which runs a filter over each fragment's own text and stitches the
 * results back into the source, keeping any source that no fragment covers. It also tests
 * FragmentsForFilters, which cuts a text into such fragments. The stitching rows use a filter that
 * upper-cases and brackets its input, so the result shows which pieces went through it. Progress
 * reports count fragments, and the callback can set the stop flag that ends the run.
 */
#include <QTest>

#include "dictionaries/FilterFragments.h"

using namespace vocitor::dictionaries;

using Fragments = QList<TextFragment>;
// Registers the fragment list type so QFETCH can carry it as test data.
Q_DECLARE_METATYPE(Fragments)

class FilterFragmentsTest : public QObject
{
    Q_OBJECT
private slots:
    // The filter marks what it was given, so the result shows which source was filtered and which was kept.
    void stitching_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Fragments>("fragments");
        QTest::addColumn<int>("stopAfter"); // 0: never
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("done");

        QTest::newRow("no fragments") << "abc" << Fragments{} << 0 << "abc" << 0;
        // The gaps a, d and f come from the source unchanged.
        QTest::newRow("gaps kept") << "abcdef" << Fragments{{1, 2, "bc"}, {4, 1, "e"}} << 0 << "a[BC]d[E]f"
                                   << 2;
        // The fragment's text, with CR LF, is filtered instead of its three source characters.
        QTest::newRow("fragment text stands in for its source")
            << "ab\rc" << Fragments{{0, 3, "ab\r\n"}} << 0 << "[AB\r\n]c" << 1;
        // The second fragment starts inside the first: nothing between them is emitted again, and
        // output resumes at f after the second one's end.
        QTest::newRow("overlap repeats no source")
            << "abcdef" << Fragments{{0, 4, "abcd"}, {2, 3, "cde"}} << 0 << "[ABCD][CDE]f" << 2;
        QTest::newRow("position past the end") << "abc" << Fragments{{10, 2, "zz"}} << 0 << "abc[ZZ]" << 1;
        // A negative position is taken as the start and a negative length covers nothing, so all
        // of abc follows.
        QTest::newRow("negative position and length")
            << "abc" << Fragments{{-5, -1, "q"}} << 0 << "[Q]abc" << 1;
        QTest::newRow("length past the end") << "abc" << Fragments{{1, 100, "bc"}} << 0 << "a[BC]" << 1;
        // Stop is set at the first report, so b, c and the uncovered d all stay as source.
        QTest::newRow("stop keeps the rest as it was")
            << "abcd" << Fragments{{0, 1, "a"}, {1, 1, "b"}, {2, 1, "c"}} << 1 << "[A]bcd" << 1;
        QTest::newRow("stop after the last")
            << "ab" << Fragments{{0, 1, "a"}, {1, 1, "b"}} << 2 << "[A][B]" << 2;
    }
    void stitching()
    {
        QFETCH(QString, text);
        QFETCH(Fragments, fragments);
        QFETCH(int, stopAfter);
        QFETCH(QString, expected);
        QFETCH(int, done);
        // FilterFragments reads this flag after each progress report.
        std::atomic_bool stop = false;
        qsizetype lastDone = 0;
        // Checks that every report gives the fragment count as its total and keeps the last count,
        // which must equal done.
        const auto progress = [&](qsizetype n, qsizetype total) {
            QCOMPARE(total, fragments.size());
            lastDone = n;
            if (n == stopAfter) stop = true;
        };
        const auto mark = [](const QString& s) { return u'[' + s.toUpper() + u']'; };
        QCOMPARE(FilterFragments(text, fragments, mark, progress, &stop), expected);
        QCOMPARE(lastDone, qsizetype(done));
    }

    // The fragments are the reading cutter's: side by side from the text's start to its end, voice markers
    // kept as text and every CR written as CR LF.
    void cutForFilters()
    {
        // CR line ends and a {{x}} voice marker, cut with a size of 10, which must yield more than
        // two fragments.
        const QString text = QStringLiteral("One two.\rThree {{x}} four five six.\rSeven");
        const Fragments fragments = FragmentsForFilters(text, 10);
        QVERIFY(fragments.size() > 2);
        qsizetype next = 0;
        for (const TextFragment& f : fragments) {
            QCOMPARE(f.pos, next);
            // Each fragment's text is its source span with every CR written as CR LF.
            QCOMPARE(f.text, text.mid(f.pos, f.length).replace(u'\r', QStringLiteral("\r\n")));
            next += f.length;
        }
        // The fragments leave no gap and reach the end of the text.
        QCOMPARE(next, text.size());
        QVERIFY(std::any_of(fragments.begin(), fragments.end(),
                            [](const TextFragment& f) { return f.text.contains(QStringLiteral("{{x}}")); }));
    }
};

QTEST_GUILESS_MAIN(FilterFragmentsTest)
#include "tst_filterfragments.moc"
