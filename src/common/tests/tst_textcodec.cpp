/*
 * Checks TextCodec's conversions between QString and bytes. They cover four single-byte code
 * pages, a settable ANSI page that starts at 1251, an OEM page that reads and writes 866, KOI8-R
 * to 1251, and UTF-8 and both UTF-16 orders with or without a byte order mark. Strict UTF-8
 * validation and firstMissingInAnsi are checked too. As the ownFiles rows show, decodeOwnFile lets
 * a mark decide the encoding, takes bytes that pass strict UTF-8 as UTF-8, and reads the rest as
 * ANSI. A test that changes the ANSI page restores it, since later tests expect 1251.
 */
#include <QTest>

#include "common/TextCodec.h"

using namespace vocitor::common;
namespace TC = vocitor::common::TextCodec;

// Lets Encoding be a column type for QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(vocitor::common::Encoding)

namespace {

// Byte sequences below were computed separately with python3's codecs (str.encode("cp1251") and the like).
const QByteArray kPrivetMir1251("\xCF\xF0\xE8\xE2\xE5\xF2\x2C\x20\xEC\xE8\xF0\x21\x20\xA8\xB8");
const QByteArray kPrivetMir866("\x8F\xE0\xA8\xA2\xA5\xE2\x2C\x20\xAC\xA8\xE0\x21\x20\xF0\xF1");
const QString kPrivetMir = QStringLiteral("Привет, мир! Ёё");
const QString kBeyondBmp = QStringLiteral("Ёж, hedgehog, \U0001F600!");

// Restores the ANSI code page a test changed.
struct AnsiPageGuard
{
    // The page is read when the guard is built, so the guard must come before the setAnsiCodePage
    // call it undoes. Its destructor also runs when a failed QCOMPARE returns early.
    int saved = TC::ansiCodePage();
    ~AnsiPageGuard() { TC::setAnsiCodePage(saved); }
};

} // namespace

class TextCodecTest : public QObject
{
    Q_OBJECT
private slots:
    void codePages_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("1251 Cyrillic") << 1251 << kPrivetMir << kPrivetMir1251;
        QTest::newRow("866 Cyrillic") << 866 << kPrivetMir << kPrivetMir866;
        QTest::newRow("1250 Polish")
            << 1250 << QStringLiteral("Zażółć gęślą jaźń")
            << QByteArray("\x5A\x61\xBF\xF3\xB3\xE6\x20\x67\xEA\x9C\x6C\xB9\x20\x6A\x61\x9F\xF1");
        QTest::newRow("1252 Latin")
            << 1252 << QStringLiteral("Café – “déjà vu” €")
            << QByteArray("\x43\x61\x66\xE9\x20\x96\x20\x93\x64\xE9\x6A\xE0\x20\x76\x75\x94\x20\x80");
        // A byte the page leaves undefined decodes to the C1 control of the same value and encodes
        // back to that byte, which lets every byte round-trip below.
        QTest::newRow("1251 undefined byte 98 keeps its C1 control")
            << 1251 << QStringLiteral("\u0098") << QByteArray("\x98");
        QTest::newRow("1252 undefined byte 81") << 1252 << QStringLiteral("\u0081") << QByteArray("\x81");
        QTest::newRow("ASCII controls stay")
            << 866 << QStringLiteral("\t\r\n\u0001") << QByteArray("\t\r\n\x01");
    }
    void codePages()
    {
        QFETCH(int, page);
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(TC::encodeCodePage(text, page), bytes);
        QCOMPARE(TC::decodeCodePage(bytes, page), text);

        AnsiPageGuard guard;
        QVERIFY(TC::setAnsiCodePage(page));
        QCOMPARE(TC::ansiCodePage(), page);
        QCOMPARE(TC::encodeAnsi(text), bytes);
        QCOMPARE(TC::decodeAnsi(bytes), text);
        QCOMPARE(TC::encode(text, Encoding::Ansi, true), bytes); // ANSI never gets a mark
        QCOMPARE(TC::decode(bytes, Encoding::Ansi), text);
    }

    void everyByteRoundTrips_data()
    {
        QTest::addColumn<int>("page");
        for (int page : {1250, 1251, 1252, 866})
            QTest::addRow("%d", page) << page;
    }
    void everyByteRoundTrips()
    {
        QFETCH(int, page);
        QByteArray all(256, Qt::Uninitialized);
        for (int b = 0; b < 256; ++b)
            all[b] = static_cast<char>(b);
        // Decoding all 256 byte values and encoding the result must give the same bytes back, so
        // no two bytes share a character and none is lost.
        QCOMPARE(TC::encodeCodePage(TC::decodeCodePage(all, page), page), all);
    }

    void ansiDefaultsAndUnknownPages()
    {
        QCOMPARE(TC::ansiCodePage(), 1251);
        // 65001 and 0 are not known pages, and a refused set leaves the current page as it was.
        QVERIFY(!TC::setAnsiCodePage(65001));
        QVERIFY(!TC::setAnsiCodePage(0));
        QCOMPARE(TC::ansiCodePage(), 1251);
        QVERIFY(TC::isKnownCodePage(866));
        QVERIFY(!TC::isKnownCodePage(437));
        QCOMPARE(TC::decodeCodePage(kPrivetMir1251, 437), kPrivetMir); // unknown page: the ANSI one
        // The OEM calls use 866 whatever the ANSI page is.
        QCOMPARE(TC::decodeOem(kPrivetMir866), kPrivetMir);
        QCOMPARE(TC::encodeOem(kPrivetMir), kPrivetMir866);
    }

    void unmappableBecomesQuestionMark_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        // Only the character the page lacks becomes '?'; the characters around it convert as
        // usual.
        QTest::newRow("Cyrillic in 1252") << 1252 << QStringLiteral("aЖb") << QByteArray("a?b");
        QTest::newRow("Latin accents in 1251") << 1251 << QStringLiteral("é") << QByteArray("?");
        QTest::newRow("CJK in 866") << 866 << QStringLiteral("x中") << QByteArray("x?");
        QTest::newRow("beyond BMP is one character")
            << 1251 << QStringLiteral("\U0001F600.") << QByteArray("?.");
        QTest::newRow("lone surrogate") << 1251 << QString(QChar(0xD800)) << QByteArray("?");
        QTest::newRow("euro in 866") << 866 << QStringLiteral("€") << QByteArray("?");
    }
    void unmappableBecomesQuestionMark()
    {
        QFETCH(int, page);
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(TC::encodeCodePage(text, page), bytes);
    }

    void koi8()
    {
        // "Привет" and "Ёё" in KOI8-R and in Windows-1251, from python3's codecs.
        QCOMPARE(TC::koi8ToWin1251("\xF0\xD2\xC9\xD7\xC5\xD4"), QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2"));
        QCOMPARE(TC::koi8ToWin1251("\xB3\xA3"), QByteArray("\xA8\xB8"));
        QCOMPARE(TC::koi8ToWin1251("ASCII 0-9\x7F"), QByteArray("ASCII 0-9\x7F"));
        // Corner entries of the conversion table.
        QCOMPARE(TC::koi8ToWin1251("\x80\x9A\xBF\xC0\xFF"), QByteArray("\x80\xDA\xB9\xFE\xDA"));
    }

    void unicodeRoundTrips_data()
    {
        QTest::addColumn<Encoding>("encoding");
        QTest::addColumn<bool>("withMark");
        QTest::addColumn<QByteArray>("mark");
        QTest::newRow("UTF-16LE marked") << Encoding::Utf16LE << true << QByteArray("\xFF\xFE");
        QTest::newRow("UTF-16LE bare") << Encoding::Utf16LE << false << QByteArray();
        QTest::newRow("UTF-16BE marked") << Encoding::Utf16BE << true << QByteArray("\xFE\xFF");
        QTest::newRow("UTF-16BE bare") << Encoding::Utf16BE << false << QByteArray();
        QTest::newRow("UTF-8 marked") << Encoding::Utf8 << true << QByteArray("\xEF\xBB\xBF");
        QTest::newRow("UTF-8 bare") << Encoding::Utf8 << false << QByteArray();
    }
    void unicodeRoundTrips()
    {
        QFETCH(Encoding, encoding);
        QFETCH(bool, withMark);
        QFETCH(QByteArray, mark);
        const QByteArray bytes = TC::encode(kBeyondBmp, encoding, withMark);
        QVERIFY(bytes.startsWith(mark));
        QCOMPARE(TC::decode(bytes, encoding), kBeyondBmp);

        // markLength starts at -1, so the check below shows that detectMark always writes it, with
        // 0 when there is no mark.
        int markLength = -1;
        const std::optional<Encoding> detected = TC::detectMark(bytes, &markLength);
        QCOMPARE(detected.has_value(), withMark);
        QCOMPARE(markLength, mark.size());
        if (withMark) QCOMPARE(*detected, encoding);

        // Bare UTF-16 carries no mark for decodeOwnFile to find, so only marked texts and UTF-8
        // are checked.
        const DecodedText own = TC::decodeOwnFile(bytes);
        if (withMark || encoding == Encoding::Utf8) {
            QCOMPARE(own.text, kBeyondBmp);
            QCOMPARE(own.encoding, encoding);
            QCOMPARE(own.hadMark, withMark);
        }
    }

    void unicodeBytes()
    {
        // U+1F600 in UTF-8, UTF-16LE and UTF-16BE, from python3's codecs.
        const QString smile = QStringLiteral("\U0001F600");
        QCOMPARE(TC::encode(smile, Encoding::Utf8, false), QByteArray("\xF0\x9F\x98\x80"));
        // The explicit length keeps the bytes after the NUL, where the const char* constructor
        // would stop.
        QCOMPARE(TC::encode(smile, Encoding::Utf16LE, false), QByteArray("\x3D\xD8\x00\xDE", 4));
        QCOMPARE(TC::encode(smile, Encoding::Utf16BE, false), QByteArray("\xD8\x3D\xDE\x00", 4));
        QCOMPARE(TC::decode("\xFF\xFE", Encoding::Utf8),
                 QStringLiteral("\uFFFD\uFFFD")); // another encoding's mark is text
        QCOMPARE(TC::decode("\xEF\xBB\xBF\xEF\xBB\xBF", Encoding::Utf8),
                 QStringLiteral("\uFEFF")); // only one mark is skipped
        QCOMPARE(TC::decode("\xFF\xFE\xFF\xFE", Encoding::Utf16LE), QStringLiteral("\uFEFF"));
    }

    // A UTF-16 file cut after an odd number of bytes shows where it was cut instead of losing the byte.
    void oddUtf16ByteBecomesReplacement_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Encoding>("encoding");
        QTest::addColumn<QString>("text");
        // The complete pair gives 'A' and the trailing lone byte gives one U+FFFD.
        QTest::newRow("LE") << QByteArray("\x41\x00\x42", 3) << Encoding::Utf16LE
                            << QStringLiteral("A\uFFFD");
        QTest::newRow("BE") << QByteArray("\x00\x41\x00", 3) << Encoding::Utf16BE
                            << QStringLiteral("A\uFFFD");
        QTest::newRow("LE marked") << QByteArray("\xFF\xFE\x16\x04\x38", 5) << Encoding::Utf16LE
                                   << QStringLiteral("Ж\uFFFD");
        QTest::newRow("one byte") << QByteArray("\x41", 1) << Encoding::Utf16LE << QStringLiteral("\uFFFD");
        QTest::newRow("even stays whole")
            << QByteArray("\x41\x00", 2) << Encoding::Utf16LE << QStringLiteral("A");
    }
    void oddUtf16ByteBecomesReplacement()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Encoding, encoding);
        QFETCH(QString, text);
        QCOMPARE(TC::decode(bytes, encoding), text);
        // decodeOwnFile reads bytes as UTF-16 only when they carry a mark, so only those rows are
        // checked against it.
        if (TC::detectMark(bytes)) QCOMPARE(TC::decodeOwnFile(bytes).text, text);
    }

    // What ANSI (1251) cannot hold is found before a save loses it: Greek, CJK and emoji, but not "ё" or "№".
    void firstMissingInAnsi_data()
    {
        QTest::addColumn<QString>("text");
        // position is a UTF-16 index: in "кот \U0001F408" the emoji starts after four units.
        QTest::addColumn<qsizetype>("position");
        QTest::newRow("Russian with ё and №") << QStringLiteral("Ёлка ё № 5 «—» €") << qsizetype(-1);
        QTest::newRow("empty") << QString() << qsizetype(-1);
        QTest::newRow("Greek") << QStringLiteral("abc α") << qsizetype(4);
        QTest::newRow("CJK") << QStringLiteral("中") << qsizetype(0);
        QTest::newRow("emoji") << QStringLiteral("кот \U0001F408") << qsizetype(4);
        // U+0098 is what 1251's undefined byte 98 decodes to, so it fits, while U+0081 has no byte
        // in 1251.
        QTest::newRow("undefined byte's C1 control fits") << QStringLiteral("\u0098") << qsizetype(-1);
        QTest::newRow("another C1 control") << QStringLiteral("x\u0081") << qsizetype(1);
    }
    void firstMissingInAnsi()
    {
        QFETCH(QString, text);
        QFETCH(qsizetype, position);
        // This checks against the current ANSI page, which the guard in codePages has set back to
        // 1251.
        QCOMPARE(TC::firstMissingInAnsi(text), position);
        // Exactly the texts that survive an ANSI round trip have nothing missing.
        QCOMPARE(TC::decodeAnsi(TC::encodeAnsi(text)) == text, position < 0);
    }

    void strictUtf8_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QByteArray() << true << QString();
        QTest::newRow("ASCII") << QByteArray("plain text\r\n") << true << QStringLiteral("plain text\r\n");
        QTest::newRow("NUL is a character")
            << QByteArray("a\0b", 3) << true << QStringView(u"a\0b", 3).toString();
        QTest::newRow("two bytes") << QByteArray("\xD0\x81") << true << QStringLiteral("Ё");
        QTest::newRow("three bytes") << QByteArray("\xE2\x82\xAC") << true << QStringLiteral("€");
        QTest::newRow("four bytes") << QByteArray("\xF0\x9F\x98\x80") << true << QStringLiteral("\U0001F600");
        QTest::newRow("U+10FFFF") << QByteArray("\xF4\x8F\xBF\xBF") << true << QStringLiteral("\U0010FFFF");
        QTest::newRow("U+FFFF") << QByteArray("\xEF\xBF\xBF") << true << QStringLiteral("\uFFFF");
        // A leading mark is decoded as U+FEFF, not dropped, by the strict decoder.
        QTest::newRow("mark") << QByteArray("\xEF\xBB\xBF") << true << QStringLiteral("\uFEFF");
        QTest::newRow("above U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << false << QString();
        QTest::newRow("F5 lead") << QByteArray("\xF5\x80\x80\x80") << false << QString();
        QTest::newRow("FF byte") << QByteArray("a\xFF") << false << QString();
        QTest::newRow("overlong slash C0") << QByteArray("\xC0\xAF") << false << QString();
        QTest::newRow("overlong C1") << QByteArray("\xC1\xBF") << false << QString();
        QTest::newRow("overlong three bytes") << QByteArray("\xE0\x80\xAF") << false << QString();
        QTest::newRow("overlong four bytes") << QByteArray("\xF0\x8F\xBF\xBF") << false << QString();
        QTest::newRow("high surrogate") << QByteArray("\xED\xA0\x80") << false << QString();
        QTest::newRow("low surrogate") << QByteArray("\xED\xBF\xBF") << false << QString();
        QTest::newRow("encoded surrogate pair")
            << QByteArray("\xED\xA0\xBD\xED\xB8\x80") << false << QString();
        QTest::newRow("truncated two") << QByteArray("ab\xD0") << false << QString();
        QTest::newRow("truncated four") << QByteArray("\xF0\x9F\x98") << false << QString();
        QTest::newRow("lone continuation") << QByteArray("\x80") << false << QString();
        // The literal is split so that "A" is not read as another hex digit of the \xD0 escape.
        QTest::newRow("lead then ASCII") << QByteArray("\xD0"
                                                       "A")
                                         << false << QString();
    }
    void strictUtf8()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, valid);
        QFETCH(QString, text);
        const std::optional<QString> decoded = TC::decodeUtf8Strict(bytes);
        QCOMPARE(decoded.has_value(), valid);
        if (valid) QCOMPARE(*decoded, text);
    }

    void ownFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Encoding>("encoding");
        QTest::addColumn<bool>("hadMark");
        // Empty and pure ASCII bytes pass strict UTF-8, so they come back as UTF-8 without a mark.
        QTest::newRow("empty") << QByteArray() << QString() << Encoding::Utf8 << false;
        QTest::newRow("ASCII") << QByteArray("Key=1\r\n") << QStringLiteral("Key=1\r\n") << Encoding::Utf8
                               << false;
        QTest::newRow("UTF-8 without mark") << kPrivetMir.toUtf8() << kPrivetMir << Encoding::Utf8 << false;
        // The "Ё" here is the source file's own UTF-8 bytes, placed after the mark.
        QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBFЁ") << QStringLiteral("Ё") << Encoding::Utf8
                                    << true;
        QTest::newRow("UTF-16LE mark")
            << QByteArray("\xFF\xFE\x01\x04", 4) << QStringLiteral("Ё") << Encoding::Utf16LE << true;
        QTest::newRow("UTF-16BE mark")
            << QByteArray("\xFE\xFF\x04\x01", 4) << QStringLiteral("Ё") << Encoding::Utf16BE << true;
        // Cyrillic in 1251 fails strict UTF-8, so it falls through to ANSI.
        QTest::newRow("1251 Cyrillic") << kPrivetMir1251 << kPrivetMir << Encoding::Ansi << false;
        // "Съешь же ещё этих мягких французских булок, да выпей чаю." in Windows-1251, from python3's codecs.
        QTest::newRow("1251 pangram")
            << QByteArray("\xD1\xFA\xE5\xF8\xFC\x20\xE6\xE5\x20\xE5\xF9\xB8\x20\xFD\xF2\xE8\xF5\x20\xEC\xFF"
                          "\xE3\xEA\xE8\xF5"
                          "\x20\xF4\xF0\xE0\xED\xF6\xF3\xE7\xF1\xEA\xE8\xF5\x20\xE1\xF3\xEB\xEE\xEA\x2C\x20"
                          "\xE4\xE0\x20\xE2"
                          "\xFB\xEF\xE5\xE9\x20\xF7\xE0\xFE\x2E")
            << QStringLiteral("Съешь же ещё этих мягких французских булок, да выпей чаю.") << Encoding::Ansi
            << false;
    }
    void ownFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(Encoding, encoding);
        QFETCH(bool, hadMark);
        const DecodedText decoded = TC::decodeOwnFile(bytes);
        QCOMPARE(decoded.text, text);
        QCOMPARE(decoded.encoding, encoding);
        QCOMPARE(decoded.hadMark, hadMark);
    }

    void cp1251CyrillicIsNeverUtf8()
    {
        // Every pair of Cyrillic letters (А..я, Ё, ё) in Windows-1251 fails strict UTF-8, except a capital
        // В..Я before Ё or ё, whose bytes happen to spell a valid two-byte sequence; real text has more
        // letters.
        QList<char16_t> letters{u'Ё', u'ё'};
        for (char16_t c = u'А'; c <= u'я'; ++c)
            letters << c;
        for (char16_t a : letters) {
            for (char16_t b : letters) {
                const QString pair = QString(QChar(a)) + QChar(b);
                // In 1251, А and Б are the bytes C0 and C1, which strict UTF-8 never accepts as
                // leads (see the overlong rows). В..Я fall on valid two-byte leads, and Ё and ё on
                // continuation bytes.
                const bool capitalBeforeYo = a >= u'В' && a <= u'Я' && (b == u'Ё' || b == u'ё');
                QVERIFY2(TC::decodeUtf8Strict(TC::encodeCodePage(pair, 1251)).has_value() == capitalBeforeYo,
                         qPrintable(pair));
            }
        }
        // A longer text contains pairs that fail, so the whole greeting is read as ANSI.
        QCOMPARE(TC::decodeOwnFile(kPrivetMir1251).encoding, Encoding::Ansi);
    }
};

QTEST_GUILESS_MAIN(TextCodecTest)
#include "tst_textcodec.moc"
