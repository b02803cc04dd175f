/*
 * Checks the dictionary replacement engines by running rule lists over texts and comparing the
 * output text and the changed flag. The data slots build tables of rows, and their paired slots
 * read each row back with QFETCH. Other slots check the observer callbacks, progress reporting and
 * the stop flag, and text that no fragment covers. dictionaryFiles writes encoded files into the
 * temporary folder the test object owns, loads them as one set, and runs Filter on hashed sets and
 * Filter0 on plain ones.
 */
#include <QTemporaryDir>
#include <QTest>

#include "common/TextCodec.h"
#include "dictionaries/DicFilter.h"
#include "dictionaries/DictionarySet.h"
#include "dictionaries/RuleObserver.h"

using namespace vocitor::dictionaries;
using vocitor::common::Encoding;
namespace TextCodec = vocitor::common::TextCodec;

namespace {

// Turns each ruleApplied call into one "index [line] count" string, so a test can compare the
// whole callback sequence in one QCOMPARE.
struct Recorder : RuleObserver
{
    QStringList events;
    void ruleApplied(qsizetype index, const QString& line, qsizetype count) override
    {
        events << QStringLiteral("%1 [%2] %3").arg(index).arg(line).arg(count);
    }
};

// Fragments of `text` cut after every CR LF, as the reading cutter does at paragraph ends.
QList<DicFragment> paragraphs(const QString& text)
{
    QList<DicFragment> fragments;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(QStringLiteral("\r\n"), start);
        // End moves past the CR LF, or to the end of the text when none is left. For example,
        // "a\r\nb" gives {0, 3, "a\r\n"} and then {3, 1, "b"}.
        end = end < 0 ? text.size() : end + 2;
        fragments.append({start, end - start, text.sliced(start, end - start)});
        start = end;
    }
    return fragments;
}

// Ends the sort prefix of a dictionary line. The "sort prefixes are dropped" row shows that the
// digits and this character are removed before the rule is read.
const QString sortKeyEnd(QChar(3));

} // namespace

// The plain engine, its variant for long texts, and both engines on dictionaries read from files.
class DicFilter0Test : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;

    // Encodes text with TextCodec, with or without a byte-order mark. If the open fails, QVERIFY
    // records the failure and returns from this helper only, without writing.
    void write(const QString& name, const QString& text, Encoding encoding, bool withMark)
    {
        QFile file(m_home.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(TextCodec::encode(text, encoding, withMark));
    }

private slots:
    void filter0_data()
    {
        QTest::addColumn<QStringList>("dic");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("changed");

        QTest::newRow("punctuation around words stays") << QStringList{"кот=кошка"} << "Кот, ты где? Вот кот!"
                                                        << "кошка, ты где? Вот кошка!" << true;
        QTest::newRow("whole word boundaries") << QStringList{"ка=КА"} << "ка, кака (ка)"
                                               << "КА, кака (КА)" << true;
        QTest::newRow("suffix rule") << QStringList{"*мот=МОТ"} << "бегемот мотор"
                                     << "бегеМОТ мотор" << true;
        QTest::newRow("prefix rule") << QStringList{"мот*=МОТ"} << "мотор бегемот"
                                     << "МОТор бегемот" << true;
        QTest::newRow("infix rule") << QStringList{"*мот*=МОТ"} << "мотор бегемот мотомот"
                                    << "МОТор бегеМОТ МОТоМОТ" << true;
        QTest::newRow("$ case-sensitive") << QStringList{"$Кот=Барсик"} << "Кот кот КОТ"
                                          << "Барсик кот КОТ" << true;
        // Blanks before "$" stop it from marking the rule case-sensitive, so both "Кот" and "кот"
        // are replaced.
        QTest::newRow("$ after blanks ignores case") << QStringList{"  $Кот=x"} << "Кот кот"
                                                     << "x x" << true;
        // "#кот=пёс" leaves кот alone, "##5" matches the text "#5", and "#ёж=ЁЖ##" still turns ёж
        // into "ЁЖ##".
        QTest::newRow("comment and escapes") << QStringList{"#кот=пёс", "##5=пять", "#ёж=ЁЖ##"} << "кот #5 ёж"
                                             << "кот пять ЁЖ##" << true;
        QTest::newRow("separators: :: before U+0006 before =")
            << QStringList{QStringLiteral("а::б\u0006в"), QStringLiteral("г\u0006д=е")} << "а г"
            << QStringLiteral("б\u0006в д=е") << true;
        // Only the word goes, so the comma stays and both blanks around the second кот remain.
        QTest::newRow("empty replacement leaves punctuation") << QStringList{"кот="} << "Вот кот, и кот идёт"
                                                              << "Вот , и  идёт" << true;
        // A phrase without stars matches across a blank but not across CR LF.
        QTest::newRow("phrase without stars") << QStringList{"кот пёс=друзья"} << "кот пёс, кот\r\nпёс"
                                              << "друзья, кот\r\nпёс" << true;
        // The lone "*" takes the line break. The CR ends up between the replacement words, and the
        // LF is gone.
        QTest::newRow("star word matches a line break")
            << QStringList{"кот * пёс=кошка собака"} << "кот\r\nпёс"
            << "кошка \r собака" << true;
        QTest::newRow("star word keeps its word") << QStringList{"кот * пёс=кошка собака"} << "кот Мурзик пёс"
                                                  << "кошка Мурзик собака" << true;
        // Words other than "*" cannot match across a line break, so nothing changes and the flag
        // stays false.
        QTest::newRow("other words do not match a line break")
            << QStringList{"кот * пёс=x y"} << "кот рыжий\r\nпёс"
            << "кот рыжий\r\nпёс" << false;
        // Pattern words with no replacement word become empty, so пёс is deleted while the word
        // the star matched stays.
        QTest::newRow("suffix first, missing replacement words")
            << QStringList{"*мот * пёс=МОТ"} << "бегемот рыжий пёс"
            << "бегеМОТ рыжий " << true;
        // "*ий" matches only when the word ends right before the next blank. The second "рыжий,"
        // is followed by a comma, so that phrase is left as is.
        QTest::newRow("middle suffix word ends strictly")
            << QStringList{"кот *ий пёс=a b c"} << "кот рыжий пёс, кот рыжий, пёс"
            << "a рыжb c, кот рыжий, пёс" << true;
        // The trailing "*" consumes the blank after кот, so X is joined directly to рыжий.
        QTest::newRow("a trailing lone star is a blank's prefix") << QStringList{"кот *=X"} << "кот рыжий"
                                                                  << "Xрыжий" << true;
        QTest::newRow("inserted text is not searched again") << QStringList{"кот=кот кот"} << "кот"
                                                             << "кот кот" << true;
        QTest::newRow("later rules see inserted text") << QStringList{"а=б", "б=в"} << "а"
                                                       << "в" << true;
        // Each rule goes once over the whole text, so a second rule finds what the first one wrote.
        QTest::newRow("a pair of a suffix and a word rule") << QStringList{"*ок=ок!", "ок=ок!"} << "ок"
                                                            << "ок!!" << true;
        // The point right after a replacement counts as a word start, so the second "ко" also
        // matches.
        QTest::newRow("boundary after a replacement") << QStringList{"ко*=-"} << "коко"
                                                      << "--" << true;
        // A pattern made only of stars matches those stars as text. "****" therefore keeps its
        // fourth star after the replacement.
        QTest::newRow("stars only") << QStringList{"***=звёзды"} << "а *** б **** в"
                                    << "а звёзды б звёзды* в" << true;
        QTest::newRow("$ and stars only") << QStringList{"$**=две"} << "а ** б"
                                          << "а две б" << true;
        // A lone "*", "$*", "$" and a line without "=" are all skipped, so the text stays
        // unchanged.
        QTest::newRow("lone stars and $ alone ignored")
            << QStringList{"*=x", "$*=y", "$=z", "кот"} << "кот $ *"
            << "кот $ *" << false;
        // After its prefix is removed, the second line is "#кот=x", a comment, so only the phrase
        // rule applies.
        QTest::newRow("sort prefixes are dropped")
            << QStringList{"990000000001" + sortKeyEnd + "кот пёс=друзья",
                           "996000000000" + sortKeyEnd + "#кот=x"}
            << "кот пёс кот"
            << "друзья кот" << true;
        // Collapsing tabs and runs of blanks into one space does not count as a change.
        QTest::newRow("blanks made single without rules") << QStringList{} << "а\t\tб   в"
                                                          << "а б в" << false;
        QTest::newRow("empty") << QStringList{"кот=пёс"} << ""
                               << "" << false;
    }
    void filter0()
    {
        QFETCH(QStringList, dic);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QFETCH(bool, changed);
        // The flag starts as the opposite of the expected value, so the row fails unless Filter0
        // writes it.
        bool textChanged = !changed;
        QCOMPARE(Filter0(text, dic, {}, nullptr, nullptr, &textChanged), expected);
        QCOMPARE(textChanged, changed);
    }

    // Lines are reported without their sort prefixes, and the count is the number of matches (кот
    // twice). "Пёс" matches "пёс" regardless of case. The comment line and the rule that matches
    // nothing produce no event.
    void observerCountsRulesAsWritten()
    {
        Recorder recorder;
        const QStringList dic{"992000000001" + sortKeyEnd + "Пёс=собака",
                              "996000000000" + sortKeyEnd + "кот=кошка", "# x", "зебра=x"};
        QCOMPARE(Filter0("кот пёс кот", dic, {}, nullptr, &recorder), "кошка собака кошка");
        QCOMPARE(recorder.events, QStringList({"0 [Пёс=собака] 1", "1 [кот=кошка] 2"}));
    }

    // Progress is reported after each rule with the total of 3. Setting stop at done == 2 keeps
    // the third rule from running, so the result is "в", not "г".
    void progressAndStopBetweenRules()
    {
        std::atomic_bool stop = false;
        QList<qsizetype> seen;
        DicOptions options;
        options.progress = [&](qsizetype done, qsizetype total) {
            QCOMPARE(total, 3);
            seen << done;
            stop = done == 2;
        };
        QCOMPARE(Filter0("а", {"а=б", "б=в", "в=г"}, options, &stop), "в");
        QCOMPARE(seen, QList<qsizetype>({1, 2}));
    }

    void bigText_data()
    {
        QTest::addColumn<QStringList>("dic");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("changed");
        QTest::newRow("every fragment") << QStringList{"кот=пёс"} << "кот.\r\nкот.\r\nкот"
                                        << "пёс.\r\nпёс.\r\nпёс" << true;
        QTest::newRow("blanks made single in every fragment") << QStringList{} << "а\t б\r\nв  г"
                                                              << "а б\r\nв г" << false;
        // Each fragment is filtered on its own, so the star cannot join words from two fragments.
        QTest::newRow("a star word stays in its fragment") << QStringList{"кот * пёс=x y"} << "кот\r\nпёс"
                                                           << "кот\r\nпёс" << false;
    }
    void bigText()
    {
        QFETCH(QStringList, dic);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QFETCH(bool, changed);
        bool textChanged = !changed;
        QCOMPARE(Filter0ForBigText(text, paragraphs(text), dic, {}, nullptr, nullptr, &textChanged),
                 expected);
        QCOMPARE(textChanged, changed);
    }

    // Here progress counts fragments, not rules. After stop is set at the first fragment, the
    // other two are copied back unchanged.
    void bigTextKeepsTheRestWhenStopped()
    {
        const QString text = QStringLiteral("кот.\r\nкот.\r\nкот.");
        std::atomic_bool stop = false;
        DicOptions options;
        QList<qsizetype> seen;
        options.progress = [&](qsizetype done, qsizetype total) {
            QCOMPARE(total, 3);
            seen << done;
            stop = done == 1;
        };
        bool changed = false;
        QCOMPARE(Filter0ForBigText(text, paragraphs(text), {"кот=пёс"}, options, &stop, nullptr, &changed),
                 "пёс.\r\nкот.\r\nкот.");
        QCOMPARE(seen, QList<qsizetype>({1}));
        QVERIFY(changed);

        // Stopped inside the first fragment: its remaining rules and the other fragments are left out.
        stop = true;
        // Even with stop already set before the call, the first rule still runs on the first
        // fragment.
        QCOMPARE(Filter0ForBigText(text, paragraphs(text), {"кот=пёс", "пёс=ёж"}, {}, &stop),
                 "пёс.\r\nкот.\r\nкот.");
    }

    // The "{{Voice}}" prefix, at offsets 0 to 8, is outside both fragments and is copied
    // unchanged.
    void bigTextKeepsWhatNoFragmentCovers()
    {
        const QString text = QStringLiteral("{{Voice}}кот кот");
        const QList<DicFragment> fragments{{9, 4, "кот "}, {13, 3, "кот"}};
        QCOMPARE(Filter0ForBigText(text, fragments, {"кот=пёс"}), "{{Voice}}пёс пёс");
    }

    void dictionaryFiles_data()
    {
        QTest::addColumn<bool>("hashed");
        QTest::addColumn<bool>("sortRules");
        QTest::addColumn<QString>("expected");
        // Hashed output starts with a blank. With sorting, "кот бежит" runs before "кот", giving
        // "котик бежит". In file order, "кот=кошка" runs first, so the phrase no longer matches.
        QTest::newRow("hashed, sorted") << true << true << " кошка, собака, ёжик и бегеМОТ. котик бежит";
        QTest::newRow("hashed, file order") << true << false << " кошка, собака, ёжик и бегеМОТ. кошка бежит";
        QTest::newRow("plain, sorted") << false << true << "кошка, собака, ёжик и бегеМОТ. котик бежит";
        QTest::newRow("plain, file order") << false << false << "кошка, собака, ёжик и бегеМОТ. кошка бежит";
    }
    void dictionaryFiles()
    {
        QFETCH(bool, hashed);
        QFETCH(bool, sortRules);
        QFETCH(QString, expected);
        QVERIFY(m_home.isValid());
        // The files cover ANSI with CR LF, UTF-8 with and without a mark, UTF-16 LE with bare CR,
        // and UTF-16 BE. other.rex has a different extension than ".dic".
        write("ansi.dic", "кот=кошка\r\n# пёс=x\r\n", Encoding::Ansi, false);
        write("utf8.dic", "пёс=собака\n", Encoding::Utf8, false);
        write("mark8.dic", "$Ёж=ёжик\n", Encoding::Utf8, true);
        write("le.dic", "*мот=МОТ\r", Encoding::Utf16LE, true);
        write("be.dic", "кот бежит=котик бежит\r\n", Encoding::Utf16BE, true);
        write("other.rex", "кот=x\n", Encoding::Utf8, false);

        const QStringList dic = LoadDictionarySet("ansi.dic|utf8.dic|mark8.dic|le.dic|be.dic|other.rex",
                                                  ".dic", m_home.path(), sortRules, hashed);
        QCOMPARE(dic.size(), 6);
        const QString text = QStringLiteral("Кот, пёс, Ёж и бегемот. Кот бежит");
        DicOptions options;
        options.sortRules = sortRules;
        QCOMPARE(hashed ? Filter(text, dic, options) : Filter0(text, dic, options), expected);
    }
};

QTEST_GUILESS_MAIN(DicFilter0Test)
#include "tst_dicfilter0.moc"
