/*
 * Checks four character classifiers on one table of code points, each row giving the expected
 * answer of isBlank, endsWord, isPunctuation and isLetter. Every code point is asked as a
 * char32_t, and those that fit in 16 bits also as a QChar, so the two overloads must agree on
 * them.
 */
#include <QTest>

#include "common/CharClasses.h"

using namespace vocitor::common;

class CharClassesTest : public QObject
{
    Q_OBJECT
private slots:
    void classes_data()
    {
        QTest::addColumn<uint>("code");
        QTest::addColumn<bool>("blank");
        QTest::addColumn<bool>("wordEnd");
        QTest::addColumn<bool>("punctuation");
        QTest::addColumn<bool>("letter");
        QTest::newRow("space") << 0x20u << true << true << false << false;
        QTest::newRow("TAB") << 0x09u << true << true << false << false;
        QTest::newRow("CR") << 0x0Du << true << true << false << false;
        QTest::newRow("LF") << 0x0Au << true << true << false << false;
        // NUL ends a word without being blank.
        QTest::newRow("NUL") << 0x00u << false << true << false << false;
        // The no-break space, em space, vertical tab and paragraph separator are neither blank nor
        // word ends: in this table only space, TAB, CR and LF are blank.
        QTest::newRow("no-break space") << 0xA0u << false << false << false << false;
        QTest::newRow("em space") << 0x2003u << false << false << false << false;
        QTest::newRow("vertical tab") << 0x0Bu << false << false << false << false;
        QTest::newRow("paragraph separator") << 0x2029u << false << false << false << false;
        // The rows from here through the soft hyphen expect punctuation for each category tried:
        // Pc, Pd, Ps, Pe, Pi, Pf and Po, including one above U+FFFF.
        QTest::newRow("Pc underscore") << uint('_') << false << false << true << false;
        QTest::newRow("Pd hyphen-minus") << uint('-') << false << false << true << false;
        QTest::newRow("Pd em dash") << 0x2014u << false << false << true << false;
        QTest::newRow("Ps (") << uint('(') << false << false << true << false;
        QTest::newRow("Pe ]") << uint(']') << false << false << true << false;
        QTest::newRow("Pi «") << 0xABu << false << false << true << false;
        QTest::newRow("Pf »") << 0xBBu << false << false << true << false;
        QTest::newRow("Pi “") << 0x201Cu << false << false << true << false;
        QTest::newRow("Po ,") << uint(',') << false << false << true << false;
        QTest::newRow("Po !") << uint('!') << false << false << true << false;
        QTest::newRow("Po ellipsis") << 0x2026u << false << false << true << false;
        QTest::newRow("Po beyond BMP") << 0x10100u << false << false << true << false;
        QTest::newRow("soft hyphen") << 0xADu << false << false << true << false;
        // Symbols of the Sm, Sc and Sk categories, a combining mark and a digit belong to none of
        // the four classes.
        QTest::newRow("Sm plus is a symbol") << uint('+') << false << false << false << false;
        QTest::newRow("Sc dollar is a symbol") << uint('$') << false << false << false << false;
        QTest::newRow("Sk accent is a symbol") << uint('^') << false << false << false << false;
        QTest::newRow("combining acute") << 0x301u << false << false << false << false;
        QTest::newRow("digit") << uint('7') << false << false << false << false;
        // Letters are expected across scripts, including a modifier letter and one above U+FFFF.
        QTest::newRow("Latin a") << uint('a') << false << false << false << true;
        QTest::newRow("Cyrillic Ё") << 0x401u << false << false << false << true;
        QTest::newRow("Greek ς") << 0x3C2u << false << false << false << true;
        QTest::newRow("CJK") << 0x4E2Du << false << false << false << true;
        QTest::newRow("modifier letter") << 0x2B0u << false << false << false << true;
        QTest::newRow("letter beyond BMP") << 0x10400u << false << false << false << true;
    }
    void classes()
    {
        QFETCH(uint, code);
        QFETCH(bool, blank);
        QFETCH(bool, wordEnd);
        QFETCH(bool, punctuation);
        QFETCH(bool, letter);
        const auto c = char32_t(code);
        QCOMPARE(isBlank(c), blank);
        QCOMPARE(endsWord(c), wordEnd);
        QCOMPARE(isPunctuation(c), punctuation);
        QCOMPARE(isLetter(c), letter);
        // Code points above 0xFFFF, such as 0x10100 and 0x10400, do not fit in one QChar, so only
        // the char32_t overloads are asked about them.
        if (code <= 0xFFFF) {
            const QChar q{char16_t(code)};
            QCOMPARE(isBlank(q), blank);
            QCOMPARE(endsWord(q), wordEnd);
            QCOMPARE(isPunctuation(q), punctuation);
            QCOMPARE(isLetter(q), letter);
        }
    }
};

QTEST_GUILESS_MAIN(CharClassesTest)
#include "tst_charclasses.moc"
