// .vok documents: the exact content layout, the ZIP container as an independent reader (unzip) sees it,
// reading back text, bookmarks and pictures, and damaged or hostile archives.

#include "ZipFixture.h"
#include "common/ScriptedInteraction.h"
#include "documents/DocumentOpener.h"
#include "documents/DocumentSaver.h"
#include "documents/ZipWriter.h"
#include "documents/formats/vok/VokContent.h"
#include "documents/formats/zip/InMemoryZip.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

using namespace vocitor;
using namespace vocitor::documents;

namespace {

/// Runs unzip; a missing unzip fails the test.
QByteArray unzip(const QStringList& arguments)
{
    // Starts unzip with the given arguments, waits up to 30 seconds and returns only its standard
    // output. If the process cannot start, the marker text it returns matches no expected listing,
    // so the calling comparison fails instead of passing silently.
    QProcess process;
    process.start(QStringLiteral("unzip"), arguments);
    if (!process.waitForStarted()) {
        qWarning("unzip is needed to check the ZIP layout");
        return "unzip missing";
    }
    process.waitForFinished(30000);
    return process.readAllStandardOutput();
}

// Builds deterministic binary content from (i * 37 + 11) & 0xFF, so byte 0 is 11 and byte 1 is 48.
// Because the bytes are not text, a picture that survives Base64 unchanged is proven byte for
// byte.
QByteArray pictureBytes(int size)
{
    QByteArray bytes;
    for (int i = 0; i < size; ++i)
        bytes += char((i * 37 + 11) & 0xFF);
    return bytes;
}

// Scope guard that swaps the global Interaction for a scripted one with echo to standard error
// turned off, so tests can read the messages from its log. The destructor puts the previous
// instance back.
struct QuietInteraction
{
    QuietInteraction()
    {
        auto scripted = std::make_unique<common::ScriptedInteraction>();
        scripted->setEchoToStandardError(false);
        // The raw pointer must be taken before the move, because scripted is empty afterwards. The
        // pointer does not own the object, which setInstance now holds.
        interaction = scripted.get();
        previous = common::Interaction::setInstance(std::move(scripted));
    }
    ~QuietInteraction() { common::Interaction::setInstance(std::move(previous)); }
    common::ScriptedInteraction* interaction;
    std::unique_ptr<common::Interaction> previous;
};

} // namespace

// Each private slot is a test case, and each slot ending in _data supplies the rows of the slot
// with the same name.
class TestVok : public QObject
{
    Q_OBJECT
private slots:
    void contentLayout()
    {
        // Empty bookmarks and no pictures still produce empty bookmarks and pictures elements, and
        // every section is followed by CRLF CRLF.
        const QByteArray empty = VokContent::build("{\\rtf1 x}", QString(), {});
        QCOMPARE(empty, QByteArray("<?VOKDocument version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n"
                                   "<bookmarks></bookmarks>\r\n\r\n"
                                   "<text>{\\rtf1 x}</text>\r\n\r\n"
                                   "<pictures></pictures>\r\n\r\n"
                                   "</VOKDocument>"));
        const QByteArray data = pictureBytes(120); // 160 Base64 characters: lines of 76, 76 and 8
        // The bookmark string "120:15|7" is split on '|' into two bookmark elements, and the
        // picture name "dir/p\".png" is expected to come out as p.png, losing both its folder and
        // the quote.
        const QByteArray full =
            VokContent::build("R", QStringLiteral("120:15|7"), {{7, QStringLiteral("dir/p\".png"), data}});
        const QByteArray base64 = data.toBase64();
        // Base64 lines are joined by CRLF, and the last short line runs straight into the closing
        // tag with no line break after it.
        QCOMPARE(full,
                 QByteArray("<?VOKDocument version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n"
                            "<bookmarks><bookmark pos=\"120:15\"/><bookmark pos=\"7\"/></bookmarks>\r\n\r\n"
                            "<text>R</text>\r\n\r\n"
                            "<pictures><picture pos=\"7\" name=\"p.png\">") +
                     base64.left(76) + "\r\n" + base64.mid(76, 76) + "\r\n" + base64.mid(152) +
                     "</picture></pictures>\r\n\r\n</VOKDocument>");
    }

    void parse_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("withPictures");
        QTest::addColumn<QString>("rtf");
        QTest::addColumn<QString>("bookmarks");
        // Each picture is written as position, name and data, with the data decoded as Latin-1, so
        // rows can compare it as plain text.
        QTest::addColumn<QStringList>("pictures"); // "pos name data"
        const QString head = QStringLiteral("<?VOKDocument version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n");
        // Empty content yields an empty RTF string, no bookmarks and no pictures.
        QTest::newRow("empty") << QString() << true << QString() << QString() << QStringList();
        QTest::newRow("bookmarks")
            << head + "<bookmarks><bookmark pos=\"120:15\"/><bookmark pos=\"7\"/></bookmarks>" << true
            << QString() << "120:15|7" << QStringList();
        // The RTF runs from the first <text> to the last </text>, so tags inside the text stay
        // part of it.
        QTest::newRow("text holding its own tags")
            << head + "<text>a </text> b <text> c</text>\r\n\r\n<pictures></pictures>" << true
            << "a </text> b <text> c" << QString() << QStringList();
        // Tag names match in any case, and a bookmark is found even without an enclosing bookmarks
        // element.
        QTest::newRow("tags in any case") << "<TEXT>x</Text><BOOKMARK pos=\"3\"/>" << true << "x"
                                          << "3" << QStringList();
        // The CRLF inside the Base64 is ignored: "YWJj" plus "ZGVm" decode to "abcdef".
        QTest::newRow("picture")
            << "<pictures><picture pos=\"7\" name=\"p.png\">YWJj\r\nZGVm</picture></pictures>" << true
            << QString() << QString() << QStringList{"7 p.png abcdef"};
        // When pictures are not wanted, bookmarks are still read and the picture is dropped.
        QTest::newRow("pictures not wanted")
            << "<bookmark pos=\"1\"/><picture pos=\"7\" name=\"p.png\">YWJj</picture>" << false << QString()
            << "1" << QStringList();
        // A picture with no closing tag is dropped, but scanning goes on, so the bookmark after it
        // is still found.
        QTest::newRow("picture without end is skipped")
            << "<picture pos=\"7\" name=\"p.png\">YWJj<bookmark pos=\"2\"/>" << true << QString() << "2"
            << QStringList();
        // Only the file name is kept from the picture name, and "YQ==" decodes to "a".
        QTest::newRow("picture name loses its folder")
            << "<picture pos=\"1\" name=\"../../etc/x.png\">YQ==</picture>" << true << QString() << QString()
            << QStringList{"1 x.png a"};
        QTest::newRow("bookmark without quote is skipped")
            << "<bookmark pos=\"5/>" << true << QString() << QString() << QStringList();
    }
    void parse()
    {
        QFETCH(QString, content);
        QFETCH(bool, withPictures);
        QFETCH(QString, rtf);
        QFETCH(QString, bookmarks);
        QFETCH(QStringList, pictures);
        const VokContent::Parsed parsed = VokContent::parse(content, withPictures);
        QCOMPARE(parsed.rtf, rtf);
        QCOMPARE(parsed.bookmarks, bookmarks);
        QStringList found;
        // Pictures are flattened to strings so that a single QCOMPARE shows the whole list when it
        // differs.
        for (const auto& p : parsed.pictures)
            found << QStringLiteral("%1 %2 %3").arg(p.pos).arg(p.name, QString::fromLatin1(p.data));
        QCOMPARE(found, pictures);
    }

    // What an independent ZIP reader finds in a saved document, and what comes back when it is opened.
    void savedDocument()
    {
        // Any message raised while saving or opening lands in this log, and the test requires the
        // log to be empty at the end.
        QuietInteraction quiet;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Book.vok"));
        QTextDocument document;
        QTextCursor cursor(&document);
        // Cyrillic text, a bold run and text that looks like the file's own tags are used
        // together. This checks that non-ASCII text is written as ASCII RTF escapes and that the
        // tag-like text comes back intact.
        cursor.insertText(QStringLiteral("Привет, "));
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        cursor.insertText(QStringLiteral("мир"), bold);
        cursor.insertText(QStringLiteral(" a </text> b <text> c"), QTextCharFormat());
        const QByteArray picture = pictureBytes(300);
        QVERIFY(DocumentSaver::saveVok(document, path, QStringLiteral("120:15|7"),
                                       {{7, QStringLiteral("p.png"), picture}}));

        // -Z1 lists only entry names. The single entry is named after the file, "Book" plus
        // ".content".
        QCOMPARE(unzip({"-Z1", path}), QByteArray("Book.content\n"));
        // The verbose listing shows the storage method, and " Defl:" marks a deflated entry.
        QVERIFY2(unzip({"-v", path}).contains(" Defl:"), "the entry is deflated");
        // -p writes the entry's data to standard output.
        const QByteArray content = unzip({"-p", path, "Book.content"});
        QVERIFY(content.startsWith(
            "<?VOKDocument version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n"
            "<bookmarks><bookmark pos=\"120:15\"/><bookmark pos=\"7\"/></bookmarks>\r\n\r\n"
            "<text>{\\rtf"));
        QVERIFY(content.endsWith("</picture></pictures>\r\n\r\n</VOKDocument>"));
        QVERIFY(
            content.contains("<picture pos=\"7\" name=\"p.png\">" + picture.toBase64().left(76) + "\r\n"));
        // The offset 6 is the length of "<text>". lastIndexOf is needed because the inserted text
        // itself contains "</text>".
        const qsizetype textStart = content.indexOf("<text>") + 6;
        const QByteArray rtf = content.mid(textStart, content.lastIndexOf("</text>") - textStart);
        // Every byte of the RTF must be below 0x80, so the Cyrillic characters cannot appear as
        // raw UTF-8.
        QVERIFY(std::all_of(rtf.begin(), rtf.end(), [](char c) { return uchar(c) < 0x80; }));

        // Renamed after saving: any ".content" entry is read.
        const QString renamed = dir.filePath(QStringLiteral("Other.vok"));
        // After the rename the entry is still Book.content while the file is Other.vok, so the
        // opener cannot find the entry by the file's own name.
        QVERIFY(QFile::rename(path, renamed));
        for (bool withPictures : {true, false}) {
            QTextDocument read;
            const OpenResult result =
                DocumentOpener({dir.path() + u'/', false, withPictures, nullptr}).open(renamed, read);
            QVERIFY(result.opened());
            QVERIFY(result.rich);
            QCOMPARE(read.toPlainText(), QStringLiteral("Привет, мир a </text> b <text> c"));
            QTextCursor boldWord(&read);
            // "Привет, " takes positions 0–7 and "мир" takes 8–10. A cursor at 10 reports the
            // format of the character before it, the bold 'р'.
            boldWord.setPosition(10);
            QCOMPARE(boldWord.charFormat().fontWeight(), int(QFont::Bold));
            // The value_or("none") call turns missing bookmarks into a visible mismatch instead of
            // an empty optional.
            QCOMPARE(result.bookmarks.value_or("none"), QStringLiteral("120:15|7"));
            if (withPictures) {
                QCOMPARE(result.pictures.size(), 1);
                QCOMPARE(result.pictures[0].position, 7);
                QCOMPARE(result.pictures[0].name, QStringLiteral("p.png"));
                QCOMPARE(result.pictures[0].bytes, picture);
            } else {
                QVERIFY(result.pictures.isEmpty());
            }
        }
        QVERIFY(quiet.interaction->log().isEmpty());
    }

    void handMadeArchiveWithCyrillicRtf()
    {
        QTemporaryDir dir;
        ZipWriter zip;
        zip.add(QStringLiteral("x.content"),
                "<text>{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fnil\\fcharset204 Arial;}}\\f0"
                "\\'cf\\'f0\\'e8\\'e2\\'e5\\'f2 \\u1071?\\par}</text>");
        const QString path = dir.filePath(QStringLiteral("hand.vok"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(*zip.finish());
        file.close();
        QTextDocument read;
        QVERIFY(DocumentOpener({dir.path() + u'/', false, false, nullptr}).open(path, read).opened());
        // The call to trimmed() removes the paragraph end that \par adds.
        QCOMPARE(read.toPlainText().trimmed(), QStringLiteral("Привет Я"));
    }

    // A document that cannot be read whole is not opened: the message names the file and the reason, the
    // editor keeps its text, and the file is left as it was, so no save can overwrite what it still holds.
    void damagedDocumentIsNotOpened_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        ZipWriter zip;
        // 5000 letters make the entry large enough that cutting the archive in half removes its
        // end, where ZIP keeps its central directory.
        zip.add(QStringLiteral("d.content"),
                VokContent::build("{\\rtf1 " + QByteArray(5000, 'a') + "}", {}, {}));
        const QByteArray whole = *zip.finish();
        QTest::newRow("truncated") << whole.left(whole.size() / 2) << "файл поврежден";
        // A checksum error names the entry in the reason.
        QTest::newRow("bad checksum") << tests::withBadChecksum(whole, QStringLiteral("d.content"))
                                      << "файл поврежден (часть d.content)";
        // The data starts with a local header signature, but everything after it is junk.
        QTest::newRow("garbage") << QByteArray("PK\x03\x04 this is not an archive") << "файл поврежден";
        QTest::newRow("empty file") << QByteArray() << "файл поврежден";
        ZipWriter other;
        other.add(QStringLiteral("notes.txt"), "<text>{\\rtf1 hidden}</text>");
        // Without any *.content entry the file is refused, even though another entry holds RTF.
        QTest::newRow("no content entry") << *other.finish() << "в файле нет части *.content";
        ZipWriter plain;
        plain.add(QStringLiteral("d.content"), "<text>no rich text</text>");
        // A content entry without RTF counts as damaged.
        QTest::newRow("no rich text") << *plain.finish() << "файл поврежден (часть d.content)";
        ZipWriter deep;
        deep.add(QStringLiteral("d.content"),
                 VokContent::build("{\\rtf1 " + QByteArray(300, '{') + "lost" + QByteArray(300, '}') + "}",
                                   {}, {}));
        // 300 nested groups go past the 256-level limit named in the reason.
        QTest::newRow("groups nested too deep") << *deep.finish() << "группы RTF вложены глубже 256 уровней";
    }
    void damagedDocumentIsNotOpened()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        QuietInteraction quiet;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("d.vok"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        QTextDocument read;
        // The document starts out modified with old text, so the test can show that a failed open
        // leaves both the text and the modified flag untouched.
        read.setPlainText(QStringLiteral("old text"));
        read.setModified(true);
        const OpenResult result = DocumentOpener({dir.path() + u'/', false, true, nullptr}).open(path, read);
        QCOMPARE(result.status, OpenResult::Status::Unreadable);
        QCOMPARE(result.reason, reason);
        QCOMPARE(read.toPlainText(), QStringLiteral("old text"));
        QVERIFY(read.isModified());
        QVERIFY(!result.bookmarks);
        // Exactly one message is expected, with key Msg_CannotOpen and text made of the path and
        // the reason.
        QCOMPARE(quiet.interaction->log().size(), 1);
        QCOMPARE(quiet.interaction->log().first().key, QStringLiteral("Msg_CannotOpen"));
        QCOMPARE(quiet.interaction->log().first().text, "Не удалось открыть \"" + path + "\": " + reason);
        // Reading the file back proves the failed open did not rewrite it.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), bytes);
    }

    // Entries are read in memory within limits: names never reach the disk, and a large entry is refused.
    void hostileArchive()
    {
        QTemporaryDir dir;
        ZipWriter zip;
        zip.add(QStringLiteral("../../escaped.content"), "<text>{\\rtf1 inside}</text>");
        zip.add(QStringLiteral("/tmp/absolute.content"), "x");
        // 2 << 20 is 2 MiB of zeros, above the 1 MiB limit (1 << 20) given to the reader below.
        zip.add(QStringLiteral("big.bin"), QByteArray(2 << 20, '\0'));
        const std::optional<QByteArray> archive = zip.finish();
        QVERIFY(archive);
        QVERIFY2(archive->size() < 100000, "the zeros compress well");

        InMemoryZip reader(*archive, 1 << 20);
        QVERIFY(reader.isOpen());
        QCOMPARE(reader.names().size(), 3);
        // The lookup succeeds with backslashes and a different case, so read is expected to treat
        // '\' like '/' and to ignore case when matching names.
        QCOMPARE(reader.read("..\\..\\ESCAPED.content").value_or(QByteArray()),
                 QByteArray("<text>{\\rtf1 inside}</text>"));
        // The entry is refused by the size limit even though the archive itself is small.
        QVERIFY2(!reader.read("big.bin"), "an entry above the limit is refused");

        // The file sits one folder down inside the temporary directory. Afterwards the directory
        // must hold only "sub", and /tmp/absolute.content must not exist, showing that no entry
        // was written to disk.
        const QString path = dir.filePath(QStringLiteral("sub/h.vok"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(*archive);
        file.close();
        QTextDocument read;
        QVERIFY(DocumentOpener({dir.path() + u'/', false, true, nullptr}).open(path, read).opened());
        // Of the two .content entries, the one holding "inside" is the one opened.
        QCOMPARE(read.toPlainText().trimmed(), QStringLiteral("inside"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"sub"});
        QVERIFY(!QFile::exists(QStringLiteral("/tmp/absolute.content")));
    }
};

// QTEST_MAIN supplies main(), which runs every private slot of TestVok.
QTEST_MAIN(TestVok)
#include "tst_vok.moc"
