/*
 * Tests how dictionary sets load from a temporary home folder. Each test writes files in several
 * encodings and line-break styles, loads a '|'-separated set and checks the merged list of lines.
 * Other tests check the sort keys given to .dic lines, rule weights, the set-name helpers and line
 * splitting. initTestCase creates the dic folder and its sub folder once, and every test writes
 * into them, so files stay for later tests and each test uses its own file names.
 */
#include <QTemporaryDir>
#include <QTest>

#include "common/TextCodec.h"
#include "dictionaries/DictionarySet.h"
#include "dictionaries/RexFilter.h"

using namespace vocitor::dictionaries;
using vocitor::common::Encoding;
namespace TextCodec = vocitor::common::TextCodec;

class DictionarySetTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    // The dictionary folder inside m_home, set by initTestCase; relative set entries resolve
    // against it.
    QString m_dic;

    // Writes raw bytes; a failed open makes QVERIFY return from this helper only, so the calling
    // test goes on.
    void write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Encodes the text with the chosen encoding and optional byte-order mark under the dic folder,
    // so each test decides exactly which bytes the loader reads.
    void write(const QString& name, const QString& text, Encoding encoding, bool withMark)
    {
        write(m_dic + u'/' + name, TextCodec::encode(text, encoding, withMark));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        m_dic = m_home.filePath(QStringLiteral("dic"));
        // mkpath creates dic and dic/sub in one call; sub holds the file that the set names
        // through a backslash path.
        QVERIFY(QDir().mkpath(m_dic + QStringLiteral("/sub")));
    }

    void readsEveryEncodingInSetOrder()
    {
        // ANSI without a mark and with CR LF line ends; the comment line is still loaded, as the
        // expected list shows.
        write("ansi.rex", "ёж=ЁЖ\r\n# комментарий\r\n", Encoding::Ansi, false);
        write("utf8.rex", "кот=пёс\nкит=ёж", Encoding::Utf8, false);
        write("utf8mark.rex", "а=б\n", Encoding::Utf8, true);
        // Bare CR line ends in UTF-16 LE must split just as LF does: two lines come out.
        write("le.rex", "в=г\rд=е\r", Encoding::Utf16LE, true);
        write("be.rex", "щ=з\r\n", Encoding::Utf16BE, true);
        // Upper-case name in a sub folder, named in the set as sub\UPPER.REX.
        write("sub/UPPER.REX", "и=й\n", Encoding::Utf8, false);
        // Has the wrong extension for a .rex load, so its line never appears.
        write("plain.dic", "не=правило\n", Encoding::Utf8, false);
        // Absolute path outside the dic folder; the set uses it as it stands.
        const QString outside = m_home.filePath(QStringLiteral("outside.rex"));
        write(outside, QByteArray("x=y\n"));

        QStringList unreadable;
        // The set holds an empty entry, a missing file, the outside path and a 600-character name.
        // Of these, only the missing file is reported; the empty entry, the .dic and the overlong
        // name leave no trace.
        const QString set =
            "be.rex|ansi.rex|plain.dic||missing.rex|utf8.rex|utf8mark.rex|le.rex|sub\\UPPER.REX|" + outside +
            u'|' + QString(600, u'a') + ".rex";
        // Lines come in set order even with the sort flag on: be.rex is named first, so its line
        // leads.
        const QStringList lines = LoadDictionarySet(set, ".rex", m_dic, true, false, &unreadable);
        QCOMPARE(lines, QStringList({"щ=з", "ёж=ЁЖ", "# комментарий", "кот=пёс", "кит=ёж", "а=б", "в=г",
                                     "д=е", "и=й", "x=y"}));
        // Only files that were named and could not be opened are reported.
        QCOMPARE(unreadable, QStringList({"missing.rex"}));

        // What was loaded is what the engine applies.
        QCOMPARE(RexFilter(QStringLiteral("Кот, Ёж, а"), lines), QStringLiteral("пёс, ЁЖ, б"));
    }

    // Loads the same two files three ways: sorted, hashed and unsorted.
    void dicLinesGetSortKeys()
    {
        write("one.dic", "кот=x\nкотенок=y\n", Encoding::Utf8, false);
        write("two.dic", "$Кот=z\nк*=w\n", Encoding::Utf8, false);
        // U+0003 separates each sort key from its rule line.
        const QString sep(QChar(3));
        // The key before U+0003 decides the order: the longer pattern котенок comes ahead of кот,
        // and the other lines follow their load order.
        QCOMPARE(LoadDictionarySet("one.dic|two.dic", ".dic", m_dic, true, false),
                 QStringList({"992000000001" + sep + "котенок=y", "996000000000" + sep + "кот=x",
                              "996000000002" + sep + "$Кот=z", "998000000003" + sep + "к*=w"}));
        // Hashed: the raw lines, sorted.
        QCOMPARE(LoadDictionarySet("one.dic|two.dic", ".dic", m_dic, true, true),
                 QStringList({"$Кот=z", "к*=w", "кот=x", "котенок=y"}));
        // Unsorted: file order.
        QCOMPARE(LoadDictionarySet("one.dic|two.dic", ".dic", m_dic, false, false),
                 QStringList({"кот=x", "котенок=y", "$Кот=z", "к*=w"}));
    }

    void veryLongPatternsStillComeFirst()
    {
        const QString longPattern(1500, u'я');
        write("long.dic", "кот=x\n" + longPattern + "=y\n", Encoding::Utf8, false);
        const QStringList lines = LoadDictionarySet("long.dic", ".dic", m_dic, true, false);
        QCOMPARE(lines.size(), 2);
        // The pattern is far past the 999 weight cap tested in ruleWeight, yet its key still sorts
        // it ahead of the short rule.
        QCOMPARE(lines[0], "000000000001" + QString(QChar(3)) + longPattern + "=y");
        // sliced(13) drops the 12-character key and its separator.
        QCOMPARE(lines[1].sliced(13), QStringLiteral("кот=x"));
    }

    // In these rows the weight is the pattern's length. A leading $ and the stars are not counted,
    // but a pattern of only blanks and stars counts in full. ## counts once, :: or U+0006 ends the
    // pattern before any =, and a line with no separator counts whole.
    void ruleWeight_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("weight");
        QTest::newRow("word") << "кот=кошка" << 3;
        QTest::newRow("case-sensitive") << "$Кот=кошка" << 3;
        QTest::newRow("escaped #") << "##5=номер" << 2;
        QTest::newRow("stars") << "*кот*=x" << 3;
        QTest::newRow("blanks and stars only") << "* *=x" << 3;
        QTest::newRow(":: first") << " кот :: x=y" << 3;
        QTest::newRow("U+0006 first") << QStringLiteral("a=b\u0006c") << 3;
        QTest::newRow("no separator") << "кот" << 3;
        // 1200 characters still give 999, the highest weight.
        QTest::newRow("longer than 999") << QString(1200, u'a') + "=b" << 999;
    }
    void ruleWeight()
    {
        QFETCH(QString, line);
        QFETCH(int, weight);
        QCOMPARE(DicRuleWeight(line), weight);
    }

    // Empty entries and the 512-character name are dropped. The kind test is true when at least
    // one name has the extension, in any case. Backslashes become slashes, and an absolute path
    // ignores the folder.
    void setHelpers()
    {
        QCOMPARE(DictionarySetNames("a.rex||b.dic|" + QString(512, u'x')), QStringList({"a.rex", "b.dic"}));
        QVERIFY(SetNamesKind("A.REX|b.dic", ".rex"));
        QVERIFY(!SetNamesKind("a.dic|b.hmg", ".rex"));
        QCOMPARE(DictionaryPath("sub\\a.rex", "/d"), QStringLiteral("/d/sub/a.rex"));
        QCOMPARE(DictionaryPath("/x/a.rex", "/d"), QStringLiteral("/x/a.rex"));
    }

    // CR LF is one break, LF CR is two, and a final break adds no empty line: "a\r\nb\rc\nd\n"
    // gives four lines. Empty text gives none.
    void splitLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("mixed breaks") << "a\r\nb\rc\nd\n" << QStringList{"a", "b", "c", "d"};
        QTest::newRow("empty lines kept") << "a\n\n\rb" << QStringList{"a", "", "", "b"};
        QTest::newRow("LF CR is two breaks") << "a\n\rb" << QStringList{"a", "", "b"};
        QTest::newRow("empty") << "" << QStringList{};
    }
    void splitLines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(SplitRuleLines(text), lines);
    }
};

// Builds main without a GUI application object; the tests need no widgets.
QTEST_GUILESS_MAIN(DictionarySetTest)
#include "tst_dictionaryset.moc"
