/*
 * Tests RexFilter, which applies regex rule lines to a text in order, and RexRule, which parses
 * one line into a pattern, a replacement and a case flag. Rows cover the = escapes, \x escapes, $
 * replacement templates, comments and the :: and U+0006 separators. Other tests check the skipping
 * of invalid rules, observer events, progress and stop between rules, and RexFilterForBigText.
 * That function applies the rules to each fragment and keeps any source that no fragment covers.
 */
#include <QTest>

#include "dictionaries/RexFilter.h"
#include "dictionaries/RexRule.h"
#include "dictionaries/RuleObserver.h"

using namespace vocitor::dictionaries;

namespace {

// Records each observer event as one string, so a whole run can be compared with a single list.
struct Recorder : RuleObserver
{
    QStringList events;
    void ruleApplied(qsizetype index, const QString& line, qsizetype count) override
    {
        events << QStringLiteral("applied %1 [%2] %3").arg(index).arg(line).arg(count);
    }
    void ruleSkipped(qsizetype index, const QString& line, const QString& error) override
    {
        // The two-argument arg fills %2 and %3 at once, so text in the line cannot be taken for a
        // placeholder.
        events << QStringLiteral("skipped %1 [%2] %3").arg(index).arg(line, error);
    }
};

// Fragments of `text` cut after every CR, as the reading cutter does at paragraph ends.
QList<RexFragment> paragraphs(const QString& text)
{
    QList<RexFragment> fragments;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(u'\r', start);
        // A missing CR makes the fragment run to the end; otherwise it takes the CR as well.
        end = end < 0 ? text.size() : end + 1;
        fragments.append({start, end - start, text.sliced(start, end - start)});
        start = end;
    }
    return fragments;
}

} // namespace

class RexFilterTest : public QObject
{
    Q_OBJECT
private slots:
    void filter_data()
    {
        QTest::addColumn<QStringList>("rules");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");

        // ^ matches after a bare CR, after CR LF and after LF inside one fragment.
        QTest::newRow("^ at every line of a fragment") << QStringList{"^=- "} << "а\rб\r\nв\nг"
                                                       << "- а\r- б\r\n- в\n- г";
        QTest::newRow("without @ any case") << QStringList{"Москва=город"} << "Москва москва МОСКВА"
                                            << "город город город";
        QTest::newRow("@ keeps the case") << QStringList{"@Москва=город"} << "Москва москва"
                                          << "город москва";
        // @ still marks case-sensitivity after leading blanks.
        QTest::newRow("@ after blanks") << QStringList{"  @Кот=x"} << "Кот кот"
                                        << "x кот";
        QTest::newRow("Cyrillic caseless with ё") << QStringList{"ёж=ЁЖИК"} << "Ёж ЁЖ ёж"
                                                  << "ЁЖИК ЁЖИК ЁЖИК";
        QTest::newRow("word boundaries on Cyrillic") << QStringList{"\\bкот\\b=пёс"} << "КОТ котик скот"
                                                     << "пёс котик скот";
        // \= is a literal = inside the pattern, so the rule replaces only "a=b".
        QTest::newRow("escaped = in the pattern") << QStringList{"a\\=b=c"} << "a=b ab"
                                                  << "c ab";
        QTest::newRow("escaped = on both sides") << QStringList{"1\\=1=один\\=один"} << "1=1"
                                                 << "один=один";
        QTest::newRow("\\x3d in the replacement") << QStringList{"равно=\\x3d"} << "2 равно 2"
                                                  << "2 = 2";
        // Each \xHH is read as one ANSI byte, giving the two characters expected.
        QTest::newRow("\\xHH is an ANSI byte") << QStringList{"a=\\xE0\\xB8"} << "a"
                                               << "аё";
        // Without two hex digits, the backslash is dropped and the rest kept.
        QTest::newRow("\\x without two digits") << QStringList{"a=\\xZ\\x4"} << "a"
                                                << "xZx4";
        // The $ that \x24 gives is then read as a template, so it becomes $1.
        QTest::newRow("\\x24 becomes a template $") << QStringList{"(\\d+)=<\\x241>"} << "42"
                                                    << "<42>";
        // Backslash escapes other than \= and \xHH stay as written.
        QTest::newRow("other backslashes stay") << QStringList{"a=\\n\\t"} << "a"
                                                << "\\n\\t";
        // $7 names a group that does not exist and gives empty text.
        QTest::newRow("$1 and a missing $7") << QStringList{"(\\d+)-(\\d+)=$2:$1:$7"} << "1-2"
                                             << "2:1:";
        QTest::newRow("${name}") << QStringList{"(?<n>\\d+) шт=${n} штук"} << "5 шт"
                                 << "5 штук";
        QTest::newRow("$& keeps the case") << QStringList{"кот=[$&]"} << "Кот"
                                           << "[Кот]";
        // For б in абв: $` is the text before the match, $' the text after it and $_ the whole
        // input.
        QTest::newRow("$` $' $_") << QStringList{"б=[$`|$'|$_]"} << "абв"
                                  << "а[а|в|абв]в";
        // $+ gives the last group that took part, so each letter is wrapped.
        QTest::newRow("$+") << QStringList{"(а)|(б)=<$+>"} << "аб"
                            << "<а><б>";
        QTest::newRow("$$") << QStringList{"руб=$$"} << "5 руб"
                            << "5 $";
        QTest::newRow("comments and blank lines")
            << QStringList{"# кот=пёс", "   #кот=пёс", "", "  ", "кот=кит"} << "кот"
            << "кит";
        // A line with no separator or an empty pattern is no rule and changes nothing.
        QTest::newRow("no separator, no pattern") << QStringList{"кот", "=пёс", "  =пёс"} << "кот"
                                                  << "кот";
        // The pattern loses its blanks and tab; the replacement keeps its blanks, so " пёс " comes
        // out.
        QTest::newRow("pattern trimmed, replacement as written") << QStringList{"  кот\t= пёс "} << "кот"
                                                                 << " пёс ";
        // U+0006 wins over the earlier ::, so the pattern is a::b.
        QTest::newRow("U+0006 before ::") << QStringList{QStringLiteral("a::b\u0006c")} << "a::b"
                                          << "c";
        // :: comes before =, so the = belongs to the replacement "b=c".
        QTest::newRow(":: before =") << QStringList{"a::b=c"} << "a"
                                     << "b=c";
        // "(кот" and "[" fail to compile and are skipped; the others run in order, кот to кит to
        // ёж.
        QTest::newRow("invalid rule skipped, the others applied")
            << QStringList{"кот=кит", "(кот=пёс", "[=x", "кит=ёж"} << "кот"
            << "ёж";
        QTest::newRow("rules apply in order") << QStringList{"а=б", "б=в"} << "а"
                                              << "в";
        QTest::newRow("no rules") << QStringList{} << "кот"
                                  << "кот";
    }
    void filter()
    {
        QFETCH(QStringList, rules);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(RexFilter(text, rules), expected);
    }

    void ruleLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("isRule");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<QString>("prepared");
        QTest::newRow("plain") << "кот=пёс" << true << "кот"
                               << "пёс" << false << "кот=пёс";
        // Escaped = becomes \x3d in the pattern and the prepared line; the replacement shows a
        // plain =.
        QTest::newRow("escaped =") << "a\\=b=c\\=d" << true << "a\\x3db"
                                   << "c=d" << false << "a\\x3db=c\\x3dd";
        // The pattern loses its @ and blanks and the flag is set; the prepared line stays as
        // written.
        QTest::newRow("case-sensitive") << " @Кот = x" << true << "Кот"
                                        << " x" << true << " @Кот = x";
        QTest::newRow("comment") << " # a=b" << false << ""
                                 << "" << false << " # a=b";
        // A pattern that is only @ is empty, yet the line still counts as a rule.
        QTest::newRow("only @") << "@=x" << true << ""
                                << "x" << true << "@=x";
    }
    void ruleLine()
    {
        QFETCH(QString, line);
        QFETCH(bool, isRule);
        QFETCH(QString, pattern);
        QFETCH(QString, replacement);
        QFETCH(bool, caseSensitive);
        QFETCH(QString, prepared);
        const RexRule rule(line);
        QCOMPARE(rule.isRule(), isRule);
        QCOMPARE(rule.pattern(), pattern);
        QCOMPARE(rule.replacement(), replacement);
        QCOMPARE(rule.isCaseSensitive(), caseSensitive);
        QCOMPARE(rule.line(), line);
        QCOMPARE(rule.preparedLine(), prepared);
    }

    // Indexes count every line, comments included; the comment and the rule that matches nothing
    // give no event. The count is the number of replacements, 3 for the three numbers. The line is
    // reported as written, escapes and all.
    void observerHearsRulesAsWritten()
    {
        Recorder recorder;
        const QStringList rules{"\\d+=N", "# \\d=x", "(=x", "zzz=y", "a\\=b=c"};
        QCOMPARE(RexFilter(QStringLiteral("1 22 333 a=b"), rules, {}, nullptr, &recorder),
                 QStringLiteral("N N N c"));
        QCOMPARE(recorder.events,
                 QStringList({"applied 0 [\\d+=N] 3", "skipped 2 [(=x] missing closing parenthesis",
                              "applied 4 [a\\=b=c] 1"}));
    }

    // Progress comes after each rule. Stop is set at the second report, so the third rule never
    // runs: а becomes б, then в.
    void progressAndStopBetweenRules()
    {
        const QStringList rules{"а=б", "б=в", "в=г"};
        std::atomic_bool stop = false;
        QList<qsizetype> seen;
        RexOptions options;
        options.progress = [&](qsizetype done, qsizetype total) {
            QCOMPARE(total, 3);
            seen << done;
            stop = done == 2;
        };
        QCOMPARE(RexFilter(QStringLiteral("а"), rules, options, &stop), QStringLiteral("в"));
        QCOMPARE(seen, QList<qsizetype>({1, 2}));
    }

    // Stop is set after the first fragment, so the other two come back untouched, and changed is
    // still true.
    void bigTextKeepsTheRestWhenStopped()
    {
        const QString text = QStringLiteral("кот.\rкот.\rкот.");
        std::atomic_bool stop = false;
        RexOptions options;
        options.progress = [&](qsizetype done, qsizetype) { stop = done == 1; };
        bool changed = false;
        const QString result =
            RexFilterForBigText(text, paragraphs(text), {"кот=пёс"}, options, &stop, nullptr, &changed);
        QCOMPARE(result, QStringLiteral("пёс.\rкот.\rкот."));
        QVERIFY(changed);
    }

    void bigText_data()
    {
        QTest::addColumn<QStringList>("rules");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("changed");
        // ^ anchors at the start of each fragment, so every line's first letter is replaced.
        QTest::newRow("every fragment") << QStringList{"^к=К"} << "кот\rкит\rкот"
                                        << "Кот\rКит\rКот" << true;
        QTest::newRow("nothing matches") << QStringList{"ёж=x"} << "кот\rкит"
                                         << "кот\rкит" << false;
        // A rule whose result equals its input does not count as a change.
        QTest::newRow("a rule that gives the same text") << QStringList{"кот=кот"} << "кот"
                                                         << "кот" << false;
        QTest::newRow("invalid rule skipped") << QStringList{"(=x", "т$=Т"} << "кот\rкит"
                                              << "коТ\rкиТ" << true;
    }
    void bigText()
    {
        QFETCH(QStringList, rules);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QFETCH(bool, changed);
        // Starts opposite to the expected value, so the test shows the flag is written.
        bool textChanged = !changed;
        QCOMPARE(RexFilterForBigText(text, paragraphs(text), rules, {}, nullptr, nullptr, &textChanged),
                 expected);
        QCOMPARE(textChanged, changed);
    }

    // Fragments may carry text of their own (CR LF line ends); source that no fragment covers is kept.
    void bigTextFragmentsStandInForTheirSource()
    {
        const QString text = QStringLiteral("а\rб\rв");
        // The fragments cover а and б with CR LF texts; в is covered by none.
        const QList<RexFragment> fragments{{0, 2, QStringLiteral("а\r\n")}, {2, 2, QStringLiteral("б\r\n")}};
        Recorder recorder;
        // CR LF exists only in the fragment texts, so | replaces it there, and the uncovered в
        // stays as it was.
        QCOMPARE(RexFilterForBigText(text, fragments, {"\\r\\n=|", "[а-в]=x"}, {}, nullptr, &recorder),
                 QStringLiteral("x|x|в"));
        QCOMPARE(recorder.events.size(), 4); // two rules, reported per fragment
    }
};

QTEST_GUILESS_MAIN(RexFilterTest)
#include "tst_rexfilter.moc"
