/*
 * Checks a fixed-size open-addressing table that hashes a string's UTF-16 units with the ELF hash,
 * giving each key a home slot of the hash modulo the size. Lookup starts at the home slot and
 * walks down, wrapping from slot 0 to the last slot, until it meets the key or an empty slot. Each
 * slot holds one line: the key, the separator U+0003, then the payload. keyAt and payload split
 * that line apart again, ruleTableSize picks a size for a requested count, and slotFor tells set
 * where to write.
 */
#include <QTest>

#include "common/RuleHashTable.h"

using namespace vocitor::common;

// Every expected hash, size and slot below was computed separately in python3, from the definition of the
// table (ELF hash in 32-bit unsigned arithmetic, modulo the size; the size rule by trial division).

class RuleHashTableTest : public QObject
{
    Q_OBJECT
private slots:
    // A request is three times an entry count. The size is the first number at or above it with no
    // divisor from 2 up to, but not including, its square root, so 9, 25 and 121 pass, and a
    // request of 0 gets one slot.
    void sizes_data()
    {
        QTest::addColumn<int>("requested");
        QTest::addColumn<int>("size");
        QTest::newRow("0 entries") << 0 << 1;
        QTest::newRow("1 entry") << 3 << 3;
        QTest::newRow("2 entries") << 6 << 7;
        QTest::newRow("3 entries: 9 has no divisor below its root") << 9 << 9;
        QTest::newRow("4 entries") << 12 << 13;
        QTest::newRow("5 entries") << 15 << 17;
        QTest::newRow("7 entries") << 21 << 23;
        QTest::newRow("8 entries: 25 qualifies too") << 24 << 25;
        QTest::newRow("100 entries") << 300 << 307;
        QTest::newRow("1000 entries") << 3000 << 3001;
        QTest::newRow("33334 entries") << 100002 << 100003;
        QTest::newRow("fixed 100003") << 100003 << 100003;
        QTest::newRow("10") << 10 << 11;
        QTest::newRow("26") << 26 << 29;
        QTest::newRow("121 = 11 * 11") << 121 << 121;
    }
    void sizes()
    {
        QFETCH(int, requested);
        QFETCH(int, size);
        QCOMPARE(ruleTableSize(requested), size);
    }

    void hashes_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<uint>("hash");
        QTest::newRow("empty") << QString() << 0u;
        QTest::newRow("a") << QStringLiteral("a") << 97u;
        // Each unit is added after the hash is shifted left four bits: for "abc", 97 * 16 + 98 =
        // 1650, then 1650 * 16 + 99 = 26499.
        QTest::newRow("abc") << QStringLiteral("abc") << 26499u;
        QTest::newRow("abcdefgh: top bits folded") << QStringLiteral("abcdefgh") << 144358056u;
        QTest::newRow("16 letters") << QStringLiteral("abcdefghijklmnop") << 196715280u;
        QTest::newRow("замок") << QStringLiteral("замок") << 75400218u;
        QTest::newRow("ёлка") << QStringLiteral("ёлка") << 4821712u;
        QTest::newRow("программирование") << QStringLiteral("программирование") << 233787237u;
        QTest::newRow("surrogate pair: two units") << QStringLiteral("\U0001F600") << 942544u;
        QTest::newRow("32-bit overflow") << QString(8, QChar(0xFFFF)) << 1114095u;
    }
    void hashes()
    {
        QFETCH(QString, key);
        QFETCH(uint, hash);
        QCOMPARE(elfHash(key), hash);
        RuleHashTable table(13);
        // The same 13-slot table serves every row, so homeSlot is checked against hash % 13 for
        // each key, the empty one included.
        QCOMPARE(table.homeSlot(key), int(hash % 13));
    }

    void probesDownAndWraps()
    {
        // In 13 slots, "лес", "мак", "сад" and "i" hash to slot 1 and "сон" to slot 0.
        RuleHashTable table(ruleTableSize(12));
        QCOMPARE(table.size(), 13);
        for (const char16_t* key : {u"лес", u"мак", u"сад", u"i"})
            QCOMPARE(table.homeSlot(key), 1);
        QCOMPARE(table.homeSlot(u"сон"), 0);

        // In this order, each key lands on the first free slot below its home. "лес" takes 1,
        // "мак" moves to 0 and "сад" wraps to 12. "i" goes on to 11, and "сон", whose home is 0,
        // finds 0, 12 and 11 taken and stops at 10.
        const QList<std::pair<QString, int>> order{
            {QStringLiteral("лес"), 1}, {QStringLiteral("мак"), 0},  {QStringLiteral("сад"), 12},
            {QStringLiteral("i"), 11},  {QStringLiteral("сон"), 10},
        };
        for (const auto& [key, expected] : order) {
            QCOMPARE(table.find(key), -1);
            // For an absent key, slotFor names the empty slot where the probe stopped, and set
            // fills that slot.
            const int slot = table.slotFor(key);
            QCOMPARE(slot, expected);
            QVERIFY(table.isEmpty(slot));
            table.set(slot, key, key.toUpper());
        }
        for (const auto& [key, expected] : order) {
            QCOMPARE(table.find(key), expected);
            // Once a key is in, slotFor returns the key's own slot rather than a free one.
            QCOMPARE(table.slotFor(key), expected);
            QCOMPARE(table.keyAt(expected), key);
            QCOMPARE(table.payload(expected), key.toUpper());
        }
        // No separator follows the payload.
        QCOMPARE(table.line(12), QStringLiteral("сад\u0003САД"));
        QCOMPARE(table.slotFor(u"v"), 9); // hashes to 1 and walks past the whole chain
        QCOMPARE(table.slotFor(u"a"), 6); // hashes to an empty slot 6
    }

    void emptySlotEndsSearch()
    {
        // "лес" and "мак" share slot 1; once "лес" is gone from slot 1, "мак" in slot 0 is out of reach.
        RuleHashTable table(13);
        table.set(table.slotFor(u"лес"), u"лес", u"1");
        table.set(table.slotFor(u"мак"), u"мак", u"2");
        QCOMPARE(table.find(u"мак"), 0);
        // An empty line makes slot 1 empty, and slotFor offers slot 1 again as the free slot for
        // "мак".
        table.setLine(1, QString());
        QCOMPARE(table.find(u"мак"), -1);
        QCOMPARE(table.slotFor(u"мак"), 1);
    }

    void replacingKeepsTheSlot()
    {
        RuleHashTable table(13);
        table.set(table.slotFor(u"кот"), u"кот", u"first");
        const int slot = table.slotFor(u"кот");
        QVERIFY(!table.isEmpty(slot));
        // 7 is the home slot of "кот" here. Writing through the slot slotFor returns for a present
        // key replaces the payload in place.
        table.set(slot, u"кот", u"second");
        QCOMPARE(table.find(u"кот"), 7);
        QCOMPARE(table.payload(7), QStringLiteral("second"));
    }

    void fullTable()
    {
        // In 3 slots "a", "b" and "c" go to slots 1, 2 and 0; "d" hashes to 1.
        RuleHashTable table(ruleTableSize(3));
        QCOMPARE(table.size(), 3);
        for (const char16_t* key : {u"a", u"b", u"c"})
            table.set(table.slotFor(key), key, u"");
        QCOMPARE(table.find(u"a"), 1);
        QCOMPARE(table.find(u"b"), 2);
        QCOMPARE(table.find(u"c"), 0);
        // With all three slots taken and none matching, slotFor gives -1 after one full round
        // instead of looping.
        QCOMPARE(table.slotFor(u"d"), -1);
        QCOMPARE(table.find(u"d"), -1);
        // The empty key hashes to 0, so its probe starts at slot 0 and also ends with -1.
        QCOMPARE(table.find(QString()), -1);
    }

    void oneSlot()
    {
        // A request of 0 still gives one slot; once a key fills it, any other key has nowhere to
        // go.
        RuleHashTable table(0);
        QCOMPARE(table.size(), 1);
        QCOMPARE(table.slotFor(u"x"), 0);
        table.set(0, u"x", u"y");
        QCOMPARE(table.find(u"x"), 0);
        QCOMPARE(table.slotFor(u"z"), -1);
    }

    void slotText_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("payload");
        // keyAt skips separators at the start of a line and takes the text up to the next one.
        // payload is everything after that separator, later separators included, and is empty when
        // there is none.
        QTest::newRow("key and payload")
            << QStringLiteral("ключ\u0003ключ=клЮч") << QStringLiteral("ключ") << QStringLiteral("ключ=клЮч");
        QTest::newRow("leading separators skipped") << QStringLiteral("\u0003\u0003abc\u0003x\u0003y")
                                                    << QStringLiteral("abc") << QStringLiteral("x\u0003y");
        QTest::newRow("empty payload") << QStringLiteral("abc\u0003") << QStringLiteral("abc") << QString();
        QTest::newRow("no separator") << QStringLiteral("abc") << QStringLiteral("abc") << QString();
        QTest::newRow("separators only") << QStringLiteral("\u0003\u0003") << QString() << QString();
    }
    void slotText()
    {
        QFETCH(QString, line);
        QFETCH(QString, key);
        QFETCH(QString, payload);
        RuleHashTable table(3);
        table.setLine(2, line);
        QCOMPARE(table.keyAt(2), key);
        QCOMPARE(table.payload(2), payload);
    }

    void leadingSeparatorKeyIsFound()
    {
        // "abc" hashes to slot 5 of 13.
        RuleHashTable table(13);
        table.setLine(5, QStringLiteral("x\u0003"));
        table.setLine(4, QStringLiteral("\u0003abc\u0003p"));
        QCOMPARE(table.homeSlot(u"abc"), 5);
        // find compares the key as keyAt extracts it, with leading separators dropped. It passes
        // the "x" at home slot 5 and matches slot 4.
        QCOMPARE(table.find(u"abc"), 4);
        QCOMPARE(table.payload(4), QStringLiteral("p"));
    }
};

QTEST_GUILESS_MAIN(RuleHashTableTest)
#include "tst_rulehashtable.moc"
