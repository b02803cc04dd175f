/*
 * Checks how one character reference, and then a whole text, is decoded under three rule sets
 * picked by name in each data row. The single-reference test reads from the first "&" of the row's
 * text. It compares both the characters taken and what was appended to an output that already
 * holds "<". A taken count of 0 means the text stays as written. A positive count with nothing
 * appended means the reference is consumed but names nothing. The whole-text test compares the
 * decoded string as a whole.
 */
#include <QTest>

#include "common/CharacterReference.h"

using namespace vocitor::common;
using namespace Qt::Literals::StringLiterals;

namespace {

// Any name other than "web" or "xml", here "spoken", falls through to spokenMarkup, so a misspelt
// name in a row tests the spoken rules.
CharacterReferenceRules rulesNamed(const QString& name)
{
    if (name == u"web") return CharacterReferenceRules::webPage();
    if (name == u"xml") return CharacterReferenceRules::xmlDocument();
    return CharacterReferenceRules::spokenMarkup();
}

} // namespace

class CharacterReferenceTest : public QObject
{
    Q_OBJECT
private slots:
    // One reference at the first "&" of `text`: how many characters it takes and what it appends.
    void decode_data()
    {
        QTest::addColumn<QString>("rules");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("taken");
        QTest::addColumn<QString>("decoded");

        // Web pages: a table of names in any case, decimal numbers only.
        QTest::newRow("web amp") << "web"
                                 << "&amp;x" << 5 << "&";
        QTest::newRow("web name in capitals") << "web"
                                              << "&NBSP;" << 6 << " ";
        QTest::newRow("web typographic name") << "web"
                                              << "&hellip;" << 8 << "...";
        // A known name can be consumed yet append nothing, unlike an unknown name below, which is
        // left as text with 0 taken.
        QTest::newRow("web name that gives nothing") << "web"
                                                     << "&rarr;" << 6 << "";
        QTest::newRow("web unknown name") << "web"
                                          << "&eacute;" << 0 << "";
        // The "&" sits at index 2; "&#1040;" is 7 characters, and 1040 is 0x410, so U+0410 is
        // appended.
        QTest::newRow("web decimal") << "web"
                                     << "a &#1040;" << 7 << u"\u0410"_s;
        QTest::newRow("web hexadecimal names nothing") << "web"
                                                       << "&#x410;" << 7 << "";
        QTest::newRow("web zero names nothing") << "web"
                                                << "&#0;" << 4 << "";
        QTest::newRow("web empty number") << "web"
                                          << "&#;" << 3 << "";
        // "&#", 16 digits and ";" make 19 characters; one more digit turns the whole reference
        // back into text.
        QTest::newRow("web 16 digits") << "web"
                                       << "&#0000000000001040;" << 19 << u"\u0410"_s;
        QTest::newRow("web 17 digits are text") << "web"
                                                << "&#00000000000001040;" << 0 << "";
        QTest::newRow("web blank inside is text") << "web"
                                                  << "&#10 40;" << 0 << "";
        QTest::newRow("web no semicolon") << "web"
                                          << "&#1040 and more" << 0 << "";

        // XML parts of documents: the five names as written, decimal and hexadecimal numbers.
        QTest::newRow("xml amp") << "xml"
                                 << "&amp;" << 5 << "&";
        QTest::newRow("xml name in capitals is text") << "xml"
                                                      << "&AMP;" << 0 << "";
        QTest::newRow("xml web-only name is text") << "xml"
                                                   << "&nbsp;" << 0 << "";
        QTest::newRow("xml hexadecimal") << "xml"
                                         << "&#X410;" << 7 << u"\u0410"_s;
        // 0x1F600 lies above U+FFFF, so it is appended as two UTF-16 units while 9 characters are
        // taken.
        QTest::newRow("xml above the basic plane") << "xml"
                                                   << "&#x1F600;" << 9 << u"\U0001F600"_s;
        QTest::newRow("xml surrogate names nothing") << "xml"
                                                     << "&#xD800;" << 8 << "";
        QTest::newRow("xml past the last code point") << "xml"
                                                      << "&#x110000;" << 10 << "";
        // Under XML rules a bad digit still consumes all 6 characters and appends nothing; the
        // spoken rules below leave the same kind of text alone.
        QTest::newRow("xml bad hexadecimal digit") << "xml"
                                                   << "&#x4G;" << 6 << "";

        // Markup for a voice: as XML, but a number that names nothing stays text, and at most 10 digits.
        QTest::newRow("spoken apos") << "spoken"
                                     << "&apos;" << 6 << "'";
        QTest::newRow("spoken hexadecimal") << "spoken"
                                            << "&#x44B;" << 7 << u"\u044B"_s;
        QTest::newRow("spoken zero is text") << "spoken"
                                             << "&#0;" << 0 << "";
        QTest::newRow("spoken bad digit is text") << "spoken"
                                                  << "&#xZZ;" << 0 << "";
        QTest::newRow("spoken empty number is text") << "spoken"
                                                     << "&#;" << 0 << "";
        // "&#", 10 digits and ";" make 13 characters; an eleventh digit makes it text.
        QTest::newRow("spoken 10 digits") << "spoken"
                                          << "&#0000001040;" << 13 << u"\u0410"_s;
        QTest::newRow("spoken 11 digits are text") << "spoken"
                                                   << "&#00000001040;" << 0 << "";
    }
    void decode()
    {
        QFETCH(QString, rules);
        QFETCH(QString, text);
        QFETCH(int, taken);
        QFETCH(QString, decoded);
        // Starting out with "<" shows that the call appends after what is already there rather
        // than replacing it.
        QString out = QStringLiteral("<");
        QCOMPARE(decodeCharacterReference(text, text.indexOf(u'&'), rulesNamed(rules), out),
                 qsizetype(taken));
        QCOMPARE(out, u'<' + decoded);
    }

    void decodeAll_data()
    {
        QTest::addColumn<QString>("rules");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("decoded");
        // "&#0;", the lone "&" and the unknown "&x;" stay as written; 1087 is 0x43F, so "&#1087;"
        // becomes U+043F.
        QTest::newRow("spoken keeps what names nothing")
            << "spoken"
            << "A &amp; B &lt;C&gt; &#0; & &x; &#1087;" << u"A & B <C> &#0; & &x; \u043F"_s;
        QTest::newRow("xml drops what names nothing") << "xml"
                                                      << "a&#0;b&#xD800;c & d"
                                                      << "abc & d";
        QTest::newRow("reference at the end") << "web"
                                              << "x&quot;"
                                              << "x\"";
        // An "&" as the last character must come through unchanged, with nothing read past the
        // end.
        QTest::newRow("lone ampersand at the end") << "xml"
                                                   << "x&"
                                                   << "x&";
    }
    void decodeAll()
    {
        QFETCH(QString, rules);
        QFETCH(QString, text);
        QFETCH(QString, decoded);
        QCOMPARE(decodeCharacterReferences(text, rulesNamed(rules)), decoded);
    }
};

QTEST_GUILESS_MAIN(CharacterReferenceTest)
#include "tst_characterreference.moc"
