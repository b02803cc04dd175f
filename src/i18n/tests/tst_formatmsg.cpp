/*
 * Tests formatMsg and placeholderSignature with Qt Test. The data functions list templates,
 * arguments and expected results, and each row is run through the test function of the same name.
 * Arguments are written as QVariant values and turned into FormatArg by their type, so one table
 * covers texts, whole numbers and fractional numbers. Further test functions check the
 * initializer-list overload, a huge number given to %d, and independence from the default locale.
 */
#include <QLocale>
#include <QTest>

#include <cmath>
#include <limits>

#include "i18n/FormatMsg.h"

using namespace vocitor::i18n;

namespace {

// Int and LongLong become whole numbers and Double becomes a fractional one. Every other type,
// including the string literals the rows give, goes through toString and becomes text. A type with
// no case here, such as an unsigned int, would therefore be passed as its text.
QList<FormatArg> toArgs(const QVariantList& values)
{
    QList<FormatArg> args;
    for (const QVariant& value : values) {
        switch (value.typeId()) {
        case QMetaType::Int:
            args << FormatArg(value.toInt());
            break;
        case QMetaType::LongLong:
            args << FormatArg(value.toLongLong());
            break;
        case QMetaType::Double:
            args << FormatArg(value.toDouble());
            break;
        default:
            args << FormatArg(value.toString());
            break;
        }
    }
    return args;
}

} // namespace

class FormatMsgTest : public QObject
{
    Q_OBJECT
private slots:
    void format_data()
    {
        QTest::addColumn<QString>("templ");
        QTest::addColumn<QVariantList>("args");
        QTest::addColumn<QString>("expected");

        // Each row holds the template, its arguments and the exact expected result; several rows
        // use real message texts from the table.
        QTest::newRow("%d") << "Выполнено. Файлов: %d" << QVariantList{3} << "Выполнено. Файлов: 3";
        QTest::newRow("%s %d %d in order")
            << "Список замен по \"%s\". Правил: %d, применены %d раз" << QVariantList{"a.dic", 5, 12}
            << "Список замен по \"a.dic\". Правил: 5, применены 12 раз";
        QTest::newRow("%f two decimals, comma")
            << "%f машинописных страниц = %f авторских листов" << QVariantList{1234.567, 0.1}
            << "1234,57 машинописных страниц = 0,10 авторских листов";
        QTest::newRow("%f then %%") << "Латиница: %f%% (%d слов)" << QVariantList{12.5, 7}
                                    << "Латиница: 12,50% (7 слов)";
        QTest::newRow("%f negative") << "%f" << QVariantList{-3.14159} << "-3,14";
        // -0.001 formats as "-0.00" and loses its sign in fixedTwoDecimals.
        QTest::newRow("%f negative rounding to zero") << "%f" << QVariantList{-0.001} << "0,00";
        QTest::newRow("%f given a whole number") << "%f" << QVariantList{3} << "3,00";
        QTest::newRow("%f given a text") << "%f" << QVariantList{"abc"} << "abc";
        QTest::newRow("%f not a number") << "%f" << QVariantList{std::nan("")} << "NAN";
        QTest::newRow("%f infinite") << "%f" << QVariantList{-std::numeric_limits<double>::infinity()}
                                     << "-INF";
        // Truncation is toward zero: 3.99 gives 3 and -3.99 gives -3, not -4.
        QTest::newRow("%d given a fraction") << "%d|%d" << QVariantList{3.99, -3.99} << "3|-3";
        QTest::newRow("%d given a small negative fraction") << "%d" << QVariantList{-0.5} << "0";
        QTest::newRow("%d given a text") << "%d" << QVariantList{"abc"} << "abc";
        QTest::newRow("%d given infinity")
            << "%d" << QVariantList{std::numeric_limits<double>::infinity()} << "INF";
        QTest::newRow("%d given a 64-bit number")
            << "%d" << QVariantList{qint64(-9000000000LL)} << "-9000000000";
        QTest::newRow("%s given numbers") << "%s %s" << QVariantList{42, 2.5} << "42 2,50";
        QTest::newRow("upper case") << "%S %D %F" << QVariantList{"x", 1, 1.0} << "x 1 1,00";
        // The text a placeholder produces is appended as it is and never scanned again, so
        // "%d%s%%" survives intact.
        QTest::newRow("an argument is not formatted again")
            << "%s %d" << QVariantList{"%d%s%%", 5} << "%d%s%% 5";

        // Templates whose placeholders do not match their arguments.
        QTest::newRow("more placeholders than arguments")
            << "%s%s%s%d%n%x" << QVariantList{"a"} << "a%s%s%d%n%x";
        QTest::newRow("no arguments at all") << "%s%s%s%d%n%x" << QVariantList{} << "%s%s%s%d%n%x";
        QTest::newRow("surplus arguments") << "%s" << QVariantList{"a", "b", 3} << "a";
        QTest::newRow("lone % at the end") << "100%" << QVariantList{"x"} << "100%";
        QTest::newRow("only a %") << "%" << QVariantList{} << "%";
        QTest::newRow("%% before s is no placeholder") << "%%s" << QVariantList{"x"} << "%s";
        // The first two characters make one '%', which leaves "%s" to take "x".
        QTest::newRow("%%% then s") << "%%%s" << QVariantList{"x"} << "%x";
        QTest::newRow("width, precision and index are text")
            << "%5d %.3f %0:s %-s" << QVariantList{1, 2.0, "a"} << "%5d %.3f %0:s %-s";
        QTest::newRow("unknown letters use no argument") << "%x%n%p%u%s" << QVariantList{"a"} << "%x%n%p%ua";
        QTest::newRow("empty template") << "" << QVariantList{"a"} << "";
    }
    void format()
    {
        QFETCH(QString, templ);
        QFETCH(QVariantList, args);
        QFETCH(QString, expected);
        QCOMPARE(formatMsg(templ, toArgs(args)), expected);
    }

    void initializerListForm()
    {
        const QString name = QStringLiteral("книга.txt");
        QCOMPARE(formatMsg(u"\"%s\" уже существует. Перезаписать?", {name}),
                 QStringLiteral("\"книга.txt\" уже существует. Перезаписать?"));
        // qsizetype reaches the long or the long long constructor, whichever matches the
        // platform's type.
        QCOMPARE(formatMsg(u"%s: %d, %f", {"a", qsizetype(7), 0.5}), QStringLiteral("a: 7, 0,50"));
        // std::size_t reaches the unsigned long long constructor on any platform. The value
        // exceeds INT64_MAX, so it is kept as text and %d writes its digits.
        QCOMPARE(formatMsg(u"%d", {std::size_t(18446744073709551615ULL)}),
                 QStringLiteral("18446744073709551615"));
    }

    void hugeNumberToWhole()
    {
        // 1e300 is far beyond the range of a 64-bit integer. asWhole writes every digit of the
        // double's exact value, 301 of them, so only their count and the leading digits are
        // checked.
        const QString text = formatMsg(u"%d", {1e300});
        QCOMPARE(text.size(), 301);
        QVERIFY(text.startsWith(QStringLiteral("1000")));
    }

    // The decimal comma must not come from the locale.
    void independentOfLocale()
    {
        const QLocale saved;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const QString english = formatMsg(u"%f %d", {1234.5, 1234567});
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const QString german = formatMsg(u"%f %d", {1234.5, 1234567});
        // The default locale is restored before the comparisons because a failing QCOMPARE returns
        // from the function, which would leave German as the default for later tests.
        QLocale::setDefault(saved);
        // %d gets no group separators either: 1234567 is written as it is.
        QCOMPARE(english, QStringLiteral("1234,50 1234567"));
        QCOMPARE(german, english);
    }

    void placeholderSignature_data()
    {
        QTest::addColumn<QString>("templ");
        QTest::addColumn<QString>("signature");
        QTest::newRow("plain text") << "Чтение"
                                    << "";
        QTest::newRow("%% is not a placeholder") << "Латиница: %f%% (%d слов)"
                                                 << "fd";
        QTest::newRow("escaped then s") << "%%s"
                                        << "";
        QTest::newRow("upper case counts as lower") << "%S%D%F"
                                                    << "sdf";
        // Forms with a width and a lone '%' at the end are not placeholders, so only %s counts.
        QTest::newRow("unknown forms ignored") << "%x %5d %s %"
                                               << "s";
    }
    void placeholderSignature()
    {
        QFETCH(QString, templ);
        QFETCH(QString, signature);
        QCOMPARE(vocitor::i18n::placeholderSignature(templ), signature);
    }
};

// Runs without a GUI application, since formatting needs none.
QTEST_GUILESS_MAIN(FormatMsgTest)
#include "tst_formatmsg.moc"
