// EPUB books to text: the package and its reading order, the author and title heading, pictures named
// relative to their chapters, damaged archives, and a real book from a Debian documentation package.

#include "ZipFixture.h"
#include "documents/formats/epub/EpubToText.h"
#include "documents/formats/zip/InMemoryZip.h"

#include <QFile>
#include <QTest>

using namespace vocitor::documents;
using namespace vocitor::documents::tests;
using namespace Qt::Literals::StringLiterals;

namespace {

// Installed by the Debian live-manual-epub package; the tests that need it fail with an install
// hint when it is absent.
const QString kRealBook = u"/usr/share/doc/live-manual/epub/live-manual.en.epub"_s;

// The rootfile's attributes go in as given, so rows can leave out the media type or name a package
// that does not exist.
QByteArray container(const QString& rootfileAttributes)
{
    return (u"<?xml version=\"1.0\"?><container version=\"1.0\" "
            u"xmlns=\"urn:oasis:names:tc:opendocument:xmlns:"
            "container\"><rootfiles><rootfile "_s +
            rootfileAttributes + u"/></rootfiles></container>"_s)
        .toUtf8();
}

// Each chapter has a head with a title, a stylesheet link and a style block, none of which may
// reach the text.
QByteArray chapter(const QString& body)
{
    return (u"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<html xmlns=\"http://www.w3.org/1999/xhtml\"><head>"
            "<title>Chapter</title><link rel=\"stylesheet\" href=\"../Styles/s.css\"/><style>p { margin: 0 }"
            "</style></head>\n<body>"_s +
            body + u"</body></html>"_s)
        .toUtf8();
}

// A book in the usual layout: the package in OEBPS/, chapters in OEBPS/Text/, pictures in OEBPS/Images/.
QByteArray oebpsBook(const QString& metadata, const QString& spine, const ZipEntries& extra = {})
{
    // The manifest writes its attributes in different orders and gives c1.xhtml a second id, c1b,
    // with a fragment. It also lists a stylesheet and two pictures that are not chapters. The
    // metadata goes in raw, so a caller can close it early and insert markup of its own.
    const QString opf =
        u"<?xml version=\"1.0\"?><package xmlns=\"http://www.idpf.org/2007/opf\" version=\"2.0\">"
        "<metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:opf=\"http://www.idpf.org/"
        "2007/opf\">"_s +
        metadata +
        u"</metadata><manifest>"
        "<item id=\"c1\" href=\"Text/c1.xhtml\" media-type=\"application/xhtml+xml\"/>"
        "<item media-type=\"application/xhtml+xml\" href=\"Text/c2.xhtml\" id=\"c2\"/>"
        "<item id=\"c1b\" href=\"Text/c1.xhtml#part2\" media-type=\"application/xhtml+xml\"/>"
        "<item id=\"css\" href=\"Styles/s.css\" media-type=\"text/css\"/>"
        "<item id=\"p1\" href=\"Images/one.png\" media-type=\"image/png\"/>"
        "<item id=\"p2\" href=\"Images/two.jpg\" media-type=\"image/jpeg\"/>"
        "</manifest><spine toc=\"ncx\">"_s +
        spine + u"</spine></package>"_s;
    // Paths inside the package are relative to OEBPS/. The picture entries only begin like PNG and
    // JPEG files, and tests compare the returned bytes against them.
    ZipEntries entries{
        {u"mimetype"_s, "application/epub+zip"},
        {u"META-INF/container.xml"_s,
         container(u"media-type=\"application/oebps-package+xml\" full-path=\"OEBPS/content.opf\""_s)},
        {u"OEBPS/content.opf"_s, opf.toUtf8()},
        {u"OEBPS/Text/c1.xhtml"_s, chapter(u"<h1>Первая</h1>"_s)},
        {u"OEBPS/Text/c2.xhtml"_s, chapter(u"<p>Вторая</p>"_s)},
        {u"OEBPS/Styles/s.css"_s, "p { color: red }"},
        {u"OEBPS/Images/one.png"_s, "\x89PNG\r\n\x1A\none"},
        {u"OEBPS/Images/two.jpg"_s, "\xFF\xD8two"},
    };
    // An extra entry whose name is already present replaces the default one; an entry with a new
    // name is simply added.
    for (const auto& e : extra) {
        entries.removeIf([&](const auto& old) { return old.first == e.first; });
        entries.append(e);
    }
    return makeZip(entries);
}

// The translator's creator is passed over and the creator with role aut becomes the author; the
// file-as value never appears in the text.
const QString kTitleAndAuthor =
    u"<dc:title>Книга</dc:title><dc:creator opf:role=\"trl\">Переводчик</dc:creator>"
    "<dc:creator opf:file-as=\"А\" opf:role=\"aut\">Автор</dc:creator>"_s;

// Reads the whole installed book, or returns an empty array when the file cannot be opened.
QByteArray realBook()
{
    QFile file(kRealBook);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestImportEpub : public QObject
{
    Q_OBJECT

private slots:
    void books_data();
    void books();
    void pictures();
    void damagedContainers_data();
    void damagedContainers();
    void textLongerThanTheBound_data();
    void textLongerThanTheBound();
    void corruptedBytesNeverCrash();
    void sizeLimit();
    void resolve_data();
    void resolve();
    void debianManual();
};

void TestImportEpub::books_data()
{
    // The expected heading is the author, then the title, then a blank line; chapters follow in
    // spine order, joined by a single CR LF.
    QTest::addColumn<QByteArray>("epub");
    QTest::addColumn<QString>("expected");

    QTest::newRow("author, title, spine order, paths from the package folder")
        << oebpsBook(kTitleAndAuthor, u"<itemref idref=\"c2\"/><itemref idref=\"c1\"/>"_s)
        << u"    Автор\r\n    Книга\r\n\r\n    Вторая\r\n    Первая"_s;
    QTest::newRow("any order of a spine item's attributes")
        << oebpsBook(kTitleAndAuthor, u"<itemref linear=\"yes\" idref=\"c1\" /><itemref\nidref=\"c2\">"
                                      "</itemref>"_s)
        << u"    Автор\r\n    Книга\r\n\r\n    Первая\r\n    Вторая"_s;
    // c1b points at c1.xhtml#part2, the same entry as c1, so "Первая" appears only once.
    QTest::newRow("a chapter named twice through a fragment is read once")
        << oebpsBook(kTitleAndAuthor,
                     u"<itemref idref=\"c1\"/><itemref idref=\"c1b\"/><itemref idref=\"c2\"/>"_s)
        << u"    Автор\r\n    Книга\r\n\r\n    Первая\r\n    Вторая"_s;
    // The stylesheet item, the picture item and the unknown id x give neither text nor an error.
    QTest::newRow("items that are not chapters and unknown ids are passed over")
        << oebpsBook(kTitleAndAuthor, u"<itemref idref=\"css\"/><itemref idref=\"p1\"/><itemref idref=\"x\"/>"
                                      "<itemref idref=\"c2\"/>"_s)
        << u"    Автор\r\n    Книга\r\n\r\n    Вторая"_s;
    // With no role given, the creator is taken as the author, and the title's &amp; is decoded.
    QTest::newRow("a creator without a role is the author")
        << oebpsBook(u"<dc:title id=\"t\">T &amp; U</dc:title><dc:creator id=\"a\">Анна</dc:creator>"_s,
                     u"<itemref idref=\"c2\"/>"_s)
        << u"    Анна\r\n    T & U\r\n\r\n    Вторая"_s;
    // Without a title or an author, neither the heading nor its blank line is written.
    QTest::newRow("no title, no author")
        << oebpsBook(QString(), u"<itemref idref=\"c2\"/>"_s) << u"    Вторая"_s;
}

void TestImportEpub::books()
{
    QFETCH(QByteArray, epub);
    QFETCH(QString, expected);
    const ImportResult r = EpubToText::convert(epub, false);
    QVERIFY(r.ok());
    QCOMPARE(r.text, expected);
}

void TestImportEpub::pictures()
{
    // The replacement c1 holds an img found by a relative path, an SVG image found by xlink:href,
    // an img found by bare name, and an img for a file that does not exist.
    const QByteArray epub =
        oebpsBook(kTitleAndAuthor, u"<itemref idref=\"c1\"/>"_s,
                  {{u"OEBPS/Text/c1.xhtml"_s,
                    chapter(u"<p>a<img src=\"../Images/one.png\" alt=\"1\"/>b</p><svg><image "
                            u"xlink:href=\"../Images/two.jpg\"/>"
                            "</svg><p><img src=\"two.jpg\"/><img src=\"../Images/none.png\"/></p>"_s)}});
    const ImportResult r = EpubToText::convert(epub, true);
    // Each picture leaves a space: one between a and b, one on the SVG's own line, and two in the
    // last paragraph, where none.png keeps its space but yields no picture.
    QCOMPARE(r.text, u"    Автор\r\n    Книга\r\n\r\n    a b\r\n\r\n     \r\n\r\n      "_s);
    // "    Автор" and "    Книга" with their breaks and the empty line take 21 positions.
    QCOMPARE(r.pictures.size(), 3);
    QCOMPARE(r.pictures[0].position, 21 + 5);
    QCOMPARE(r.pictures[0].name, u"one.png"_s);
    QCOMPARE(r.pictures[0].bytes, QByteArray("\x89PNG\r\n\x1A\none"));
    QCOMPARE(r.pictures[1].position, 21 + 7 + 2 + 4);
    QCOMPARE(r.pictures[1].name, u"two.jpg"_s);
    // After the SVG's space at 34 its line ends at 35; that break and the empty line's break take
    // 2 and the indent takes 4, so the first img lands at 41.
    QCOMPARE(r.pictures[2].position, 34 + 1 + 2 + 4); // found by its bare name among the book's pictures
    QCOMPARE(r.pictures[2].bytes, QByteArray("\xFF\xD8two"));
    // Asking for pictures changes only whether pictures come back, never the text.
    QCOMPARE(EpubToText::convert(epub, false).text, r.text);
    QVERIFY(EpubToText::convert(epub, false).pictures.isEmpty());
}

void TestImportEpub::damagedContainers_data()
{
    QTest::addColumn<QByteArray>("epub");
    QTest::addColumn<int>("error");
    // A valid book that the rows below damage.
    const QByteArray good = oebpsBook(kTitleAndAuthor, u"<itemref idref=\"c2\"/>"_s);
    QTest::newRow("empty file") << QByteArray() << int(ImportError::Damaged);
    QTest::newRow("not a ZIP") << QByteArray("Just text") << int(ImportError::Damaged);
    QTest::newRow("cut in half") << good.left(good.size() / 2) << int(ImportError::Damaged);
    // The installed book cut to its first 60000 bytes; without the book this row is an empty file
    // and still expects Damaged.
    QTest::newRow("real book cut short") << realBook().left(60000) << int(ImportError::Damaged);
    QTest::newRow("no container") << makeZip({{u"OEBPS/content.opf"_s, "<package/>"}})
                                  << int(ImportError::MissingPart);
    QTest::newRow("container names a missing package")
        << makeZip({{u"META-INF/container.xml"_s, container(u"full-path=\"nothere.opf\""_s)}})
        << int(ImportError::MissingPart);
    // c2 is in the spine, so its bad checksum fails the whole book.
    QTest::newRow("a chapter with a bad checksum")
        << withBadChecksum(good, u"OEBPS/Text/c2.xhtml"_s) << int(ImportError::Damaged);
    QTest::newRow("a package with a bad checksum")
        << withBadChecksum(good, u"OEBPS/content.opf"_s) << int(ImportError::Damaged);
    // The container is cut off before any rootfile, which counts as a missing part, not as damage.
    QTest::newRow("container without a rootfile")
        << makeZip({{u"META-INF/container.xml"_s, "<container><rootfiles>"}})
        << int(ImportError::MissingPart);
}

void TestImportEpub::damagedContainers()
{
    QFETCH(QByteArray, epub);
    QFETCH(int, error);
    const ImportResult r = EpubToText::convert(epub, true);
    QCOMPARE(int(r.error), error);
    // Any error leaves neither text nor pictures behind.
    QVERIFY(r.text.isEmpty());
    QVERIFY(r.pictures.isEmpty());
}

// Four chapters of 600 letters each, so that every chapter fits the bound and the book does not.
void TestImportEpub::textLongerThanTheBound_data()
{
    // The bound is compared with text.size(), so each CR LF counts as two characters.
    QTest::addColumn<qsizetype>("bound");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("detail");
    QTest::newRow("the whole book fits") << qsizetype(4000) << int(ImportError::None) << QString();
    // With its indent each chapter takes 604 characters, plus 2 for each break between chapters:
    // 604, 1210, 1816. The third chapter is the first to pass 1500, so its entry is named.
    QTest::newRow("the third chapter crosses the bound")
        << qsizetype(1500) << int(ImportError::TooLong) << u"OEBPS/Text/c3.xhtml"_s;
    // 604 characters alone already exceed 500.
    QTest::newRow("the first chapter alone is too long")
        << qsizetype(500) << int(ImportError::TooLong) << u"OEBPS/Text/c1.xhtml"_s;
    // "    Автор" and "    Книга" with their breaks, plus the blank line, take 24. The full text
    // is 24 + 4 × 604 + 3 × 2 = 2446, one more than this bound, and no chapter is named.
    QTest::newRow("the heading makes it too long")
        << qsizetype(4 * 604 + 3 * 2 + 23) << int(ImportError::TooLong) << QString();
}

void TestImportEpub::textLongerThanTheBound()
{
    QFETCH(qsizetype, bound);
    QFETCH(int, error);
    QFETCH(QString, detail);
    ZipEntries chapters;
    QString spine;
    for (int k = 1; k <= 4; ++k) {
        const QString name = u"Text/c%1.xhtml"_s.arg(k);
        // Each chapter repeats a single letter, б through д, so the chapters differ from one
        // another.
        chapters.append({u"OEBPS/"_s + name, chapter(u"<p>"_s + QString(600, QChar(u'а' + k)) + u"</p>"_s)});
        spine += u"<itemref idref=\"k%1\"/>"_s.arg(k);
    }
    // The chapters are listed in the manifest through the spine's ids.
    QString manifest;
    for (int k = 1; k <= 4; ++k)
        manifest +=
            u"<item id=\"k%1\" href=\"Text/c%1.xhtml\" media-type=\"application/xhtml+xml\"/>"_s.arg(k);
    // The metadata string closes the metadata, adds a second manifest with ids k1 to k4 and
    // reopens the metadata, so the chapters are listed only in that extra manifest. The chapter
    // entries are added to the archive as extras.
    const QByteArray book =
        oebpsBook(kTitleAndAuthor + u"</metadata><manifest>"_s + manifest + u"</manifest><metadata>"_s, spine,
                  chapters);
    const ImportResult r = EpubToText::convert(book, false, bound);
    QCOMPARE(int(r.error), error);
    QCOMPARE(r.errorDetail, detail);
    if (error == int(ImportError::None)) {
        QCOMPARE(r.text.count(u"\r\n"_s), 3 + 3); // the heading's three, and three between the chapters
        QVERIFY(r.text.size() <= bound);
    } else {
        QVERIFY(r.text.isEmpty());
    }
}

void TestImportEpub::corruptedBytesNeverCrash()
{
    // Damage in the compressed data or the directory shows up as a missing chapter or an unreadable archive.
    const QByteArray good = realBook();
    QVERIFY2(!good.isEmpty(), "install live-manual-epub");
    // Flips 64 bytes with XOR 0x5A at about 23 evenly spaced offsets from byte 100. Each result
    // must either succeed or carry no text.
    for (qsizetype at = 100; at < good.size(); at += good.size() / 23) {
        QByteArray bad = good;
        for (qsizetype k = at; k < std::min(at + 64, bad.size()); ++k)
            bad[k] = char(bad[k] ^ 0x5A);
        const ImportResult r = EpubToText::convert(bad, true);
        QVERIFY(r.ok() || r.text.isEmpty());
    }
}

void TestImportEpub::sizeLimit()
{
    // 4 MB of one letter compress to a few kilobytes; with a 1 MB limit the entry is refused.
    const QByteArray big(4 * 1024 * 1024, 'a');
    // With the second argument at 1 MB, the 4 MB entry yields no value while the small entry is
    // read, even when asked for by its name in capitals. Without the argument, the 4 MB entry
    // comes back whole.
    InMemoryZip limited(makeZip({{u"big.txt"_s, big}, {u"small.txt"_s, "ok"}}), 1024 * 1024);
    QVERIFY(limited.isOpen());
    QVERIFY(!limited.read(u"big.txt"_s).has_value());
    QCOMPARE(limited.read(u"SMALL.TXT"_s).value_or(QByteArray()), QByteArray("ok"));
    InMemoryZip roomy(makeZip({{u"big.txt"_s, big}}));
    QCOMPARE(roomy.read(u"big.txt"_s).value_or(QByteArray()).size(), big.size());
}

void TestImportEpub::resolve_data()
{
    // resolve reads a reference relative to the folder of the entry `from` and returns an archive
    // path. Fragments are dropped and %20 is decoded. Surplus ".." steps stop at the root, a
    // leading slash starts from the root, and backslashes count as slashes.
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("expected");
    QTest::newRow("same folder") << u"OEBPS/content.opf"_s << u"Text/c1.xhtml"_s << u"OEBPS/Text/c1.xhtml"_s;
    QTest::newRow("parent step") << u"OEBPS/Text/c1.xhtml"_s << u"../Images/a.png"_s
                                 << u"OEBPS/Images/a.png"_s;
    QTest::newRow("escaped name, fragment") << u"a/b.opf"_s << u"c%20d.xhtml#x"_s << u"a/c d.xhtml"_s;
    QTest::newRow("never above the root") << u"a/b.opf"_s << u"../../../../etc/passwd"_s << u"etc/passwd"_s;
    QTest::newRow("from the root") << u"OEBPS/x.opf"_s << u"/y.xhtml"_s << u"y.xhtml"_s;
    QTest::newRow("backslashes") << u"OEBPS\\x.opf"_s << u".\\Text\\c.xhtml"_s << u"OEBPS/Text/c.xhtml"_s;
    QTest::newRow("steps in the entry's own name")
        << u"dir/../OEBPS/./x.opf"_s << u"c.xhtml"_s << u"OEBPS/c.xhtml"_s;
    QTest::newRow("an entry named above the root") << u"../../x.opf"_s << u"c.xhtml"_s << u"c.xhtml"_s;
}

void TestImportEpub::resolve()
{
    QFETCH(QString, from);
    QFETCH(QString, reference);
    QFETCH(QString, expected);
    QCOMPARE(InMemoryZip::resolve(from, reference), expected);
}

void TestImportEpub::debianManual()
{
    // From the live-manual-epub package (tools/debian-packages.txt): the package file is OEBPS/content.opf,
    // and the spine names each chapter several times through fragments.
    const QByteArray epub = realBook();
    QVERIFY2(!epub.isEmpty(), "install live-manual-epub");
    // The heading's first line is the creator together with a mail address, and the title comes
    // from the book's metadata.
    const ImportResult r = EpubToText::convert(epub, true);
    QVERIFY(r.ok());
    QCOMPARE(r.title, u"Live Systems Manual"_s);
    QVERIFY2(r.text.startsWith(u"    Live Systems Project <debian-live@lists.debian.org>\r\n"
                               "    Live Systems Manual\r\n\r\n"_s),
             qPrintable(r.text.left(300)));
    const QStringList inOrder{
        u"    1. About this manual\r\n"_s,
        u"    2. About the Live Systems Project\r\n"_s,
        u"    When Live Systems Project was initiated, there were already several Debian based live systems"_s,
        u"    They are not Debian projects and therefore lack support from within Debian.\r\n"_s,
        u"    3. Installation\r\n"_s,
        u"    Document Metadata:"_s, // the last chapter of the spine
        u"Sourcefile: live-manual.ssm.sst"_s,
    };
    // Each part is searched for from just past the previous match, so the parts must occur in this
    // order.
    qsizetype from = 0;
    for (const QString& part : inOrder) {
        const qsizetype at = r.text.indexOf(part, from);
        QVERIFY2(at >= 0, qPrintable(part));
        from = at + part.size();
    }
    // The spine names chapters several times through fragments, yet this paragraph appears only
    // once.
    QCOMPARE(r.text.count(u"When Live Systems Project was initiated"_s), 1);
    // No tag, class attribute, stylesheet name or the listed text may leak into the result.
    for (const QString& absent : {u"<"_s + u"p"_s, u"class="_s, u"xhtml.css"_s, u"about-project -"_s})
        QVERIFY2(!r.text.contains(absent), qPrintable(absent));
    // No more than one blank line ever appears in a row.
    QVERIFY(!r.text.contains(u"\r\n\r\n\r\n"_s));
}

QTEST_GUILESS_MAIN(TestImportEpub)
#include "tst_import_epub.moc"
