/*
 * Checks ReplacementTemplate through Regex::replaceAll and through expand on a single match. $&
 * and $0 give the whole match, and $ followed by a digit takes exactly one digit. ${...} takes a
 * number or a name, and $$ gives one dollar. $`, $' and $_ give the subject before the match,
 * after it, and whole, and $+ gives the highest group that took part. A dollar not followed by any
 * of these is dropped and the text after it stays, while backslashes are ordinary. The literal
 * checks show when a template needs no match at all.
 */
#include <QTest>

#include "common/Regex.h"
#include "common/ReplacementTemplate.h"

using namespace vocitor::common;

class ReplacementTemplateTest : public QObject
{
    Q_OBJECT
private slots:
    void replaceAll_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("expected");

        // "$7" has no group and gives nothing. "$10" is group 1 followed by "0", giving "420", and
        // "$x" drops the dollar and keeps "x".
        QTest::newRow("every form at once") << "(\\d+)"
                                            << "42"
                                            << "[$&|$$|$7|$10|$x]"
                                            << "[42|$||420|x]";
        QTest::newRow("group 1") << "(\\d+) руб"
                                 << "цена 5 руб"
                                 << "$1 рублей"
                                 << "цена 5 рублей";
        QTest::newRow("groups swapped") << "(\\w+) (\\w+)"
                                        << "кот пёс"
                                        << "$2 $1"
                                        << "пёс кот";
        QTest::newRow("$0 is the whole match") << "о"
                                               << "кот"
                                               << "<$0>"
                                               << "к<о>т";
        // Only one digit follows the dollar, so with ten groups "$10" is still group 1 plus "0",
        // giving "a0". Group 10 needs braces.
        QTest::newRow("group 9 and a digit") << "(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)"
                                             << "abcdefghij"
                                             << "$9$10"
                                             << "ia0";
        QTest::newRow("group 10 in braces") << "(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)"
                                            << "abcdefghij"
                                            << "${10}"
                                            << "j";
        QTest::newRow("group that did not take part") << "(а)|(б)"
                                                      << "б"
                                                      << "[$1]"
                                                      << "[]";
        QTest::newRow("named group") << "(?<число>\\d+) шт"
                                     << "5 шт"
                                     << "${число} штук"
                                     << "5 штук";
        QTest::newRow("unknown name") << "(?<n>\\d)"
                                      << "5"
                                      << "[${m}]"
                                      << "[]";
        // An unterminated or empty brace drops only the dollar and leaves the rest as text.
        QTest::newRow("unterminated brace") << "(\\d)"
                                            << "5"
                                            << "${1"
                                            << "{1";
        QTest::newRow("empty braces") << "(\\d)"
                                      << "5"
                                      << "${}"
                                      << "{}";
        QTest::newRow("before, after, whole input") << "б"
                                                    << "абв"
                                                    << "[$`|$'|$_]"
                                                    << "а[а|в|абв]в";
        // $` takes the text before the match from the original subject, not from the replaced
        // output, so the second match gives "(б)".
        QTest::newRow("before is the whole subject's") << "б"
                                                       << "бб"
                                                       << "($`)"
                                                       << "()(б)";
        // The first match "а" took part in group 1 only, since the optional group 2 did not match.
        // The second match "б" took part in group 3, so $+ gives "а", then "б".
        QTest::newRow("highest group that took part") << "(а)(х)?|(б)"
                                                      << "аб"
                                                      << "<$+>"
                                                      << "<а><б>";
        QTest::newRow("$+ without groups") << "а"
                                           << "а"
                                           << "<$+>"
                                           << "<>";
        QTest::newRow("$ at the end") << "а"
                                      << "а"
                                      << "1$"
                                      << "1$";
        // A dollar before a surrogate pair is dropped, and the pair is kept whole.
        QTest::newRow("$ before a surrogate pair") << "а"
                                                   << "а"
                                                   << "$\U0001F600"
                                                   << "\U0001F600";
        QTest::newRow("backslashes stay") << "(а)"
                                          << "а"
                                          << "\\1\\n"
                                          << "\\1\\n";
        QTest::newRow("empty replacement deletes") << "о"
                                                   << "кот"
                                                   << ""
                                                   << "кт";
    }
    void replaceAll()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, subject);
        QFETCH(QString, replacement);
        QFETCH(QString, expected);
        const Regex regex(pattern);
        QVERIFY2(regex.isValid(), qPrintable(regex.errorText()));
        QCOMPARE(regex.replaceAll(subject, ReplacementTemplate(replacement)), expected);
    }

    // A template counts as literal when it has no reference to the match. literalText then
    // resolves $$ and $x as replaceAll would. It is empty for non-literal templates, and text()
    // always returns the source unchanged.
    void literalTemplates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("literal");
        QTest::addColumn<QString>("literalText");
        QTest::newRow("plain") << "кот" << true << "кот";
        QTest::newRow("dollars resolved") << "$$5 $x" << true << "$5 x";
        QTest::newRow("empty") << "" << true << "";
        QTest::newRow("group") << "a$1" << false << "";
        QTest::newRow("named") << "${n}" << false << "";
    }
    void literalTemplates()
    {
        QFETCH(QString, text);
        QFETCH(bool, literal);
        QFETCH(QString, literalText);
        const ReplacementTemplate tpl(text);
        QCOMPARE(tpl.isLiteral(), literal);
        QCOMPARE(tpl.literalText(), literalText);
        QCOMPARE(tpl.text(), text);
    }

    // A single match found in place is expanded with its context, not re-matched on its own text.
    void expandOneMatchInContext()
    {
        const QString subject = QStringLiteral("цена 1 000 руб");
        const RegexMatch m = Regex(QStringLiteral("(?<=\\d) (?=\\d)")).match(subject);
        QVERIFY(m.isValid());
        // The space sits at offset 6 of "цена 1 000 руб", so $` gives "цена 1", text taken from
        // the subject around the match. Expanding an invalid default RegexMatch gives an empty
        // string.
        QCOMPARE(m.capturedStart(), 6);
        QCOMPARE(ReplacementTemplate(QStringLiteral("[$`]")).expand(m), QStringLiteral("[цена 1]"));
        QCOMPARE(ReplacementTemplate(QStringLiteral("x")).expand(RegexMatch()), QString());
    }
};

QTEST_GUILESS_MAIN(ReplacementTemplateTest)
#include "tst_replacementtemplate.moc"
