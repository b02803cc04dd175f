/*
 * Table test for splitKeyValue, which cuts a line at one separator. ACK (U+0006) is used if
 * present, otherwise the first ::, otherwise the first =. Nothing is trimmed and a single colon
 * never separates. Without a separator, the whole line is the key, the value is empty and
 * hasSeparator is false.
 */
#include <QTest>

#include "common/KeyValue.h"

using namespace vocitor::common;

class KeyValueTest : public QObject
{
    Q_OBJECT
private slots:
    void split_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("found");
        QTest::newRow("equals") << QStringLiteral("замок=зАмок,замОк") << QStringLiteral("замок")
                                << QStringLiteral("зАмок,замОк") << true;
        QTest::newRow("double colon")
            << QStringLiteral("Text|.abc::conv.exe \"%1\"") << QStringLiteral("Text|.abc")
            << QStringLiteral("conv.exe \"%1\"") << true;
        QTest::newRow("ACK") << QStringLiteral("a\u0006b") << QStringLiteral("a") << QStringLiteral("b")
                             << true;
        // Precedence goes by separator kind, not position: an ACK after both :: and = still wins.
        QTest::newRow("ACK wins over earlier :: and =")
            << QStringLiteral("a=b::c\u0006d=e") << QStringLiteral("a=b::c") << QStringLiteral("d=e") << true;
        QTest::newRow(":: wins over earlier =")
            << QStringLiteral("x=y::z") << QStringLiteral("x=y") << QStringLiteral("z") << true;
        QTest::newRow("first = only")
            << QStringLiteral("a=b=c") << QStringLiteral("a") << QStringLiteral("b=c") << true;
        QTest::newRow("first :: only")
            << QStringLiteral("a::b::c") << QStringLiteral("a") << QStringLiteral("b::c") << true;
        // Only the first ACK splits, so a leading ACK leaves an empty key and the trailing ACK
        // stays in the value.
        QTest::newRow("first ACK only")
            << QStringLiteral("\u0006a\u0006") << QString() << QStringLiteral("a\u0006") << true;
        // The first two of three colons form the separator, leaving ":b" as the value.
        QTest::newRow("triple colon")
            << QStringLiteral("a:::b") << QStringLiteral("a") << QStringLiteral(":b") << true;
        // The colon in "c:\a" stays in the key, and the split happens at =.
        QTest::newRow("single colon is no separator")
            << QStringLiteral("c:\\a=b") << QStringLiteral("c:\\a") << QStringLiteral("b") << true;
        QTest::newRow("nothing trimmed")
            << QStringLiteral(" k = v ") << QStringLiteral(" k ") << QStringLiteral(" v ") << true;
        QTest::newRow("empty value") << QStringLiteral("k=") << QStringLiteral("k") << QString() << true;
        QTest::newRow("empty key") << QStringLiteral("::v") << QString() << QStringLiteral("v") << true;
        QTest::newRow("no separator")
            << QStringLiteral("plain line") << QStringLiteral("plain line") << QString() << false;
        QTest::newRow("single colon alone")
            << QStringLiteral("a:b") << QStringLiteral("a:b") << QString() << false;
        QTest::newRow("empty line") << QString() << QString() << QString() << false;
    }
    void split()
    {
        QFETCH(QString, line);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(bool, found);
        const KeyValue kv = splitKeyValue(line);
        QCOMPARE(kv.key, key);
        QCOMPARE(kv.value, value);
        QCOMPARE(kv.hasSeparator, found);
    }
};

// No application object is needed, so the GUI-less main is used.
QTEST_GUILESS_MAIN(KeyValueTest)
#include "tst_keyvalue.moc"
