/*
 * Checks the phone list helpers in the order the phonetic window uses them. parsePhoneList splits
 * a file into sections under "#lang:" headers, and findSection picks a section by name.
 * selectedPhone and largePhoneText read a phone and its display text from one item, takePhone puts
 * that phone into the edited text, and wrapPronunciation wraps the text in a SAPI or PLS tag. Each
 * slot drives one helper through rows of input and expected output.
 */
#include <QTest>

#include "phonetics/PhoneList.h"

using namespace vocitor::phonetics;

class PhoneListTest : public QObject
{
    Q_OBJECT
private slots:
    void sections()
    {
        // Lines before the first header belong to no section. A header matches in any letter case
        // and gives the name, then the phone set after a second "#". Empty lines are dropped, and
        // any other "#" line closes the section, so "c;never shown" is lost until the next header.
        const QList<PhoneSection> s = parsePhoneList(QStringLiteral("a;before any section\r\n"
                                                                    "#lang:Russian2#UPS\r\n"
                                                                    "x;[y];z\r\n"
                                                                    "#LANG:Russian#Universal Phone Set v1\r\n"
                                                                    "a;[ɑ];фатер\r\n"
                                                                    "\r\n"
                                                                    "b\r\n"
                                                                    "#a comment ends the section\r\n"
                                                                    "c;never shown\r\n"
                                                                    "#lang:English\r\n"
                                                                    "aa;father"));
        QCOMPARE(s.size(), 3);
        QCOMPARE(s[0].name, QStringLiteral("Russian2"));
        QCOMPARE(s[0].phoneSet, QStringLiteral("UPS"));
        // Each item keeps its fields, gains two leading spaces, and has every ";" turned into a
        // tab.
        QCOMPARE(s[0].items, QStringList{"  x\t[y]\tz"});
        QCOMPARE(s[1].name, QStringLiteral("Russian"));
        QCOMPARE(s[1].phoneSet, QStringLiteral("Universal Phone Set v1"));
        QCOMPARE(s[1].items, (QStringList{"  a\t[ɑ]\tфатер", "  b"}));
        QCOMPARE(s[2].name, QStringLiteral("English"));
        // A header without a second "#" leaves the phone set empty.
        QCOMPARE(s[2].phoneSet, QString());
        QCOMPARE(s[2].items, QStringList{"  aa\tfather"});
        // The name is matched whole: "Russian" is not the "Russian2" before it.
        QCOMPARE(findSection(s, QStringLiteral("Russian")), 1);
        QCOMPARE(findSection(s, QStringLiteral("Russ")), -1);
    }

    void upsPhoneSet_data()
    {
        QTest::addColumn<QString>("phoneSet");
        QTest::addColumn<bool>("ups");
        QTest::newRow("Universal Phone Set v1") << "Universal Phone Set v1" << true;
        // Letter case is ignored, and the short name "ups" also counts. SAPI names and an empty
        // set do not count.
        QTest::newRow("any letter case") << "UNIVERSAL phone SET" << true;
        QTest::newRow("UPS") << "ups" << true;
        QTest::newRow("SAPI") << "SAPI" << false;
        QTest::newRow("SAPI Phone Set") << "SAPI Phone Set" << false;
        QTest::newRow("none") << "" << false;
    }
    void upsPhoneSet()
    {
        QFETCH(QString, phoneSet);
        QFETCH(bool, ups);
        QCOMPARE(isUpsPhoneSet(phoneSet), ups);
    }

    void selected_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("upsSection");
        QTest::addColumn<bool>("pls");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("large");
        // An item's fields are the symbol, the IPA in brackets and an example word. Only a UPS
        // section asked for PLS gives the bracketed IPA; the other cases give the symbol.
        const QString fater = QStringLiteral("  a\t[ɑ]\tфатер");
        QTest::newRow("UPS, PLS: the IPA") << fater << true << true << "ɑ"
                                           << "a  [ɑ]";
        QTest::newRow("UPS, SAPI: the symbol") << fater << true << false << "a"
                                               << "a  [ɑ]";
        QTest::newRow("not UPS, PLS: the symbol") << fater << false << true << "a"
                                                  << "a  [ɑ]";
        // Without brackets, PLS falls back to the symbol, and the large text is the symbol alone.
        QTest::newRow("no brackets") << "  aa\tfather" << true << true << "aa"
                                     << "aa";
        // The IPA comes out with its inner blanks trimmed. The large text keeps the brackets as
        // written, joins them to the symbol with two spaces and drops the example word.
        QTest::newRow("blanks in the brackets") << "  T J\t[ tʲ ]\tтЕло" << true << true << "tʲ"
                                                << "T J  [ tʲ ]";
        QTest::newRow("an ampersand stays single") << "  R&D\tx" << false << false << "R&D"
                                                   << "R&D";
        QTest::newRow("empty line of a phone") << "  " << true << true << ""
                                               << "";
        // A "[" without a closing bracket gives PLS no IPA, so the result is empty. The large text
        // still parts "a" from "[" with two spaces.
        QTest::newRow("no IPA field") << "  a[" << true << true << ""
                                      << "a  [";
    }
    void selected()
    {
        QFETCH(QString, item);
        QFETCH(bool, upsSection);
        QFETCH(bool, pls);
        QFETCH(QString, phone);
        QFETCH(QString, large);
        QCOMPARE(selectedPhone(item, upsSection, pls), phone);
        QCOMPARE(largePhoneText(item), large);
    }

    void take_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("selectionStart");
        QTest::addColumn<int>("selectionLength");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<bool>("sapi");
        QTest::addColumn<QString>("result");
        // In SAPI mode each phone is followed by a space. A PLS phone is inserted bare.
        QTest::newRow("empty, SAPI") << "" << 0 << 0 << 0 << "a" << true << "a ";
        QTest::newRow("empty, PLS") << "" << 0 << 0 << 0 << "ɑ" << false << "ɑ";
        // At the caret, "a " goes in after "b", which leaves two spaces before "c". A selection is
        // replaced instead, and in SAPI mode the phone then also gets a space before it, so "xx"
        // becomes " a ".
        QTest::newRow("at the caret") << "b c" << 1 << 1 << 0 << "a" << true << "ba  c";
        QTest::newRow("a selection, SAPI") << "xx" << 2 << 0 << 2 << "a" << true << " a ";
        QTest::newRow("a selection, PLS") << "xxy" << 2 << 0 << 2 << "ɑ" << false << "ɑy";
    }
    void take()
    {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(int, selectionStart);
        QFETCH(int, selectionLength);
        QFETCH(QString, phone);
        QFETCH(bool, sapi);
        QFETCH(QString, result);
        const ComposedText out = takePhone(text, caret, selectionStart, selectionLength, phone, sapi);
        QCOMPARE(out.text, result);
        // Every row expects the caret at the end of the returned text, even where text follows the
        // inserted phone.
        QCOMPARE(out.caret, int(result.size()));
    }

    void wrap_data()
    {
        QTest::addColumn<QString>("pron");
        QTest::addColumn<bool>("sapi");
        QTest::addColumn<QString>("sapiTemplate");
        QTest::addColumn<QString>("plsTemplate");
        QTest::addColumn<QString>("tag");
        const QString sapi = defaultSapiTemplate();
        const QString pls = defaultPlsTemplate();
        // SAPI: runs of blanks collapse to one and the ends are trimmed before the symbols fill
        // the template's %1.
        QTest::newRow("SAPI, blanks")
            << "  h  eh  l ow  " << true << sapi << pls << "<PRON SYM=\"h eh l ow\"/>";
        QTest::newRow("PLS") << "ɑ b" << false << sapi << pls << "<phoneme alphabet=\"ipa\" ph=\"ɑ b\"/>";
        // Only the first %1 is filled; the second stays as written.
        QTest::newRow("first placeholder only") << "x" << true << "%1 %1" << pls << "x %1";
        // PLS: %1 receives the alphabet name "ipa" and %2 the pronunciation, in whatever order
        // they appear. A template with "ipa" already written in and only %2 works too.
        QTest::newRow("PLS placeholders in any order") << "x" << false << sapi << "<p a=\"%2\" b=\"%1\"/>"
                                                       << "<p a=\"x\" b=\"ipa\"/>";
        QTest::newRow("PLS template with ipa already")
            << "x" << false << sapi << "<phoneme alphabet=\"ipa\" ph=\"%2\"/>"
            << "<phoneme alphabet=\"ipa\" ph=\"x\"/>";
    }
    void wrap()
    {
        QFETCH(QString, pron);
        QFETCH(bool, sapi);
        QFETCH(QString, sapiTemplate);
        QFETCH(QString, plsTemplate);
        QFETCH(QString, tag);
        QCOMPARE(wrapPronunciation(pron, sapi, sapiTemplate, plsTemplate), tag);
    }
};

QTEST_GUILESS_MAIN(PhoneListTest)
#include "tst_phonelist.moc"
