/*
 * Checks the hashed DIC engine through its public pieces. It covers whole texts with the changed
 * flag, rule order with and without sorting, the candidate keys looked up for a word and the items
 * the rule table stores. It also covers word splitting and joining, in-word replacement,
 * lower-casing, long words, the observer, and progress with stop. Each data-driven case pairs a
 * _data table with a function that runs it. Filter's output starts with a blank before the first
 * word.
 */
#include <QTest>

#include "common/LowerCase.h"
#include "dictionaries/DicFilter.h"
#include "dictionaries/DicPattern.h"
#include "dictionaries/DicRuleTable.h"
#include "dictionaries/DicWordSteps.h"
#include "dictionaries/RuleObserver.h"

using namespace vocitor::dictionaries;

namespace {

// Records each applied rule as "index [line] count"; ruleSkipped keeps its default and records
// nothing.
struct Recorder : RuleObserver
{
    QStringList events;
    void ruleApplied(qsizetype index, const QString& line, qsizetype count) override
    {
        events << QStringLiteral("%1 [%2] %3").arg(index).arg(line).arg(count);
    }
};

// Ends the numeric sort prefix that the rows built with it put in front of a rule.
const QString sortKeyEnd(QChar(3));

} // namespace

// The hashed engine: the rule table, the candidate keys of a word, and whole texts.
class DicFilterTest : public QObject
{
    Q_OBJECT
private slots:
    void filter_data()
    {
        QTest::addColumn<QStringList>("dic");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("changed");

        // Punctuation stays around the replaced word, and "Кот" matches the key "кот" because keys
        // without "$" ignore case.
        QTest::newRow("punctuation around words stays") << QStringList{"кот=кошка"} << "Кот, ты где? Вот кот!"
                                                        << " кошка, ты где? Вот кошка!" << true;
        QTest::newRow("quotes and brackets") << QStringList{"кот=кошка"} << "«Кот» (кот) кот-"
                                             << " «кошка» (кошка) кошка-" << true;
        // The key keeps its comma, so "кот,»" matches while the bare "кот" after it does not.
        QTest::newRow("a key with punctuation") << QStringList{"кот,=X"} << "кот,» кот"
                                                << " X» кот" << true;
        QTest::newRow("suffix rule") << QStringList{"*мот=МОТ"} << "бегемот мотор"
                                     << " бегеМОТ мотор" << true;
        QTest::newRow("prefix rule") << QStringList{"мот*=МОТ"} << "мотор бегемот"
                                     << " МОТор бегемот" << true;
        // "*мот*" replaces every occurrence inside a word: "мотомот" becomes "МОТоМОТ".
        QTest::newRow("infix rule, every occurrence") << QStringList{"*мот*=МОТ"} << "мотор бегемот мотомот"
                                                      << " МОТор бегеМОТ МОТоМОТ" << true;
        // "$Кот" matches only that exact spelling; "кот" and "КОТ" stay.
        QTest::newRow("$ whole word") << QStringList{"$Кот=Барсик"} << "Кот кот КОТ"
                                      << " Барсик кот КОТ" << true;
        QTest::newRow("$ lower case") << QStringList{"$кот=x"} << "Кот кот"
                                      << " Кот x" << true;
        QTest::newRow("$ with a leading star") << QStringList{"$*Мот=X"} << "БегеМот бегемот"
                                               << " БегеX бегемот" << true;
        QTest::newRow("$ with a trailing star") << QStringList{"$Мот*=X"} << "Мотор мотор"
                                                << " Xор мотор" << true;
        // "#кот=пёс" leaves "кот" alone, "##5" is the key for "#5", and "#ёж=ЁЖ##" still replaces
        // "ёж".
        QTest::newRow("comment and escapes") << QStringList{"#кот=пёс", "##5=пять", "#ёж=ЁЖ##"} << "кот #5 ёж"
                                             << " кот пять ЁЖ##" << true;
        // None of these lines changes "кот $ —", so the flag must come back false.
        QTest::newRow("no separator, lone stars")
            << QStringList{"кот", "*=x", "$*=y", "$=z", "=w"} << "кот $ —"
            << " кот $ —" << false;
        // U+0006 wins over "::", which wins over "="; so "а=б" maps to "в" and "г" maps to "д=е".
        QTest::newRow("separators: U+0006 before :: before =")
            << QStringList{QStringLiteral("а=б\u0006в"), "г::д=е"} << "а=б г"
            << " в д=е" << true;
        // An emptied word lets the punctuation after it join the word before: "кот," vanishes and
        // leaves "Вот,".
        QTest::newRow("empty replacement glues punctuation") << QStringList{"кот="} << "Вот кот, и кот идёт"
                                                             << " Вот, и идёт" << true;
        QTest::newRow("empty replacement of the first word") << QStringList{"кот="} << "кот идёт"
                                                             << " идёт" << true;
        QTest::newRow("empty prefix replacement glues") << QStringList{"кот*="} << "Вот котик"
                                                        << " Вотик" << true;
        // A suffix rule that empties its part does not glue, so "бегемоткот" keeps its blank
        // before "идёт".
        QTest::newRow("empty suffix replacement does not") << QStringList{"*кот="} << "бегемоткот идёт"
                                                           << " бегемот идёт" << true;
        QTest::newRow("phrase") << QStringList{"нью йорк=Нью-Йорк"} << "в Нью Йорке, в нью йорк."
                                << " в Нью Йорке, в Нью-Йорк." << true;
        // The phrase wins where it fits; elsewhere the single-word rule for "кот" applies.
        QTest::newRow("a word met again where its phrase fits")
            << QStringList{"кот=кошка", "кот пёс=друзья"} << "кот спит, кот пёс, кот"
            << " кошка спит, друзья, кошка" << true;
        // A line break ends any phrase, and each line after a break begins with a blank in the
        // output.
        QTest::newRow("phrase stops at a line break")
            << QStringList{"кот пёс=друзья"} << "кот пёс\r\nкот\r\nпёс"
            << " друзья\r\n кот\r\n пёс" << true;
        QTest::newRow("phrase at the end of the text") << QStringList{"кот пёс=друзья"} << "пёс кот"
                                                       << " пёс кот" << false;
        QTest::newRow("star word keeps its word") << QStringList{"кот * пёс=кошка собака"} << "кот Мурзик пёс"
                                                  << " кошка Мурзик собака" << true;
        QTest::newRow("star word keeps a line break") << QStringList{"кот * пёс=кошка собака"} << "кот\r\nпёс"
                                                      << " кошка\r\n собака" << true;
        // Surplus replacement words come after the star's word: the first word, then "Мурзик",
        // then the rest.
        QTest::newRow("surplus replacement words")
            << QStringList{"кот * пёс=ну кошка и собака"} << "кот Мурзик пёс"
            << " ну Мурзик кошка и собака" << true;
        // With too few replacement words, "пёс" is dropped while its "!" stays.
        QTest::newRow("missing replacement words") << QStringList{"кот * пёс=кошка"} << "кот Мурзик пёс!"
                                                   << " кошка Мурзик!" << true;
        QTest::newRow("following words lower-cased") << QStringList{"кот пёс*=X Y"} << "Кот ПёсИК"
                                                     << " X Yик" << true;
        QTest::newRow("a rule applies once to a word") << QStringList{"кот*=кот-"} << "котик"
                                                       << " кот-ик" << true;
        // Rules chain: "кот" becomes "пёс", which is looked up again and becomes "ёж".
        QTest::newRow("changed words are looked up again") << QStringList{"кот=пёс", "пёс=ёж"} << "кот"
                                                           << " ёж" << true;
        QTest::newRow("stars only") << QStringList{"***=звёздочки"} << "а *** * ** б"
                                    << " а звёздочки звёздочки ** б" << true;
        // A "$" at the start of a text word is kept, not read as a case marker.
        QTest::newRow("a word that begins with $ keeps it") << QStringList{"*5*=пять"} << "$50"
                                                            << " $пять0" << true;
        // Here "*ок" runs first and its "ок!" no longer fits the whole-word rule. In the next row
        // the whole-word rule runs first, and "*ок" then still fits "ок!".
        QTest::newRow("a rule inside another applied rule's text") << QStringList{"*ок=ок!", "ок=ок!"} << "ок"
                                                                   << " ок!" << true;
        QTest::newRow("a rule around another applied rule's text") << QStringList{"ок=ок!", "*ок=ок!"} << "ок"
                                                                   << " ок!!" << true;
        QTest::newRow("a suffix rule empties the whole word") << QStringList{"*i="} << "i"
                                                              << " " << true;
        // The prefix up to U+0003 is dropped, after which the second line reads as a comment.
        QTest::newRow("sort prefixes are dropped")
            << QStringList{"992000000001" + sortKeyEnd + "кот пёс=друзья",
                           "996000000000" + sortKeyEnd + "#кот=x"}
            << "кот пёс кот"
            << " друзья кот" << true;
        // Even with no rules the spacing is rewritten. A CR becomes CR LF, a lone LF, a tab, a NUL
        // or a run of blanks becomes one blank, and the flag stays false.
        QTest::newRow("line breaks become CR LF, blanks one blank")
            << QStringList{} << QString("а  б\tв\rг\nд\r\n\r\nе") + QChar(0) + "ж"
            << " а б в\r\n г д\r\n\r\n е ж" << false;
        // Blanks alone give an empty result, not a single blank.
        QTest::newRow("blanks only") << QStringList{"кот=пёс"} << " \t  "
                                     << "" << false;
        // The leading break is dropped and the trailing CR becomes CR LF.
        QTest::newRow("a line break first") << QStringList{} << "\r\nкот\r"
                                            << " кот\r\n"
                                            << false;
        QTest::newRow("empty") << QStringList{"кот=пёс"} << ""
                               << "" << false;
    }
    void filter()
    {
        QFETCH(QStringList, dic);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QFETCH(bool, changed);
        // The flag starts opposite to the expected value, so the check proves that Filter wrote it
        // either way.
        bool textChanged = !changed;
        QCOMPARE(Filter(text, dic, {}, nullptr, nullptr, &textChanged), expected);
        QCOMPARE(textChanged, changed);
    }

    void sorting_data()
    {
        QTest::addColumn<QStringList>("dic");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("sorted");
        QTest::addColumn<QString>("unsorted");

        // One key: list order, or the heavier phrase first.
        QTest::newRow("same key") << QStringList{"кот=Z", "кот пёс=X Y"} << "кот пёс"
                                  << " X Y"
                                  << " Z пёс";
        // Several keys: key after key (the word before its stretches), or the heavier rule first.
        QTest::newRow("a heavier star phrase") << QStringList{"скот=S", "*кот рыжий=R"} << "скот рыжий"
                                               << " сR"
                                               << " S рыжий";
        // Equal weights: list order, or key order ("$" + a stretch before the stretch).
        QTest::newRow("equal weights, $ key first") << QStringList{"скот=B", "$Скот=A"} << "Скот"
                                                    << " B"
                                                    << " A";
        // Sorted keeps list order: "*ок" makes "ок!", and then "ок" makes "ок?!". Unsorted runs
        // the word key first and gets "ок!?".
        QTest::newRow("equal weights, word before star") << QStringList{"*ок=ок!", "ок=ок?"} << "ок"
                                                         << " ок?!"
                                                         << " ок!?";
    }
    void sorting()
    {
        QFETCH(QStringList, dic);
        QFETCH(QString, text);
        QFETCH(QString, sorted);
        QFETCH(QString, unsorted);
        DicOptions options;
        // A default DicOptions gives the sorted results, so sorting is on unless it is switched
        // off.
        QCOMPARE(Filter(text, dic, options), sorted);
        options.sortRules = false;
        QCOMPARE(Filter(text, dic, options), unsorted);
    }

    void candidateKeys_data()
    {
        QTest::addColumn<QStringList>("dic");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QStringList>("keys");

        const QStringList rules{"«кот»=a", "кот»=b", "кот=c",   "$Кот=d",  "*от=e",
                                "ко*=f",   "*о*=g",  "$*Кот=h", "* кот=i", "$Ко*=j"};
        // Only keys that some rule uses are listed, in the order they are tried, with "*" last.
        QTest::newRow("every kind, in order")
            << rules << "«Кот»"
            << QStringList{"«кот»", "кот»", "$Кот", "кот", "$*Кот", "$Ко*", "ко*", "*от", "*о*", "*"};
        // A lower-case word yields no "$" keys, and no rule matches a form with punctuation.
        QTest::newRow("lower case word") << rules << "кот" << QStringList{"кот", "ко*", "*от", "*о*", "*"};
        QTest::newRow("no star rules, no star keys")
            << QStringList{"кот=c", "«кот»=a"} << "«кот»" << QStringList{"«кот»", "кот"};
        // "$$" does not make a case-sensitive rule count, so its key is only found beside another one.
        QTest::newRow("$$ alone") << QStringList{"$$кот=x"} << "$кот" << QStringList{};
        QTest::newRow("$$ beside a $ rule")
            << QStringList{"$$кот=x", "$Пёс=y"} << "$кот" << QStringList{"$$кот"};
        // A word made only of punctuation is still looked up whole, trimmed to "—", and through
        // star keys.
        QTest::newRow("punctuation only")
            << QStringList{"—=тире", "-—=x", "*—*=y"} << "-—" << QStringList{"-—", "—", "*—*"};
        // A key that fits several times in one word is listed once.
        QTest::newRow("a key once") << QStringList{"*а*=x"} << "ааа" << QStringList{"*а*"};
        // A word written with a star is a stretch that a "$" key with a star can be, and is looked up as one
        // before the star keys are.
        QTest::newRow("$ star key as a stretch")
            << QStringList{"$Кот*=j", "кот=c", "$Пёс=y"} << "Кот*" << QStringList{"$Кот*", "кот"};
    }
    void candidateKeys()
    {
        QFETCH(QStringList, dic);
        QFETCH(QString, word);
        QFETCH(QStringList, keys);
        // The keys depend on the table built from these rules, not on the word alone.
        QCOMPARE(CandidateKeys(word, DicRuleTable(dic)), keys);
    }

    void tableItems()
    {
        const DicRuleTable table({"Кот=Кошка", "#кот=x", "кот пёс=b", "$Кот=c", "  КОТ :: d", "##кот=e",
                                  "992000000001" + sortKeyEnd + "кот бежит=f", QString(600, u'ы') + "=g"});
        // Each item carries a fresh 12-digit prefix and a blank. Keys without "$" are lower-cased,
        // leading blanks stay, "##" loses one "#", and the given sort prefix is replaced.
        QCOMPARE(table.items(u"кот"), QStringList({"996000000000 кот=Кошка", "992000000002 кот пёс=b",
                                                   "996000000004   кот :: d", "990000000006 кот бежит=f"}));
        QCOMPARE(table.items(u"$Кот"), QStringList({"996000000003 $Кот=c"}));
        QCOMPARE(table.items(u"#кот"), QStringList({"995000000005 #кот=e"}));
        // A capitalised "Кот" finds nothing, because keys without "$" are stored lower-cased.
        QVERIFY(table.items(u"Кот").isEmpty());
        // Items of 512 characters or more are never applied.
        QCOMPARE(table.items(QString(600, u'ы')).size(), 1);
        // The 600-character item is in the table, yet Filter leaves the word as it is.
        QCOMPARE(Filter(QString(600, u'ы'), table.ruleList()), u' ' + QString(600, u'ы'));
        // "$Кот" makes the table case-sensitive; no key has a star.
        QVERIFY(table.hasCaseSensitiveRules());
        QVERIFY(!table.hasStarRules());
    }

    void splitAndJoin_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("words");
        const QString mark(kLineBreakMark);
        QTest::newRow("blanks") << " а \t б  " << QStringList{"а", "б"};
        // A lone CR or a CR LF becomes one line-break mark, while a lone LF only separates words.
        QTest::newRow("line breaks") << "а\r\nб\rв\nг" << QStringList{"а", mark, "б", mark, "в", "г"};
        // Each empty line keeps its own mark, and a trailing CR still gives one.
        QTest::newRow("empty lines") << "\r\n\r\nа\r" << QStringList{mark, mark, "а", mark};
        QTest::newRow("blanks only") << "  \t" << QStringList{};
    }
    void splitAndJoin()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, words);
        QCOMPARE(SplitWords(text), words);
    }

    void joinWords()
    {
        const QString mark(kLineBreakMark);
        const QString glue(kGlueMark);
        // Glue joins its text to the word before without a blank. A leading mark gives nothing,
        // and a word after a break gets a leading blank.
        QCOMPARE(JoinWords({mark, "а", glue + ",", "б", mark, mark, "в", glue}), " а, б\r\n\r\n в");
        // A glued first word gets no leading blank.
        QCOMPARE(JoinWords({glue + "а", "б"}), "а б");
        QCOMPARE(JoinWords({}), "");
    }

    void replaceInWord_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("expected");
        const QString glue(kGlueMark);
        // A whole-word pattern replaces only the first occurrence, in any case.
        QTest::newRow("whole, first occurrence, any case") << "Кот-кот"
                                                           << "кот"
                                                           << "X"
                                                           << "X-кот";
        QTest::newRow("suffix, last occurrence") << "котокот"
                                                 << "*кот"
                                                 << "X"
                                                 << "котоX";
        QTest::newRow("prefix, first occurrence") << "котокот"
                                                  << "кот*"
                                                  << "X"
                                                  << "Xокот";
        QTest::newRow("infix, every occurrence") << "КОТокот"
                                                 << "*кот*"
                                                 << "X"
                                                 << "XоX";
        // A pattern made only of stars makes the replacement the whole word.
        QTest::newRow("stars only give the replacement") << "что"
                                                         << "**"
                                                         << "X"
                                                         << "X";
        // Emptying a whole word before punctuation leaves the glue mark, so the comma joins the
        // word before.
        QTest::newRow("whole, emptied, glued") << "кот,"
                                               << "кот"
                                               << "" << glue + ",";
        QTest::newRow("whole, punctuation first, not glued") << "-кот"
                                                             << "-кот"
                                                             << ""
                                                             << "";
        // Removing the dash leaves "а" with no glue mark.
        QTest::newRow("whole, punctuation only, not glued") << "а—"
                                                            << "—"
                                                            << ""
                                                            << "а";
        QTest::newRow("prefix, emptied, glued") << "котик"
                                                << "кот*"
                                                << "" << glue + "ик";
        // Emptying an infix does not glue: "*от*" in "котик" leaves "кик".
        QTest::newRow("infix, emptied, not glued") << "котик"
                                                   << "*от*"
                                                   << ""
                                                   << "кик";
        QTest::newRow("not found") << "пёс"
                                   << "кот"
                                   << ""
                                   << "пёс";
        // A word that is already glued is not glued a second time.
        QTest::newRow("glued once") << glue + "кот"
                                    << "кот"
                                    << "" << glue;
    }
    void replaceInWord()
    {
        QFETCH(QString, word);
        QFETCH(QString, pattern);
        QFETCH(QString, replacement);
        QFETCH(QString, expected);
        QCOMPARE(ReplaceInWord(word, pattern, replacement), expected);
    }

    void lowerCasingAgreesWithTheCommonOne()
    {
        // Character by character, so that the shortcut for Russian and Latin letters is checked too.
        QString lowered;
        // Covers every UTF-16 code unit, surrogates included, one at a time.
        for (char32_t c = 0; c <= 0xFFFF; ++c) {
            const QString one{QChar(char16_t(c))};
            lowerCasedInto(one, lowered);
            // A failure names the code unit in hexadecimal.
            if (lowered != vocitor::common::lowerCased(one)) QFAIL(qPrintable(QString::number(c, 16)));
        }
        for (const QString& text : {QStringLiteral("ЁЖ Ѐ Џ A Z [ @"), QStringLiteral("µ ª À"), QString()}) {
            lowerCasedInto(text, lowered);
            QCOMPARE(lowered, vocitor::common::lowerCased(text));
        }
    }

    void longWordsPassUntouched()
    {
        // With kLongWord extra letters the word is passed through untouched, though "кот*" would
        // fit it.
        const QString longWord = "кот" + QString(kLongWord, u'а');
        QCOMPARE(Filter("кот " + longWord + " кот", {"кот*=пёс"}), " пёс " + longWord + " пёс");
    }

    void observerCountsRulesAsWritten()
    {
        Recorder recorder;
        const QStringList dic{"992000000001" + sortKeyEnd + "Пёс=собака",
                              "996000000000" + sortKeyEnd + "кот=кошка", "зебра=x"};
        QCOMPARE(Filter("кот пёс кот", dic, {}, nullptr, &recorder), " кошка собака кошка");
        // Indices are list positions and lines come without their sort prefix. "кот" is reported
        // once with a count of 2, and "зебра" not at all.
        QCOMPARE(recorder.events, QStringList({"0 [Пёс=собака] 1", "1 [кот=кошка] 2"}));
    }

    void progressAndStop()
    {
        QStringList words;
        for (int i = 0; i < 3000; ++i)
            words << "кот";
        std::atomic_bool stop = false;
        QList<qsizetype> seen;
        DicOptions options;
        options.progress = [&](qsizetype done, qsizetype total) {
            QCOMPARE(total, 3000);
            seen << done;
            // The callback sets stop, so the engine stops at its first progress report.
            stop = true;
        };
        bool changed = false;
        const QString result = Filter(words.join(u' '), {"кот=пёс"}, options, &stop, nullptr, &changed);
        // The first report comes after 1024 words and the stop takes effect there: 1024 words are
        // replaced and the other 1976 are kept.
        QCOMPARE(seen, QList<qsizetype>({1024}));
        QCOMPARE(result, u' ' + (QStringList(1024, "пёс") + QStringList(3000 - 1024, "кот")).join(u' '));
        QVERIFY(changed);
    }
};

// Runs the tests under QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(DicFilterTest)
#include "tst_dicfilter.moc"
