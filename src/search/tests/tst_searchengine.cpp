// The search engine over plain text: each mode's matches from a position, counts, lists, replace all.

#include "search/CharCodes.h"
#include "search/SearchEngine.h"
#include "search/SearchReports.h"
#include "search/SuperMatch.h"
#include "search/WordSimilarity.h"

#include <QTest>

#include <cmath>

using namespace vocitor::search;

// Registers SearchMode so that the data functions can use it as a column type.
Q_DECLARE_METATYPE(vocitor::search::SearchMode)

namespace {

// Defaults: letter case aside, no whole-word check, level 100 and no replacement.
SearchRequest request(SearchMode mode, const QString& pattern, bool matchCase = false,
                      bool wholeWords = false, int level = 100, const QString& replacement = {})
{
    SearchRequest r;
    r.mode = mode;
    r.pattern = pattern;
    r.matchCase = matchCase;
    r.wholeWords = wholeWords;
    r.level = level;
    r.replacement = replacement;
    return r;
}

} // namespace

class SearchEngineTest : public QObject
{
    Q_OBJECT
private slots:
    // '#' followed by digits stands for that character code. "#65601" is taken to 16 bits: 65601 −
    // 65536 = 65. Digits of any script count, so the Arabic-Indic 6 and 5 also read as 65.
    void decodesCharacterCodes_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("decoded");
        QTest::newRow("paragraph break") << "a#13b"
                                         << "a\rb";
        QTest::newRow("two tabs") << "#9#9"
                                  << "\t\t";
        QTest::newRow("marker without digits vanishes") << "50#"
                                                        << "50";
        QTest::newRow("marker code itself") << "#35"
                                            << "#";
        QTest::newRow("taken to 16 bits") << "#65601"
                                          << "A";
        QTest::newRow("any script's digits") << QString::fromUtf16(u"#\u0666\u0665") << "A";
        QTest::newRow("no marker") << "кот"
                                   << "кот";
    }
    void decodesCharacterCodes()
    {
        QFETCH(QString, input);
        QFETCH(QString, decoded);
        QCOMPARE(DecodeCharCodes(input), decoded);
    }

    void measuresWordSimilarity_data()
    {
        QTest::addColumn<QString>("x");
        QTest::addColumn<QString>("y");
        QTest::addColumn<double>("similarity");
        QTest::newRow("one letter differs") << "кот"
                                            << "кит" << 4.0 / 12.0;
        QTest::newRow("repeated grams count per position") << "аа"
                                                           << "а" << 0.75;
        QTest::newRow("hyphenated double") << "кот"
                                           << "кот-кот" << 0.75;
        QTest::newRow("letter case aside") << "Кот"
                                           << "кОТ" << 1.0;
        QTest::newRow("nothing shared") << "кот"
                                        << "пёс" << 0.0;
    }
    // Each pair is checked in both argument orders, so the measure must be symmetric to within
    // 1e-12.
    void measuresWordSimilarity()
    {
        QFETCH(QString, x);
        QFETCH(QString, y);
        QFETCH(double, similarity);
        QVERIFY(std::abs(WordSimilarity(x, y) - similarity) < 1e-12);
        QVERIFY(std::abs(WordSimilarity(y, x) - similarity) < 1e-12);
    }

    // Two empty words give NaN, and NaN reaches no level, not even −100.
    void twoEmptyWordsNeverReachALevel()
    {
        QVERIFY(std::isnan(WordSimilarity(u"", u"")));
        QVERIFY(!reachesLevel(WordSimilarity(u"", u""), -100));
    }

    // find(from) returns the first hit starting at or after from. The expected pos of −1 means no
    // hit, and then the length is not checked.
    void findsFromAPosition_data()
    {
        QTest::addColumn<SearchMode>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("wholeWords");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("pos");
        QTest::addColumn<int>("length");

        const auto N = SearchMode::Normal, E = SearchMode::Extended, D = SearchMode::Dic, R = SearchMode::Rex,
                   F = SearchMode::Fuzzy;
        QTest::newRow("normal, case aside") << N << "Кот и кот"
                                            << "кот" << false << false << 100 << 0 << 0 << 3;
        // from 1 skips the match at 0 and finds the lower-case one at 6.
        QTest::newRow("normal, after the first match") << N << "Кот и кот"
                                                       << "кот" << false << false << 100 << 1 << 6 << 3;
        QTest::newRow("normal, case counts") << N << "Кот и кот"
                                             << "кот" << true << false << 100 << 0 << 6 << 3;
        // from 7 lies inside the last match at 6, so nothing is found.
        QTest::newRow("normal, nothing after the last") << N << "Кот и кот"
                                                        << "кот" << false << false << 100 << 7 << -1 << 0;
        QTest::newRow("normal, empty pattern") << N << "кот"
                                               << "" << false << false << 100 << 0 << -1 << 0;
        // "котик" starts with the pattern but is no whole word, so the hit is the word at 6.
        QTest::newRow("whole word, Cyrillic") << N << "котик кот"
                                              << "кот" << false << true << 100 << 0 << 6 << 3;
        QTest::newRow("whole word, in brackets") << N << "котик (Кот)"
                                                 << "кот" << false << true << 100 << 0 << 7 << 3;
        // A digit counts as part of the word, so "кот2" is no whole word.
        QTest::newRow("whole word, glued to a digit") << N << "кот2"
                                                      << "кот" << false << true << 100 << 0 << -1 << 0;
        QTest::newRow("whole word, one letter at the end") << N << "ты и я"
                                                           << "я" << false << true << 100 << 0 << 5 << 1;
        // The search starts at 1, yet the "м" before it still makes the "кот" at 1 part of a word,
        // so the hit is at 5.
        QTest::newRow("whole word, caret inside a word") << N << "мкот кот"
                                                         << "кот" << false << true << 100 << 1 << 5 << 3;
        QTest::newRow("whole word, phrase") << N << "красная роза, розами"
                                            << "роза" << false << true << 100 << 0 << 8 << 4;
        QTest::newRow("extended, paragraph break") << E << "кот\rкит"
                                                   << "т#13к" << false << false << 100 << 0 << 2 << 3;
        // The lone trailing '#' drops out, which leaves "50" at index 5.
        QTest::newRow("extended, lone marker dropped") << E << "цена 50 р"
                                                       << "50#" << false << false << 100 << 0 << 5 << 2;
        // Extended mode ignores the whole-word box, so "50" inside "а50б" is found.
        QTest::newRow("extended, never whole words") << E << "а50б"
                                                     << "50" << false << true << 100 << 0 << 1 << 2;
        // "##" stands for a literal '#'. The hit "#5." at 6 has length 3 and takes in the dot
        // after the word, as "Красной," with length 8 does below.
        QTest::newRow("dic, escaped hash") << D << "номер #5."
                                           << "##5" << false << false << 100 << 0 << 6 << 3;
        // A template that starts with a single '#' is a comment and finds nothing.
        QTest::newRow("dic, comment") << D << "#comment"
                                      << "#comment" << false << false << 100 << 0 << -1 << 0;
        // '$' makes the template case-sensitive, so the lower-case "москва" is missed.
        QTest::newRow("dic, case-sensitive misses") << D << "в москва"
                                                    << "$Москва" << false << false << 100 << 0 << -1 << 0;
        QTest::newRow("dic, case aside") << D << "в москва"
                                         << "Москва" << false << false << 100 << 0 << 2 << 6;
        QTest::newRow("dic, star line") << D << "текст\r* * *\rтекст"
                                        << "* * *" << false << false << 100 << 0 << 6 << 5;
        // One blank in the template does not match two blanks in the text.
        QTest::newRow("dic, two blanks are not one")
            << D << "красная  роза"
            << "красная роза" << false << false << 100 << 0 << -1 << 0;
        // The stars let "красная*" and "*роза" take in the gap, so the hit covers all 13
        // characters.
        QTest::newRow("dic, stars cover the gap")
            << D << "красная  роза"
            << "красная* *роза" << false << false << 100 << 0 << 0 << 13;
        // The stars do not let a blank match a paragraph break.
        QTest::newRow("dic, no blank across a line break")
            << D << "красная\rроза"
            << "красная* *роза" << false << false << 100 << 0 << -1 << 0;
        QTest::newRow("dic, prefix with punctuation") << D << "на Красной, площади"
                                                      << "красн*" << false << false << 100 << 0 << 3 << 8;
        QTest::newRow("dic, suffix") << D << "столица больница"
                                     << "*ница" << false << false << 100 << 0 << 8 << 8;
        // DIC matches whole words, so "а" is not found inside "Анна".
        QTest::newRow("dic, a word is not a letter of it") << D << "Анна и я"
                                                           << "а" << false << false << 100 << 0 << -1 << 0;
        // "коткот" is not the word "кот", so the hit is at 7.
        QTest::newRow("dic, doubled word is not the word") << D << "коткот кот"
                                                           << "кот" << false << false << 100 << 0 << 7 << 3;
        // A '$' with no word after it finds nothing.
        QTest::newRow("dic, lone dollar") << D << "кот"
                                          << "$" << false << false << 100 << 0 << -1 << 0;
        QTest::newRow("rex, groups") << R << "цена 5 руб"
                                     << "(\\d+) руб" << false << false << 100 << 0 << 5 << 5;
        QTest::newRow("rex, case aside") << R << "абв Абв"
                                         << "Абв" << false << false << 100 << 0 << 0 << 3;
        QTest::newRow("rex, @ makes case count") << R << "абв Абв"
                                                 << "@Абв" << false << false << 100 << 0 << 4 << 3;
        // From 1, "^к" matches after the break at index 3, at index 4.
        QTest::newRow("rex, ^ after a paragraph break") << R << "кот\rкит"
                                                        << "^к" << false << false << 100 << 1 << 4 << 1;
        // '^' matches at the start position itself, so from 1 the hit is at index 1 even though
        // that is mid-line.
        QTest::newRow("rex, ^ at the start position") << R << "ааа"
                                                      << "^а" << false << false << 100 << 1 << 1 << 1;
        QTest::newRow("rex, Cyrillic word boundary") << R << "котик кот"
                                                     << "\\bкот\\b" << false << false << 100 << 0 << 6 << 3;
        QTest::newRow("rex, look-behind") << R << "1 000"
                                          << "(?<=\\d) (?=\\d)" << false << false << 100 << 0 << 1 << 1;
        // Empty matches are never hits. With only empty matches possible the result is none, and
        // "\d*" passes them over to "12" at 2.
        QTest::newRow("rex, only empty matches") << R << "abc"
                                                 << "x*" << false << false << 100 << 0 << -1 << 0;
        QTest::newRow("rex, empty matches skipped") << R << "ab12"
                                                    << "\\d*" << false << false << 100 << 0 << 2 << 2;
        QTest::newRow("rex, empty pattern") << R << "abc"
                                            << "" << false << false << 100 << 0 << -1 << 0;
        // The similarity 4/12 is about 33.3%, which reaches level 33 but not 34.
        QTest::newRow("fuzzy, level 33 takes кит") << F << "кит"
                                                   << "кот" << false << false << 33 << 0 << 0 << 3;
        QTest::newRow("fuzzy, level 34 does not") << F << "кит"
                                                  << "кот" << false << false << 34 << 0 << -1 << 0;
        QTest::newRow("fuzzy, level 100 up to case") << F << "пёс, КОТ."
                                                     << "кот" << false << false << 100 << 0 << 5 << 3;
        // For find, the hyphen splits "кот-кот", so from 1 the hit is the second half at 4.
        QTest::newRow("fuzzy, hyphen splits words") << F << "кот-кот"
                                                    << "кот" << false << false << 100 << 1 << 4 << 3;
        QTest::newRow("fuzzy, one letter at the end") << F << "ты и я"
                                                      << "я" << false << false << 100 << 0 << 5 << 1;
        // Level 0 takes any word. The ';' and the blank are skipped, so the hit is "пёс" at 2.
        QTest::newRow("fuzzy, level 0 takes any word") << F << "; пёс"
                                                       << "кот" << false << false << 0 << 0 << 2 << 3;
    }
    void findsFromAPosition()
    {
        QFETCH(SearchMode, mode);
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(bool, matchCase);
        QFETCH(bool, wholeWords);
        QFETCH(int, level);
        QFETCH(int, from);
        QFETCH(int, pos);
        QFETCH(int, length);
        SearchEngine engine(request(mode, pattern, matchCase, wholeWords, level), text);
        const std::optional<SearchHit> hit = engine.find(from);
        QCOMPARE(hit ? int(hit->match.pos) : -1, pos);
        if (hit) QCOMPARE(int(hit->match.length), length);
        // No row expects error text; only an invalid expression sets it.
        QCOMPARE(engine.errorText(), QString());
    }

    void reportsAnInvalidExpressionWithoutItsCaseMark()
    {
        SearchEngine engine(request(SearchMode::Rex, "@("), "abc");
        QVERIFY(!engine.find(0));
        // The error text names the pattern without its leading '@'.
        QCOMPARE(engine.errorText(), QStringLiteral("Некорректное регулярное выражение: ("));
    }

    void counts_data()
    {
        QTest::addColumn<SearchMode>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("wholeWords");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("count");
        // Matches do not overlap, so "аа" counts twice in "аааа", not three times.
        QTest::newRow("normal, no overlaps") << SearchMode::Normal << "аааа"
                                             << "аа" << false << 100 << 2;
        QTest::newRow("normal, whole words") << SearchMode::Normal << "кот котик Кот."
                                             << "кот" << true << 100 << 2;
        QTest::newRow("extended, paragraphs") << SearchMode::Extended << "а\rб\rв"
                                              << "#13" << false << 100 << 2;
        QTest::newRow("dic, prefix") << SearchMode::Dic << "котик, кот и кит"
                                     << "кот*" << false << 100 << 2;
        // '^' matches at every start position, so "^а" counts 3 in "ааа".
        QTest::newRow("rex, ^ at every start") << SearchMode::Rex << "ааа"
                                               << "^а" << false << 100 << 3;
        QTest::newRow("rex, digits") << SearchMode::Rex << "a1 b22 c333"
                                     << "\\d+" << false << 100 << 3;
        // Counting splits the hyphenated word into two halves that each match. The list below
        // treats the same word as one.
        QTest::newRow("fuzzy, halves of a hyphenated word") << SearchMode::Fuzzy << "кот-кот"
                                                            << "кот" << false << 100 << 2;
        QTest::newRow("normal, empty pattern") << SearchMode::Normal << "аааа"
                                               << "" << false << 100 << 0;
    }
    void counts()
    {
        QFETCH(SearchMode, mode);
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(bool, wholeWords);
        QFETCH(int, level);
        QFETCH(int, count);
        QCOMPARE(int(SearchEngine(request(mode, pattern, false, wholeWords, level), text).count()), count);
    }

    void listsAllMatches_data()
    {
        QTest::addColumn<SearchMode>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("level");
        QTest::addColumn<QStringList>("items");
        const auto D = SearchMode::Dic, R = SearchMode::Rex, F = SearchMode::Fuzzy;
        // The list gives each matching word lower-cased.
        QTest::newRow("fuzzy, lower-cased words") << F << "кот, кит; КОТ."
                                                  << "кот" << 100 << QStringList{"кот", "кот"};
        QTest::newRow("fuzzy, hyphenated word is one") << F << "кот-кот"
                                                       << "кот" << 100 << QStringList{};
        // As one word, "кот-кот" reaches 75 (its similarity to "кот" is 0.75) but not 100, so it
        // is listed only at 75.
        QTest::newRow("fuzzy, hyphenated word at 75") << F << "кот-кот"
                                                      << "кот" << 75 << QStringList{"кот-кот"};
        // The list shows the words of a DIC match joined by one blank, whatever gap the text had.
        QTest::newRow("dic, words joined by one blank")
            << D << "красная  роза"
            << "красная роза" << 100 << QStringList{"красная роза"};
        // A paragraph break inside a listed DIC match is shown as ¶.
        QTest::newRow("dic, paragraph mark shown")
            << D << "кот\rпёс"
            << "кот *" << 100 << QStringList{QString::fromUtf16(u"кот \u00B6")};
        QTest::newRow("dic, case-sensitive") << D << "Кот кот"
                                             << "$Кот" << 100 << QStringList{"Кот"};
        QTest::newRow("dic, empty template") << D << "кот"
                                             << "" << 100 << QStringList{};
        QTest::newRow("rex, every match") << R << "a1 b22"
                                          << "\\d+" << 100 << QStringList{"1", "22"};
    }
    void listsAllMatches()
    {
        QFETCH(SearchMode, mode);
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(int, level);
        QFETCH(QStringList, items);
        QCOMPARE(SearchEngine(request(mode, pattern, false, false, level), text).allMatches(), items);
    }

    void replacesAll_data()
    {
        QTest::addColumn<SearchMode>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("newCaret");
        QTest::addColumn<int>("replaced");
        const auto N = SearchMode::Normal, E = SearchMode::Extended, D = SearchMode::Dic, R = SearchMode::Rex,
                   F = SearchMode::Fuzzy;
        // The caret at 11 is the end of the text. Each of the two matches shrinks by 2, so the
        // caret ends at 7.
        QTest::newRow("normal, case aside, caret follows") << N << "Aaa bbb aAA"
                                                           << "aaa"
                                                           << "x" << false << 11 << "x bbb x" << 7 << 2;
        // With letter case counted nothing matches, so the text and the caret stay as they are.
        QTest::newRow("normal, case counts") << N << "Aaa bbb aAA"
                                             << "aaa"
                                             << "x" << true << 11 << "Aaa bbb aAA" << 11 << 0;
        // Caret 4 lies inside "cd" at 3–4. It moves to 6, the end of "xyz".
        QTest::newRow("normal, caret inside a match") << N << "ab cd"
                                                      << "cd"
                                                      << "xyz" << false << 4 << "ab xyz" << 6 << 1;
        QTest::newRow("extended, paragraph breaks") << E << "а\rб"
                                                    << "#13"
                                                    << "#32" << false << 0 << "а б" << 0 << 1;
        QTest::newRow("rex, groups") << R << "цена 5 руб"
                                     << "(\\d+) руб"
                                     << "$1 рублей" << false << 0 << "цена 5 рублей" << 0 << 1;
        // With group 1 = "42": "$&" gives 42 and "$$" gives $. "$7" gives nothing, since there is
        // no such group. "$10" gives group 1 followed by "0", so 420. "$x" drops the '$' and keeps
        // x.
        QTest::newRow("rex, template pieces")
            << R << "42"
            << "(\\d+)"
            << "[$&|$$|$7|$10|$x]" << false << 0 << "[42|$||420|x]" << 0 << 1;
        QTest::newRow("rex, look-around") << R << "1 000 000"
                                          << "(?<=\\d) (?=\\d)" << QString(QChar(0xA0)) << false << 0
                                          << QString::fromUtf16(u"1\u00A0000\u00A0000") << 0 << 2;
        // In REX mode '#' is literal and does not start a comment as it does in DIC.
        QTest::newRow("rex, # is no comment") << R << "#5 и #12"
                                              << "#(\\d+)"
                                              << "№$1" << false << 0 << "№5 и №12" << 0 << 2;
        // "\K" leaves "руб" out of the match, so only the dot is replaced.
        QTest::newRow("rex, \\K") << R << "5 руб. и 7 руб."
                                  << "руб\\K\\."
                                  << "" << false << 0 << "5 руб и 7 руб" << 0 << 2;
        // The DIC replacement adds no blank of its own, so "мой кот" becomes "мой кошка".
        QTest::newRow("dic, no blank added") << D << "мой кот"
                                             << "кот"
                                             << "кошка" << false << 0 << "мой кошка" << 0 << 1;
        // Only the prefix is replaced: "Красн" becomes "син" and the rest of the word, "ая",
        // stays.
        QTest::newRow("dic, prefix keeps the rest") << D << "Красная площадь"
                                                    << "красн*"
                                                    << "син" << false << 0 << "синая площадь" << 0 << 1;
        QTest::newRow("fuzzy") << F << "кит и кот"
                               << "кот"
                               << "пёс" << false << 0 << "пёс и пёс" << 0 << 2;
    }
    void replacesAll()
    {
        QFETCH(SearchMode, mode);
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(QString, replacement);
        QFETCH(bool, matchCase);
        QFETCH(int, caret);
        QFETCH(QString, result);
        QFETCH(int, newCaret);
        QFETCH(int, replaced);
        SearchEngine engine(
            request(mode, pattern, matchCase, false, mode == SearchMode::Fuzzy ? 33 : 100, replacement),
            text);
        // count starts at −1 so that a value of 0 proves replaceAll wrote it. position carries the
        // caret in and the moved caret out.
        qsizetype count = -1;
        qsizetype position = caret;
        QCOMPARE(engine.replaceAll(&count, &position), result);
        QCOMPARE(int(position), newCaret);
        QCOMPARE(int(count), replaced);
    }

    void writesReports()
    {
        // Report headers use the file name given and end in a blank line, with CRLF line ends.
        QCOMPARE(countReport("t.txt", "аа", 2),
                 QStringLiteral("# Подсчет совпадений в \"t.txt\"\r\n\r\nаа - 2"));
        QCOMPARE(allMatchesReport("t.txt", {"кот", "кот"}),
                 QStringLiteral("# Все подходящие из \"t.txt\"\r\n\r\nкот\r\nкот\r\n"));
    }

    // The progress callback raises the stop flag on its second call, and the list keeps the two
    // items found by then.
    void stopsALongListWhenAsked()
    {
        std::atomic_bool stop{false};
        LoopControl control;
        control.stop = &stop;
        int steps = 0;
        control.progress = [&](qsizetype, qsizetype) {
            if (++steps == 2) stop = true;
        };
        QCOMPARE(SearchEngine(request(SearchMode::Rex, "\\d"), "1 2 3 4").allMatches(control),
                 QStringList({"1", "2"}));
    }

    // SuperMatch takes a 1-based start and returns a 1-based position. An empty match gives "" at
    // position 0.
    void superMatch_data()
    {
        QTest::addColumn<bool>("regex");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("matched");
        QTest::addColumn<int>("position");
        QTest::newRow("case-sensitive") << true << "абв Абв"
                                        << "@Абв" << 1 << "Абв" << 5;
        QTest::newRow("case aside") << true << "абв Абв"
                                    << "Абв" << 1 << "абв" << 1;
        // From 2, the "к" after the break at index 3 sits at index 4, reported as 5.
        QTest::newRow("^ after a break") << true << "кот\rкит"
                                         << "^к" << 2 << "к" << 5;
        QTest::newRow("word boundary") << true << "котик кот"
                                       << "\\bкот\\b" << 1 << "кот" << 7;
        // "x*" matches only empty text, which comes back as "" at 0.
        QTest::newRow("empty match") << true << "abc"
                                     << "x*" << 1 << "" << 0;
        QTest::newRow("template") << false << "номер #5."
                                  << "##5" << 1 << "#5." << 7;
        // Starting at 2 passes the first "кот", so the hit is the one at index 6, reported as 7.
        QTest::newRow("template from a start") << false << "кот и кот"
                                               << "кот" << 2 << "кот" << 7;
    }
    void superMatch()
    {
        QFETCH(bool, regex);
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(int, start);
        QFETCH(QString, matched);
        QFETCH(int, position);
        const SuperMatchResult result =
            regex ? SuperMatchRex(text, pattern, start) : SuperMatchTemplate(text, pattern, start);
        QCOMPARE(result.text, matched);
        QCOMPARE(int(result.position), position);
    }
};

QTEST_GUILESS_MAIN(SearchEngineTest)
#include "tst_searchengine.moc"
