// DOCX documents to text: paragraphs, what is dropped, bookmarks, pictures by their relations, notes, damaged
// archives, and a document written by pandoc.

#include "PandocFixture.h"
#include "ZipFixture.h"
#include "documents/formats/docx/DocxScanner.h"
#include "documents/formats/docx/DocxToText.h"
#include "documents/formats/html/TextLayout.h"

#include <QBuffer>
#include <QImage>
#include <QTest>

#include <random>

using namespace vocitor::documents;
using namespace vocitor::documents::tests;
using namespace Qt::Literals::StringLiterals;

namespace {

// Wraps a body in a main part that declares only the w and r namespaces and closes it with section
// properties that carry attributes but no text, so every expected string below comes from the body
// alone. The drawings use wp, a and pic prefixes that are never declared, and the conversions
// still succeed.
QByteArray documentXml(const QString& body)
{
    return (u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<w:document xmlns:w=\"http://"
            "schemas.openxmlformats.org/wordprocessingml/2006/main\" "
            "xmlns:r=\"http://schemas.openxmlformats.org/"
            "officeDocument/2006/relationships\"><w:body>"_s +
            body + u"<w:sectPr w:rsidR=\"1\"><w:pgSz w:w=\"11906\"/></w:sectPr></w:body></w:document>"_s)
        .toUtf8();
}

// Builds the smallest archive used here: a content-types entry and word/document.xml, followed by
// any extra parts a test supplies, such as relations, media or notes.
QByteArray docx(const QString& body, const ZipEntries& extra = {})
{
    ZipEntries entries{{u"[Content_Types].xml"_s, "<Types/>"}, {u"word/document.xml"_s, documentXml(body)}};
    entries.append(extra);
    return makeZip(entries);
}

// Each run carries bold properties that must add no text, and xml:space="preserve" so that blanks
// at a run's edges, as in " end", reach the text.
QString run(const QString& text)
{
    return u"<w:r><w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">"_s + text + u"</w:t></w:r>"_s;
}

// An inline drawing whose frame names itself "Picture 1", a name that must never reach the text.
// The blip goes in as given, so an empty string makes a drawing that names no relation.
QString drawing(const QString& blip)
{
    return u"<w:r><w:drawing><wp:inline><wp:extent cx=\"1\" cy=\"1\"/><wp:docPr id=\"1\" name=\"Picture 1\"/>"
           "<wp:cNvGraphicFramePr><a:graphicFrameLocks "
           "noChangeAspect=\"1\"/></wp:cNvGraphicFramePr><a:graphic>"
           "<a:graphicData><pic:pic><pic:blipFill>"_s +
           blip + u"</pic:blipFill></pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r>"_s;
}

// Encodes a 2×2 picture of one colour as PNG bytes in memory; different colours let a test tell
// returned pictures apart by comparing their bytes.
QByteArray png(QRgb colour)
{
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// Each _data slot fills the rows that Qt Test feeds to the slot of the same name.
class TestImportDocx : public QObject
{
    Q_OBJECT

private slots:
    void documents_data();
    void documents();
    void pictures();
    void footnotes();
    void randomXmlEnds();
    void damaged_data();
    void damaged();
    void textLongerThanTheBound();
    void pandocDocument();
};

void TestImportDocx::documents_data()
{
    // The expected text puts four spaces before each paragraph and joins paragraphs with CR LF;
    // the bookmark string is empty when none is recorded, and its entries are otherwise joined by
    // "|".
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("bookmarks");

    QTest::newRow("paragraphs with and without attributes")
        << u"<w:p w:rsidR=\"1\">"_s + run(u"Один"_s) + u"</w:p><w:p>"_s + run(u"Два"_s) + u"</w:p>"_s
        << u"    Один\r\n    Два"_s << QString();
    QTest::newRow("the words of hyperlinks stay, content controls are dropped")
        << u"<w:p w:rsidR=\"1\">"_s + run(u"A "_s) + u"<w:hyperlink r:id=\"rId1\" w:history=\"1\">"_s +
               run(u"link"_s) + u"</w:hyperlink>"_s + run(u" end"_s) +
               u"<w:hyperlink w:anchor=\"_Toc1\"/></w:p><w:sdt><w:sdtContent><w:p w:rsidR=\"2\">"_s +
               run(u"toc"_s) + u"</w:p></w:sdtContent></w:sdt><w:p w:rsidR=\"3\">"_s + run(u"B"_s) +
               u"</w:p>"_s
        << u"    A link end\r\n    B"_s << QString();
    // The bookmark's start and end each become a space. The number before the colon is the editor
    // position of the bookmarked letter, with a paragraph break counting as one: "    A" and its
    // break take 6, then the four-space indent and the start's space bring B to 11.
    QTest::newRow("a bookmark") << u"<w:p a=\"1\">"_s + run(u"A"_s) +
                                       u"</w:p><w:p a=\"2\"><w:bookmarkStart w:id=\"0\" w:name=\"b\"/>"_s +
                                       run(u"B"_s) + u"<w:bookmarkEnd w:id=\"0\"/></w:p>"_s
                                << u"    A\r\n     B "_s << u"11:3"_s;
    // The two starts at one place give a single space at 4, and the two ends give a single space
    // after X, so X lies at 5; the third bookmark's space at 8 puts Z at 9.
    QTest::newRow("adjacent bookmark marks make one")
        << u"<w:p><w:bookmarkStart w:id=\"0\"/><w:bookmarkStart w:id=\"1\"/>"_s + run(u"X"_s) +
               u"<w:bookmarkEnd w:id=\"1\"/><w:bookmarkEnd w:id=\"0\"/>"_s + run(u"Y"_s) +
               u"<w:bookmarkStart w:id=\"2\"/>"_s + run(u"Z"_s) + u"<w:bookmarkEnd w:id=\"2\"/></w:p>"_s
        << u"     X Y Z "_s << u"5:3|9:3"_s;
    // A start with no id still leaves its space before Y but records no bookmark, and the bare end
    // adds nothing.
    QTest::newRow("an empty bookmark leaves an open start")
        << u"<w:p><w:bookmarkStart w:name=\"_GoBack\"/><w:bookmarkEnd/>"_s + run(u"Y"_s) + u"</w:p>"_s
        << u"     Y"_s << QString();
    // Predefined and numeric references decode; an unknown reference loses only its ampersand and
    // keeps the rest as text.
    QTest::newRow("references")
        << u"<w:p>"_s +
               run(u"Tom &amp; Jerry &lt;&gt; &quot;q&quot; &apos;a&apos; &#1040;&#x410; &unknown;"_s) +
               u"</w:p>"_s
        << u"    Tom & Jerry <> \"q\" 'a' АА unknown;"_s << QString();
    // The w:tab inside the paragraph properties defines a tab stop and yields nothing; the w:tab
    // inside the run yields a tab character.
    QTest::newRow("tab characters, not tab stops")
        << u"<w:p><w:pPr><w:tabs><w:tab w:val=\"left\" "
           u"w:pos=\"720\"/></w:tabs></w:pPr><w:r><w:t>a</w:t><w:tab/>"
           "<w:t>b</w:t></w:r></w:p>"_s
        << u"    a\tb"_s << QString();
    // Both w:br and w:cr break the line, and the next line gets the four-space indent as a new
    // paragraph would.
    QTest::newRow("line breaks inside a paragraph")
        << u"<w:p><w:r><w:t>a</w:t><w:br/><w:t>b</w:t><w:cr/><w:t>c</w:t></w:r></w:p>"_s
        << u"    a\r\n    b\r\n    c"_s << QString();
    // Field instructions, deleted text, and position and alignment values are dropped; of
    // AlternateContent only Choice is read, so "box" appears once.
    QTest::newRow("field codes, positions, deleted text and drawing fallbacks are dropped")
        << u"<w:p><w:r><w:instrText xml:space=\"preserve\"> PAGE </w:instrText></w:r>"_s + run(u"1"_s) +
               u"<w:del><w:r><w:delText>old</w:delText></w:r></w:del><wp:posOffset>12345</wp:posOffset>"
               "<wp:align>center</wp:align><mc:AlternateContent><mc:Choice>"_s +
               run(u"box"_s) + u"</mc:Choice><mc:Fallback>"_s + run(u"box"_s) +
               u"</mc:Fallback></mc:AlternateContent></w:p>"_s
        << u"    1box"_s << QString();
    // Newlines and indentation between tags are skipped. The preserved " b " keeps its leading
    // blank, but its trailing blank is gone at the paragraph's end.
    QTest::newRow("white space between tags is not text")
        << u"<w:p>\n  <w:r>\n    <w:t>a</w:t>\n  </w:r>\n  <w:r><w:t xml:space=\"preserve\"> b </w:t></w:r>\n</w:p>"_s
        << u"    a b"_s << QString();
    // An unclosed hyperlink, and a body cut off inside a run, still yield their text, and the
    // conversion reports no error.
    QTest::newRow("a hyperlink never closed")
        << u"<w:p>"_s + run(u"a"_s) + u"<w:hyperlink>"_s + run(u"b"_s) << u"    ab"_s << QString();
    QTest::newRow("a document cut short") << u"<w:p><w:r><w:t>abc"_s << u"    abc"_s << QString();
    // U+FDD1 and U+FDD2 in the document's own text are removed rather than acted on, while other
    // uncommon brackets pass through.
    QTest::newRow("marks in the text are not marks")
        << u"<w:p>"_s + run(u"a\uFDD1b\uFDD2c ⁅d⁆"_s) + u"</w:p>"_s << u"    abc ⁅d⁆"_s << QString();
}

void TestImportDocx::documents()
{
    QFETCH(QString, body);
    QFETCH(QString, expected);
    QFETCH(QString, bookmarks);
    // Pictures are not asked for here. The result must carry no error and must match both the text
    // and the bookmark string exactly.
    const ImportResult r = DocxToText::convert(docx(body), false);
    QVERIFY(r.ok());
    QCOMPARE(r.text, expected);
    QCOMPARE(r.bookmarks, bookmarks);
}

void TestImportDocx::pictures()
{
    // The first drawing names its picture through a relation; the second names none and gets the media file
    // called after its number; the third names a picture that is not in the archive.
    const QByteArray red = png(qRgb(255, 0, 0));
    const QByteArray blue = png(qRgb(0, 0, 255));
    // Each drawing leaves a space of its own: one between "ab" and "c", and two after the second
    // paragraph's indent.
    const QString body = u"<w:p w:rsidR=\"1\">"_s + run(u"ab"_s) + drawing(u"<a:blip r:embed=\"rId7\"/>"_s) +
                         run(u"c"_s) + u"</w:p><w:p w:rsidR=\"2\">"_s + drawing(QString()) +
                         drawing(u"<a:blip r:embed=\"rId9\"/>"_s) + u"</w:p>"_s;
    // rId9 lists Target before Id and has no Type, and it points at a part that is absent. No
    // drawing refers to rId8, whose target is external.
    const QByteArray rels =
        "<?xml version=\"1.0\"?><Relationships><Relationship Id=\"rId7\" "
        "Type=\"http://schemas.openxmlformats.org/"
        "officeDocument/2006/relationships/image\" Target=\"media/photo.png\"/><Relationship Target=\"media/"
        "gone.png\" Id=\"rId9\"/><Relationship Id=\"rId8\" Target=\"http://example.org/\" "
        "TargetMode=\"External\"/>"
        "</Relationships>";
    const QByteArray file = docx(body, {{u"word/_rels/document.xml.rels"_s, rels},
                                        {u"word/media/photo.png"_s, red},
                                        {u"word/media/image2.png"_s, blue}});
    const ImportResult r = DocxToText::convert(file, true);
    // The missing picture still leaves its space, so the second paragraph ends with two spaces,
    // yet only two pictures come back.
    QCOMPARE(r.text, u"    ab c\r\n      "_s);
    QCOMPARE(r.pictures.size(), 2);
    // Positions count a paragraph break as one. The first space follows "    ab" at 6; "    ab c"
    // and its break take 9, and the four-space indent brings the next drawing to 13.
    QCOMPARE(r.pictures[0].position, 6);
    QCOMPARE(r.pictures[0].name, u"photo.png"_s);
    QCOMPARE(r.pictures[0].bytes, red);
    QCOMPARE(r.pictures[1].position, 13);
    QCOMPARE(r.pictures[1].name, u"image2.png"_s);
    QCOMPARE(r.pictures[1].bytes, blue);
    // Without pictures asked for, the same archive yields none.
    QVERIFY(DocxToText::convert(file, false).pictures.isEmpty());
}

void TestImportDocx::footnotes()
{
    const QString body =
        u"<w:p>"_s + run(u"Text"_s) + u"<w:r><w:footnoteReference w:id=\"5\"/></w:r>"_s + run(u" more"_s) +
        u"<w:r><w:endnoteReference w:id=\"2\"/></w:r><w:r><w:footnoteReference w:id=\"3\"/></w:r>"
        "</w:p>"_s;
    const QByteArray footnotes =
        "<w:footnotes><w:footnote w:type=\"separator\" w:id=\"-1\"><w:p><w:r><w:separator/></w:r></w:p>"
        "</w:footnote><w:footnote w:id=\"3\"><w:p><w:r><w:footnoteRef/></w:r><w:r><w:t>Second "
        "note.</w:t></w:r>"
        "</w:p></w:footnote><w:footnote w:id=\"5\"><w:p><w:r><w:footnoteRef/></w:r><w:r><w:t>First note, "
        "</w:t></w:r></w:p><w:p><w:r><w:t>two paragraphs.</w:t></w:r></w:p></w:footnote></w:footnotes>";
    const QByteArray endnotes =
        "<w:endnotes><w:endnote w:id=\"2\"><w:p><w:r><w:endnoteRef/></w:r><w:r><w:t>End.</w:t></w:r></w:p>"
        "</w:endnote></w:endnotes>";
    const ImportResult r = DocxToText::convert(
        docx(body, {{u"word/footnotes.xml"_s, footnotes}, {u"word/endnotes.xml"_s, endnotes}}), false);
    // References become bracketed numbers in order of first appearance, counted separately for
    // footnotes and endnotes: footnote 5 is [1], endnote 2 is [1] and footnote 3 is [2]. The notes
    // follow after a blank line, footnotes first, each opened by its number and a space. The
    // separator footnote and the footnoteRef marks add nothing, and the blank ending "First note,
    // " is gone at its paragraph's end.
    QCOMPARE(r.text, u"    Text[1] more[1][2]\r\n\r\n    1 First note,\r\n    two paragraphs.\r\n\r\n"
                     "    2 Second note.\r\n\r\n    1 End."_s);
}

void TestImportDocx::randomXmlEnds()
{
    // Pieces of WordprocessingML in random order, cut anywhere: the pass ends, marks stay paired with
    // positions, and none leaks into the text.
    const QStringList pieces{u"<w:p>"_s,
                             u"<w:p w:x=\"1\">"_s,
                             u"<w:t>"_s,
                             u"</w:t>"_s,
                             u"<w:t/>"_s,
                             u"text"_s,
                             u"&amp;"_s,
                             u"&#"_s,
                             u"&"_s,
                             u"<"_s,
                             u">"_s,
                             u"\""_s,
                             u"<w:hyperlink>"_s,
                             u"</w:hyperlink"_s,
                             u"<w:bookmarkStart/>"_s,
                             u"<w:bookmarkEnd/>"_s,
                             u"<w:drawing>"_s,
                             u"r:embed=\"rId1\""_s,
                             u"</w:drawing>"_s,
                             u"<w:tab/>"_s,
                             u"<w:footnoteReference w:id=\"1\"/>"_s,
                             u"<mc:Fallback>"_s,
                             u"<w:br/>"_s};
    // The fixed seed makes every run build the same 3000 documents of 1 to 40 pieces each; a
    // failing document is printed with the message.
    std::mt19937 rng(11);
    for (int round = 0; round < 3000; ++round) {
        QString xml;
        const int count = 1 + int(rng() % 40);
        for (int k = 0; k < count; ++k)
            xml += pieces[int(rng() % pieces.size())];
        // The scanner's output goes through layOut. The number of picture positions must equal the
        // number of relations the scanner gathered, and no character that isMark accepts may
        // remain in the laid-out text.
        DocxScanner scanner(xml, DocxScanner::Marks::Keep);
        const QString scanned = scanner.scan();
        const TextLayout::Result laidOut = TextLayout::layOut(scanned, false);
        QCOMPARE(laidOut.picturePositions.size(), scanner.pictureRelations().size());
        for (QChar c : laidOut.text)
            QVERIFY2(!TextLayout::isMark(c), qPrintable(xml));
    }
}

void TestImportDocx::damaged_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("error");
    // A valid one-paragraph document that the following rows damage.
    const QByteArray good = docx(u"<w:p>"_s + run(u"x"_s) + u"</w:p>"_s);
    // The bytes start with a ZIP local file header signature but hold nothing after it.
    QTest::newRow("not a ZIP") << QByteArray("PK\x03\x04 but nothing more") << int(ImportError::Damaged);
    // Dropping the last 30 bytes removes the end-of-central-directory record, which ZIP keeps at
    // the end of the file and which is at least 22 bytes long.
    QTest::newRow("cut short") << good.left(good.size() - 30) << int(ImportError::Damaged);
    // A readable archive without word/document.xml counts as a missing part, not as damage.
    QTest::newRow("no main document")
        << makeZip({{u"word/styles.xml"_s, "<w:styles/>"}}) << int(ImportError::MissingPart);
    QTest::newRow("main document with a bad checksum")
        << withBadChecksum(good, u"word/document.xml"_s) << int(ImportError::Damaged);
    const QByteArray noted =
        docx(u"<w:p>"_s + run(u"x"_s) + u"<w:r><w:footnoteReference w:id=\"1\"/></w:r></w:p>"_s,
             {{u"word/footnotes.xml"_s, "<w:footnotes><w:footnote w:id=\"1\"><w:p>"
                                        "<w:r><w:t>note</w:t></w:r></w:p></w:footnote></w:footnotes>"}});
    // The body refers to footnote 1, so the footnotes part is needed and its bad checksum fails
    // the whole conversion.
    QTest::newRow("notes with a bad checksum")
        << withBadChecksum(noted, u"word/footnotes.xml"_s) << int(ImportError::Damaged);
    // With no reference in the body, damage in the footnotes part does not fail the conversion.
    QTest::newRow("notes that are not referred to may be damaged")
        << withBadChecksum(
               docx(u"<w:p>"_s + run(u"x"_s) + u"</w:p>"_s, {{u"word/footnotes.xml"_s, "<w:footnotes/>"}}),
               u"word/footnotes.xml"_s)
        << int(ImportError::None);
}

void TestImportDocx::damaged()
{
    QFETCH(QByteArray, file);
    QFETCH(int, error);
    const ImportResult r = DocxToText::convert(file, true);
    QCOMPARE(int(r.error), error);
    // The text is empty exactly when an error is expected, so a failing conversion never hands
    // back partial text.
    QCOMPARE(r.text.isEmpty(), error != int(ImportError::None));
}

void TestImportDocx::textLongerThanTheBound()
{
    // Two paragraphs of 600 letters make 4 + 600 + 2 + 4 + 600 = 1210 characters, with CR LF
    // counting two. A bound of 1210 therefore fits exactly, while 1209 is refused with no text at
    // all.
    const QByteArray file =
        docx(u"<w:p>"_s + run(QString(600, u'a')) + u"</w:p><w:p>"_s + run(QString(600, u'b')) + u"</w:p>"_s);
    QCOMPARE(DocxToText::convert(file, false, 1210).text.size(), 1210);
    const ImportResult r = DocxToText::convert(file, false, 1209);
    QCOMPARE(r.error, ImportError::TooLong);
    QVERIFY(r.text.isEmpty());
}

void TestImportDocx::pandocDocument()
{
    QTemporaryDir dir;
    const QByteArray picture = png(qRgb(0, 128, 0));
    QFile pictureFile(dir.filePath(u"pic.png"_s));
    QVERIFY(pictureFile.open(QIODevice::WriteOnly) && pictureFile.write(picture) == picture.size());
    pictureFile.close();
    QString failure;
    // The folder holding pic.png is passed to pandoc along with the markdown; an empty result
    // comes with the failure text.
    const QByteArray file = tests::pandoc(
        u"---\ntitle: Книга & проба\nauthor: Иван Петров\n---\n\n# Первая глава\n\n"
        "Первый абзац с примечанием[^1].\n\nВторой абзац: *курсив* и **жирный**, a < b.\n\n"
        "![Рисунок](pic.png)\n\n## Подглава\n\n- пункт один\n- пункт два\n\n[^1]: Текст примечания.\n"_s,
        u"docx"_s, &failure, {}, dir.path());
    QVERIFY2(!file.isEmpty(), qPrintable(failure));

    const ImportResult r = DocxToText::convert(file, true);
    QVERIFY(r.ok());
    // The title comes from the metadata block, with its ampersand kept as plain text.
    QCOMPARE(r.title, u"Книга & проба"_s);
    const QStringList lines = r.text.split(u"\r\n"_s);
    // pandoc writes each paragraph as a bare <w:p>, so each is a line of its own.
    const QStringList expected{u"    Книга & проба"_s,
                               u"    Иван Петров "_s, // the heading's bookmark starts at the end of this line
                               u"    Первая глава"_s,
                               u"    Первый абзац с примечанием[1]."_s,
                               u"    Второй абзац: курсив и жирный, a < b."_s,
                               u"     "_s,        // the picture
                               u"    Рисунок "_s, // the subheading's bookmark starts here
                               u"    Подглава"_s,
                               u"    пункт один"_s,
                               u"    пункт два "_s,
                               QString(),
                               u"    1 Текст примечания."_s};
    QCOMPARE(lines, expected);
    QCOMPARE(r.pictures.size(), 1);
    QCOMPARE(r.pictures[0].bytes, picture);
    // indexOf finds the CR LF before the picture's line. Adding 2 reaches the start of that line
    // in the text and adding 4 reaches the picture's space after the indent; subtracting 5 turns
    // the five CR LF before it into editor breaks of one character each.
    QCOMPARE(r.pictures[0].position, r.text.indexOf(u"\r\n     \r\n"_s) + 2 - 5 + 4);
    QVERIFY(!r.bookmarks.isEmpty());
}

QTEST_GUILESS_MAIN(TestImportDocx)
#include "tst_import_docx.moc"
