/*
 * Checks the IPA to UPS conversion. A table text of "key=value" lines is parsed, and then each run
 * of IPA signs is replaced by its value. At each position the longest known key wins, a sign
 * without an entry gives "*", and the outputs are joined with single spaces. The data rows drive
 * convert, while readsTheFile and missingFile load the table from disk and also use the
 * path-taking IpaToUps.
 */
#include <QTemporaryDir>
#include <QTest>

#include "common/TextCodec.h"
#include "phonetics/IpaToUps.h"

using namespace vocitor::phonetics;
using vocitor::common::Encoding;
namespace TextCodec = vocitor::common::TextCodec;

class IpaToUpsTest : public QObject
{
    Q_OBJECT
private slots:
    void convert_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("ups");
        const QString small = QStringLiteral("t=t\ntʃ=ch\n");
        QTest::newRow("longest key first") << small << "tʃt"
                                           << "ch t";
        // The space between t and x has no entry either, so it yields its own "*" just as x does.
        QTest::newRow("no entry for the space or x") << small << "t x"
                                                     << "t * *";
        QTest::newRow("unknown first sign") << small << "xt"
                                            << "* t";
        // Input that already holds "*" yields an empty string, not a copy of itself.
        QTest::newRow("a converted text") << small << "t *"
                                          << "";
        QTest::newRow("blank") << small << " \r\n "
                               << "";
        // "\r\n", "\r" and "\n" each count as one space, which the key " " maps to "#". That key
        // line begins with a space, so keys keep their blanks.
        QTest::newRow("line breaks are spaces") << "t=T\n =#\n"
                                                << "t\r\nt\rt\nt"
                                                << "T # T # T # T";
        QTest::newRow("key given twice: the later line") << "a=1\nb=B\na=2\n"
                                                         << "ab"
                                                         << "2 B";
        // "#a=X" is a comment, not a key "#a", so "#" in the text has no entry. "b" has no "=" and
        // defines nothing.
        QTest::newRow("comments, empty lines, lines without =") << "#a=X\n\nb\r\na=Y\r\n"
                                                                << "a#b"
                                                                << "Y * *";
        QTest::newRow("the first = ends the key") << "x==y\n"
                                                  << "x"
                                                  << "=y";
        QTest::newRow("case counts") << "A=1\n"
                                     << "aA"
                                     << "* 1";
        // An empty value drops its sign: no "*" and no extra blank appear between the two T.
        QTest::newRow("an empty value") << "ː=\nt=T\n"
                                        << "tːt"
                                        << "T T";
        QTest::newRow("three lengths") << "t=T\nts=TS\ntsʲ=TSJ\n"
                                       << "tsʲtst"
                                       << "TSJ TS T";
        QTest::newRow("the issue's example") << "m=M\nə=AX\nl=L\nɐ=A\nk=K\nˈ=1\no=O\n"
                                             << "məlɐkˈo"
                                             << "M AX L A K 1 O";
    }
    void convert()
    {
        QFETCH(QString, table);
        QFETCH(QString, text);
        QFETCH(QString, ups);
        QCOMPARE(ipaToUps(text, parseIpaToUpsTable(table)), ups);
    }

    void readsTheFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ipa2ups.lst"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The table is written as UTF-16LE with CRLF line ends and a comment line, so loading has
        // to decode the file and skip the comment.
        file.write(TextCodec::encode(u"# IPA to UPS\r\nt=t\r\ntʃ=ch\r\n", Encoding::Utf16LE, true));
        file.close();
        const LoadedIpaToUpsTable loaded = loadIpaToUpsTable(path);
        QVERIFY(loaded.error.isEmpty());
        QCOMPARE(IpaToUps(QStringLiteral("tʃt"), path), QStringLiteral("ch t"));
    }

    void missingFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ipa2ups.lst"));
        const LoadedIpaToUpsTable loaded = loadIpaToUpsTable(path);
        QVERIFY(loaded.error.contains(path));
        QVERIFY(loaded.table.entries.empty());
        // With no table loaded, the path-taking form returns an empty string rather than stars.
        QCOMPARE(IpaToUps(QStringLiteral("t"), path), QString());
    }
};

QTEST_GUILESS_MAIN(IpaToUpsTest)
#include "tst_ipatoups.moc"
