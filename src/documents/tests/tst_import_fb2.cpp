// FB2 books to text: the author and title lines, notes taken into the text by a template, pictures carried
// inside the book, and a book written by pandoc.

#include "PandocFixture.h"
#include "documents/formats/fb2/PictureBlocks.h"
#include "documents/formats/html/MarkupSource.h"
#include "documents/formats/html/MarkupToText.h"

#include <QTest>

using namespace vocitor::documents;
using namespace Qt::Literals::StringLiterals;

namespace {

// Builds a UTF-8 FB2 book. `description` goes inside title-info, and `bodies` follows the closed
// description unchanged, so a row can add its own bodies, document-info or binary blocks, or leave
// tags open.
QString book(const QString& description, const QString& bodies)
{
    return u"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<FictionBook xmlns=\"http://www.gribuser.ru/xml/"
           "fictionbook/2.0\" xmlns:l=\"http://www.w3.org/1999/xlink\">\n<description><title-info>"_s +
           description + u"</title-info></description>\n"_s + bodies + u"</FictionBook>"_s;
}

// A paragraph with a note link to section n1; the rows below expect its link text [1] to be kept,
// wrapped around a note, or set apart.
const QString kNoteLink = u"<body><p>Текст<a l:href=\"#n1\" type=\"note\">[1]</a>.</p></body>"_s;
// The notes body holding section n1, with a title line "1" and one paragraph; rows pair it with
// kNoteLink.
const QString kNotes =
    u"<body name=\"notes\"><section id=\"n1\">\n<title><p>1</p></title>\n<p>Примечание.</p></section></body>"_s;

// Searches each part after the end of the one before. Returns the index just past the last part,
// or -1 once a part is not found; an empty list gives 0. Comparing the result with the text's
// size, as pandocBook does, also proves that the last part ends the text.
qsizetype inOrder(const QString& text, const QStringList& parts)
{
    qsizetype from = 0;
    for (const QString& part : parts) {
        const qsizetype at = text.indexOf(part, from);
        if (at < 0) return -1;
        from = at + part.size();
    }
    return from;
}

} // namespace

// Qt Test runs each private slot as a test; a slot with a _data partner runs once per row added
// there.
class TestImportFb2 : public QObject
{
    Q_OBJECT

private slots:
    void books_data();
    void books();
    void pictureBlock();
    void pictureTypes_data();
    void pictureTypes();
    void declaredCodePage();
    void pandocBook();
};

// Each row gives a whole book, a note template (empty for none) and the exact text expected;
// paragraphs come out indented by four spaces and joined by CRLF.
void TestImportFb2::books_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("noteTemplate");
    QTest::addColumn<QString>("expected");

    // Genre, language, date and keywords leave nothing. The name parts join with single spaces on
    // one line, the title goes on the next, and a blank line comes before the body.
    QTest::newRow("author, title, metadata dropped")
        << book(u"<genre>prose_classic</genre><author><first-name>Лев</first-name><middle-name>Николаевич"
                "</middle-name><last-name>Толстой</last-name></author><book-title>Война и мир</book-title>"
                "<lang>ru</lang><date value=\"1869\"/><keywords>война</keywords>"_s,
                u"<body><section><p>Текст</p></section></body>"_s)
        << QString() << u"    Лев Николаевич Толстой\r\n    Война и мир\r\n\r\n    Текст"_s;
    // Whitespace between name parts is not kept, and two authors are joined by a comma and a
    // space; an empty bodies argument leaves no blank line after the title.
    QTest::newRow("two authors")
        << book(u"<author><first-name>A</first-name>  <last-name>B</last-name></author><author>"
                "<first-name>C</first-name><last-name>D</last-name></author><book-title>T</book-title>"_s,
                QString())
        << QString() << u"    A B, C D\r\n    T"_s;
    // Each sequence becomes its name, " - " and its number, whatever the attribute order, and the
    // two are joined by a space on the line after the title.
    QTest::newRow("series, either order of its attributes")
        << book(u"<book-title>Книга</book-title><sequence number=\"2\" name=\"Цикл\"/>"
                "<sequence name=\"Другой\" number=\"5\" />"_s,
                QString())
        << QString() << u"    Книга\r\n    Цикл - 2 Другой - 5"_s;
    // The document-info and custom-info blocks leave nothing in the text, not even the nickname of
    // the author inside document-info.
    QTest::newRow("document information and history are not read")
        << book(u"<book-title>T</book-title>"_s,
                u"</description><document-info><author><nickname>maker</nickname></author><program-used>"
                "tool</program-used><id>42</id><history><p>v1</p></history></document-info>"
                "<custom-info info-type=\"x\">y</custom-info><body><p>Text</p></body>"_s)
        << QString() << u"    T\r\n\r\n    Text"_s;
    // The section title, the epigraph with its author, and the poem each form a block followed by
    // a blank line, with each verse on its own line; the empty-line element gives the blank line
    // between a and b.
    QTest::newRow("section titles, poems, empty lines, epigraphs")
        << book(QString(),
                u"<body><section><title><p>Глава</p></title><epigraph><p>Эпиграф</p><text-author>Автор"
                "</text-author></epigraph><poem><stanza><v>Строка один</v><v>Строка два</v></stanza></poem>"
                "<p>a</p><empty-line/><p>b</p></section></body>"_s)
        << QString()
        << u"    Глава\r\n\r\n    Эпиграф\r\n    Автор\r\n\r\n    Строка один\r\n    Строка два\r\n\r\n"
           "    a\r\n\r\n    b"_s;
    // With no template the link text stays, set off from the word before by a space, and the notes
    // body is read at the end with its title line.
    QTest::newRow("notes stay at the end without a template")
        << book(QString(), kNoteLink + kNotes) << QString()
        << u"    Текст [1].\r\n\r\n    1\r\n    Примечание."_s;
    // Template %1 puts the note number and then the note text inside the link's brackets, with no
    // space before them, and the notes body is no longer read at the end.
    QTest::newRow("note template %1 keeps the number")
        << book(QString(), kNoteLink + kNotes) << u"%1"_s << u"    Текст[1 Примечание.]."_s;
    // A template other than %1 is filled with the note text alone: "(%1)" gives "(Примечание.)"
    // inside the link's brackets.
    QTest::newRow("other templates drop the number")
        << book(QString(), kNoteLink + kNotes) << u"(%1)"_s << u"    Текст[(Примечание.)]."_s;
    // The brackets come from the link text, so {1} gives braces around the note.
    QTest::newRow("link text in braces gives braces")
        << book(QString(), u"<body><p>Текст<a l:href=\"#n1\" type=\"note\">{1}</a>.</p></body>"_s + kNotes)
        << u"%1"_s << u"    Текст{1 Примечание.}."_s;
    // Without type="note" the link is read as plain text, even though a template is set and its
    // target section exists.
    QTest::newRow("a link to a chapter is no note")
        << book(QString(), u"<body><p><a l:href=\"#c2\">Вторая</a></p><section id=\"c2\"><p>Глава</p>"
                           "</section></body>"_s)
        << u"%1"_s << u"    Вторая\r\n\r\n    Глава"_s;
    // type="note" alone is not enough: with no section n9 the link text stays after a space, as it
    // does with no template.
    QTest::newRow("a note link without its section stays a link")
        << book(QString(), u"<body><p>Т<a l:href=\"#n9\" type=\"note\">[9]</a></p></body>"_s) << u"%1"_s
        << u"    Т [9]"_s;
    // An unclosed link is not inlined: its text stays, and the notes body is read at the end.
    QTest::newRow("a link never closed") << book(QString(), u"<body><p>Т<a l:href=\"#n1\">[1]"_s + kNotes)
                                         << u"%1"_s << u"    Т [1]\r\n\r\n    1\r\n    Примечание."_s;
    // An unclosed note section is not inlined either; it is read as ordinary text after the
    // paragraph, with its title and text on one line.
    QTest::newRow("a note section never closed")
        << book(QString(), kNoteLink + u"<body name=\"notes\"><section id=\"n1\"><p>1 Примечание."_s)
        << u"%1"_s << u"    Текст [1].\r\n\r\n    1 Примечание."_s;
    // An unclosed binary block adds nothing to the text.
    QTest::newRow("a picture block never closed")
        << book(u"<book-title>T</book-title>"_s, u"<body><p>x</p></body><binary id=\"a\">AAAA"_s) << QString()
        << u"    T\r\n\r\n    x"_s;
}

void TestImportFb2::books()
{
    QFETCH(QString, source);
    QFETCH(QString, noteTemplate);
    QFETCH(QString, expected);
    // Every option but the template keeps its default here, so pictures are not imported.
    MarkupOptions options;
    options.noteTemplate = noteTemplate;
    QCOMPARE(MarkupToText::convert(source, options).text, expected);
}

void TestImportFb2::pictureBlock()
{
    // The image refers to #cover. The second binary block is not referred to by any image, and the
    // cover's base64 is split over several lines.
    const QString source =
        book(u"<book-title>Книга</book-title>"_s,
             u"<body><p>До</p><image l:href=\"#cover\"/><p>После</p></body>\n<binary id=\"cover\" "
             "content-type=\"image/jpeg\">\n/9j/\n4A==\n</binary><binary id=\"unused\">R0lG</binary>"_s);
    MarkupOptions options;
    // Only the referenced block is expected in r.pictures, named after its id with an extension
    // from its bytes, and none of its base64 may reach the text.
    options.importPictures = true;
    const ImportResult r = MarkupToText::convert(source, options);
    // The image becomes a line holding one space after the four-space indent, with blank lines
    // around it like a paragraph.
    QCOMPARE(r.text, u"    Книга\r\n\r\n    До\r\n\r\n     \r\n\r\n    После"_s);
    QCOMPARE(r.title, u"Книга"_s);
    QCOMPARE(r.pictures.size(), 1);
    QCOMPARE(r.pictures[0].name, u"cover.jpg"_s);
    // Worked: "    Книга" is 9 characters and two breaks make 11. "    До" brings 17 and two more
    // breaks 19. The 4-space indent then puts the picture at 23, the single space on its line.
    QCOMPARE(r.pictures[0].position, 23); // each line break counts one
    // The base64 lines of the block are joined before decoding, so the breaks inside it do not cut
    // the data.
    QCOMPARE(r.pictures[0].bytes, QByteArray("\xFF\xD8\xFF\xE0"));
    QVERIFY(!r.text.contains(u"/9j/"_s));
}

// Each row gives raw bytes, a name with or without an extension, and the name decode is expected
// to leave.
void TestImportFb2::pictureTypes_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expectedName");
    QTest::newRow("bmp") << QByteArray("BM\x01\x02", 4) << u"p"_s << u"p.bmp"_s;
    QTest::newRow("bmp, other order") << QByteArray("MB") << u"p"_s << u"p.bmp"_s;
    QTest::newRow("jpeg") << QByteArray("\xFF\xD8\xFF") << u"p"_s << u"p.jpg"_s;
    QTest::newRow("gif") << QByteArray("GIF89a..") << u"p"_s << u"p.gif"_s;
    QTest::newRow("png") << QByteArray("\x89PNG\r\n\x1A\n....") << u"p"_s << u"p.png"_s;
    // These bytes match none of the headers decode recognises in these rows, so the name stays as
    // given.
    QTest::newRow("unknown data") << QByteArray("GIF87a") << u"p"_s << u"p"_s;
    // An extension already present is kept even though the bytes match the JPEG row.
    QTest::newRow("a name with an extension keeps it") << QByteArray("\xFF\xD8") << u"p.png"_s << u"p.png"_s;
}

void TestImportFb2::pictureTypes()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, name);
    QFETCH(QString, expectedName);
    // decode takes base64 text and changes `name` in place; the round trip also requires the
    // decoded bytes to equal the input.
    QCOMPARE(PictureBlocks::decode(QString::fromLatin1(data.toBase64()), name), data);
    QCOMPARE(name, expectedName);
}

void TestImportFb2::declaredCodePage()
{
    // Many Russian books are Windows-1251 and say so only in their declaration.
    const QByteArray bytes =
        "<?xml version=\"1.0\" encoding=\"windows-1251\"?><FictionBook><body><p>\xcf\xf0\xe8"
        "\xe2\xe5\xf2</p></body></FictionBook>";
    // MarkupSource::decode gets raw bytes and must choose the character set from the XML
    // declaration; convert then runs with default options.
    QCOMPARE(MarkupToText::convert(MarkupSource::decode(bytes)).text, u"    Привет"_s);
}

void TestImportFb2::pandocBook()
{
    // tests::pandoc fills failure with the reason when it returns no bytes, and QVERIFY2 prints
    // it.
    QString failure;
    // The markdown holds a title with an ampersand, an author, two heading levels, emphasis, a
    // bare < and a footnote, so the FB2 output puts each of them to the test.
    const QByteArray fb2 =
        tests::pandoc(u"---\ntitle: Книга & проба\nauthor: Иван Петров\n---\n\n# Первая глава\n\n"
                      "Первый абзац с примечанием[^1].\n\nВторой абзац: *курсив* и **жирный**, "
                      "a < b.\n\n## Подглава\n\n- пункт один\n- пункт два\n\n"
                      "[^1]: Текст примечания.\n"_s,
                      u"fb2"_s, &failure);
    QVERIFY2(!fb2.isEmpty(), qPrintable(failure));
    const QString source = MarkupSource::decode(fb2);

    // Default options give no template, so the footnote stays as [1] in the text and its note text
    // is read last.
    const ImportResult plain = MarkupToText::convert(source);
    QCOMPARE(plain.title, u"Книга & проба"_s);
    // The author line comes before the title line, as in the rows of books_data.
    QVERIFY2(plain.text.startsWith(u"    Иван Петров\r\n    Книга & проба\r\n"_s), qPrintable(plain.text));
    QVERIFY2(inOrder(plain.text, {u"    Первая глава\r\n"_s, u"    Первый абзац с примечанием [1].\r\n"_s,
                                  u"    Второй абзац: курсив и жирный, a < b.\r\n"_s, u"    Подглава\r\n"_s,
                                  u"    • пункт один\r\n    • пункт два\r\n"_s,
                                  u"    Текст примечания."_s}) == plain.text.size(),
             qPrintable(plain.text));
    // None of these strings may stay in the text; the failure message names the one found.
    for (const QString& absent : {u"unrecognised"_s, u"pandoc"_s, u"<"_s + u"p>"_s, u"&amp;"_s})
        QVERIFY2(!plain.text.contains(absent), qPrintable(absent));

    MarkupOptions inline1;
    inline1.noteTemplate = u"%1"_s;
    // With %1 the note is inlined once at its link and is not read again at the end, so the last
    // list item ends the text.
    const QString withNotes = MarkupToText::convert(source, inline1).text;
    QVERIFY2(withNotes.contains(u"    Первый абзац с примечанием[1 Текст примечания.].\r\n"_s),
             qPrintable(withNotes));
    QCOMPARE(withNotes.count(u"Текст примечания."_s), 1);
    QVERIFY(withNotes.endsWith(u"    • пункт два"_s));
}

QTEST_GUILESS_MAIN(TestImportFb2)
#include "tst_import_fb2.moc"
