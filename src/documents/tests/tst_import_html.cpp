// Web pages to text: the markup cases that decide what is read aloud, hostile input, pictures beside a
// page, and real pages written by other programs.

#include "PandocFixture.h"
#include "documents/formats/html/MarkupSource.h"
#include "documents/formats/html/MarkupToText.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <random>

using namespace vocitor::documents;
using namespace Qt::Literals::StringLiterals;
using vocitor::testing::writeFile;

namespace {

// Converts with webPage set, which drops style sheets as styleSheetsOnlyForWebPages shows; the
// other options keep their defaults.
QString convertPage(const QString& source)
{
    MarkupOptions options;
    options.webPage = true;
    return MarkupToText::convert(source, options).text;
}

// A 2×2 PNG in one colour. Different colours give different bytes, so a test can tell which file a
// picture was read from.
QByteArray pngBytes(QRgb colour)
{
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The positions of `parts` in `text`, each searched after the one before; -1 for a part not found in order.
qsizetype inOrder(const QString& text, const QStringList& parts)
{
    // Returns the index just past the last part rather than the positions: 0 for an empty list, -1
    // once a part is missing after the one before. A check of "> 0" therefore holds only when
    // every part appears in order.
    qsizetype from = 0;
    for (const QString& part : parts) {
        const qsizetype at = text.indexOf(part, from);
        if (at < 0) return -1;
        from = at + part.size();
    }
    return from;
}

} // namespace

// Each private slot is one Qt Test case; the _data slots supply rows to their partners.
class TestImportHtml : public QObject
{
    Q_OBJECT

private slots:
    void pages_data();
    void pages();
    void styleSheetsOnlyForWebPages();
    void title();
    void hostileInputEnds_data();
    void hostileInputEnds();
    void bigPageIsOnePass();
    void randomMarkupEnds();
    void picturesBesideThePage();
    void debianManualPage();
    void everyDebianManualPage();
    void pandocPage();
};

// Each row is a source and the exact text expected with webPage set. Text without markup passes
// through unchanged, while markup gives paragraphs indented by four spaces and joined by CRLF.
void TestImportHtml::pages_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain text stays as it is") << u"Just text\r\n  second"_s << u"Just text\r\n  second"_s;
    // A byte-order mark before plain text is kept; before markup, as a later row shows, it is
    // dropped.
    QTest::newRow("plain text after a byte-order mark") << u"\uFEFFJust text"_s << u"\uFEFFJust text"_s;
    // Head content, style and script text are dropped. Decimal and hex references give the same
    // letter, and the decoded "<b>" stays as text instead of becoming a tag.
    QTest::newRow("head, style, escaped tag, references, script")
        << u"<html><head><title>T</title><style>p {color:red}</style></head><body><p>A &lt;b&gt; &#1040; "
           "&#x410;</p><script>x=\"<p>no</p>\"</script></body></html>"_s
        << u"    A <b> А"_s;
    // Worked: copy gives (c) and NBSP in capitals gives a space. Ndash and mdash give a hyphen
    // each, both angle quotes a straight quote, and hellip three dots. The two arrows give
    // nothing.
    QTest::newRow("entity table")
        << u"<p>&copy;&NBSP;&amp;&lt;&gt;&quot;&ndash;&mdash;&laquo;&raquo;&hellip;&apos;&rarr;&larr;|"_s
        << u"    (c) &<>\"--\"\"...'|"_s;
    // eacute is not in the converter's table, so only the & is removed and the name stays.
    QTest::newRow("an unknown entity loses only its &") << u"<p>caf&eacute;"_s << u"    cafeacute;"_s;
    // A code point above U+FFFF becomes a surrogate pair in the QString.
    QTest::newRow("reference above U+FFFF") << u"<p>a&#128512;b"_s << u"    a\U0001F600b"_s;
    // Numbers past U+10FFFF drop the whole reference, including one too large for 32 bits.
    QTest::newRow("reference beyond Unicode") << u"<p>a&#99999999999;b&#1114112;c"_s << u"    abc"_s;
    // A code point in the surrogate range, or zero, is dropped.
    QTest::newRow("reference to a surrogate or to 0") << u"<p>a&#55357;b&#0;c"_s << u"    abc"_s;
    // With no digits after &# only the & is removed; the text up to the far semicolon is kept as
    // it is.
    QTest::newRow("a lone &# does not swallow the paragraph")
        << u"<p>a &# b c d e f g h i j k l m n o p q r s;"_s
        << u"    a # b c d e f g h i j k l m n o p q r s;"_s;
    // Nested and empty divs add no blank lines: none at the start, none at the end, and a single
    // one between A and B.
    QTest::newRow("blank lines: none leading, never two")
        << u"<div><div><p>A</p></div></div><div><p>B</p></div><div></div>"_s << u"    A\r\n\r\n    B"_s;
    // Attributes are skipped and tag names match in any case. Each br, with or without a slash,
    // starts a new line, and the unclosed P ends with the input.
    QTest::newRow("paragraphs with attributes and XHTML line breaks")
        << u"<p id=\"x\" style=\"s\">A<br/>B<br />C</p><P>D<BR>E"_s
        << u"    A\r\n    B\r\n    C\r\n    D\r\n    E"_s;
    // Headings, list items and cite each end a line, and an li without its closing tag is ended by
    // the next one.
    QTest::newRow("headings, list items, cite") << u"<h1>H</h1><ul><li>one<li>two</ul><cite>c</cite>d"_s
                                                << u"    H\r\n    one\r\n    two\r\n    c\r\n    d"_s;
    // A link is set off by a space before its text but not after it ("x yz"), and table cells are
    // separated by a space.
    QTest::newRow("links and table cells keep words apart")
        << u"<p>x<a href=\"#\">y</a>z<table><tr><td>a</td><td>b</td></tr></table>"_s
        << u"    x yz\r\n    a b"_s;
    // Inside pre each LF starts a new indented line, and the text after the element starts
    // another.
    QTest::newRow("preformatted lines")
        << u"<pre>line1\nline2</pre>after"_s << u"    line1\r\n    line2\r\n    after"_s;
    // Tab, CR, LF and no-break space each become one space, and the soft hyphen becomes a hyphen.
    QTest::newRow("CR, TAB, LF, no-break space, soft hyphen")
        << u"<p>a\tb\rc\nd\u00A0e\u00ADf"_s << u"    a b c d e-f"_s;
    // A lone LF, like CRLF, joins lines with a space, and the LF between paragraphs adds nothing.
    QTest::newRow("lines ended by LF alone keep their words apart")
        << u"<p>Первая\nстрока и\r\nвторая\n</p>\n<p>Дальше</p>"_s
        << u"    Первая строка и вторая\r\n    Дальше"_s;
    // Comments, script elements in mixed case and a self-closed script are all dropped without
    // taking the text after them.
    QTest::newRow("comments and scripts in any case")
        << u"<p>a<!-- <p>x --><SCRIPT>b</Script>c<Script type=\"t\"/>d"_s << u"    acd"_s;
    // Braces are skipped inside a style element, but in paragraph text they stay as written.
    QTest::newRow("text that looks like a style rule stays")
        << u"<style>h1, h2 {x} @media print { p { y } }</style><p>int f() {return 1;}</p>"_s
        << u"    int f() {return 1;}"_s;
    // Quoted attribute values, in double or single quotes, can hold > without ending the tag.
    QTest::newRow("a > inside a quoted attribute value")
        << u"<meta content=\"Name <a@b.org>\" /><p title='1 > 0'>x"_s << u"    x"_s;
    // An unclosed quote does not take the rest of the input: the text after the > is kept.
    QTest::newRow("a quote never closed") << u"<p class=\"x>text"_s << u"    text"_s;
    QTest::newRow("a byte-order mark before the markup") << u"\uFEFF<p>A"_s << u"    A"_s;
    // U+FDD0 and U+FDD1 in the source are removed instead of being read as pictures.
    QTest::newRow("picture marks in the source are not pictures") << u"<p>a\uFDD0b\uFDD1c"_s << u"    abc"_s;
}

void TestImportHtml::pages()
{
    QFETCH(QString, source);
    QFETCH(QString, expected);
    QCOMPARE(convertPage(source), expected);
}

void TestImportHtml::styleSheetsOnlyForWebPages()
{
    // A page written by a word processor from a .doc keeps its style text unless the caller asks.
    const QString source = u"<style>p {c}</style><p>T"_s;
    // Without webPage the style text is read as a paragraph of its own; only convertPage drops it.
    QCOMPARE(MarkupToText::convert(source, {}).text, u"    p {c}\r\n    T"_s);
    QCOMPARE(convertPage(source), u"    T"_s);
}

void TestImportHtml::title()
{
    // The title is read from a TITLE tag in any case, with references decoded and surrounding
    // whitespace trimmed. It is not read into the text, which stays empty.
    const ImportResult r = MarkupToText::convert(u"<html><head><TITLE>\n A &amp; B\n</TITLE>"_s);
    QCOMPARE(r.title, u"A & B"_s);
    QVERIFY(r.text.isEmpty());
}

// Each source ends in the middle of a construct. convert must still return, and the expected text
// shows what is kept before the break.
void TestImportHtml::hostileInputEnds_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("expected");
    QTest::newRow("unclosed brace") << u"<p>a {b"_s << u"    a {b"_s;
    QTest::newRow("unclosed style element") << u"<p>a<style>p {b"_s << u"    a"_s;
    QTest::newRow("unclosed comment") << u"<p>a<!-- b"_s << u"    a"_s;
    QTest::newRow("unclosed script") << u"<p>a<script>b"_s << u"    a"_s;
    QTest::newRow("unclosed tag") << u"<p>a<b"_s << u"    a"_s;
    // The unclosed img still leaves a space after a, as a complete picture does.
    QTest::newRow("unclosed picture") << u"<p>a<img src=\"x"_s << u"    a "_s;
    // A reference cut short loses only its &; the # and the digits stay.
    QTest::newRow("reference cut short") << u"<p>a&#12"_s << u"    a#12"_s;
    // Nothing opened a paragraph, so the result is empty and has no indent.
    QTest::newRow("lone <") << u"<"_s << QString();
    // A paragraph holding only a lone & gives no text, and so no indent either.
    QTest::newRow("lone &") << u"<p>&"_s << QString();
}

void TestImportHtml::hostileInputEnds()
{
    QFETCH(QString, source);
    QFETCH(QString, expected);
    QCOMPARE(convertPage(source), expected);
}

void TestImportHtml::bigPageIsOnePass()
{
    // Thousands of style-like braces and skipped elements: a quadratic or repeating pass would not end
    // within the test's time limit.
    QString source = u"<html><body>"_s;
    // Each of the 100000 repeats must be read: the count of "w {x}" has to match, and no comment
    // or script mark may remain.
    for (int i = 0; i < 100000; ++i)
        source += u"<p>w {x} <!--c--><script>s</script>"_s;
    const QString text = convertPage(source);
    QCOMPARE(text.count(u"w {x}"_s), 100000);
    QVERIFY(!text.contains(u'<'));
}

void TestImportHtml::randomMarkupEnds()
{
    // Pieces of markup in random order, cut anywhere: every text ends, and no mark leaks into it.
    const QStringList pieces{u"<"_s,
                             u">"_s,
                             u"&"_s,
                             u"&#"_s,
                             u"&#1234"_s,
                             u";"_s,
                             u"{"_s,
                             u"}"_s,
                             u" {"_s,
                             u"<!--"_s,
                             u"-->"_s,
                             u"<script>"_s,
                             u"</script"_s,
                             u"<style>"_s,
                             u"<p>"_s,
                             u"<img src=\""_s,
                             u"\""_s,
                             u"'"_s,
                             u"="_s,
                             u"<title"_s,
                             u"<br/>"_s,
                             u"<pre>"_s,
                             u"\n"_s,
                             u"word"_s,
                             u"&amp;"_s,
                             u"<image l:href=\"#"_s,
                             u"<binary id=\"a\">"_s,
                             u"</binary>"_s,
                             u"<a "_s,
                             u"</a>"_s};
    // A fixed seed makes the 3000 sources the same on every run, so a source printed by QVERIFY2
    // can be tried again.
    std::mt19937 rng(7);
    for (int round = 0; round < 3000; ++round) {
        // Every third source begins with FictionBook to run the FB2 handling of notes, binaries
        // and image links as well. webPage alternates, and the %1 template is set every fifth
        // round.
        QString source = (round % 3 == 0) ? u"<FictionBook>"_s : QString();
        const int count = 1 + int(rng() % 40);
        for (int k = 0; k < count; ++k)
            source += pieces[int(rng() % pieces.size())];
        MarkupOptions options;
        options.webPage = round % 2 == 0;
        options.noteTemplate = round % 5 == 0 ? u"%1"_s : QString();
        options.importPictures = true;
        const ImportResult r = MarkupToText::convert(source, options);
        // The output may hold no code point from U+FDD0 to U+FDEF, and each picture's position
        // must fall inside the text.
        for (QChar c : r.text)
            QVERIFY2(c.unicode() < 0xFDD0 || c.unicode() > 0xFDEF, qPrintable(source));
        for (const ImportedPicture& p : r.pictures)
            QVERIFY(p.position >= 0 && p.position < r.text.size());
    }
}

void TestImportHtml::picturesBesideThePage()
{
    // Both files sit under the temporary folder. page.htm itself is never written; only its path
    // is passed as pagePath.
    QTemporaryDir dir;
    const QByteArray red = pngBytes(qRgb(255, 0, 0));
    const QByteArray blue = pngBytes(qRgb(0, 0, 255));
    const QString page = dir.filePath(u"page.htm"_s);
    writeFile(page + u".files/one.png"_s, red);         // the companion folder
    writeFile(dir.filePath(u"images/two.png"_s), blue); // a folder the page names
    // The first src names a path that does not exist, yet its file name one.png is found in the
    // companion folder. missing.png and the http address give no picture.
    const QString source =
        u"<p>ab<img src=\"saved/by/browser/one.png\">c<p><img alt='x' src='images/two.png'/>"
        "<img src=\"missing.png\"><img src=\"http://example.org/far.png\">"_s;
    MarkupOptions options;
    options.webPage = true;
    options.importPictures = true;
    options.pagePath = page;
    const ImportResult r = MarkupToText::convert(source, options);
    // Worked: "    ab" is 6 characters, so one.png sits at 6, the space between b and c. "    ab
    // c" has 8 characters, CRLF counts one to reach 9, and the 4-space indent gives 13 for
    // two.png. The last two spaces come from missing.png and the remote image.
    QCOMPARE(r.text, u"    ab c\r\n       "_s);
    QCOMPARE(r.pictures.size(), 2);
    QCOMPARE(r.pictures[0].position, 6);
    QCOMPARE(r.pictures[0].name, u"one.png"_s);
    QCOMPARE(r.pictures[0].bytes, red);
    QCOMPARE(r.pictures[1].position, 13);
    QCOMPARE(r.pictures[1].name, u"two.png"_s);
    QCOMPARE(r.pictures[1].bytes, blue);

    // Without importPictures the text, spaces included, is the same, so text positions do not
    // depend on whether pictures are read.
    options.importPictures = false;
    const ImportResult withoutPictures = MarkupToText::convert(source, options);
    QCOMPARE(withoutPictures.text, r.text);
    QVERIFY(withoutPictures.pictures.isEmpty());
}

void TestImportHtml::debianManualPage()
{
    // From the live-manual-html package (tools/debian-packages.txt).
    QFile file(u"/usr/share/doc/live-manual/html/live-manual/about-project.en.html"_s);
    QVERIFY2(file.open(QIODevice::ReadOnly), "install live-manual-html");
    MarkupOptions options;
    options.webPage = true;
    const QString text = MarkupToText::convert(MarkupSource::decode(file.readAll()), options).text;
    // The last part has no indent, so it may follow other text on its line.
    QVERIFY(inOrder(text,
                    {u"    2. About the Live Systems Project\r\n"_s, u"    2.1 Motivation\r\n"_s,
                     u"    2.1.1 What is wrong with current live systems\r\n"_s,
                     u"    They are not Debian projects and therefore lack support from within Debian.\r\n"_s,
                     u"    They mix different distributions, e.g. testing and unstable.\r\n"_s,
                     u"2.1.2 Why create our own live system?"_s}) > 0);
    QVERIFY(!text.contains(u'<'));
    QVERIFY2(!text.contains(u'>'), qPrintable(text.mid(text.indexOf(u'>') - 200, 300)));
    QVERIFY(!text.contains(u"about-project -"_s)); // the page title is not read
    // No more than one blank line may appear anywhere, and none at the start.
    QVERIFY(!text.contains(u"\r\n\r\n\r\n"_s));
    QVERIFY(!text.startsWith(u"\r\n"_s));
}

void TestImportHtml::everyDebianManualPage()
{
    // Each English page of the manual: text comes out, and no tag, style or script text with it.
    const QDir folder(u"/usr/share/doc/live-manual/html/live-manual"_s);
    const QStringList pages = folder.entryList({u"*.en.html"_s}, QDir::Files);
    // Fewer than 21 pages means the package is not installed.
    QVERIFY2(pages.size() > 20, "install live-manual-html");
    // The elements these pages are made of; the text itself quotes addresses as "<http://...>".
    const QRegularExpression tag(
        u"</"
        u"?(p|div|a|span|br|img|table|tr|td|li|ul|ol|h[1-6]|label|b|i|pre|meta|link|title|head|body|html)\\b|"
        "<!|\\{[^}]*:[^}]*;"_s,
        QRegularExpression::CaseInsensitiveOption);
    // The pattern matches an opening or closing tag of a listed element, a "<!" comment or
    // declaration, or braces holding a colon and a semicolon as a style rule does. The \b after
    // each name keeps "<http" from matching.
    for (const QString& page : pages) {
        QFile file(folder.filePath(page));
        QVERIFY(file.open(QIODevice::ReadOnly));
        MarkupOptions options;
        options.webPage = true;
        const QString text = MarkupToText::convert(MarkupSource::decode(file.readAll()), options).text;
        // Each page must give more than 100 characters of text.
        QVERIFY2(text.size() > 100, qPrintable(page));
        const QRegularExpressionMatch leftover = tag.match(text);
        QVERIFY2(!leftover.hasMatch(),
                 qPrintable(page + u": "_s + text.mid(leftover.capturedStart() - 80, 160)));
        QVERIFY2(!text.contains(u"\r\n\r\n\r\n"_s), qPrintable(page));
    }
}

void TestImportHtml::pandocPage()
{
    // pandoc writes a page with a style sheet of nested rules in its head.
    QString failure;
    // The inline code holds braces, so braces that belong to the text must survive while those of
    // the style sheet are dropped.
    const QByteArray page = tests::pandoc(u"---\ntitle: Проба\n---\n\n# Глава\n\nПервый абзац.\n\n"
                                          "Второй абзац с `кодом {x}`.\n\n- пункт\n"_s,
                                          u"html"_s, &failure);
    QVERIFY2(!page.isEmpty(), qPrintable(failure));
    // This confirms that the page really has the style element and @media rule the test is about.
    QVERIFY(page.contains("<style>") && page.contains("@media"));
    MarkupOptions options;
    options.webPage = true;
    const ImportResult r = MarkupToText::convert(MarkupSource::decode(page), options);
    // The metadata title must appear both as the first line of text and as r.title.
    QVERIFY2(inOrder(r.text, {u"    Проба\r\n"_s, u"    Глава\r\n"_s, u"    Первый абзац.\r\n"_s,
                              u"    Второй абзац с кодом {x}.\r\n"_s, u"    пункт"_s}) > 0,
             qPrintable(r.text));
    QCOMPARE(r.title, u"Проба"_s);
    // Once the code span is removed, no brace, style property, @media or angle bracket may remain.
    const QString outsideCode = QString(r.text).remove(u"кодом {x}"_s);
    for (const char* css : {"{", "}", "max-width", "margin", "@media", "<", ">"})
        QVERIFY2(!outsideCode.contains(QLatin1StringView(css)), css);
}

QTEST_GUILESS_MAIN(TestImportHtml)
#include "tst_import_html.moc"
