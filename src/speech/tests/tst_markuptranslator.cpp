/*
 * Tests MarkupTranslator::translate, which turns plain text or tagged text into SSML for espeak-ng
 * and keeps a map from output positions back to the caller's text. translation compares the output
 * string and checks that its size counts code points. positions finds a word in the output,
 * converts its UTF-16 index to the 1-based code point position espeak-ng would report, and checks
 * that sourceOf leads back to the expected input text. positionOutsideTheText covers positions
 * before the text, past it, and lengths running beyond its end.
 */
#include <QTest>

#include "speech/MarkupTranslator.h"

using namespace vocitor::speech;

namespace {

/// The 1-based code point position espeak-ng would report for a UTF-16 index of the output.
int espeakPosition(const QString& output, qsizetype utf16Index)
{
    // The result is the number of code points before the index, plus one. In "a😀b" the b sits at
    // UTF-16 index 3, after two code points, so its position is 3.
    return int(output.left(utf16Index).toUcs4().size()) + 1;
}

} // namespace

class MarkupTranslatorTest : public QObject
{
    Q_OBJECT
private slots:
    void translation_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("isXml");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("expected");

        // Plain text is escaped even where it looks like markup, because it is never parsed.
        QTest::newRow("plain text escapes markup characters") << "a & b < c > d" << false << "ru"
                                                              << "a &amp; b &lt; c &gt; d";
        QTest::newRow("plain text reads tags as text")
            << "<pitch absmiddle=\"5\"> x </pitch>" << false << "ru"
            << "&lt;pitch absmiddle=\"5\"&gt; x &lt;/pitch&gt;";
        // absmiddle counts tens of percent: 5 gives +50% and -3 gives -30%, and 15 is capped at
        // +100%.
        QTest::newRow("pitch") << "<pitch absmiddle=\"5\"> Привет </pitch>" << true << "ru"
                               << "<prosody pitch=\"+50%\"> Привет </prosody>";
        QTest::newRow("negative pitch") << "<pitch absmiddle=\"-3\">да</pitch>" << true << "ru"
                                        << "<prosody pitch=\"-30%\">да</prosody>";
        QTest::newRow("pitch beyond 10") << "<pitch absmiddle=\"15\">да</pitch>" << true << "ru"
                                         << "<prosody pitch=\"+100%\">да</prosody>";
        // Tag and attribute names match in any case, with single, double or no quotes.
        QTest::newRow("pitch in upper case, single quotes")
            << "<PITCH ABSMIDDLE='4'>x</PITCH>" << true << "ru"
            << "<prosody pitch=\"+40%\">x</prosody>";
        QTest::newRow("unquoted value") << "<pitch absmiddle=-1>x</pitch>" << true << "ru"
                                        << "<prosody pitch=\"-10%\">x</prosody>";
        // An unclosed pitch is closed at the end of the text, and a stray closing tag is dropped.
        QTest::newRow("unclosed pitch closes at the end") << "<pitch absmiddle=\"2\">да" << true << "ru"
                                                          << "<prosody pitch=\"+20%\">да</prosody>";
        QTest::newRow("stray closing tag") << "да</pitch>" << true << "ru"
                                           << "да";
        // A self-closed pitch opens a prosody that lasts until its parent closes, so both end at
        // the parent's closing tag.
        QTest::newRow("empty pitch tag ends with its parent")
            << "<pitch absmiddle=\"1\">a<pitch absmiddle=\"2\"/>b</pitch>c" << true << "ru"
            << "<prosody pitch=\"+10%\">a<prosody pitch=\"+20%\">b</prosody></prosody>c";
        // A value that is not a number drops the tag and keeps its text.
        QTest::newRow("pitch without a number") << "<pitch absmiddle=\"x\">да</pitch>" << true << "ru"
                                                << "да";
        QTest::newRow("silence") << "раз<silence msec=\"250\"/>два" << true << "ru"
                                 << "раз<break time=\"250ms\"/>два";
        // The phone symbols become espeak-ng phoneme input inside [[ ]], padded with blanks, and
        // replace the tag's text.
        QTest::newRow("English phone set") << "<PRON SYM=\"h eh 1 l ow\">hello</PRON>" << true << "en-gb"
                                           << " [[h'EloU]] ";
        QTest::newRow("espeak-ng phonemes pass through") << "<PRON SYM=\"k o t\">пёс</PRON>!" << true << "ru"
                                                         << " [[kot]] !";
        QTest::newRow("empty PRON tag with IPA") << "<PRON SYM=\"kʲit\"/>" << true << "ru"
                                                 << " [[k;it]] ";
        QTest::newRow("Russian IPA") << "<phoneme alphabet=\"ipa\" ph=\"nʲɪvˈo\">него</phoneme>" << true
                                     << "ru"
                                     << " [[n;Iv'o]] ";
        QTest::newRow("English IPA") << "<phoneme alphabet=\"ipa\" ph=\"ˈθɔːt\">thought</phoneme>" << true
                                     << "en-us"
                                     << " [['TO:t]] ";
        // Without phoneme tables for the language, the tag's text is kept and the phonemes are
        // lost.
        QTest::newRow("IPA of a language without tables")
            << "<phoneme alphabet=\"ipa\" ph=\"ɡuːt\">gut</phoneme>" << true << "de"
            << "gut";
        QTest::newRow("PRON of a language without tables") << "<PRON SYM=\"a b\">текст</PRON>" << true << "de"
                                                           << "текст";
        // An unknown alphabet, or a sign missing from the table, also keeps the text.
        QTest::newRow("unknown alphabet")
            << "<phoneme alphabet=\"x-sampa\" ph=\"kot\">кот</phoneme>" << true << "ru"
            << "кот";
        QTest::newRow("unknown IPA sign") << "<phoneme ph=\"k☃t\">кот</phoneme>" << true << "ru"
                                          << "кот";
        QTest::newRow("other tags are dropped")
            << "<emph>очень</emph> <voice required=\"x\">да</voice>" << true << "ru"
            << "очень да";
        // Entities are decoded and re-escaped only where needed; numeric ones come out as the
        // characters themselves.
        QTest::newRow("entities") << "A &amp; B &lt;C&gt; &#1087;&#x44B;" << true << "ru"
                                  << "A &amp; B &lt;C&gt; пы";
        QTest::newRow("characters that start no markup") << "a & b < c" << true << "ru"
                                                         << "a &amp; b &lt; c";
        // Declarations and comments vanish, while CDATA content is kept and escaped as text.
        QTest::newRow("comment and declaration") << "<?xml version=\"1.0\"?>a<!-- x -->b" << true << "ru"
                                                 << "ab";
        QTest::newRow("CDATA") << "<![CDATA[<b>]]>" << true << "ru"
                               << "&lt;b&gt;";
        // A [[ that did not come from a phoneme tag would start phoneme input, so it is broken
        // into a blank and one bracket, even when written as entities.
        QTest::newRow("double bracket in plain text") << "[[k'ot]]" << false << "ru"
                                                      << " [k'ot]]";
        QTest::newRow("double bracket from entities") << "&#91;&#91;x]]" << true << "ru"
                                                      << " [x]]";
        QTest::newRow("emoji") << "a😀b" << false << "ru"
                               << "a😀b";
        // A lone surrogate becomes U+FFFD and NUL becomes a blank.
        QTest::newRow("lone surrogate")
            << QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b") << false << "ru"
            << "a\uFFFDb";
        QTest::newRow("NUL") << QStringLiteral("a") + QChar(0) + QStringLiteral("b") << false << "ru"
                             << "a b";
    }

    void translation()
    {
        QFETCH(QString, input);
        QFETCH(bool, isXml);
        QFETCH(QString, language);
        QFETCH(QString, expected);
        const SsmlText out = MarkupTranslator::translate(input, isXml, language);
        QCOMPARE(out.toString(), expected);
        // size counts code points, as espeak-ng positions do, not UTF-16 units.
        QCOMPARE(out.size(), int(expected.toUcs4().size()));
    }

    void positions_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("isXml");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("spoken");   ///< what espeak-ng reports a word at, in the output
        QTest::addColumn<QString>("original"); ///< the caller's text the word must point at

        QTest::newRow("word inside pitch") << "<pitch absmiddle=\"5\"> Привет, мир </pitch>" << true << "ru"
                                           << "мир"
                                           << "мир";
        QTest::newRow("word after pitch") << "<pitch absmiddle=\"5\"> Привет </pitch> пока" << true << "ru"
                                          << "пока"
                                          << "пока";
        // The & is written as &amp; and reported at its semicolon, yet the span must still cover
        // the single & of the input.
        QTest::newRow("ampersand reported at its semicolon") << "Кот & пёс" << false << "ru"
                                                             << ";"
                                                             << "&";
        QTest::newRow("after an escaped character") << "a < b" << false << "ru"
                                                    << "b"
                                                    << "b";
        QTest::newRow("entity in markup") << "A &amp; B" << true << "ru"
                                          << ";"
                                          << "&amp;";
        // The phoneme text maps back to the whole word it replaced, while an empty PRON tag maps
        // back to the tag itself.
        QTest::newRow("phonemes stand for the replaced text")
            << "Это <PRON SYM=\"k o t\">пёс</PRON> тут" << true << "ru"
            << "kot"
            << "пёс";
        QTest::newRow("text after phonemes") << "Это <PRON SYM=\"k o t\">пёс</PRON> тут" << true << "ru"
                                             << "тут"
                                             << "тут";
        QTest::newRow("empty PRON tag stands for itself") << "Это <PRON SYM=\"kot\"/> тут" << true << "ru"
                                                          << "kot"
                                                          << "<PRON SYM=\"kot\"/>";
        QTest::newRow("after an emoji") << "a😀b мир" << false << "ru"
                                        << "мир"
                                        << "мир";
        // A CR LF before the word must not shift its position.
        QTest::newRow("after CR LF") << "раз\r\nдва" << false << "ru"
                                     << "два"
                                     << "два";
        QTest::newRow("after silence") << "раз<silence msec=\"10\"/>два" << true << "ru"
                                       << "два"
                                       << "два";
    }

    void positions()
    {
        QFETCH(QString, input);
        QFETCH(bool, isXml);
        QFETCH(QString, language);
        QFETCH(QString, spoken);
        QFETCH(QString, original);
        const SsmlText out = MarkupTranslator::translate(input, isXml, language);
        const QString text = out.toString();
        const qsizetype at = text.lastIndexOf(spoken);
        QVERIFY2(at >= 0, qPrintable(text));
        // The spoken word's length is given in code points, matching the position.
        const auto span = out.sourceOf(espeakPosition(text, at), int(spoken.toUcs4().size()));
        QVERIFY(span);
        // The span is read as UTF-16 offsets into the input, so mid cuts out the original text.
        QCOMPARE(input.mid(span->begin, span->length()), original);
    }

    void positionOutsideTheText()
    {
        const SsmlText out = MarkupTranslator::translate(u"да", false, u"ru");
        // Position 0 lies before the first code point and 3 lies past the two-letter text, so
        // neither has a source.
        QVERIFY(!out.sourceOf(0, 1));
        QVERIFY(!out.sourceOf(3, 1));
        // Position 2 is the second letter, so the span starts at UTF-16 index 1 of the input.
        QCOMPARE(out.sourceOf(2, 5), (SourceSpan{1, 2})); // a length past the end stops at the end
    }
};

QTEST_GUILESS_MAIN(MarkupTranslatorTest)
#include "tst_markuptranslator.moc"
