// Plain-text documents: the encoding told from the bytes (marks, announced UTF-8, the code-page heuristic
// with its DOS and KOI8 tests) and the bytes written for each of the four encodings.

#include "documents/PlainText.h"

#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

using namespace vocitor;
using namespace vocitor::documents;
using common::Encoding;

// QFETCH needs these declarations to carry an optional expected text and an Encoding value through
// the data tables. An empty optional stands for bytes that decode must refuse.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(vocitor::common::Encoding)

class TestPlainText : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives the exact bytes that encode must produce for "Жи". The number is cast to
    // Encoding in writtenBytes, and the row name tells which encoding it picks. The three Unicode
    // rows start with their byte-order mark; the ANSI row has none.
    void writtenBytes_data()
    {
        QTest::addColumn<int>("encoding");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ANSI") << 1 << QByteArray("\xC6\xE8");
        QTest::newRow("Unicode") << 2 << QByteArray("\xFF\xFE\x16\x04\x38\x04", 6);
        QTest::newRow("Unicode Big Endian") << 3 << QByteArray("\xFE\xFF\x04\x16\x04\x38", 6);
        QTest::newRow("UTF-8") << 4 << QByteArray("\xEF\xBB\xBF\xD0\x96\xD0\xB8");
    }
    void writtenBytes()
    {
        QFETCH(int, encoding);
        QFETCH(QByteArray, bytes);
        // The comparison is byte for byte, so a missing or extra mark fails the row just as a
        // wrong letter would.
        QCOMPARE(PlainText::encode(u"Жи", Encoding(encoding)), bytes);
    }

    // Every encoding comes back, with and without the heuristic, under .txt and another extension.
    void roundTrip_data()
    {
        QTest::addColumn<int>("encoding");
        QTest::addColumn<bool>("heuristic");
        QTest::addColumn<bool>("txt");
        QTest::addColumn<QString>("text");
        // The Russian text mixes CRLF line ends, upper and lower case and Ё, so a round trip fails
        // if decode drops or rewrites any of them. The ASCII text checks that plain words survive
        // every encoding too.
        const QString russian = QStringLiteral("Жили-были дед да баба.\r\nБыла у них курочка Ряба. Ёжик");
        const QString ascii = QStringLiteral("plain words\r\nsecond line");
        // 4 encodings × 2 heuristic settings × 2 extensions × 2 texts give 32 rows; txt false
        // stands for a .log file, as the tag says.
        for (int encoding = 1; encoding <= 4; ++encoding)
            for (bool heuristic : {false, true})
                for (bool txt : {false, true}) {
                    // Tags read like "3 heuristic .txt russian", so a failing row names all its
                    // settings.
                    const QByteArray tag = QByteArray::number(encoding) +
                                           (heuristic ? " heuristic" : " strict") + (txt ? " .txt" : " .log");
                    QTest::newRow(tag + " russian") << encoding << heuristic << txt << russian;
                    QTest::newRow(tag + " ascii") << encoding << heuristic << txt << ascii;
                }
        // Short ANSI words whose letters lean neither way are not taken for DOS or KOI8.
        QTest::newRow("ANSI short word, heuristic") << 1 << true << true << QStringLiteral("Жи");
        // UTF-8 without a doubt stays UTF-8 even where its letters would pass the KOI8 test as ANSI bytes.
        QTest::newRow("UTF-8 full of п") << 4 << true << true << QStringLiteral("поп пуп топ пёс");
    }
    void roundTrip()
    {
        QFETCH(int, encoding);
        QFETCH(bool, heuristic);
        QFETCH(bool, txt);
        QFETCH(QString, text);
        // The output of encode goes straight to decode, so the mark that encode writes (or, for
        // ANSI, its absence) is all decode has to go on.
        const auto decoded = PlainText::decode(PlainText::encode(text, Encoding(encoding)), heuristic, txt);
        // decode returns an optional, and an empty one would mean the encoded bytes were refused;
        // the test requires every row to decode.
        QVERIFY(decoded);
        QCOMPARE(decoded->text, text);
    }

    void detection_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("heuristic");
        QTest::addColumn<bool>("txt");
        QTest::addColumn<std::optional<QString>>("text");
        // The same valid, unmarked UTF-8 bytes are used in several rows to show "Привет" coming
        // back with or without the heuristic.
        const QByteArray privet = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";
        QTest::newRow("UTF-8 without mark, heuristic")
            << privet << true << true << std::optional<QString>(QStringLiteral("Привет"));
        QTest::newRow("UTF-8 without mark, no heuristic")
            << privet << false << true << std::optional<QString>(QStringLiteral("Привет"));
        // With txt false and the heuristic off, UTF-8 is still recognised from the quoted charset
        // in the page, and the markup comes back unchanged.
        QTest::newRow("UTF-8 page with a quoted meta charset")
            << QByteArray("<meta charset=\"utf-8\"><p>") + privet << false << false
            << std::optional<QString>(QStringLiteral("<meta charset=\"utf-8\"><p>Привет"));
        // Rules of a dictionary written by a Linux editor: "*" and "=" must come through untouched.
        QTest::newRow("UTF-8 rules") << QByteArray("*\xD0\xBE\xD0\xBA=\xD0\xBE\xD0\xBA!\n") << false << false
                                     << std::optional<QString>(QStringLiteral("*ок=ок!\n"));
        // Bytes that are neither valid UTF-8 nor marked are read as ANSI when the heuristic is
        // off.
        QTest::newRow("Windows-1251 Cyrillic stays ANSI")
            << QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2") << false << true
            << std::optional<QString>(QStringLiteral("Привет"));
        QTest::newRow("Windows-1251 Cyrillic with the heuristic")
            << QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2 \xEC\xE8\xF0") << true << true
            << std::optional<QString>(QStringLiteral("Привет мир"));
        // The DOS and KOI8 rows show that the heuristic converts only when it is on and the file
        // is a .txt. Otherwise the same bytes come back read as ANSI, as the odd-looking expected
        // strings show.
        const QByteArray dos = "\x8F\xE0\xA8\xA2\xA5\xE2\x20\xAC\xA8\xE0";
        QTest::newRow("DOS .txt") << dos << true << true
                                  << std::optional<QString>(QStringLiteral("Привет мир"));
        // Same DOS bytes under .log: the heuristic is on, but the code-page test is not applied,
        // so the ANSI reading stands.
        QTest::newRow("DOS .log: no conversion")
            << dos << true << false << std::optional<QString>(QStringLiteral("ЏаЁўҐв ¬Ёа"));
        QTest::newRow("DOS .txt without heuristic")
            << dos << false << true << std::optional<QString>(QStringLiteral("ЏаЁўҐв ¬Ёа"));
        const QByteArray koi8 = "\xC8\xCF\xD2\xCF\xDB\xCF\x20\xC8\xCF\xD2\xCF\xDB\xCF";
        QTest::newRow("KOI8 .txt") << koi8 << true << true
                                   << std::optional<QString>(QStringLiteral("хорошо хорошо"));
        // Heuristic off: the KOI8 bytes are read as ANSI, which gives the upper-case jumble below
        // instead of "хорошо".
        QTest::newRow("KOI8 .txt without heuristic")
            << koi8 << false << true << std::optional<QString>(QStringLiteral("ИПТПЫП ИПТПЫП"));
        QTest::newRow("KOI8 .log") << koi8 << true << false
                                   << std::optional<QString>(QStringLiteral("ИПТПЫП ИПТПЫП"));
        // The XML declaration announces UTF-8, so the bytes after it decode as UTF-8 even with the
        // heuristic off and under .log.
        const QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\xD0\x81\xD0\xB6";
        QTest::newRow("announced by XML")
            << xml << false << false
            << std::optional<QString>(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\nЁж"));
        // The HTML announcement is found even without an opening quote around the charset value.
        QTest::newRow("announced by HTML")
            << QByteArray("<meta charset=UTF-8\">\xD0\x81") << false << false
            << std::optional<QString>(QStringLiteral("<meta charset=UTF-8\">Ё"));
        // Once UTF-8 is announced, invalid bytes make decode return nothing instead of falling
        // back to ANSI; a UTF-8 mark in the next row has the same effect.
        QTest::newRow("announced, then invalid")
            << xml + "\r\n\xC0\x41" << false << false << std::optional<QString>();
        QTest::newRow("mark, then invalid")
            << QByteArray("\xEF\xBB\xBF\x61\xC0\x41") << false << false << std::optional<QString>();
        // A UTF-8 mark settles the encoding, and the mark itself does not reach the decoded text.
        QTest::newRow("mark decides over the heuristic")
            << QByteArray("\xEF\xBB\xBF\xD0\x96") << false << true
            << std::optional<QString>(QStringLiteral("Ж"));
        // A UTF-16 little-endian mark is honoured with the heuristic on; the text is the single
        // character after the mark.
        QTest::newRow("UTF-16 mark") << QByteArray("\xFF\xFE\x16\x04", 4) << true << true
                                     << std::optional<QString>(QStringLiteral("Ж"));
        // Text with no byte above 127 counts as UTF-8; sourceEncoding checks the same for "a=b".
        QTest::newRow("pure ASCII is UTF-8")
            << QByteArray("abc") << true << true << std::optional<QString>(QStringLiteral("abc"));
        // Not valid UTF-8, so the heuristic's guess decides. Upper-case letters only: not enough Russian
        // pairs for UTF-8, so these are ANSI bytes; mostly lower-case pairs: taken for broken UTF-8.
        QTest::newRow("too few pairs") << QByteArray("\xD0\x96\xD0\x96\xC0") << true << false
                                       << std::optional<QString>(QStringLiteral("Р–Р–А"));
        // Mostly lower-case pairs followed by an invalid byte: the heuristic guesses UTF-8, and
        // because the bytes then fail as UTF-8, decode returns nothing.
        QTest::newRow("enough pairs, but broken")
            << QByteArray("\xD0\xBF\xD0\xBE\xC0") << true << false << std::optional<QString>();
        // Without the heuristic no UTF-8 guess is made, so the same invalid bytes fall through to
        // ANSI.
        QTest::newRow("same bytes without the heuristic")
            << QByteArray("\xD0\xBF\xD0\xBE\xC0") << false << false
            << std::optional<QString>(QStringLiteral("РїРѕА"));
        // The UTF-8 guess looks beyond the first 512 bytes when the heuristic is on.
        QTest::newRow("late Cyrillic")
            << QByteArray(600, 'a') + privet << true << false
            << std::optional<QString>(QString(600, u'a') + QStringLiteral("Привет"));
        // An announcement after the first 512 bytes does not count.
        QTest::newRow("late announcement")
            << QByteArray(600, ' ') + "encoding=\"utf-8\"\xC0\x41" << false << false
            << std::optional<QString>(QString(600, u' ') + QStringLiteral("encoding=\"utf-8\"АA"));
    }
    // An empty expected optional requires decode to refuse the bytes; otherwise the decoded text
    // must match exactly.
    void detection()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, heuristic);
        QFETCH(bool, txt);
        QFETCH(std::optional<QString>, text);
        const auto decoded = PlainText::decode(bytes, heuristic, txt);
        QCOMPARE(decoded.has_value(), text.has_value());
        // decoded is dereferenced only after the has_value comparison has passed, since a failed
        // QCOMPARE returns from the test function.
        if (text) QCOMPARE(decoded->text, *text);
    }

    // The encoding a file was read in is what a save may keep.
    void sourceEncoding_data()
    {
        // Each row checks the encoding decode reports and whether a mark was present, with the
        // heuristic and .txt both off.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Encoding>("encoding");
        QTest::addColumn<bool>("hadMark");
        QTest::newRow("UTF-8 without mark") << QByteArray("\xD0\x96") << Encoding::Utf8 << false;
        QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBF\xD0\x96") << Encoding::Utf8 << true;
        QTest::newRow("UTF-16BE") << QByteArray("\xFE\xFF\x04\x16", 4) << Encoding::Utf16BE << true;
        QTest::newRow("ANSI") << QByteArray("\xC6") << Encoding::Ansi << false;
        // Pure ASCII reports Utf8 without a mark, the same as unmarked UTF-8.
        QTest::newRow("ASCII") << QByteArray("a=b") << Encoding::Utf8 << false;
    }
    void sourceEncoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Encoding, encoding);
        QFETCH(bool, hadMark);
        const auto decoded = PlainText::decode(bytes, false, false);
        QVERIFY(decoded);
        QCOMPARE(decoded->encoding, encoding);
        QCOMPARE(decoded->hadMark, hadMark);
    }

    // documentText must end every line with CRLF: the line separator inside a paragraph, each
    // paragraph end and each table cell. The no-break space passes through unchanged.
    void documentTextEndsLinesWithCrLf()
    {
        QTextDocument document;
        QTextCursor cursor(&document);
        cursor.insertText(QStringLiteral("a\u00A0b"));
        cursor.insertText(QString(QChar::LineSeparator) + u'c');
        cursor.insertBlock();
        QTextTable* table = cursor.insertTable(1, 2);
        table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("x"));
        table->cellAt(0, 1).firstCursorPosition().insertText(QStringLiteral("y"));
        // Expected: "a", no-break space, "b", CRLF for the line separator, "c", then an empty line
        // and the cells x and y, each ended by CRLF, including the last.
        QCOMPARE(PlainText::documentText(document), QStringLiteral("a\u00A0b\r\nc\r\n\r\nx\r\ny\r\n"));
    }
};

// QTEST_MAIN creates the application object and runs every private slot in turn; the moc include
// is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestPlainText)
#include "tst_plaintext.moc"
