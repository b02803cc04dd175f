/*
 * Tests the text helpers used for reading aloud. They find the text to read from the caret
 * together with the Multilingva voice marker that governs it, and cut the paragraph, or one side
 * of a key=value line, at the caret. They also choose whole-fragment mode from a byte limit and
 * count how many characters of a fragment were read. The rest insert and remove {{voice}} markers
 * by alphabet and find words that mix Cyrillic and Latin letters. In the marked rows "^" stands
 * for the caret, and caretText removes it before the call; lines are separated by CR.
 */
#include <QTest>

#include "speech/MultilingvaMarkup.h"
#include "speech/ReadingText.h"

using namespace vocitor;
using namespace vocitor::speech;

namespace {

/// The text without its caret mark "^", and where the mark stood.
std::pair<QString, int> caretText(const QString& marked)
{
    // The first '^' index is also the caret's index in the text after removal, because no
    // character before it moves.
    const int caret = int(marked.indexOf(u'^'));
    QString text = marked;
    text.remove(caret, 1);
    return {text, caret};
}

// Ru and En are the voice strings handed to insertMultilingvaMarkup; R and E are the markers it is
// expected to write from them, the same strings inside double braces.
const QString Ru = QStringLiteral("Russian,0,0,100");
const QString En = QStringLiteral("English,0,0,100");
const QString R = QStringLiteral("{{Russian,0,0,100}}");
const QString E = QStringLiteral("{{English,0,0,100}}");

} // namespace

class ReadingTextTest : public QObject
{
    Q_OBJECT
private slots:
    void multilingvaText_data()
    {
        QTest::addColumn<QString>("marked"); // "^" is the caret (the selection start)
        QTest::addColumn<int>("selLength");
        QTest::addColumn<QString>("expected");
        // The result is the text from the caret on, prefixed by the last complete marker before
        // the caret.
        QTest::newRow("caret after a closed marker")
            << "{{English}}Hello ^world {{Russian}}Привет" << 0 << "{{English}}world {{Russian}}Привет";
        // A caret anywhere from a marker's first brace to its last still counts as inside that
        // marker, so the result starts with the marker itself.
        QTest::newRow("caret between the opening braces")
            << "{{English}}Hello world {^{Russian}}Привет" << 0 << "{{Russian}}Привет";
        QTest::newRow("caret on a marker's first brace")
            << "{{English}}Hello ^{{Russian}}Привет" << 0 << "{{Russian}}Привет";
        QTest::newRow("caret right after the opening braces")
            << "{{^English}}Hello" << 0 << "{{English}}Hello";
        QTest::newRow("caret inside the voice name") << "{{Eng^lish}}Hello" << 0 << "{{English}}Hello";
        QTest::newRow("caret between the closing braces") << "{{English}^}Hello" << 0 << "{{English}}Hello";
        // With no marker before the caret nothing is prefixed, even when markers follow.
        QTest::newRow("no marker in the text") << "Hello ^world" << 0 << "world";
        QTest::newRow("markers only after the caret")
            << "Hello ^world {{Russian}}x" << 0 << "world {{Russian}}x";
        QTest::newRow("empty text") << "^" << 0 << "";
        QTest::newRow("marker at the text's start, caret there") << "^{{English}}Hi" << 0 << "{{English}}Hi";
        // A CR does not end a marker's reach: the marker from an earlier line still governs.
        QTest::newRow("marker on an earlier line") << "{{English}}one\rtwo ^three" << 0 << "{{English}}three";
        QTest::newRow("the later of two markers governs")
            << "{{English}}a {{Russian}}b ^c" << 0 << "{{Russian}}c";
        // A selection cuts the result at its end: "world foo" with length 5 leaves "world".
        QTest::newRow("selection") << "{{English}}Hello ^world foo" << 5 << "{{English}}world";
        // Braces that form no marker are text: the marker before them still governs.
        QTest::newRow("stray braces before the caret")
            << "{{English}}f(x){y} ^and more" << 0 << "{{English}}and more";
        // A lone "{" or an unclosed "{{" before the caret is plain text, so the earlier marker
        // stays in force.
        QTest::newRow("a lone brace just before the caret") << "{{English}}a {^b" << 0 << "{{English}}b";
        QTest::newRow("an unclosed pair before the caret") << "{{English}}a {{oops ^b" << 0 << "{{English}}b";
        // The braces span a CR, so they form no marker and nothing is prefixed.
        QTest::newRow("a pair closed on another line") << "{{Eng\rlish}} ^b" << 0 << "b";
    }
    void multilingvaText()
    {
        QFETCH(QString, marked);
        QFETCH(int, selLength);
        QFETCH(QString, expected);
        const auto [text, caret] = caretText(marked);
        QCOMPARE(GetMultilingvaText(text, caret, selLength), expected);
    }

    void paragraphAtCaret_data()
    {
        QTest::addColumn<QString>("marked");
        QTest::addColumn<bool>("equalsRule");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("start");
        // With the rule on, a caret before the first '=' gives the key and one after it gives the
        // value; start is the offset in the whole text, so after "abc\r" (4 characters) "key"
        // starts at 4 and "value" at 8.
        QTest::newRow("before the =") << "abc\rk^ey=value\rxyz" << true << "key" << 4;
        // A caret directly before the '=' belongs to neither side, so the whole paragraph is
        // returned.
        QTest::newRow("just before the =") << "abc\rkey^=value\rxyz" << true << "key=value" << 4;
        QTest::newRow("just after the =") << "abc\rkey=^value\rxyz" << true << "value" << 8;
        QTest::newRow("at the paragraph's end") << "abc\rkey=value^\rxyz" << true << "value" << 8;
        QTest::newRow("at the paragraph's start") << "abc\r^key=value\rxyz" << true << "key" << 4;
        QTest::newRow("without the rule") << "abc\rk^ey=value\rxyz" << false << "key=value" << 4;
        QTest::newRow("first paragraph, caret at 0") << "^abc\rkey=value" << true << "abc" << 0;
        QTest::newRow("last paragraph") << "abc\rkey=value\rx^yz" << true << "xyz" << 14;
        // Between two adjacent CRs the paragraph is empty, starting at 2.
        QTest::newRow("empty paragraph") << "a\r^\rb" << true << "" << 2;
        // Only the first '=' splits: the caret at 3 sits after it, so the value "b=c" starting at
        // 2 is returned even though a second '=' follows the caret.
        QTest::newRow("two =, caret after the first") << "a=b^=c" << true << "b=c" << 2;
        QTest::newRow("two =, caret before the first") << "^a=b=c" << true << "a" << 0;
        // The caret at 0 sits directly before the '=', so the whole-paragraph case applies.
        QTest::newRow("= first, caret before it") << "^=abc" << true << "=abc" << 0;
        // After a final '=' the value is empty and starts at 4.
        QTest::newRow("= last, caret after it") << "abc=^" << true << "" << 4;
        QTest::newRow("empty text") << "^" << true << "" << 0;
    }
    void paragraphAtCaret()
    {
        QFETCH(QString, marked);
        QFETCH(bool, equalsRule);
        QFETCH(QString, expected);
        QFETCH(int, start);
        const auto [text, caret] = caretText(marked);
        const ParagraphPart part = GetParagraphAtCaret(text, caret, equalsRule);
        QCOMPARE(part.text, expected);
        QCOMPARE(part.start, start);
    }

    void fragmentModes_data()
    {
        QTest::addColumn<int>("bytesInFrag");
        QTest::addColumn<bool>("whole");
        // The rows expect whole-fragment mode for any negative limit and for 1 through 1000, and
        // not for 0 or anything above 1000.
        QTest::newRow("negative") << -5 << true;
        QTest::newRow("no limit") << 0 << false;
        QTest::newRow("1") << 1 << true;
        QTest::newRow("1000") << 1000 << true;
        QTest::newRow("1001") << 1001 << false;
        QTest::newRow("default") << 10000 << false;
    }
    void fragmentModes()
    {
        QFETCH(int, bytesInFrag);
        QFETCH(bool, whole);
        QCOMPARE(wholeFragmentMode(bytesInFrag), whole);
    }

    void readCharacters_data()
    {
        QTest::addColumn<QString>("spoken");
        QTest::addColumn<int>("len");
        QTest::addColumn<int>("wordEnd");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<int>("read");
        // The expected counts fit this rule: wordEnd minus each LF before it, times ratio, rounded
        // half to even, and kept within 0..len. So 6 with one LF gives 5, 5×0.5=2.5 gives 2,
        // 7×0.5=3.5 gives 4, and 3×0.6=1.8 gives 2.
        QTest::newRow("first word") << "ab\r\ncd" << 5 << 2 << 1.0 << 2;
        QTest::newRow("after a line end: its LF is not counted") << "ab\r\ncd" << 5 << 6 << 1.0 << 5;
        QTest::newRow("half rounds down to even") << "abcdefgh" << 8 << 5 << 0.5 << 2;
        QTest::newRow("half rounds up to even") << "abcdefgh" << 8 << 7 << 0.5 << 4;
        QTest::newRow("above half") << "abcdefgh" << 8 << 3 << 0.6 << 2;
        QTest::newRow("never past the fragment") << "abc" << 3 << 40 << 1.0 << 3;
        QTest::newRow("never before it") << "abc" << 3 << -4 << 1.0 << 0;
    }
    void readCharacters()
    {
        QFETCH(QString, spoken);
        QFETCH(int, len);
        QFETCH(int, wordEnd);
        QFETCH(double, ratio);
        QFETCH(int, read);
        common::TFrag frag{spoken, QString(), 1, len};
        QCOMPARE(speech::readCharacters(frag, wordEnd, ratio), read);
    }

    void insertMarkup_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // A marker goes before each word whose alphabet switches the language, and a blank is
        // added after the last word: "Привет IBM мир" gets R, E, R.
        QTest::newRow("words by alphabet") << "Привет IBM мир" << R + "Привет " + E + "IBM " + R + "мир ";
        // The dash sets no language, so the first marker waits for "abc"; digits count as Russian.
        QTest::newRow("a dash keeps no language, digits are Russian") << "— abc 123"
                                                                      << "— " + E + "abc " + R + "123 ";
        // A word made only of punctuation takes no marker and keeps the language before it.
        QTest::newRow("punctuation word keeps the language") << "abc , def" << E + "abc , def ";
        QTest::newRow("punctuation inside a word") << "Привет, IBM!" << R + "Привет, " + E + "IBM! ";
        // Each line's last word gets a trailing blank before the CR, and the next line's first
        // word gets its own marker when the language changes.
        QTest::newRow("lines") << "a b\rв г" << E + "a b \r" + R + "в г ";
        QTest::newRow("two blanks stay two") << "a  b" << E + "a  b ";
        QTest::newRow("no empty word before a line end") << "a \rb" << E + "a \rb ";
        QTest::newRow("empty line") << "a\r\rb" << E + "a \r\rb ";
        QTest::newRow("TAB becomes a blank") << "a\tb" << E + "a b ";
        // A leading blank stays in front of the first marker.
        QTest::newRow("leading blank") << " мир"
                                       << " " + R + "мир ";
        QTest::newRow("empty text") << ""
                                    << "";
        // Existing markers are stripped first and set again by alphabet, so the English marker
        // before "Привет" becomes R.
        QTest::newRow("old markers go first")
            << "{{English,0,0,100}}Привет {{Russian}}IBM" << R + "Привет " + E + "IBM ";
    }
    void insertMarkup()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // The row's expected string is also fed back in below, so every row must already be in the
        // form the function produces.
        const QString once = insertMultilingvaMarkup(text, Ru, En);
        QCOMPARE(once, expected);
        // Pressing it again never doubles the markers, and taking them out gives the text back.
        QCOMPARE(insertMultilingvaMarkup(once, Ru, En), once);
        QCOMPARE(insertMultilingvaMarkup(removeMultilingvaMarkup(once), Ru, En), once);
    }

    void removeMarkup_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Only complete "{{…}}" pairs within one line are removed; a lone or unclosed brace stays
        // as text.
        QTest::newRow("an unclosed pair stays") << "{{English,0,0,100}}abc {{Russian"
                                                << "abc {{Russian";
        QTest::newRow("single braces stay") << "a{b}c"
                                            << "a{b}c";
        QTest::newRow("neighbouring markers") << "{{x}}{{y}}z"
                                              << "z";
        QTest::newRow("no markers") << "plain text"
                                    << "plain text";
        // The pair spans a CR, so it is left in place.
        QTest::newRow("a pair across lines is no marker") << "{{a\r}}b"
                                                          << "{{a\r}}b";
    }
    void removeMarkup()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(removeMultilingvaMarkup(text), expected);
    }

    void mixedWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("words");
        // A word is reported when it mixes Cyrillic and Latin letters, here a Latin p inside a
        // Russian word; surrounding punctuation is stripped from what is returned.
        QTest::newRow("Latin p in a Russian word")
            << QString::fromUtf8("Пpивет мир") << QStringList{"Пpивет"};
        QTest::newRow("separate alphabets") << "Hello мир" << QStringList{};
        QTest::newRow("punctuation around is dropped") << "(Пpивет), дa." << QStringList{"Пpивет", "дa"};
        // Ukrainian letters such as Ґ and Ї count as Cyrillic.
        QTest::newRow("other Cyrillic letters") << "Ґrunt Їx" << QStringList{"Ґrunt", "Їx"};
        QTest::newRow("digits are no letters") << "123abc 45мир" << QStringList{};
        // Greek letters count as neither alphabet, so "αβγabc" is not reported.
        QTest::newRow("Greek is not checked") << "αβγabc" << QStringList{};
        QTest::newRow("lines") << "ok\rмixed\r" << QStringList{"мixed"};
    }
    void mixedWords()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, words);
        QCOMPARE(mixedAlphabetWords(text), words);
    }

    void voiceString()
    {
        // The name is trimmed and the three numbers follow it, joined by commas in argument order.
        QCOMPARE(bilingvaVoiceString(" English ", -3, 2, 80), QStringLiteral("English,-3,2,80"));
    }
};

QTEST_MAIN(ReadingTextTest)
#include "tst_readingtext.moc"
