// RTF reader and writer: what documents come out of RTF from Windows programs and pandoc, what survives our
// own round trip, what an independent reader (unrtf) finds in our output, and that hostile input is harmless.

#include "documents/formats/rtf/RtfReader.h"
#include "documents/formats/rtf/RtfWriter.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLoggingCategory>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <fcntl.h>
#include <unistd.h>

using namespace vocitor::documents;

namespace {

// A 2x2 red PNG.
const QByteArray kPngHex =
    "89504e470d0a1a0a0000000d4948445200000002000000020802000000fdd49a73000000104944415478"
    "9c63f8cfc000440c100a001fee03fd8b5f14d40000000049454e44ae426082";

// Builds the absolute path of an RTF fixture. VOCITOR_SOURCE_DIR must expand to a string literal,
// because it is joined to the rest by literal concatenation at compile time.
QString fixturePath(const QString& name)
{
    return QStringLiteral(VOCITOR_SOURCE_DIR "/src/documents/tests/fixtures/rtf/") + name;
}

QByteArray readFixture(const QString& name)
{
    QFile file(fixturePath(name));
    // A missing fixture stops the whole test run through qFatal instead of failing one row, since
    // every row built from it would otherwise compare against empty input.
    if (!file.open(QIODevice::ReadOnly)) qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

QString styleName(QTextListFormat::Style style)
{
    // Gives each list style a short name for the description. Every style not listed here prints
    // as "other", so two such lists cannot be told apart by style.
    switch (style) {
    case QTextListFormat::ListDisc:
        return QStringLiteral("disc");
    case QTextListFormat::ListCircle:
        return QStringLiteral("circle");
    case QTextListFormat::ListSquare:
        return QStringLiteral("square");
    case QTextListFormat::ListDecimal:
        return QStringLiteral("decimal");
    case QTextListFormat::ListLowerAlpha:
        return QStringLiteral("lower-alpha");
    case QTextListFormat::ListUpperAlpha:
        return QStringLiteral("upper-alpha");
    case QTextListFormat::ListLowerRoman:
        return QStringLiteral("lower-roman");
    case QTextListFormat::ListUpperRoman:
        return QStringLiteral("upper-roman");
    default:
        return QStringLiteral("other");
    }
}

QString number(double value)
{
    // Rounds to one decimal so that layout arithmetic does not leak into expected strings: 47.9999
    // becomes round(479.999) / 10 = 48 and prints as "48", while 10.5 stays "10.5".
    return QString::number(std::round(value * 10) / 10);
}

/// What a reader of the document sees, one line per paragraph: paragraph properties, then runs with their
/// character properties in brackets; tables as a header line and one line per cell.
class Describer
{
public:
    // Walks the root frame and joins one line per paragraph or table cell. m_lists keeps growing
    // during the walk, so the list numbers show which paragraphs share one QTextList.
    QString describe(const QTextDocument& document)
    {
        QStringList lines;
        frame(document.rootFrame(), lines, QString());
        return lines.join(u'\n');
    }

private:
    void frame(const QTextFrame* frame, QStringList& lines, const QString& indent)
    {
        // Visits the frame's direct content in document order. Tables are frames too, so they must
        // be tested for before the general child-frame case, or their cells would print as loose
        // paragraphs.
        for (auto it = frame->begin(); !it.atEnd(); ++it) {
            if (const auto* table = qobject_cast<const QTextTable*>(it.currentFrame())) {
                lines << indent + QStringLiteral("table %1x%2").arg(table->rows()).arg(table->columns());
                for (int r = 0; r < table->rows(); ++r) {
                    for (int c = 0; c < table->columns(); ++c) {
                        const QTextTableCell cell = table->cellAt(r, c);
                        QStringList blocks;
                        // Inside a cell only blocks are described; an iterator entry that is a
                        // frame has no valid current block and is skipped.
                        for (auto b = cell.begin(); !b.atEnd(); ++b)
                            if (b.currentBlock().isValid()) blocks << block(b.currentBlock());
                        // Several paragraphs in one cell are joined with " / ", so "e1 / e2" means
                        // two paragraphs, and a cell with empty text ends right after ": ".
                        lines << indent + QStringLiteral("  %1,%2: ").arg(r).arg(c) +
                                     blocks.join(QLatin1String(" / "));
                    }
                }
            } else if (const QTextFrame* child = it.currentFrame()) {
                // Frames that are not tables are flattened at the same indent, so the output does
                // not show where such a frame begins or ends.
                this->frame(child, lines, indent);
            } else {
                lines << indent + block(it.currentBlock());
            }
        }
    }

    QString block(const QTextBlock& block)
    {
        // Paragraph properties come first, in a fixed order: alignment, li, fi, ri, page break,
        // list. Left alignment is the default and prints nothing.
        QStringList props;
        const QTextBlockFormat format = block.blockFormat();
        const Qt::Alignment alignment = format.alignment();
        // Alignment is a flag set, so centre is tested before right and justify; a value with only
        // AlignLeft matches none of the three.
        if (alignment & Qt::AlignHCenter)
            props << QStringLiteral("center");
        else if (alignment & Qt::AlignRight)
            props << QStringLiteral("right");
        else if (alignment & Qt::AlignJustify)
            props << QStringLiteral("justify");
        // Margins are printed as Qt stores them, in pixels. The reader converts twips into these,
        // so li720 appears as li=48.
        if (format.leftMargin() != 0) props << QStringLiteral("li=") + number(format.leftMargin());
        if (format.textIndent() != 0) props << QStringLiteral("fi=") + number(format.textIndent());
        if (format.rightMargin() != 0) props << QStringLiteral("ri=") + number(format.rightMargin());
        if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            props << QStringLiteral("pagebreak");
        // Each distinct QTextList gets the next number the first time one of its paragraphs is
        // met. The text is style/indent#number, so "list=lower-alpha/2#2" means the third list
        // seen, one level deep.
        if (const QTextList* list = block.textList()) {
            qsizetype id = m_lists.indexOf(list);
            if (id < 0) {
                m_lists << list;
                id = m_lists.size() - 1;
            }
            props << QStringLiteral("list=%1/%2#%3")
                         .arg(styleName(list->format().style()))
                         .arg(list->format().indent())
                         .arg(id);
        }

        QString runs;
        QString lastMarks;
        QString lastText;
        // Emits the pending run: bare when it has no marks, otherwise as "[marks:text]". An empty
        // pending text emits nothing, so calling it twice in a row is harmless.
        auto close = [&] {
            if (!lastText.isEmpty())
                runs += lastMarks.isEmpty() ? lastText : QStringLiteral("[%1:%2]").arg(lastMarks, lastText);
            lastText.clear();
        };
        // Adjacent fragments whose shown marks agree merge into one run, so properties the
        // description ignores, such as font size, never split a run: bold "a" and bold "b" in two
        // fonts print as "[b:ab]".
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat chars = fragment.charFormat();
            // An image becomes its own "[img WxH]" item and flushes the text before it, so text on
            // its two sides never merges across it.
            if (chars.isImageFormat()) {
                close();
                const QTextImageFormat image = chars.toImageFormat();
                runs += QStringLiteral("[img %1x%2]").arg(number(image.width()), number(image.height()));
                continue;
            }
            QStringList marks;
            // Any weight from DemiBold up counts as bold, so weights 600 and 700 both show "b".
            if (chars.fontWeight() >= QFont::DemiBold) marks << QStringLiteral("b");
            if (chars.fontItalic()) marks << QStringLiteral("i");
            if (chars.fontUnderline()) marks << QStringLiteral("u");
            if (chars.fontStrikeOut()) marks << QStringLiteral("s");
            if (chars.verticalAlignment() == QTextCharFormat::AlignSuperScript)
                marks << QStringLiteral("sup");
            if (chars.verticalAlignment() == QTextCharFormat::AlignSubScript) marks << QStringLiteral("sub");
            // A colour prints only when the format has that property at all. An explicit black
            // foreground still prints "fg#000000"; no colour prints nothing.
            if (chars.hasProperty(QTextFormat::ForegroundBrush))
                marks << QStringLiteral("fg") + chars.foreground().color().name();
            if (chars.hasProperty(QTextFormat::BackgroundBrush))
                marks << QStringLiteral("bg") + chars.background().color().name();
            if (chars.isAnchor()) marks << QStringLiteral("a=") + chars.anchorHref();
            const QString joined = marks.join(u',');
            // A change of marks closes the previous run before the new text starts collecting.
            if (joined != lastMarks) close();
            lastMarks = joined;
            lastText += fragment.text();
        }
        close();
        // Properties and runs are separated by ": ", as in "center: [b:a]". A paragraph without
        // properties is just its runs, and an empty one is an empty line.
        return props.isEmpty() ? runs : props.join(u',') + QStringLiteral(": ") + runs;
    }

    // Lists in the order they were first met; a list's index here is the number printed after "#".
    QList<const QTextList*> m_lists;
};

// A fresh Describer per call, so list numbers start at 0 for each document.
QString describe(const QTextDocument& document)
{
    return Describer().describe(document);
}

QString readAndDescribe(const QByteArray& rtf)
{
    QTextDocument document;
    RtfReader reader;
    // A failed read is reported as the text "<not read>", so rows comparing descriptions show the
    // failure instead of an empty document.
    if (!reader.read(rtf, &document)) return QStringLiteral("<not read>");
    return describe(document);
}

QByteArray pictureRtf(const QByteArray& words, const QByteArray& data)
{
    // Wraps picture control words and data in a minimal document. The space ends the last control
    // word, so the data is not read as part of it.
    return "{\\rtf1 {\\pict" + words + " " + data + "}}";
}

// Encodes a solid blue image in the given Qt image format as hex, the way RTF carries picture
// data, for rows that need a format other than the fixed PNG.
QByteArray imageHex(int width, int height, const char* format)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes.toHex();
}

/// Runs a checker program; a missing or failing checker fails the test that needs it.
QByteArray runTool(const QString& program, const QStringList& arguments, const QByteArray& input = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Every tool runs with C.UTF-8, so its output is UTF-8 whatever the host locale is; the
    // callers' fromUtf8 depends on this.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // Instead of failing here, the helper returns a message in angle brackets. Callers check the
    // start or contents of the output, and that check puts the message into the test log.
    if (!process.waitForStarted(10000))
        return "<" + program.toUtf8() + " did not start: is it installed? see tools/debian-packages.txt>";
    // The input is written in one go and the write channel is closed, so a tool reading standard
    // input sees its end and can finish.
    process.write(input);
    process.closeWriteChannel();
    // A timeout, a crash and a nonzero exit code all count as failure, and the tool's standard
    // error goes into the returned message.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return "<" + program.toUtf8() + " failed: " + process.readAllStandardError() + ">";
    return process.readAllStandardOutput();
}

/// The words of a text, so that two readers' ideas of spacing and line breaking do not matter.
QStringList words(const QString& text)
{
    // Static, so the pattern is compiled once. Besides whitespace it splits on no-break space, the
    // line and paragraph separators, the noncharacters U+FDD0 to U+FDD2 and the object replacement
    // character. Qt's plain text may contain any of these where another reader puts a space or a
    // line break.
    static const QRegularExpression separators(
        QStringLiteral("[\\s\\x{00A0}\\x{2028}\\x{2029}\\x{FDD0}\\x{FDD1}\\x{FDD2}\\x{FFFC}]+"));
    // SkipEmptyParts makes leading, trailing and doubled separators yield no empty words.
    return text.split(separators, Qt::SkipEmptyParts);
}

/// Writes a document made from HTML, or from plain text after "plain:".
QByteArray writeHtml(const QString& html, QTextDocument* keep = nullptr)
{
    QTextDocument document;
    // With keep, the document outlives the call, and the caller can describe the source it wrote;
    // otherwise a local document is used.
    QTextDocument* target = keep ? keep : &document;
    // mid(6) removes the six-character "plain:" prefix, and the rest is taken literally: braces,
    // backslashes and special spaces never pass through HTML parsing.
    if (html.startsWith(QLatin1String("plain:")))
        target->setPlainText(html.mid(6));
    else
        target->setHtml(html);
    QImage red(2, 2, QImage::Format_RGB32);
    red.fill(Qt::red);
    // Registers the red 2x2 image under the name the HTML rows use, so an <img
    // src='rtfimage:red.png'> resolves when the writer asks the document for its pixels. It is
    // added on every call, whether or not the text refers to it.
    target->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("rtfimage:red.png")), red);
    return RtfWriter().write(*target);
}

/// libpng reports each damaged picture straight to stderr; thousands of them would bury the test log.
class QuietPictureDecoder
{
public:
    QuietPictureDecoder()
    {
        // Qt's own image-reading messages are switched off for the same span; the destructor
        // clears the rules again with an empty string.
        QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.imageio.info=false"));
        // stderr is flushed before each swap, so output already buffered goes to the descriptor it
        // was meant for.
        std::fflush(stderr);
        // Keeps a copy of descriptor 2, so the destructor can put the original stderr back once
        // the noisy stretch is over.
        m_saved = dup(2);
        const int null = open("/dev/null", O_WRONLY);
        // From here until destruction, everything written to descriptor 2, including libpng's
        // direct reports, goes to /dev/null.
        dup2(null, 2);
        close(null);
    }
    ~QuietPictureDecoder()
    {
        std::fflush(stderr);
        // Restores the saved descriptor and closes the copy, so later test output is visible again
        // and the copy does not stay open.
        dup2(m_saved, 2);
        close(m_saved);
        QLoggingCategory::setFilterRules(QString());
    }

private:
    // The duplicate of the original stderr descriptor, taken in the constructor.
    int m_saved;
};

} // namespace

// Each slot named X_data supplies the rows that slot X runs with. The groups cover reading,
// inserting at a cursor, writing and reading back, checks with external tools, and damaged input.
class TestRtf : public QObject
{
    Q_OBJECT

private slots:
    void read_data();
    void read();
    void readFixtures_data();
    void readFixtures();
    void fontsAndSizes_data();
    void fontsAndSizes();
    void columnWidthsAndBorders();
    void tableCommandText_data();
    void tableCommandText();
    void pictureKeepsItsPixels();
    void notRtf();
    void warnings_data();
    void warnings();
    void nestsTooDeep_data();
    void nestsTooDeep();

    void insertAtCursor_data();
    void insertAtCursor();
    void insertIsOneUndoStep();

    void roundTrip_data();
    void roundTrip();
    void roundTripKeepsFontsAndPictures();
    void writerOutputIsSevenBit();
    void writeSelection_data();
    void writeSelection();

    void readsPandocOutput_data();
    void readsPandocOutput();
    void unrtfReadsOurOutput_data();
    void unrtfReadsOurOutput();

    void hostileInput_data();
    void hostileInput();
    void mutatedInputs();
};

// Each row pairs a short RTF text with the description readAndDescribe must give for it:
// paragraphs on separate lines, marked runs in brackets.
void TestRtf::read_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain text") << QByteArray("{\\rtf1 Hello}") << "Hello";
    // The final \par closes "two" without opening a third paragraph. In the next row a second \par
    // leaves an empty last paragraph, hence the trailing "\n".
    QTest::newRow("paragraphs; a final mark adds no paragraph")
        << QByteArray("{\\rtf1 one\\par two\\par}") << "one\ntwo";
    QTest::newRow("an empty last paragraph stays") << QByteArray("{\\rtf1 a\\par\\par}") << "a\n";
    QTest::newRow("backslash before a line break is a paragraph mark")
        << QByteArray("{\\rtf1 a\\\nb}") << "a\nb";
    // Raw CR and LF bytes in the file are not text, so "a\r\nb\nc" reads as the single word "abc".
    QTest::newRow("line breaks in the file are not text") << QByteArray("{\\rtf1 a\r\nb\nc}") << "abc";
    QTest::newRow("text after the last brace is ignored") << QByteArray("{\\rtf1 a}b}") << "a";

    QTest::newRow("bold italic underline strike and their off forms")
        << QByteArray("{\\rtf1 \\b b\\b0 \\i i\\i0 \\ul u\\ulnone \\ul v\\ul0 \\strike s\\strike0 x}")
        << "[b:b][i:i][u:uv][s:s]x";
    QTest::newRow("groups restore the formats around them")
        << QByteArray("{\\rtf1 a{\\b b{\\i c}d}e}") << "a[b:b][b,i:c][b:d]e";
    QTest::newRow("plain resets character formats") << QByteArray("{\\rtf1 \\b\\i x\\plain y}") << "[b,i:x]y";
    // The colour table's first entry is empty, so \cf1 is the first explicit colour. \highlight
    // and \cb both set the background, and the two background runs merge because their marks are
    // equal.
    QTest::newRow("colours, highlight and background")
        << QByteArray("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}"
                      "\\cf1 r\\cf0 n\\highlight2 h\\highlight0 \\cb2 c}")
        << "[fg#ff0000:r]n[bg#008000:hc]";
    // \cf7 and \cf-5 point outside the one-colour table and give no colour, while \cf1 gives
    // #010203.
    QTest::newRow("colour numbers outside the table")
        << QByteArray("{\\rtf1{\\colortbl;\\red1\\green2\\blue3;}\\cf7 x\\cf-5 y\\cf1 z}")
        << "xy[fg#010203:z]";
    QTest::newRow("superscript and subscript")
        << QByteArray("{\\rtf1 x\\super 2\\nosupersub y\\sub i}") << "x[sup:2]y[sub:i]";
    QTest::newRow("hidden text") << QByteArray("{\\rtf1 a{\\v hidden}b}") << "ab";

    QTest::newRow("alignments")
        << QByteArray("{\\rtf1\\pard\\qc c\\par\\pard\\qr r\\par\\pard\\qj j\\par\\pard\\ql l\\par}")
        << "center: c\nright: r\njustify: j\nl";
    // Without \pard, the alignment carries into the next paragraph; \pard resets it.
    QTest::newRow("paragraph properties last until pard")
        << QByteArray("{\\rtf1\\qc a\\par b\\par\\pard c}") << "center: a\ncenter: b\nc";
    // \qr arrives after the text but before \par, yet it still sets paragraph "a", and "b"
    // inherits it.
    QTest::newRow("the properties at the mark are the paragraph's")
        << QByteArray("{\\rtf1 a\\qr\\par b}") << "right: a\nright: b";
    // Twips become pixels at 15 twips each: 720 gives 48, -180 gives -12, and 360 gives 24.
    QTest::newRow("indents in twips")
        << QByteArray("{\\rtf1\\li720\\ri360\\fi-180 x}") << "li=48,fi=-12,ri=24: x";
    // \page starts a new paragraph with a break-before policy instead of adding a character.
    QTest::newRow("page break") << QByteArray("{\\rtf1 a\\page b}") << "a\npagebreak: b";

    QTest::newRow("special characters")
        << QByteArray(
               "{\\rtf1 \\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote\\~\\-\\_\\{\\}\\\\}")
        << QString::fromUtf8("—–•‘’“”\u00A0\u00AD\u2011{}\\");
    // \line becomes U+2028, a line break inside the paragraph.
    QTest::newRow("tab and line") << QByteArray("{\\rtf1 a\\tab b\\line c}") << QStringLiteral("a\tb\u2028c");

    QTest::newRow("unicode with one fallback") << QByteArray("{\\rtf1\\uc1 \\u1071?\\u1072?}") << "Яа";
    QTest::newRow("unicode without fallback") << QByteArray("{\\rtf1\\uc0 \\u1071\\u1072 x}") << "Яаx";
    QTest::newRow("two escaped fallback bytes") << QByteArray("{\\rtf1\\uc2 \\u1071\\'c0\\'c0b}") << "Яb";
    // The default skip count is 1, so the escape \'df is consumed as the fallback, and the space
    // after it stays as text.
    QTest::newRow("a control word counts as a fallback") << QByteArray("{\\rtf1 \\u1071\\'df x}") << "Я x";
    QTest::newRow("uc belongs to its group") << QByteArray("{\\rtf1{\\uc2 \\u1071??}\\u1072?}") << "Яа";
    // The fallback count does not run past the closing brace, so the "x" after the group survives
    // although four characters were due to be skipped.
    QTest::newRow("a group end stops the fallback") << QByteArray("{\\rtf1\\uc4 {\\u1071}x}") << "Яx";
    // A negative number has 65536 added: -4064 gives 61472, which is U+F020.
    QTest::newRow("negative unicode numbers") << QByteArray("{\\rtf1 \\u-4064?}") << QStringLiteral("\uF020");
    // -10179 gives 55357 (U+D83D) and -8704 gives 56832 (U+DE00). This high and low surrogate
    // together form one emoji.
    QTest::newRow("surrogate pair") << QByteArray("{\\rtf1 \\u-10179?\\u-8704?}") << QString::fromUtf8("😀");
    // A number beyond the UTF-16 range yields U+FFFD.
    QTest::newRow("unicode number too large")
        << QByteArray("{\\rtf1 \\u99999999999?}") << QStringLiteral("\uFFFD");
    // The four numbers are U+FFFC, U+FDD0, U+2029 and CR. Two of them become line separators and
    // the others are dropped, so none can pose as an object, a frame boundary or a paragraph mark.
    QTest::newRow("structure characters from unicode become harmless")
        << QByteArray("{\\rtf1 a\\u65532?\\u64976?\\u8233?\\u13?b}") << QStringLiteral("a\u2028\u2028b");

    QTest::newRow("ansicpg 1251") << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8}") << "При";
    QTest::newRow("ansi without a code page is Windows-1252")
        << QByteArray("{\\rtf1\\ansi caf\\'e9}") << "café";
    // Raw bytes above 0x7F go through the same code page as \' escapes do.
    QTest::newRow("raw high bytes use the code page")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \xcf\xf0\xe8}") << "При";
    // A font's \fcharset overrides \ansicpg for text in that font: the escapes read as Cyrillic,
    // Central European, Greek, Western and Turkish letters. \f5 has no character set and falls
    // back to code page 1251.
    QTest::newRow("the font's character set decides")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset204 A;}{\\f1\\fcharset238 B;}"
                      "{\\f2\\fcharset161 C;}{\\f3\\fcharset0 D;}{\\f4\\fcharset162 E;}{\\f5 F;}}"
                      "\\f0\\'c6\\f1\\'e8\\f2\\'e1\\f3\\'e9\\f4\\'fe\\f5\\'c6}")
        << "ЖčαéşЖ";
    // \deff1 makes font 1 current from the start, so the first \'c6 is read in its Cyrillic set
    // and the second, after \f0, in the Western one.
    QTest::newRow("default font's character set")
        << QByteArray(
               "{\\rtf1\\ansi\\deff1{\\fonttbl{\\f0\\fcharset0 A;}{\\f1\\fcharset204 B;}}\\'c6\\f0\\'c6}")
        << "ЖÆ";
    // Font entries may sit directly in \fonttbl, separated only by semicolons, without a group
    // each.
    QTest::newRow("font table without inner groups")
        << QByteArray(
               "{\\rtf1{\\fonttbl\\f0\\fnil\\fcharset204 Courier;\\f1\\fcharset0 X;}\\f0\\'c6\\f1\\'c6}")
        << "ЖÆ";
    QTest::newRow("unknown code page falls back to Windows-1252")
        << QByteArray("{\\rtf1\\ansi\\ansicpg932 \\'e9}") << "é";

    // Every listed destination drops its text, whether it is optional through \* or known by name,
    // as \info, \stylesheet, \header and \footnote are.
    QTest::newRow("optional and known destinations are skipped")
        << QByteArray("{\\rtf1{\\*\\unknowndest junk}{\\*\\generator Gen}{\\info{\\title T}}"
                      "{\\stylesheet{\\s0 Normal;}}{\\header H}{\\footnote F}x}")
        << "x";
    QTest::newRow("ANSI and Unicode alternatives")
        << QByteArray("{\\rtf1 {\\upr{a\\'c6}{\\*\\ud{b\\u1046?}}}c}") << "bЖc";
    QTest::newRow("deleted revision text") << QByteArray("{\\rtf1 a{\\deleted b}c}") << "ac";
    // An unknown control word, with or without a number, is skipped, but the text after it is
    // kept.
    QTest::newRow("unknown words are ignored, their text is kept")
        << QByteArray("{\\rtf1 \\foo a\\bar7 b}") << "ab";
    // The field instruction gives the link target and the field result gives the visible text,
    // which keeps its own underline.
    QTest::newRow("hyperlink field")
        << QByteArray(
               "{\\rtf1{\\field{\\*\\fldinst{HYPERLINK \"http://x.org/\"}}{\\fldrslt{\\ul link}}} after}")
        << "[u,a=http://x.org/:link] after";
    // A \l switch makes the target a bookmark, written as "#top".
    QTest::newRow("hyperlink to a bookmark")
        << QByteArray("{\\rtf1{\\field{\\*\\fldinst HYPERLINK \\\\l \"top\"}{\\fldrslt go}}}")
        << "[a=#top:go]";
    // A field other than a hyperlink shows only its result, with no anchor.
    QTest::newRow("other fields give their result")
        << QByteArray("{\\rtf1{\\field{\\*\\fldinst PAGE}{\\fldrslt 7}}}") << "7";

    // The marker text in \pntext is not kept. The \pn group with \pnlvlblt makes a disc list at
    // indent 1, and "three" after \pard leaves the list.
    QTest::newRow("old-style bullets")
        << QByteArray("{\\rtf1{\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}\\fi-360\\li720 one\\par"
                      "{\\pntext\\'b7\\tab}two\\par\\pard three}")
        << "list=disc/1#0: one\nlist=disc/1#0: two\nthree";
    // \pnlvlbody with \pndec gives a decimal list, and both items share list #0.
    QTest::newRow("old-style numbering")
        << QByteArray("{\\rtf1{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec{\\pntxta .}}\\fi-360\\li720 a\\par"
                      "{\\pntext 2.\\tab}b\\par}")
        << "list=decimal/1#0: a\nlist=decimal/1#0: b";
    // The paragraph after \pard ends the list, so the next \pn starts a second list, numbered #1.
    QTest::newRow("a plain paragraph ends an old-style list")
        << QByteArray("{\\rtf1{\\*\\pn\\pnlvlblt}a\\par\\pard x\\par{\\*\\pn\\pnlvlblt}b\\par}")
        << "list=disc/1#0: a\nx\nlist=disc/1#1: b";
    // With no \pn and no list table, the \listtext marker alone decides the kind. A "1." marker
    // gives a decimal list, the other marker a bulleted one, and the change of kind starts a new
    // list.
    QTest::newRow("a marker alone makes a list item")
        << QByteArray("{\\rtf1{\\listtext 1.\\tab}a\\par{\\listtext \\'b7\\tab}b\\par}")
        << "list=decimal/1#0: a\nlist=disc/1#1: b";
    // \ilvl1 means the second level, so the indent is 2. An \ls with no table behind it still
    // makes one shared bulleted list.
    QTest::newRow("list override without a list table is a bulleted list")
        << QByteArray("{\\rtf1\\ls3\\ilvl1 a\\par b\\par}") << "list=disc/2#0: a\nlist=disc/2#0: b";

    // Each \row closes a row defined by its \trowd and \cellx words, and \pard after the last row
    // leaves the table.
    QTest::newRow("table")
        << QByteArray("{\\rtf1 x\\par\\trowd\\cellx1000\\cellx2000\\intbl a\\cell b\\cell\\row"
                      "\\trowd\\cellx1000\\cellx2000\\intbl c\\cell d\\cell\\row\\pard after\\par}")
        << "x\ntable 2x2\n  0,0: a\n  0,1: b\n  1,0: c\n  1,1: d\nafter";
    // The \par right before \cell adds no empty third paragraph. The trailing empty line is the
    // paragraph Qt keeps after every table.
    QTest::newRow("paragraphs in a cell; a mark before the cell end adds none")
        << QByteArray("{\\rtf1 x\\par\\trowd\\cellx1000\\pard\\intbl p1\\par p2\\par\\cell\\row}")
        << "x\ntable 1x1\n  0,0: p1 / p2\n";
    // Cells beyond the defined \cellx positions widen the table instead of being lost.
    QTest::newRow("more cells than the row defines")
        << QByteArray("{\\rtf1 x\\par\\trowd\\cellx1000\\intbl a\\cell b\\cell c\\cell\\row}")
        << "x\ntable 1x3\n  0,0: a\n  0,1: b\n  0,2: c\n";
    // The row definition may come at the row's end, inside its own group. Its three \cellx words
    // give three columns, and the two cells without text stay as empty ones.
    QTest::newRow("row definition after the cells, empty cells kept")
        << QByteArray(
               "{\\rtf1 x\\par\\intbl a\\cell\\cell{\\trowd\\cellx100\\cellx200\\cellx300\\row}\\pard y}")
        << "x\ntable 1x3\n  0,0: a\n  0,1: \n  0,2: \ny";
    // Each cell keeps its own paragraph format: \qc in the first, and \qr after \pard\intbl in the
    // second.
    QTest::newRow("formatted text in cells")
        << QByteArray("{\\rtf1 x\\par\\trowd\\cellx1000\\cellx2000\\intbl\\qc{\\b a}\\cell\\pard\\intbl\\qr "
                      "b\\cell\\row}")
        << "x\ntable 1x2\n  0,0: center: [b:a]\n  0,1: right: b\n";
    // A table that is never ended is still closed at the end of input, and the text "b" after the
    // last \cell becomes a second cell.
    QTest::newRow("a table that never ends") << QByteArray("{\\rtf1 x\\par\\trowd\\cellx100\\intbl a\\cell b")
                                             << "x\ntable 1x2\n  0,0: a\n  0,1: b\n";
    // Content at \itap2 is folded into the outer cell. The text runs on into "ab", each \nestcell
    // ends a paragraph, and the nested row definition adds nothing.
    QTest::newRow("nested table cells become paragraphs")
        << QByteArray(
               "{\\rtf1 x\\par\\trowd\\cellx1000\\intbl a\\itap2 b\\nestcell c\\nestcell{\\*\\nesttableprops"
               "\\trowd\\cellx500\\nestrow}\\itap1 \\cell\\row}")
        << "x\ntable 1x1\n  0,0: ab / c\n";

    // The goal size in twips wins over the pixel size: 300 / 15 = 20 and 150 / 15 = 10.
    QTest::newRow("PNG picture with its size in twips")
        << pictureRtf("\\pngblip\\picw2\\pich2\\picwgoal300\\pichgoal150", kPngHex) << "[img 20x10]";
    // The scale percentages apply to the goal size: 20 × 50% = 10 wide and 10 × 200% = 20 high.
    QTest::newRow("PNG picture scaled")
        << pictureRtf("\\pngblip\\picwgoal300\\pichgoal150\\picscalex50\\picscaley200", kPngHex)
        << "[img 10x20]";
    // With no size words, the image's own 2×2 pixels give the size.
    QTest::newRow("PNG picture in its own size") << pictureRtf("\\pngblip", kPngHex) << "[img 2x2]";
    QTest::newRow("JPEG picture") << pictureRtf("\\jpegblip", imageHex(4, 3, "JPEG")) << "[img 4x3]";
    // \bin reads the given number of raw bytes as picture data instead of hex.
    QTest::newRow("binary picture data")
        << pictureRtf("\\pngblip\\bin73", QByteArray::fromHex(kPngHex)) << "[img 2x2]";
    // The picture inside \shppict is used, and the \nonshppict metafile is skipped, so only one
    // image appears.
    QTest::newRow("picture for new readers, metafile for old ones")
        << QByteArray("{\\rtf1 a{\\*\\shppict{\\pict\\pngblip " + kPngHex +
                      "}}{\\nonshppict{\\pict\\wmetafile8 0100}}b}")
        << "a[img 2x2]b";
    // Metafile pictures are not decoded: the picture vanishes and the text around it stays.
    QTest::newRow("metafiles are left out")
        << QByteArray("{\\rtf1 a{\\pict\\wmetafile8 010009000003}b}") << "ab";
    // Only the first 70 hex digits of the PNG are given, so the picture cannot be decoded and is
    // left out.
    QTest::newRow("truncated picture data")
        << QByteArray("{\\rtf1 a{\\pict\\pngblip " + kPngHex.left(70) + "}b}") << "ab";
}

void TestRtf::read()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    QCOMPARE(readAndDescribe(rtf), expected);
}

void TestRtf::readFixtures_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("expected");

    QTest::newRow("editor with Cyrillic code page")
        << "wordpad_cyrillic.rtf"
        << QString::fromUtf8("center: [b:Привет, мир!]\n"
                             "[fg#ff0000:Красный] [i:курсив] [u:подчёркнутый] [s:зачёркнутый] café\n"
                             "list=disc/1#0: один\n"
                             "list=disc/1#0: два\n"
                             "justify: Широкий абзац\n"
                             "li=48,ri=24: Отступ Ω");
    // The ids #0, #1 and #2 tell the lists apart: the bullets, then a decimal list, then a
    // lower-alpha list nested at indent 2.
    QTest::newRow("word processor with lists, table, field and picture")
        << "word_document.rtf"
        << QString::fromUtf8("[b:Заголовок]\n"
                             "Язык čá [u,fg#0000ff,a=https://example.org/:link]\n"
                             "list=disc/1#0: first\n"
                             "list=disc/1#0: second\n"
                             "list=decimal/1#1: one\n"
                             "list=lower-alpha/2#2: sub\n"
                             "table 2x2\n"
                             "  0,0: A1\n"
                             "  0,1: B1\n"
                             "  1,0: A2\n"
                             "  1,1: Бв\n"
                             "center: [img 2x2]\n"
                             "end");
}

void TestRtf::readFixtures()
{
    QFETCH(QString, fixture);
    QFETCH(QString, expected);
    // Line by line, so that a failure names the paragraph.
    QCOMPARE(readAndDescribe(readFixture(fixture)).split(u'\n'), expected.split(u'\n'));
}

void TestRtf::fontsAndSizes_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("family");
    QTest::addColumn<double>("points");

    // \deff1 makes Times New Roman the default font. Font 2's name is written in its own character
    // set, and its \falt alternative must not become the family.
    const QByteArray fonts =
        "{\\rtf1\\deff1{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman\\fcharset204 Times New Roman;}"
        "{\\f2\\fnil\\fcharset204 \\'ca\\'f3\\'f0\\'fc\\'e5\\'f0{\\*\\falt Courier};}}";
    // No \fs at all gives 12 points.
    QTest::newRow("default font, default size") << QByteArray(fonts + "a\\f0\\fs36 b\\plain c}") << "a"
                                                << "Times New Roman" << 12.0;
    // \fs counts half points, so \fs36 is 18 points.
    QTest::newRow("font and half-point size") << QByteArray(fonts + "a\\f0\\fs36 b\\plain c}") << "b"
                                              << "Arial" << 18.0;
    // \plain returns to the \deff font and the default size, not to the last font used.
    QTest::newRow("plain returns to the default font") << QByteArray(fonts + "a\\f0\\fs36 b\\plain c}") << "c"
                                                       << "Times New Roman" << 12.0;
    // \fs21 is 10.5 points, which is why sizes are compared as doubles.
    QTest::newRow("font name in the font's code page")
        << QByteArray(fonts + "\\f2\\fs21 d}") << "d" << QString::fromUtf8("Курьер") << 10.5;
    // An enormous half-point value ends at 1638 points.
    QTest::newRow("absurd size is clamped") << QByteArray(fonts + "\\fs99999999 e}") << "e"
                                            << "Times New Roman" << 1638.0;
}

void TestRtf::fontsAndSizes()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QFETCH(QString, family);
    QFETCH(double, points);

    QTextDocument document;
    QVERIFY(RtfReader().read(rtf, &document));
    const QString all = document.toRawText();
    // Finds the sample text in the document's raw text, so each row can name the run to inspect.
    const qsizetype at = all.indexOf(text);
    QVERIFY2(at >= 0, qPrintable(all));
    QTextCursor cursor(&document);
    // A cursor reports the format of the character before its position, so at + 1 inspects the
    // first character of the sample.
    cursor.setPosition(int(at) + 1);
    const QTextCharFormat format = cursor.charFormat();
    // value(0) gives an empty string when no family is set, so a missing family fails the
    // comparison instead of crashing.
    QCOMPARE(format.fontFamilies().toStringList().value(0), family);
    QCOMPARE(format.fontPointSize(), points);
}

void TestRtf::columnWidthsAndBorders()
{
    QTextDocument document;
    QVERIFY(RtfReader().read(readFixture(QStringLiteral("word_document.rtf")), &document));
    QTextTable* table = nullptr;
    // Takes the first child frame that is a table and passes over any other frames.
    for (QTextFrame* frame : document.rootFrame()->childFrames())
        if ((table = qobject_cast<QTextTable*>(frame))) break;
    QVERIFY(table);
    const QList<QTextLength> widths = table->format().columnWidthConstraints();
    QCOMPARE(widths.size(), 2);
    QCOMPARE(widths[0].type(), QTextLength::FixedLength);
    // The first column runs from the row's left edge to its \cellx: 4677 − (−108) = 4785 twips, at
    // 15 twips per pixel.
    QCOMPARE(widths[0].rawValue(), 4785 / 15.0); // \trleft-108 to \cellx4677
    // Each later column spans from the previous \cellx to its own.
    QCOMPARE(widths[1].rawValue(), (9463 - 4677) / 15.0);
    QVERIFY(table->format().border() > 0);

    QTextDocument borderless;
    // A cell whose only border word is \brdrnone gives a table without a border, and \cellx1500
    // gives 1500 / 15 = 100.
    QVERIFY(RtfReader().read("{\\rtf1 x\\par\\trowd\\clbrdrt\\brdrnone\\cellx1500\\intbl a\\cell\\row}",
                             &borderless));
    table = qobject_cast<QTextTable*>(borderless.rootFrame()->childFrames().value(0));
    QVERIFY(table);
    QCOMPARE(table->format().border(), 0.0);
    QCOMPARE(table->format().columnWidthConstraints().value(0).rawValue(), 100.0);
}

void TestRtf::tableCommandText_data()
{
    QTest::addColumn<bool>("invisible");
    QTest::newRow("visible borders") << false;
    QTest::newRow("invisible borders") << true;
}

void TestRtf::tableCommandText()
{
    // The text the table command pastes: 3 rows, widths 30 and 20 millimetres.
    QFETCH(bool, invisible);
    // Row-level words such as \trgaph, \trbrdr and \trpadd come before the cell definitions, and
    // none of them may produce text.
    QByteArray rtf =
        "{\\rtf1\\ansi\\ansicpg1251\\deff0\\nouicompat\\deflang1049\\deflangfe1049{\\fonttbl{}}"
        "{\\colortbl ;\\red0\\green0\\blue0;}\\viewkind4\\uc1\\pard\\nowidctlpar\\cf1\\f0\\fs20"
        "\\trowd\\trgaph10\\trbrdrl\\brdrs\\brdrw10 \\trbrdrt\\brdrs\\brdrw10 \\trbrdrr\\brdrs\\brdrw10 "
        "\\trbrdrb\\brdrs\\brdrw10 \\trpaddl10\\trpaddr10\\trpaddfl3\\trpaddfr3";
    // The invisible variant names a border style with no width, and its table must have no border.
    // The visible variant gives each side a width of 10.
    const QByteArray cell =
        invisible ? "\\clbrdrl\\brdrs\\clbrdrt\\brdrs\\clbrdrr\\brdrs\\clbrdrb\\brdrs \\cellx"
                  : "\\clbrdrl\\brdrw10\\brdrs\\clbrdrt\\brdrw10\\brdrs\\clbrdrr\\brdrw10\\brdrs"
                    "\\clbrdrb\\brdrw10\\brdrs \\cellx";
    // 1701 and 2835 twips are 30 mm and 50 mm from the left edge, so the two columns are 30 mm and
    // 20 mm wide.
    rtf += cell + "1701" + cell + "2835";
    for (int row = 0; row < 3; ++row)
        rtf += "\\pard\\intbl\\nowidctlpar \\cell \\cell\\row\r\n";
    rtf += "\\pard\\nowidctlpar}";

    QTextDocument document;
    document.setPlainText(QStringLiteral("before\nafter"));
    QTextCursor cursor(&document);
    // Position 6 is the end of "before", so the table goes between the two paragraphs.
    cursor.setPosition(6);
    QVERIFY(RtfReader().insert(rtf, cursor));
    // The empty line between the table's last cell and "after" is the paragraph Qt keeps after a
    // table.
    QCOMPARE(describe(document),
             QStringLiteral("before\ntable 3x2\n  0,0: \n  0,1: \n  1,0: \n  1,1: \n  2,0: \n  2,1: "
                            "\n\nafter"));
    const auto* table = qobject_cast<QTextTable*>(document.rootFrame()->childFrames().value(0));
    QVERIFY(table);
    QCOMPARE(table->format().border() > 0, !invisible);
    const QList<QTextLength> widths = table->format().columnWidthConstraints();
    QCOMPARE(widths.size(), 2);
    QCOMPARE(widths[0].rawValue(), 1701 / 15.0);
    // The second column is 2835 − 1701 = 1134 twips wide.
    QCOMPARE(widths[1].rawValue(), 1134 / 15.0);
}

void TestRtf::pictureKeepsItsPixels()
{
    QTextDocument document;
    QVERIFY(RtfReader().read(pictureRtf("\\pngblip", kPngHex), &document));
    QTextCursor cursor(&document);
    // Position 1 reads the format of character 0, the image itself.
    cursor.setPosition(1);
    const QTextImageFormat format = cursor.charFormat().toImageFormat();
    QVERIFY(format.isValid());
    // The image format's name is the key under which the reader stored the decoded picture as a
    // document resource.
    const QVariant resource = document.resource(QTextDocument::ImageResource, QUrl(format.name()));
    const QImage image = resource.value<QImage>();
    QCOMPARE(image.size(), QSize(2, 2));
    // A pixel is checked as well as the size, so a blank image of the right size would fail.
    QCOMPARE(QColor(image.pixel(1, 1)), QColor(Qt::red));
}

void TestRtf::notRtf()
{
    QTextDocument document;
    document.setPlainText(QStringLiteral("keep"));
    RtfReader reader;
    // Each failed read must leave the document as it was, and the "keep" check after three
    // failures confirms this.
    QVERIFY(!reader.read("plain text", &document));
    QVERIFY(!reader.read("", &document));
    QVERIFY(!reader.read("{\\rt", &document));
    QCOMPARE(document.toRawText(), QStringLiteral("keep"));
    // A UTF-8 byte order mark and whitespace before "{\rtf1" are accepted, both by isRtf and by
    // read.
    QVERIFY(RtfReader::isRtf("\xEF\xBB\xBF \r\n{\\rtf1}"));
    QVERIFY(reader.read("\xEF\xBB\xBF\r\n{\\rtf1 x}", &document));
    QCOMPARE(document.toRawText(), QStringLiteral("x"));
}

void TestRtf::warnings_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("warning");

    // An empty expected warning means no warnings at all; otherwise the joined warnings must
    // contain the given text.
    QTest::newRow("clean input") << readFixture(QStringLiteral("wordpad_cyrillic.rtf")) << "";
    QTest::newRow("unknown code page") << QByteArray("{\\rtf1\\ansi\\ansicpg932 x}") << "Code page 932";
    QTest::newRow("double-byte character set")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fcharset128 Mincho;}}\\f0\\'82\\'a0}") << "Character set 128";
    QTest::newRow("metafile") << QByteArray("{\\rtf1{\\pict\\wmetafile8 0100}}") << "other than PNG and JPEG";
    QTest::newRow("damaged picture") << QByteArray("{\\rtf1{\\pict\\pngblip 89504e47}}") << "damaged picture";
    // 300 nested groups pass the 256 limit and are warned about, yet the read still succeeds.
    QTest::newRow("deep nesting") << QByteArray("{\\rtf1" + QByteArray(300, '{') + QByteArray(300, '}') + "}")
                                  << "deeper than 256";
    // Three braces open and none closes: the document's own group and two more.
    QTest::newRow("unclosed groups") << QByteArray("{\\rtf1{{x") << "ends inside 3 open groups";
}

void TestRtf::warnings()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, warning);

    QTextDocument document;
    RtfReader reader;
    QVERIFY(reader.read(rtf, &document));
    const QString all = reader.warnings().join(u'|');
    if (warning.isEmpty())
        QVERIFY2(all.isEmpty(), qPrintable(all));
    else
        QVERIFY2(all.contains(warning), qPrintable(all));
}

// The check made before a file is opened must agree with what reading it would leave out.
void TestRtf::nestsTooDeep_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<bool>("tooDeep");
    // The opening "{\rtf1" is level 1 and depth − 1 more braces follow, so nested(256) reaches
    // exactly level 256.
    const auto nested = [](int depth) {
        return "{\\rtf1" + QByteArray(depth - 1, '{') + "x" + QByteArray(depth - 1, '}') + "}";
    };
    QTest::newRow("at the limit") << nested(256) << false;
    QTest::newRow("one level more") << nested(257) << true;
    // Braces that are never closed count toward the depth too.
    QTest::newRow("never closed") << QByteArray("{\\rtf1" + QByteArray(300, '{') + "x") << true;
    // Braces after the document's closing brace lie outside it and do not count.
    QTest::newRow("after the document's end") << QByteArray("{\\rtf1 x}" + QByteArray(300, '{')) << false;
    // Braces inside \bin data, or escaped as \{, are content and not groups, so neither of these
    // two rows is too deep.
    QTest::newRow("braces as picture data")
        << QByteArray("{\\rtf1{\\pict\\pngblip\\bin300 " + QByteArray(300, '{') + "}}") << false;
    QTest::newRow("escaped braces") << QByteArray("{\\rtf1 " + QByteArray("\\{").repeated(300) + "}")
                                    << false;
    // Stray closing braces before the document do not make the document after them count as too
    // deep.
    QTest::newRow("closing braces first") << QByteArray("}}}{\\rtf1 x}") << false;
}

void TestRtf::nestsTooDeep()
{
    QFETCH(QByteArray, rtf);
    QFETCH(bool, tooDeep);
    // The quick check, which needs no document, must give the same answer as a full read.
    QCOMPARE(RtfReader::nestsTooDeep(rtf), tooDeep);
    QTextDocument document;
    RtfReader reader;
    // The return value is not checked here; only the warning text matters.
    reader.read(rtf, &document);
    QCOMPARE(reader.warnings().join(u'|').contains(QStringLiteral("deeper than")), tooDeep);
}

void TestRtf::insertAtCursor_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");

    // The target is "XY" centred, the cursor between X and Y, "Y" selected when the row says so.
    QTest::newRow("text joins the paragraph") << QByteArray("{\\rtf1 \\b a}") << "center: X[b:a]Y";
    // The final \par in the input splits the target paragraph, which puts "Y" on a new line.
    QTest::newRow("a final mark splits the paragraph") << QByteArray("{\\rtf1 a\\par}") << "center: Xa\nY";
    // Only the first piece joins the centred target paragraph. "b" keeps the right alignment the
    // input gives it, and "c" joined to "Y" shows none.
    QTest::newRow("the target paragraph keeps its format, new ones get theirs")
        << QByteArray("{\\rtf1\\qr a\\par b\\par c}") << "center: Xa\nright: b\ncY";
    // A table inserted mid-paragraph splits it, leaving "X" before the table and "Y" after it.
    QTest::newRow("a table in the middle of a paragraph")
        << QByteArray("{\\rtf1\\trowd\\cellx100\\intbl t\\cell\\row}") << "center: X\ntable 1x1\n  0,0: t\nY";
    // Input that is not RTF leaves the document unchanged, and insert returns false.
    QTest::newRow("not RTF inserts nothing") << QByteArray("abc") << "center: XY";
}

void TestRtf::insertAtCursor()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);

    QTextDocument document;
    document.setPlainText(QStringLiteral("XY"));
    QTextCursor all(&document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    // Centres the whole one-paragraph document, so each row can show which paragraphs keep the
    // target's format.
    all.setBlockFormat(centred);
    QTextCursor cursor(&document);
    cursor.setPosition(1);
    // Only input starting with '{' is expected to be accepted; the non-RTF row must make insert
    // return false.
    const bool rtfInput = rtf.startsWith('{');
    QCOMPARE(RtfReader().insert(rtf, cursor), rtfInput);
    QCOMPARE(describe(document), expected);
    if (rtfInput) {
        // The cursor ends after what came in.
        QCOMPARE(document.toRawText().mid(cursor.position(), 1), QStringLiteral("Y"));
    }
}

void TestRtf::insertIsOneUndoStep()
{
    QTextDocument document;
    document.setPlainText(QStringLiteral("hello world"));
    QTextCursor cursor(&document);
    cursor.setPosition(6);
    // Selects "world", positions 6 to 11, which the insertion replaces.
    cursor.setPosition(11, QTextCursor::KeepAnchor);
    QVERIFY(RtfReader().insert("{\\rtf1 \\b there\\par {\\pict\\pngblip " + kPngHex + "} two\\par}", cursor));
    // Stripping "[b:" and "]" leaves "hello there". In raw text, U+2029 marks each paragraph end
    // and U+FFFC marks the image.
    QCOMPARE(document.toRawText(), QStringLiteral("hello [b:there]").remove(QRegularExpression("\\[b:|\\]")) +
                                       QChar(0x2029) + QChar(0xFFFC) + QStringLiteral(" two") +
                                       QChar(0x2029));
    // A single undo must remove the text, the image and the paragraph breaks together and bring
    // back "world".
    document.undo();
    QCOMPARE(document.toRawText(), QStringLiteral("hello world"));
}

void TestRtf::roundTrip_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("expected");

    // Each expected string is checked twice: against the source document built from the HTML, and
    // against the document read back from its RTF.
    QTest::newRow("bold and italic") << "<p>a <b>bold</b> <i>italic</i> <b><i>both</i></b></p>"
                                     << "a [b:bold] [i:italic] [b,i:both]";
    QTest::newRow("underline, strike, super- and subscript")
        << "<p><u>u</u><s>s</s>x<sup>2</sup>y<sub>i</sub></p>"
        << "[u:u][s:s]x[sup:2]y[sub:i]";
    QTest::newRow("colours") << "<p><span style='color:#ff0000'>red</span> "
                                "<span style='background-color:#00ff00'>green</span></p>"
                             << "[fg#ff0000:red] [bg#00ff00:green]";
    QTest::newRow("alignment") << "<p align=center>c</p><p align=right>r</p><p align=justify>j</p><p>l</p>"
                               << "center: c\nright: r\njustify: j\nl";
    // Pixel margins from CSS match the li=48 form the reader produces from 720 twips.
    QTest::newRow("indents") << "<p style='margin-left:48px; margin-right:24px; text-indent:-12px'>x</p>"
                             << "li=48,fi=-12,ri=24: x";
    QTest::newRow("bullet list") << "<p>before</p><ul><li>one</li><li>two</li></ul><p>after</p>"
                                 << "before\nlist=disc/1#0: one\nlist=disc/1#0: two\nafter";
    // The nested list is a separate QTextList, #1, at indent 2, and "three" goes back to list #0.
    QTest::newRow("nested numbered list")
        << "<ol><li>one</li><li>two<ol type=a><li>two a</li></ol></li><li>three</li></ol>"
        << "list=decimal/1#0: one\nlist=decimal/1#0: two\nlist=lower-alpha/2#1: two a\nlist=decimal/1#0: "
           "three";
    // The empty last cell shows as an empty entry, and the two paragraphs in one cell as "e1 /
    // e2".
    QTest::newRow("table")
        << "<p>x</p><table border=1><tr><td><b>a</b></td><td>b</td><td>c</td></tr>"
           "<tr><td>d</td><td><p>e1</p><p>e2</p></td><td></td></tr></table><p>y</p>"
        << "x\ntable 2x3\n  0,0: [b:a]\n  0,1: b\n  0,2: c\n  1,0: d\n  1,1: e1 / e2\n  1,2: \ny";
    // The width and height attributes set the image format's size to 20 by 10.
    QTest::newRow("picture") << "<p>a<img src='rtfimage:red.png' width=20 height=10>b</p>"
                             << "a[img 20x10]b";
    QTest::newRow("Cyrillic and other scripts")
        << QString::fromUtf8("<p>Съешь же ещё этих мягких французских булок — Ω ä 😀 №</p>")
        << QString::fromUtf8("Съешь же ещё этих мягких французских булок — Ω ä 😀 №");
    // Qt's HTML import gives a link an underline and a blue foreground, and both must survive the
    // trip.
    QTest::newRow("hyperlink") << "<p>see <a href='http://example.com/a?b=1'>here</a></p>"
                               << "see [u,fg#0000ff,a=http://example.com/a?b=1:here]";
    // Characters with their own RTF control words or escapes must come back as the same code
    // points.
    QTest::newRow("characters RTF escapes") << QStringLiteral("plain:{a}\\b\tc\u00A0d\u00ADe\u2011f\u2028g")
                                            << QStringLiteral("{a}\\b\tc\u00A0d\u00ADe\u2011f\u2028g");
    // "\na\n\n" is four paragraphs, "", "a", "" and "", and both the leading and trailing empty
    // ones must survive.
    QTest::newRow("empty paragraphs") << "plain:\na\n\n"
                                      << "\na\n\n";
}

void TestRtf::roundTrip()
{
    QFETCH(QString, html);
    QFETCH(QString, expected);

    QTextDocument original;
    const QByteArray rtf = writeHtml(html, &original);
    QCOMPARE(describe(original), expected); // the starting point is what the row says
    QCOMPARE(readAndDescribe(rtf), expected);
}

void TestRtf::roundTripKeepsFontsAndPictures()
{
    QTextDocument original;
    // A default font is set on the source, so text without an explicit family must still come back
    // as DejaVu Sans at 11 points.
    original.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 11));
    QByteArray rtf = writeHtml(QString::fromUtf8("<p>x<span style='font-family:\"DejaVu Serif\"; "
                                                 "font-size:20pt'>Шрифт</span>y"
                                                 "<img src='rtfimage:red.png'></p>"),
                               &original);
    {
        // The same document with an empty paragraph in 30 points after it.
        QTextCursor end(&original);
        end.movePosition(QTextCursor::End);
        // An empty paragraph has no characters to carry a format, so the 30-point size lives only
        // in the block's character format.
        QTextCharFormat large;
        large.setFontPointSize(30);
        end.insertBlock(QTextBlockFormat(), large);
    }
    // Written again because the RTF from writeHtml predates the extra paragraph.
    rtf = RtfWriter().write(original);
    QTextDocument copy;
    QVERIFY(RtfReader().read(rtf, &copy));
    QTextCursor cursor(&copy);
    // Position 1 reads "x", which has only the default font.
    cursor.setPosition(1);
    QCOMPARE(cursor.charFormat().fontFamilies().toStringList().value(0), QStringLiteral("DejaVu Sans"));
    QCOMPARE(cursor.charFormat().fontPointSize(), 11.0);
    // Position 3 reads the character at index 2, inside the 20-point span.
    cursor.setPosition(3);
    QCOMPARE(cursor.charFormat().fontFamilies().toStringList().value(0), QStringLiteral("DejaVu Serif"));
    QCOMPARE(cursor.charFormat().fontPointSize(), 20.0);
    // Position 8 reads the image, which follows "x", the five letters and "y".
    cursor.setPosition(8);
    const QTextImageFormat image = cursor.charFormat().toImageFormat();
    // The empty paragraph at the end keeps its height.
    QCOMPARE(copy.lastBlock().text(), QString());
    QCOMPARE(copy.lastBlock().charFormat().fontPointSize(), 30.0);
    QVERIFY(image.isValid());
    const QImage pixels = copy.resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>();
    QCOMPARE(pixels.size(), QSize(2, 2));
    QCOMPARE(QColor(pixels.pixel(0, 0)), QColor(Qt::red));
}

void TestRtf::writerOutputIsSevenBit()
{
    QTextDocument document;
    document.setPlainText(QString::fromUtf8("Я Ω 😀 \\{}"));
    const QByteArray rtf = RtfWriter().write(document);
    // The header declares ANSI text with code page 1251.
    QVERIFY(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1251"));
    for (char c : rtf)
        QVERIFY2(static_cast<unsigned char>(c) < 0x80, rtf.constData());
    QVERIFY2(rtf.contains("\\u1071\\'df \\u937\\'3f \\u-10179\\'3f\\u-8704\\'3f \\\\\\{\\}"),
             rtf.constData());
    QVERIFY(rtf.contains("\\uc1"));
}

void TestRtf::writeSelection_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("expected");

    // Source: "Hello world" (bold "world"), then "Second"; pasted into "[]" between the brackets.
    QTest::newRow("part of a paragraph joins the target") << 3 << 8 << "[lo [b:wo]]";
    // "Hello world" occupies positions 0 to 10, its paragraph end is 11, and "Second" is 12 to 17.
    // Taking 0 to 12 includes the paragraph end, which splits the target after the inserted text.
    QTest::newRow("a paragraph with its mark") << 0 << 12 << "[Hello [b:world]\n]";
    // 6 to 15 is "world", the paragraph end, and "Sec".
    QTest::newRow("across paragraphs") << 6 << 15 << "[[b:world]\nSec]";
}

void TestRtf::writeSelection()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, expected);

    QTextDocument source;
    source.setHtml(QStringLiteral("<p>Hello <b>world</b></p><p>Second</p>"));
    QTextCursor selection(&source);
    selection.setPosition(from);
    selection.setPosition(to, QTextCursor::KeepAnchor);
    // Only the selected range is written, and formats such as bold are kept.
    const QByteArray rtf = RtfWriter().writeSelection(selection);

    QTextDocument target;
    target.setPlainText(QStringLiteral("[]"));
    QTextCursor cursor(&target);
    cursor.setPosition(1);
    QVERIFY(RtfReader().insert(rtf, cursor));
    QCOMPARE(describe(target), expected);
}

void TestRtf::readsPandocOutput_data()
{
    QTest::addColumn<QString>("markdown");
    QTest::addColumn<QString>("expected");

    // Each row's Markdown goes through pandoc, and the reader's description of the resulting RTF
    // must match.
    QTest::newRow("emphasis") << "Plain **bold** *italic* ~~gone~~."
                              << "Plain [b:bold] [i:italic] [s:gone].";
    QTest::newRow("Cyrillic") << QString::fromUtf8("Съешь же ещё этих булок, Ёж.")
                              << QString::fromUtf8("Съешь же ещё этих булок, Ёж.");
    QTest::newRow("link") << "A [link](http://example.com/) here."
                          << "A [u,a=http://example.com/:link] here.";
    // The description starts with an empty line because the reader yields an empty paragraph
    // before the table in pandoc's output, and another one follows the table.
    QTest::newRow("table") << "| A | B |\n|---|---|\n| 1 | Я |\n\nafter"
                           << QString::fromUtf8(
                                  "\ntable 2x2\n  0,0: A\n  0,1: B\n  1,0: 1\n  1,1: Я\n\nafter");
    // The block quote arrives as a left indent of 48 pixels, which is 720 twips.
    QTest::newRow("paragraphs and indented quote") << "one\n\ntwo\n\n> quoted"
                                                   << "one\ntwo\nli=48: quoted";
}

void TestRtf::readsPandocOutput()
{
    QFETCH(QString, markdown);
    QFETCH(QString, expected);

    // -s asks for a complete document, so real output starts with "{\rtf1".
    const QByteArray rtf = runTool(QStringLiteral("pandoc"),
                                   {QStringLiteral("-s"), QStringLiteral("-f"), QStringLiteral("markdown"),
                                    QStringLiteral("-t"), QStringLiteral("rtf")},
                                   markdown.toUtf8());
    // A missing or failing tool yields an angle-bracketed message, and this check prints it.
    QVERIFY2(rtf.startsWith("{\\rtf1"), rtf.constData());
    QCOMPARE(readAndDescribe(rtf), expected);
}

void TestRtf::unrtfReadsOurOutput_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("mode");

    // The braces and backslash in the text test the writer's escapes as an outside reader sees
    // them.
    QTest::newRow("formatted paragraphs") << "<p>First <b>bold</b> and <i>italic</i> words.</p><p "
                                             "align=center>Second paragraph {braces} \\ done.</p>"
                                          << "--text";
    QTest::newRow("table") << "<p>x</p><table border=1><tr><td>alpha</td><td>beta</td></tr>"
                              "<tr><td>gamma</td><td>delta</td></tr></table><p>after</p>"
                           << "--text";
    // unrtf's text output turns the bullet into a quotation mark; its HTML output keeps it.
    QTest::newRow("bullet list") << "<ul><li>one</li><li>two</li></ul><p>end</p>"
                                 << "--html";
    QTest::newRow("Cyrillic") << QString::fromUtf8("<p>Съешь же ещё этих мягких <b>французских</b> булок.</p>"
                                                   "<p>Да — Ω.</p>")
                              << "--html";
}

void TestRtf::unrtfReadsOurOutput()
{
    QFETCH(QString, html);
    QFETCH(QString, mode);

    QTextDocument document;
    const QByteArray rtf = writeHtml(html, &document);
    // unrtf reads from a file path, so the RTF goes into a temporary directory that is removed
    // when dir goes out of scope.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("out.rtf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(rtf);
    file.close();

    const QByteArray output = runTool(QStringLiteral("unrtf"), {mode, path});
    QString text;
    if (mode == QLatin1String("--html")) {
        // unrtf's text output knows ASCII only; its HTML output carries every character.
        QTextDocument html;
        html.setHtml(QString::fromUtf8(output));
        text = html.toPlainText();
    } else {
        // Drops the lines unrtf adds in text mode, those starting with "###" and the dashed rules,
        // before comparing.
        QStringList lines = QString::fromUtf8(output).split(u'\n');
        lines.erase(std::remove_if(lines.begin(), lines.end(),
                                   [](const QString& line) {
                                       return line.startsWith(QLatin1String("###")) ||
                                              line.startsWith(QLatin1String("-----------------"));
                                   }),
                    lines.end());
        text = lines.join(u'\n');
    }
    // What unrtf should find: our text with the list markers, which it shows as text.
    QString expected;
    // The expected words come from the source document: each paragraph's text, with "•" before
    // list items because unrtf shows list markers as text.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        expected += (block.textList() ? QStringLiteral("\u2022 ") : QString()) + block.text() + u'\n';
    // In text mode every non-ASCII character is expected as "?", to match unrtf's ASCII-only text
    // output.
    if (mode == QLatin1String("--text")) {
        for (QChar& c : expected)
            if (c.unicode() > 0x7F) c = u'?';
    }
    // Only the sequence of words is compared, so differences in line breaks and spacing do not
    // count.
    QCOMPARE(words(text), words(expected));
}

void TestRtf::hostileInput_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("contains");

    // An empty expected text matches any document, so such rows require only that reading,
    // inserting, layout and writing all succeed.
    QTest::newRow("only the start") << QByteArray("{\\rtf1") << "";
    // Text inside groups that are never closed is still kept.
    QTest::newRow("unclosed groups") << QByteArray("{\\rtf1 a{\\b b{\\i c") << "abc";
    // Extra closing braces end the document, and only "a" is required.
    QTest::newRow("too many closing braces") << QByteArray("{\\rtf1 a}}}}}b") << "a";
    QTest::newRow("closing braces first") << QByteArray("{\\rtf1 }}}{{{a") << "";
    // The depth is far beyond the limit. "a" and "b" must meet with nothing between them, so the
    // text "deep" inside the too-deep groups is left out.
    QTest::newRow("100000 nested groups")
        << QByteArray("{\\rtf1 a" + QByteArray(100000, '{') + "deep" + QByteArray(100000, '}') + "b}")
        << "ab";
    QTest::newRow("100000 unclosed groups") << QByteArray("{\\rtf1 a" + QByteArray(100000, '{') + "x") << "a";
    // Numbers far outside int range in many kinds of control word: font size, indents, line
    // spacing, skip count, Unicode, colour, font, list and level.
    QTest::newRow("huge numbers")
        << QByteArray("{\\rtf1\\fs999999999999999999999\\li-99999999999\\fi99999999999\\sl-2147483648"
                      "\\uc99999999\\u-2147483648 x\\cf999999999\\f-5 y\\ls999999\\ilvl999 z}")
        << "";
    // The largest int, and one past the last Unicode code point.
    QTest::newRow("huge unicode") << QByteArray("{\\rtf1 \\u2147483647 a\\u1114112 b}") << "";
    QTest::newRow("backslash at the end") << QByteArray("{\\rtf1 a\\") << "a";
    // Hex escapes with non-hex digits, and one cut off after a single digit.
    QTest::newRow("broken hex escapes") << QByteArray("{\\rtf1 a\\'zz\\'4") << "a";
    QTest::newRow("truncated hex picture")
        << QByteArray("{\\rtf1 a{\\pict\\pngblip\\picw99999999\\pich99999999 89504e470d0a1a0a00") << "a";
    // The declared byte count runs far past the end of the input.
    QTest::newRow("binary length beyond the end")
        << QByteArray("{\\rtf1 a{\\pict\\pngblip\\bin999999999 xx}}") << "a";
    QTest::newRow("negative binary length") << QByteArray("{\\rtf1 a\\bin-5 b}") << "ab";
    // Absurd goal sizes, a negative height and a zero scale must not stop the reader from reaching
    // "x" after the picture.
    QTest::newRow("picture that lies about its size")
        << QByteArray("{\\rtf1 {\\pict\\pngblip\\picwgoal2147483647\\pichgoal-5\\picscalex0 " + kPngHex +
                      "}x}")
        << "x";
    // 5000 cells, all with the same huge right edge.
    QTest::newRow("thousands of cells in a row")
        << QByteArray("{\\rtf1\\trowd" + QByteArray("\\cellx99999999").repeated(5000) + "\\intbl" +
                      QByteArray("c\\cell").repeated(5000) + "\\row}")
        << "";
    // \row and \cell appear with no table started.
    QTest::newRow("rows without cells")
        << QByteArray("{\\rtf1 \\row\\row\\cell\\row\\intbl\\row\\pard x}") << "x";
    // 20000 one-cell rows.
    QTest::newRow("many rows") << QByteArray("{\\rtf1\\trowd\\cellx100\\intbl" +
                                             QByteArray("r\\cell\\row").repeated(20000) + "}")
                               << "";
    // sizeof − 1 leaves out the string's terminating NUL but keeps the one inside it; a QByteArray
    // built from the pointer alone would stop at that first NUL. The expected "a b" means the
    // control bytes are dropped.
    static const char controls[] = "{\\rtf1 a\0\x01\x02\x1f b}";
    QTest::newRow("NUL and control bytes") << QByteArray(controls, sizeof controls - 1) << "a b";
    // List table words out of place, negative level and override numbers, and an \listid without a
    // number.
    QTest::newRow("list table chaos")
        << QByteArray(
               "{\\rtf1{\\*\\listtable\\levelnfc5{\\list\\listlevel\\listlevel\\levelnfc-7}}"
               "{\\*\\listoverridetable\\ls1\\listid0{\\listoverride\\ls-3\\listid}}\\ls-3\\ilvl-9 a\\par}")
        << "a";
    // \pn words both at the wrong depth and outside any \pn group.
    QTest::newRow("pn words outside their group")
        << QByteArray("{\\rtf1{{{\\*\\pn\\pnlvl99\\pnucrm}}}\\pnlvlblt\\pnlvl-4 a\\par}") << "a";
    // A field group without its parts, plus result and instruction groups outside any field; the
    // result text still shows.
    QTest::newRow("field without parts")
        << QByteArray("{\\rtf1{\\field}{\\fldrslt x}{\\*\\fldinst}y}") << "xy";
    // A control word 100000 letters long.
    QTest::newRow("long control word") << QByteArray("{\\rtf1 \\" + QByteArray(100000, 'a') + " z}") << "z";
}

void TestRtf::hostileInput()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, contains);

    QTextDocument document;
    RtfReader reader;
    // Every one of these inputs must still count as read.
    QVERIFY(reader.read(rtf, &document));
    // Paragraph separators are removed before the check, so text split across paragraphs still
    // matches. On failure the first 200 characters are printed.
    QVERIFY2(document.toRawText().remove(QChar(0x2029)).contains(contains),
             qPrintable(document.toRawText().left(200)));

    // The same bytes pasted into a table cell, where structure mistakes would show first.
    QTextDocument target;
    QTextCursor cursor(&target);
    // The target is a fresh 2x2 table, and the input goes into its last cell.
    QTextTable* table = cursor.insertTable(2, 2);
    QTextCursor inCell = table->cellAt(1, 1).firstCursorPosition();
    // The same reader object serves the second call as well.
    QVERIFY(reader.insert(rtf, inCell));
    QVERIFY(target.toRawText().remove(QChar(0x2029)).contains(contains));
    // The documents can still be laid out and written.
    QVERIFY(document.size().isValid());
    QVERIFY(target.size().isValid());
    // Writing the target shows that the structure left by the insertion can be written out again.
    QVERIFY(RtfWriter().write(target).startsWith("{\\rtf1"));
}

void TestRtf::mutatedInputs()
{
    // Deterministic damage to every sample: flipped, dropped, duplicated and inserted bytes.
    QList<QByteArray> seeds = {
        readFixture(QStringLiteral("wordpad_cyrillic.rtf")), readFixture(QStringLiteral("word_document.rtf")),
        writeHtml(QStringLiteral("<p>a<b>b</b></p><ul><li>x</li></ul><table><tr><td>1</td>"
                                 "<td>2</td></tr></table><img src='rtfimage:red.png'>"))};
    // Fragments that drive the reader's state: groups, escapes, table words, pictures, binary
    // data, Unicode, skip counts and numbers.
    static const char* const pieces[] = {"{",       "}",       "\\",      "\\par",  "\\cell", "\\row",
                                         "\\intbl", "\\trowd", "\\cellx", "\\pict", "\\bin",  "\\u",
                                         "\\'",     "\\*",     "\\uc",    "-",      "9"};
    // A fixed seed makes the damage the same on every run, so a failure can be reproduced.
    QRandomGenerator random(20240601);
    // Damaged PNG data is frequent here. The guard keeps stderr pointed at /dev/null for the whole
    // loop and restores it when the function returns.
    const QuietPictureDecoder quiet;
    int inputs = 0;
    for (int round = 0; round < 700; ++round) {
        for (const QByteArray& seed : std::as_const(seeds)) {
            QByteArray data = seed;
            // Between one and eight edits per input, each at a random position.
            const int edits = 1 + int(random.bounded(8));
            // The loop stops once the data is empty, because random.bounded needs a positive
            // bound.
            for (int e = 0; e < edits && !data.isEmpty(); ++e) {
                const int at = int(random.bounded(data.size()));
                switch (random.bounded(4)) {
                case 0:
                    // Replaces one byte with any value from 0 to 255.
                    data[at] = char(random.bounded(256));
                    break;
                case 1:
                    // Removes between 1 and min(64, bytes left) bytes starting at at; since at is
                    // below the size, the removal never runs past the end.
                    data.remove(at, 1 + int(random.bounded(std::min<qsizetype>(64, data.size() - at))));
                    break;
                case 2:
                    // Copies up to 63 bytes from a random place in the same data. mid stops at the
                    // end, and a length of 0 inserts nothing.
                    data.insert(at, data.mid(int(random.bounded(data.size())), int(random.bounded(64))));
                    break;
                default:
                    // Inserts one of the RTF fragments.
                    data.insert(at, pieces[random.bounded(int(std::size(pieces)))]);
                    break;
                }
            }
            QTextDocument document;
            // Whether the read succeeds is not checked; the document only has to stay usable.
            RtfReader().read(data, &document);
            QVERIFY(document.size().isValid());
            ++inputs;
        }
    }
    // 700 rounds times three seeds.
    QCOMPARE(inputs, 2100);
}

// Creates the application object and runs every private slot, feeding each test slot the rows from
// its _data slot.
QTEST_MAIN(TestRtf)
#include "tst_rtf.moc"
