/*
 * Checks lowerCased and upperCased, which map case for the given language and keep the string
 * length, a check every row makes. Mappings that would change length are kept to one character or
 * left alone: İ lowers to plain i, and ß and ŉ stay as they are when uppercased. Turkish and
 * Azerbaijani keep dotted and dotless i apart, while Russian folds both to Latin i/I. Surrogate
 * pairs map as one character and lone halves pass through.
 */
#include <QTest>

#include "common/LowerCase.h"

using namespace vocitor::common;

class LowerCaseTest : public QObject
{
    Q_OBJECT
private slots:
    void lower_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QLocale::Language>("language");
        QTest::addColumn<QString>("lower");
        const auto ru = QLocale::Russian;
        QTest::newRow("Cyrillic with Ё")
            << QStringLiteral("ЁЛКА, Ёж и ёж") << ru << QStringLiteral("ёлка, ёж и ёж");
        QTest::newRow("Ukrainian") << QStringLiteral("ЇІЄҐ") << ru << QStringLiteral("їієґ");
        QTest::newRow("Latin") << QStringLiteral("Hello, WORLD 42!") << ru
                               << QStringLiteral("hello, world 42!");
        QTest::newRow("German") << QStringLiteral("STRAẞE Straße") << QLocale::German
                                << QStringLiteral("straße straße");
        // Lowering never yields the final form ς: every capital sigma becomes σ.
        QTest::newRow("Greek final sigma left alone")
            << QStringLiteral("ΟΔΟΣ ὁδός") << QLocale::Greek << QStringLiteral("οδοσ ὁδός");
        // İ becomes plain i, not i plus a combining dot, so "İSTANBUL" keeps its 8 characters.
        QTest::newRow("dotted capital I keeps its length")
            << QStringLiteral("İSTANBUL") << ru << QStringLiteral("istanbul");
        QTest::newRow("Turkish I") << QStringLiteral("IİıiI") << QLocale::Turkish << QStringLiteral("ıiıiı");
        QTest::newRow("Azerbaijani I")
            << QStringLiteral("BAKI") << QLocale::Azerbaijani << QStringLiteral("bakı");
        QTest::newRow("Russian I") << QStringLiteral("IİıiI") << ru << QStringLiteral("iiıii");
        QTest::newRow("titlecase digraph") << QStringLiteral("ǅ") << ru << QStringLiteral("ǆ");
        QTest::newRow("beyond BMP") << QStringLiteral("\U00010400x") << ru << QStringLiteral("\U00010428x");
        // An unpaired low and high surrogate in the wrong order must come back unchanged rather
        // than be dropped or replaced.
        QTest::newRow("lone surrogates stay")
            << QString(QChar(0xDC00)) + QChar(0xD801) << ru << QString(QChar(0xDC00)) + QChar(0xD801);
        QTest::newRow("no-break space and soft hyphen")
            << QStringLiteral("A\u00A0B\u00ADC") << ru << QStringLiteral("a\u00A0b\u00ADc");
        QTest::newRow("empty") << QString() << ru << QString();
    }
    void lower()
    {
        QFETCH(QString, text);
        QFETCH(QLocale::Language, language);
        QFETCH(QString, lower);
        const QString result = lowerCased(text, language);
        QCOMPARE(result, lower);
        QCOMPARE(result.size(), text.size());
    }

    void upper_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QLocale::Language>("language");
        QTest::addColumn<QString>("upper");
        const auto ru = QLocale::Russian;
        QTest::newRow("Cyrillic with ё") << QStringLiteral("ёлка") << ru << QStringLiteral("ЁЛКА");
        QTest::newRow("sharp s keeps its length")
            << QStringLiteral("straße") << QLocale::German << QStringLiteral("STRAßE");
        QTest::newRow("n with apostrophe keeps its length")
            << QStringLiteral("ŉ") << ru << QStringLiteral("ŉ");
        // Uppercasing maps the final ς to Σ like any sigma, and accented capitals keep their
        // precomposed single-character forms.
        QTest::newRow("Greek final sigma")
            << QStringLiteral("ὁδός") << QLocale::Greek << QStringLiteral("ὉΔΌΣ");
        // Letters with iota subscript map to their single-character titlecase forms rather than
        // two-letter capitals, keeping the length.
        QTest::newRow("iota subscript") << QStringLiteral("ᾳᾀ") << QLocale::Greek << QStringLiteral("ᾼᾈ");
        // Capital, titlecase and lowercase digraphs all uppercase to the capital digraph.
        QTest::newRow("capital digraph stays") << QStringLiteral("Ǆǅǆ") << ru << QStringLiteral("ǄǄǄ");
        QTest::newRow("Turkish i") << QStringLiteral("iı") << QLocale::Turkish << QStringLiteral("İI");
        QTest::newRow("Russian i") << QStringLiteral("iı") << ru << QStringLiteral("II");
        QTest::newRow("beyond BMP") << QStringLiteral("\U00010428") << ru << QStringLiteral("\U00010400");
    }
    void upper()
    {
        QFETCH(QString, text);
        QFETCH(QLocale::Language, language);
        QFETCH(QString, upper);
        const QString result = upperCased(text, language);
        QCOMPARE(result, upper);
        QCOMPARE(result.size(), text.size());
    }

    void processLocaleDoesNotMatter()
    {
        const QLocale saved;
        // A Turkish default locale must not change the result when no language is passed. The
        // default is restored before comparing so a failing compare cannot leave it set.
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        const QString lower = lowerCased(u"ISTANBUL");
        const QString upper = upperCased(u"istanbul");
        QLocale::setDefault(saved);
        QCOMPARE(lower, QStringLiteral("istanbul"));
        QCOMPARE(upper, QStringLiteral("ISTANBUL"));
    }
};

// No application object is needed, so the GUI-less main is used.
QTEST_GUILESS_MAIN(LowerCaseTest)
#include "tst_lowercase.moc"
