/*
 * Checks freeFileName against a temporary folder that gains entries step by step, withoutExtension
 * on paths with dots outside the file name, and shortFolderCaption on prefixes of one 120-letter
 * string.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "common/FileNames.h"

using namespace vocitor::common;

class FileNamesTest : public QObject
{
    Q_OBJECT
private slots:
    void freeNames()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const auto touch = [&](const QString& name) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        };
        const QString book = dir.filePath(QStringLiteral("book.wav"));
        // A free name comes back unchanged; once taken, " (2)" goes before the extension, and with
        // that taken too the next is " (3)".
        QCOMPARE(freeFileName(book), book);
        touch(QStringLiteral("book.wav"));
        QCOMPARE(freeFileName(book), dir.filePath(QStringLiteral("book (2).wav")));
        touch(QStringLiteral("book (2).wav"));
        QCOMPARE(freeFileName(book), dir.filePath(QStringLiteral("book (3).wav")));
        // A folder of that name is not free either; a dot in a folder name is no extension.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("v.2")));
        // The number goes in before the last dot of the name.
        QCOMPARE(freeFileName(dir.filePath(QStringLiteral("v.2"))), dir.filePath(QStringLiteral("v (2).2")));
        QCOMPARE(withoutExtension(QStringLiteral("/a.b/c")), QStringLiteral("/a.b/c"));
        QCOMPARE(withoutExtension(QStringLiteral("/a/.profile")), QStringLiteral("/a/.profile"));
    }

    void folderCaptions_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("expected");
        // Up to 50 characters stay on one line, and up to 100 break after the 50th. Beyond that
        // the first line is cut to 47 plus "..." and the second holds the last 50: for 101 that is
        // mid(51, 50).
        const QString long120 = letters();
        QTest::newRow("empty") << 0 << "";
        QTest::newRow("50 as they are") << 50 << long120.left(50);
        QTest::newRow("51 in two lines") << 51 << long120.left(50) + "\n" + long120.mid(50, 1);
        QTest::newRow("100 in two lines") << 100 << long120.left(50) + "\n" + long120.mid(50, 50);
        QTest::newRow("101 shortened") << 101 << long120.left(47) + "...\n" + long120.mid(51, 50);
        QTest::newRow("120 shortened") << 120 << long120.left(47) + "...\n" + long120.right(50);
    }
    void folderCaptions()
    {
        QFETCH(int, length);
        QTEST(shortFolderCaption(letters().left(length)), "expected");
    }

private:
    // Five alphabets give 130 letters, cut to 120.
    static QString letters()
    {
        const QString abc = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
        return (abc + abc + abc + abc + abc).left(120);
    }
};

QTEST_GUILESS_MAIN(FileNamesTest)
#include "tst_filenames.moc"
