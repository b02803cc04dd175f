/*
 * Table test for MatchTemplate, which decides whether a group of text matches a template. A plain
 * template must match a whole word bounded only by punctuation, and a * at either end frees that
 * end. A * between pieces needs the pieces in order, and a standalone * word needs a word in its
 * place. A leading $ on the group makes matching case-sensitive, and the template then loses its
 * first character.
 */
#include <QTest>

#include "dictionaries/MatchTemplate.h"

using namespace vocitor::dictionaries;

class MatchTemplateTest : public QObject
{
    Q_OBJECT
private slots:
    void match_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("templ");
        QTest::addColumn<bool>("expected");

        QTest::newRow("whole word") << "кот"
                                    << "кот" << true;
        QTest::newRow("punctuation around a whole word") << "«кот»,"
                                                         << "кот" << true;
        QTest::newRow("dash and soft hyphen are punctuation") << "—кот\u00AD"
                                                              << "кот" << true;
        // + is not punctuation, so the word does not end at it.
        QTest::newRow("a symbol is part of the word") << "кот+"
                                                      << "кот" << false;
        QTest::newRow("letter before a whole word") << "скот"
                                                    << "кот" << false;
        QTest::newRow("letter after a whole word") << "коты"
                                                   << "кот" << false;
        // The first кот is followed by a dash, and the last one ends the group.
        QTest::newRow("the last occurrence decides the end") << "кот-кот"
                                                             << "кот" << true;
        QTest::newRow("prefix") << "(котик"
                                << "кот*" << true;
        // A prefix template must start at the word's start; скотина has a letter before кот.
        QTest::newRow("prefix further in") << "скотина"
                                           << "кот*" << false;
        QTest::newRow("suffix") << "бегемот!"
                                << "*мот" << true;
        // A suffix template must reach the word's end; мотор goes on past мот.
        QTest::newRow("suffix at the start") << "мотор"
                                             << "*мот" << false;
        QTest::newRow("infix") << "скотина"
                               << "*кот*" << true;
        QTest::newRow("infix missing") << "скит"
                                       << "*кот*" << false;
        QTest::newRow("star alone") << "что угодно"
                                    << "*" << true;
        QTest::newRow("star inside") << "a-b"
                                     << "a*b" << true;
        QTest::newRow("pieces out of order") << "ba"
                                             << "a*b" << false;
        QTest::newRow("phrase with a star word") << "кот рыжий пёс"
                                                 << "кот * пёс" << true;
        // The standalone * needs at least one word between кот and пёс.
        QTest::newRow("star word needs a word") << "кот пёс"
                                                << "кот * пёс" << false;
        QTest::newRow("trailing star word") << "кот пёс"
                                            << "кот *" << true;
        // A trailing * word needs a word after кот.
        QTest::newRow("trailing star word, one word") << "кот"
                                                      << "кот *" << false;
        QTest::newRow("$ dropped from both") << "$Кот"
                                             << "$Кот" << true;
        QTest::newRow("$ keeps the case") << "$кот"
                                          << "$Кот" << false;
        // After $ is dropped from both, *Мот matches the end of БегеМот with case kept.
        QTest::newRow("$ with a star template") << "$БегеМот"
                                                << "$*Мот" << true;
        // Only the group's "$" is looked at: the template loses its first character whatever it is.
        QTest::newRow("$ group, plain template") << "$50"
                                                 << "*5*" << true;
        // Both sides lose their first character: the group becomes кот, the template becomes от,
        // and от inside кот has a letter before it.
        QTest::newRow("$ group, whole word") << "$кот"
                                             << "кот" << false;
    }
    void match()
    {
        QFETCH(QString, group);
        QFETCH(QString, templ);
        QFETCH(bool, expected);
        QCOMPARE(MatchTemplate(group, templ), expected);
    }
};

QTEST_GUILESS_MAIN(MatchTemplateTest)
#include "tst_matchtemplate.moc"
