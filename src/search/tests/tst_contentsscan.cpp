// "Создать оглавление": the heading patterns file and the scan of a text with it.

#include "search/ContentsScan.h"

#include <QFile>
#include <QTest>

using namespace vocitor::search;

// Runs the pattern-file parser and the scan together. Each item in a result is "position:length"
// with a 1-based position, and items are joined by '|', so "9:7" is the seven characters starting
// at index 8.
class ContentsScanTest : public QObject
{
    Q_OBJECT
private slots:
    // Each row: the patterns file, the text (\r = a paragraph break), the items found.
    void scan_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("items");
        const QString chapters = QStringLiteral("Intro\r  Глава 1\rabc\rГлава 2");
        // "Intro" and its break take indexes 0–5 and the two blanks take 6–7, so "9:7" starts at
        // the heading word rather than at the blanks \s* matched. The second heading sits at index
        // 20, which gives "21:7".
        QTest::newRow("any case, every line, leading spaces skipped")
            << QByteArray("^\\s*глава \\d+\n") << chapters << "9:7|21:7";
        QTest::newRow("comments and blank lines")
            << QByteArray("# only a comment\n\n   \n") << chapters << "";
        QTest::newRow("no match") << QByteArray("^Часть") << chapters << "";
        // The '@' keeps letter case, so only "Глава 2" after the break at index 7 is taken: "9:7".
        QTest::newRow("case kept with @")
            << QByteArray("@^Глава \\d") << QStringLiteral("глава 1\rГлава 2") << "9:7";
        // Items are grouped by pattern in file order, not sorted by position, so both "b" hits
        // come before both "a" hits. The CRLF endings still split the lines.
        QTest::newRow("pattern by pattern")
            << QByteArray("b\r\na\r\n") << QStringLiteral("ab ab") << "2:1|5:1|1:1|4:1";
        // "\s+" first meets the two blanks at index 1, so that pattern stops with no item. Only
        // "c" at index 5 is reported.
        QTest::newRow("a match of blanks only ends its pattern, adding nothing")
            << QByteArray("\\s+\nc") << QStringLiteral("a  b\rc") << "6:1";
        QTest::newRow("a file in Windows-1251")
            << QByteArray("^\xc3\xeb\xe0\xe2\xe0") << QStringLiteral("x\rГЛАВА") << "3:5";
        QTest::newRow("a pattern that does not compile is skipped")
            << QByteArray("(\nabc") << QStringLiteral("abc") << "1:3";
    }
    void scan()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, text);
        QStringList errors;
        // The progress callback always returns true, so every pattern runs to the end. The errors
        // list is filled but not checked here.
        QTEST(ContentsScan::scan(
                  text, ContentsScan::patternLines(file), [](qint64, qint64) { return true; }, &errors),
              "items");
    }

    // The callback returns false on its only call, which ends the scan after the first pattern.
    // The items that pattern found are still returned.
    void stopKeepsWhatWasFound()
    {
        const QStringList lines = ContentsScan::patternLines("a\nb\n");
        QList<qint64> progress;
        const QString items =
            ContentsScan::scan(QStringLiteral("ab ab"), lines, [&](qint64 done, qint64 total) {
                progress << done << total;
                return false;
            });
        QCOMPARE(items, QStringLiteral("1:1|4:1"));
        // After the first pattern: (length - 1) x 0 + where it stopped, of lines x length.
        QCOMPARE(progress, (QList<qint64>{5, 10}));
    }

    // Scans with the pattern file shipped with the program. The expected list follows pattern
    // order, not text order, and leaves out the ordinary lines, "mild", "главная мысль" and the
    // long sentence that starts with a digit.
    void shippedPatterns()
    {
        QFile file(QStringLiteral(VOCITOR_SOURCE_DIR "/data/defaults/profiles/headers.re"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text =
            QStringLiteral("Пролог\rОн шёл.\r  Глава первая\rТекст.\rIV\r1. Начало\r"
                           "2.3 Подробности\rЭпилог\rmild\rглавная мысль\r5 яблок лежали на столе, "
                           "и никто не знал, откуда они взялись и кто их туда положил так рано.");
        QStringList found;
        for (const QString& item :
             ContentsScan::scan(text, ContentsScan::patternLines(file.readAll()), [](qint64, qint64) {
                 return true;
             }).split(u'|')) {
            const int colon = item.indexOf(u':');
            // Turns each item back into the text it covers: position minus one gives the index and
            // length gives the count.
            found << text.mid(item.left(colon).toInt() - 1, item.mid(colon + 1).toInt());
        }
        QCOMPARE(found,
                 (QStringList{"Пролог", "Глава первая", "Эпилог", "IV", "1. Начало", "2.3 Подробности"}));
    }
};

QTEST_GUILESS_MAIN(ContentsScanTest)
#include "tst_contentsscan.moc"
