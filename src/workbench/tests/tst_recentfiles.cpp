/*
 * Exercises RecentFiles, the most-recent-first list of opened file names, and the file-name
 * helpers of ProfileFiles, against real files in a temporary folder. initTestCase fills that
 * folder with the documents the load tests expect to find, since loading drops names of files that
 * do not exist. Lists are written by RecentSave and read by RecentLoad in several encodings, and
 * the tests compare both the exact saved bytes and the list after a round trip. The profile tests
 * check the suggested name, the .cfg extension rule and which byte contents count as settings
 * text.
 */
#include <QTemporaryDir>
#include <QTest>

#include "common/TextCodec.h"
#include "workbench/ProfileFiles.h"
#include "workbench/RecentFiles.h"

using namespace vocitor::workbench;
using vocitor::common::Encoding;
namespace TextCodec = vocitor::common::TextCodec;

namespace {

// A file that cannot be opened reads as empty bytes, so a failed write shows up as a mismatch
// rather than an error.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates or truncates the file, so earlier content never survives into a later row.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Builds folder/docN.txt for every N from "from" to "to", both ends included.
QStringList numbered(const QString& folder, int from, int to)
{
    QStringList names;
    for (int n = from; n <= to; ++n)
        names << folder + QStringLiteral("/doc%1.txt").arg(n);
    return names;
}

} // namespace

// Every test shares one temporary folder, removed with the test object.
class RecentFilesTest : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Path of the shared temporary folder, set once in initTestCase.
    QString m_folder;

private slots:
    // Runs before every other test, so the files created here exist for all load rows.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_folder = m_dir.path();
        // doc1..doc20, plus names with Cyrillic, Greek and an ampersand, and relative.txt for the
        // relative-name row.
        for (const QString& name : numbered(m_folder, 1, 20))
            writeBytes(name, "x");
        writeBytes(m_folder + QStringLiteral("/Отчёт.txt"), "x");
        writeBytes(m_folder + QStringLiteral("/Ωμέγα.txt"), "x");
        writeBytes(m_folder + QStringLiteral("/R&D.txt"), "x");
        writeBytes(m_folder + QStringLiteral("/relative.txt"), "x");
    }

    void loadKeepsExistingFilesInOrder_data()
    {
        QTest::addColumn<QByteArray>("listBytes");
        QTest::addColumn<QStringList>("expected");
        const QString f = m_folder;
        // Joins names with the given line end and adds one after the last, as a saved list would
        // have.
        const auto lines = [](const QStringList& names, const char* end) {
            return names.join(QString::fromLatin1(end)).toUtf8() + end;
        };

        QStringList twenty = numbered(f, 1, 20);
        QStringList mixed = twenty;
        // Inserts go in this order against the shifting list: an empty line, a spaces-only line, a
        // missing file, then a missing file at the very top.
        mixed.insert(3, QString());
        mixed.insert(7, QStringLiteral("   "));
        mixed.insert(9, f + QStringLiteral("/gone.txt"));
        mixed.insert(0, f + QStringLiteral("/also-gone.txt"));
        // Blank lines and missing files are skipped and not counted; the list keeps the first 15
        // existing files, doc1..doc15.
        QTest::newRow("20 files, blanks, missing: first 15 existing")
            << lines(mixed, "\r\n") << numbered(f, 1, 15);
        QTest::newRow("LF line ends, no last line end")
            << (f + QStringLiteral("/doc2.txt\n") + f + QStringLiteral("/doc1.txt")).toUtf8()
            << QStringList{f + QStringLiteral("/doc2.txt"), f + QStringLiteral("/doc1.txt")};
        QTest::newRow("a repeated name counts once")
            << lines({f + "/doc3.txt", f + "/doc4.txt", f + "/doc3.txt"}, "\r\n")
            << QStringList{f + QStringLiteral("/doc3.txt"), f + QStringLiteral("/doc4.txt")};
        // ANSI text without a byte-order mark must still decode to the Cyrillic name.
        QTest::newRow("Windows-1251 without a mark")
            << TextCodec::encode(f + QStringLiteral("/Отчёт.txt\r\n"), Encoding::Ansi)
            << QStringList{f + QStringLiteral("/Отчёт.txt")};
        QTest::newRow("UTF-16 LE with a mark")
            << TextCodec::encode(f + QStringLiteral("/Отчёт.txt\r\n") + f + QStringLiteral("/R&D.txt\r\n"),
                                 Encoding::Utf16LE)
            << QStringList{f + QStringLiteral("/Отчёт.txt"), f + QStringLiteral("/R&D.txt")};
        // relative.txt exists in m_folder, where listPath puts the list, and stays as written;
        // nothere.txt does not exist and is dropped.
        QTest::newRow("a relative name is found in the program folder")
            << QByteArray("relative.txt\r\nnothere.txt\r\n") << QStringList{QStringLiteral("relative.txt")};
        // An empty list file loads as an empty list.
        QTest::newRow("empty file") << QByteArray() << QStringList();
    }

    void loadKeepsExistingFilesInOrder()
    {
        QFETCH(QByteArray, listBytes);
        QFETCH(QStringList, expected);
        const QString path = RecentFiles::listPath(m_folder);
        writeBytes(path, listBytes);
        RecentFiles recent;
        // The stale entry must be gone after loading, so RecentLoad replaces the list instead of
        // merging into it.
        recent.RecentChange(QStringLiteral("/stale.txt")); // loading replaces what was there
        recent.RecentLoad(path);
        QCOMPARE(recent.files(), expected);
    }

    // A path in a folder that does not exist must give an empty list, not an error.
    void aMissingListFileGivesAnEmptyList()
    {
        RecentFiles recent;
        recent.RecentLoad(m_folder + QStringLiteral("/no-such-dir/$.rec"));
        QVERIFY(recent.isEmpty());
    }

    // Names are passed to RecentChange oldest first, and files() must list them newest first.
    void changePutsTheFileOnTop_data()
    {
        QTest::addColumn<QStringList>("opened"); // in the order they were opened or saved
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("newest first") << QStringList{"/a", "/b", "/c"} << QStringList{"/c", "/b", "/a"};
        QTest::newRow("the same file twice keeps one entry on top")
            << QStringList{"/a.txt", "/b.txt", "/a.txt"} << QStringList{"/a.txt", "/b.txt"};
        // Matching is case-sensitive, so /a.txt and /A.txt are two entries.
        QTest::newRow("names compare exactly")
            << QStringList{"/a.txt", "/A.txt"} << QStringList{"/A.txt", "/a.txt"};
        // Empty names are ignored and do not disturb the order.
        QTest::newRow("an empty name changes nothing")
            << QStringList{"/a", "", "/b", ""} << QStringList{"/b", "/a"};
        QStringList twenty;
        for (int n = 1; n <= 20; ++n)
            twenty << QStringLiteral("/f%1").arg(n);
        QStringList lastFifteen;
        for (int n = 20; n >= 6; --n)
            lastFifteen << QStringLiteral("/f%1").arg(n);
        // The list holds at most 15, so after 20 opens f20 down to f6 remain.
        QTest::newRow("20 opened in one run keep 15") << twenty << lastFifteen;
        // Fifteen opens fill the list, then f1, the oldest, is opened again.
        QStringList fifteenThenOld = twenty.mid(0, 15);
        fifteenThenOld << "/f1";
        QStringList expected;
        expected << "/f1";
        for (int n = 15; n >= 2; --n)
            expected << QStringLiteral("/f%1").arg(n);
        // Moving an entry already listed shrinks nothing: f1 goes to the top and f15..f2 follow,
        // still 15 entries.
        QTest::newRow("a listed file moves up in a full list, nothing drops") << fifteenThenOld << expected;
    }

    void changePutsTheFileOnTop()
    {
        QFETCH(QStringList, opened);
        QFETCH(QStringList, expected);
        RecentFiles recent;
        for (const QString& name : opened)
            recent.RecentChange(name);
        QCOMPARE(recent.files(), expected);
    }

    // Rows give the expected file bytes for a list and a requested encoding.
    void savedBytes_data()
    {
        QTest::addColumn<QStringList>("files"); // most recent first
        QTest::addColumn<int>("encoding");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("UTF-8 with a mark, CR LF") << QStringList{"/b.txt", "/a.txt"} << int(Encoding::Utf8)
                                                  << QByteArray("\xEF\xBB\xBF/b.txt\r\n/a.txt\r\n");
        QTest::newRow("UTF-16 LE") << QStringList{"/a"} << int(Encoding::Utf16LE)
                                   << QByteArray("\xFF\xFE/\0a\0\r\0\n\0", 10);
        QTest::newRow("ANSI holds Cyrillic")
            << QStringList{"/Я.txt"} << int(Encoding::Ansi) << QByteArray("/\xDF.txt\r\n");
        // When a name cannot be written in ANSI, the whole file is saved as UTF-8 with a mark
        // instead.
        QTest::newRow("a Greek name turns ANSI into UTF-8 with a mark")
            << QStringList{"/Я.txt", "/Ω.txt"} << int(Encoding::Ansi)
            << QByteArray("\xEF\xBB\xBF/\xD0\xAF.txt\r\n/\xCE\xA9.txt\r\n");
        // An empty list writes zero bytes, with no byte-order mark.
        QTest::newRow("an empty list is an empty file")
            << QStringList() << int(Encoding::Utf8) << QByteArray();
    }

    void savedBytes()
    {
        QFETCH(QStringList, files);
        QFETCH(int, encoding);
        QFETCH(QByteArray, expected);
        RecentFiles recent;
        // Changes run in reverse so that the last one, the first name in the row, ends on top and
        // the order matches "files".
        for (auto it = files.crbegin(); it != files.crend(); ++it)
            recent.RecentChange(*it);
        const QString path = m_folder + QStringLiteral("/saved.rec");
        // The old content is longer than most expected outputs, so any leftover bytes would fail
        // the compare.
        writeBytes(path, "old list that must be replaced");
        QString error;
        // On failure, the returned error text is printed with the assertion.
        QVERIFY2(recent.RecentSave(path, Encoding(encoding), &error), qPrintable(error));
        QCOMPARE(readAll(path), expected);
    }

    // A save into a missing folder reports false and fills the error text.
    void aSaveThatFailsKeepsNothingHalfWritten()
    {
        RecentFiles recent;
        recent.RecentChange(QStringLiteral("/a.txt"));
        QString error;
        QVERIFY(!recent.RecentSave(m_folder + QStringLiteral("/no-such-dir/$.rec"), Encoding::Utf8, &error));
        QVERIFY(!error.isEmpty());
    }

    void savedListLoadsBackTheSame_data()
    {
        QTest::addColumn<int>("encoding");
        QTest::newRow("ANSI") << int(Encoding::Ansi);
        QTest::newRow("UTF-16 LE") << int(Encoding::Utf16LE);
        QTest::newRow("UTF-16 BE") << int(Encoding::Utf16BE);
        QTest::newRow("UTF-8") << int(Encoding::Utf8);
    }

    // Each encoding must load back the same list it saved, names and order alike.
    void savedListLoadsBackTheSame()
    {
        QFETCH(int, encoding);
        RecentFiles recent;
        recent.RecentChange(m_folder + QStringLiteral("/doc1.txt"));
        // The Greek name cannot be held in ANSI, so the ANSI row also covers the UTF-8 fallback on
        // the way back in.
        recent.RecentChange(m_folder + QStringLiteral("/Ωμέγα.txt"));
        recent.RecentChange(m_folder + QStringLiteral("/Отчёт.txt"));
        recent.RecentChange(m_folder + QStringLiteral("/R&D.txt"));
        const QString path = RecentFiles::listPath(m_folder);
        QVERIFY(recent.RecentSave(path, Encoding(encoding)));
        RecentFiles again;
        again.RecentLoad(path);
        QCOMPARE(again.files(), recent.files());
    }

    // remove reports whether an entry was found: true the first time, false once /b is gone.
    void removeAndClear()
    {
        RecentFiles recent;
        for (const char* name : {"/a", "/b", "/c"})
            recent.RecentChange(QString::fromLatin1(name));
        QVERIFY(recent.remove(QStringLiteral("/b")));
        QVERIFY(!recent.remove(QStringLiteral("/b")));
        QCOMPARE(recent.files(), (QStringList{"/c", "/a"}));
        recent.clear();
        const QString path = m_folder + QStringLiteral("/cleared.rec");
        // After clear, even a UTF-16 save writes an empty file with no byte-order mark.
        QVERIFY(recent.RecentSave(path, Encoding::Utf16LE));
        QCOMPARE(readAll(path), QByteArray());
    }

    // Menus treat '&' as a shortcut marker, so each ampersand must be doubled to show the name as
    // typed.
    void menuCaptionShowsTheNameAsTyped_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::newRow("plain") << "/home/a.txt"
                               << "/home/a.txt";
        QTest::newRow("ampersand") << "/home/R&D.txt"
                                   << "/home/R&&D.txt";
        // Every ampersand is doubled independently, runs included: two become four.
        QTest::newRow("two") << "/&&/x&"
                             << "/&&&&/x&&";
    }

    void menuCaptionShowsTheNameAsTyped()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QCOMPARE(RecentFiles::menuCaption(name), caption);
    }

    // The suggested name is the year, month and day, a hyphen, then hours, minutes and seconds,
    // each zero-padded.
    void profileNameIsDateAndTime()
    {
        const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7));
        QCOMPARE(ProfileFiles::suggestedName(when), QStringLiteral("20260304-050607"));
        QCOMPARE(ProfileFiles::suggestedName(QDateTime(QDate(1999, 12, 31), QTime(23, 59, 58))),
                 QStringLiteral("19991231-235958"));
    }

    // The extension becomes .cfg: any existing extension is replaced, and a name without one gets
    // .cfg added.
    void profileExtension_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("saved");
        QTest::newRow("other extension") << "/p/profiles/mine.txt"
                                         << "/p/profiles/mine.cfg";
        QTest::newRow("none") << "/p/profiles/mine"
                              << "/p/profiles/mine.cfg";
        QTest::newRow("already .cfg") << "/p/profiles/mine.cfg"
                                      << "/p/profiles/mine.cfg";
        // Only the part after the last dot of the file name is replaced.
        QTest::newRow("last dot only") << "/p/my.old.ini"
                                       << "/p/my.old.cfg";
        // A dot in a folder name does not count as an extension.
        QTest::newRow("dot in the folder") << "/p.d/mine"
                                           << "/p.d/mine.cfg";
        QTest::newRow("date name") << "/p/20260304-050607"
                                   << "/p/20260304-050607.cfg";
    }

    void profileExtension()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, saved);
        QCOMPARE(ProfileFiles::withProfileExtension(chosen), saved);
    }

    // Settings text needs a line that holds only a bracketed section header.
    void onlySettingsTextLoadsAsAProfile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("settings, CR LF") << QByteArray("[SpeechEngine]\r\nNumber=0\r\n") << true;
        // The header may come after other lines and may have surrounding spaces.
        QTest::newRow("section after text, LF") << QByteArray("; mine\n  [Text]  \nWordWrap=1") << true;
        QTest::newRow("UTF-16 LE with a mark")
            << TextCodec::encode(QStringLiteral("[Form]\r\nWidth=745\r\n"), Encoding::Utf16LE) << true;
        QTest::newRow("no section") << QByteArray("Number=0\r\nSpeed=2\r\n") << false;
        QTest::newRow("empty") << QByteArray() << false;
        // Rejected even though a bracketed line appears among its bytes.
        QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\r[IHDR]\r\n", 20) << false;
        // Brackets inside a key line do not make a section header.
        QTest::newRow("brackets inside a line") << QByteArray("a=[b]\r\n") << false;
    }

    void onlySettingsTextLoadsAsAProfile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, accepted);
        QCOMPARE(ProfileFiles::isSettingsText(bytes), accepted);
    }
};

QTEST_GUILESS_MAIN(RecentFilesTest)
#include "tst_recentfiles.moc"
