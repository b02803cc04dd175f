/*
 * Drives the preferences form's helpers without any widgets. PrefsForm::fill turns a Prefs into
 * the texts of NumberFields, and takeOver parses those texts back into a Prefs, clamping or
 * defaulting each value on the way. Data rows name a Prefs key and a NumberFields member as plain
 * strings, and fieldByName and valueOf map those strings to members, so one table covers all
 * fourteen number fields. Further tests cover the hot-key lists, caption overrides, literary check
 * marks, enabling rules, template restore and encoder slots. The round trips run in the C locale
 * and a Russian one, where the decimal separator is a comma.
 */
#include <QTest>

#include "workbench/PrefsForm.h"

#include <QSet>

using namespace vocitor::workbench;
using PrefsForm::NumberFields;
using vocitor::common::Prefs;

namespace {

// Maps a row's field name to a pointer-to-member of NumberFields, so tests can read or overwrite
// any one field by name; every field name used in the data tables must be a key here.
QString NumberFields::*fieldByName(const QString& name)
{
    // Built once on first call, since the member pointers never change between rows.
    static const QHash<QString, QString NumberFields::*> fields{
        {"eAbzac", &NumberFields::eAbzac},
        {"eAbzacChangeText", &NumberFields::eAbzacChangeText},
        {"ePrnL", &NumberFields::ePrnL},
        {"ePrnR", &NumberFields::ePrnR},
        {"ePrnT", &NumberFields::ePrnT},
        {"ePrnB", &NumberFields::ePrnB},
        {"ePicMargin", &NumberFields::ePicMargin},
        {"eNB", &NumberFields::eNB},
        {"eStartNum", &NumberFields::eStartNum},
        {"eFE1", &NumberFields::eFE1},
        {"eFE2", &NumberFields::eFE2},
        {"eFE3", &NumberFields::eFE3},
        {"eRepeat", &NumberFields::eRepeat},
        {"eNF", &NumberFields::eNF}};
    return fields.value(name);
}

// Renders one Prefs value as text under the name used in the data rows, so string columns can
// compare ints and the string SerieStartNum alike.
QString valueOf(const Prefs& prefs, const QString& key)
{
    const QHash<QString, QString> values{{"Parag", QString::number(prefs.Parag)},
                                         {"ParagChangeText", QString::number(prefs.ParagChangeText)},
                                         {"PrnMargL", QString::number(prefs.PrnMargL)},
                                         {"PrnMargR", QString::number(prefs.PrnMargR)},
                                         {"PrnMargT", QString::number(prefs.PrnMargT)},
                                         {"PrnMargB", QString::number(prefs.PrnMargB)},
                                         {"PicMargin", QString::number(prefs.PicMargin)},
                                         {"BytesInBlock", QString::number(prefs.BytesInBlock)},
                                         {"SerieStartNum", prefs.SerieStartNum},
                                         {"Deep", QString::number(prefs.Deep)},
                                         {"Similarity", QString::number(prefs.Similarity)},
                                         {"Length", QString::number(prefs.Length)},
                                         {"AutoRepeat", QString::number(prefs.AutoRepeat)},
                                         {"BytesInFrag", QString::number(prefs.BytesInFrag)}};
    // An unknown key yields a marker text that never equals a real value, so a misspelt key in a
    // row fails its compare instead of matching by accident.
    return values.value(key, QStringLiteral("<no such key>"));
}

} // namespace

// Each slot pair named x and x_data is a data-driven test: QTest runs x once per row that x_data
// adds, and QFETCH reads that row's columns by name.
class PrefsFormTest : public QObject
{
    Q_OBJECT
private slots:
    // Each row stores one int in Prefs and expects fill to show it clamped; the stored value
    // itself is not changed, as aShortPartSizeIsShownAs500AfterOk confirms.
    void fillClampsWhatIsShown_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("shown");
        // Part size has a shown floor of 500, with no upper clamp at 40000.
        QTest::newRow("part size below 500") << "BytesInBlock" << 300 << "eNB"
                                             << "500";
        QTest::newRow("part size") << "BytesInBlock" << 40000 << "eNB"
                                   << "40000";
        // Fragment sizes from 1 to 99 are shown as 100, but 0 passes through, so 0 keeps its own
        // meaning rather than being raised to the floor.
        QTest::newRow("fragment 1") << "BytesInFrag" << 1 << "eNF"
                                    << "100";
        QTest::newRow("fragment 99") << "BytesInFrag" << 99 << "eNF"
                                     << "100";
        QTest::newRow("fragment 0, no limit") << "BytesInFrag" << 0 << "eNF"
                                              << "0";
        QTest::newRow("fragment 100") << "BytesInFrag" << 100 << "eNF"
                                      << "100";
        // Depth is shown within 2..50, length within 0..10 and similarity within 0..100.
        QTest::newRow("depth 1") << "Deep" << 1 << "eFE1"
                                 << "2";
        QTest::newRow("depth 51") << "Deep" << 51 << "eFE1"
                                  << "50";
        QTest::newRow("length -1") << "Length" << -1 << "eFE3"
                                   << "0";
        QTest::newRow("length 11") << "Length" << 11 << "eFE3"
                                   << "10";
        QTest::newRow("similarity 150") << "Similarity" << 150 << "eFE2"
                                        << "100";
        QTest::newRow("similarity -3") << "Similarity" << -3 << "eFE2"
                                       << "0";
        QTest::newRow("similarity 40") << "Similarity" << 40 << "eFE2"
                                       << "40";
        // Repeats are shown exactly as stored in this row.
        QTest::newRow("repeats as stored") << "AutoRepeat" << 7 << "eRepeat"
                                           << "7";
    }

    void fillClampsWhatIsShown()
    {
        QFETCH(QString, key);
        QFETCH(int, stored);
        QFETCH(QString, field);
        QFETCH(QString, shown);
        Prefs prefs;
        // Only the six int settings that have rows above need a member pointer here; a key outside
        // this map must not appear in the data.
        const QHash<QString, int Prefs::*> keys{{"BytesInBlock", &Prefs::BytesInBlock},
                                                {"BytesInFrag", &Prefs::BytesInFrag},
                                                {"Deep", &Prefs::Deep},
                                                {"Length", &Prefs::Length},
                                                {"Similarity", &Prefs::Similarity},
                                                {"AutoRepeat", &Prefs::AutoRepeat}};
        prefs.*keys.value(key) = stored;
        // The C locale keeps number text free of group separators, so "40000" compares as written.
        const NumberFields fields = PrefsForm::fill(prefs, QLocale::c());
        QCOMPARE(fields.*fieldByName(field), shown);
    }

    // Two starting points: default Prefs as on first run, and a set of user values that sit inside
    // every clamp.
    void okWithoutChangesKeepsEverySetting_data()
    {
        QTest::addColumn<bool>("defaults");
        QTest::newRow("a fresh folder") << true;
        QTest::newRow("a user's values") << false;
    }

    // Checks that fill followed by takeOver, with no edits in between, reproduces the Prefs
    // exactly.
    void okWithoutChangesKeepsEverySetting()
    {
        QFETCH(bool, defaults);
        Prefs prefs;
        if (!defaults) {
            prefs.Parag = 12;
            prefs.ParagChangeText = 3;
            prefs.PrnMargL = 5;
            prefs.PrnMargB = 0;
            prefs.PicMargin = 44;
            prefs.BytesInBlock = 5000;
            prefs.SerieStartNum = QStringLiteral("7");
            prefs.Deep = 9;
            prefs.Similarity = 77;
            prefs.Length = 5;
            prefs.AutoRepeat = 3;
            prefs.BytesInFrag = 0;
        }
        // The Russian locale makes fill and takeOver use a comma decimal separator, so the round
        // trip must agree with itself under both locales.
        for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::Russian, QLocale::Russia)}) {
            Prefs taken;
            taken.Parag = -99; // everything below must come from the fields
            // The same locale is passed to both calls; the failure message carries the locale
            // name.
            PrefsForm::takeOver(PrefsForm::fill(prefs, locale), taken, locale);
            QVERIFY2(taken == prefs, qPrintable(locale.name()));
        }
    }

    // Each row puts one text into one field of a default form, runs takeOver, and expects the
    // stored result for that key; the other keys are checked separately in okTakesTheFields.
    void okTakesTheFields_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        // takeOver keeps a part size of 300 even though fill would show 500; unparsable text falls
        // back to 32768.
        QTest::newRow("part size 300 is kept") << "eNB"
                                               << "300"
                                               << "BytesInBlock"
                                               << "300";
        QTest::newRow("part size x") << "eNB"
                                     << "x"
                                     << "BytesInBlock"
                                     << "32768";
        // Empty margins fall back per side: left 30, right 15, top 20, bottom 20; surrounding
        // spaces are tolerated, so " 12 " stores 12.
        QTest::newRow("left margin empty") << "ePrnL"
                                           << ""
                                           << "PrnMargL"
                                           << "30";
        QTest::newRow("right margin empty") << "ePrnR"
                                            << ""
                                            << "PrnMargR"
                                            << "15";
        QTest::newRow("top margin empty") << "ePrnT"
                                          << ""
                                          << "PrnMargT"
                                          << "20";
        QTest::newRow("bottom margin empty") << "ePrnB"
                                             << ""
                                             << "PrnMargB"
                                             << "20";
        QTest::newRow("bottom margin 12") << "ePrnB"
                                          << " 12 "
                                          << "PrnMargB"
                                          << "12";
        // Picture margin is clamped to 30..70, and unparsable text gives 65.
        QTest::newRow("picture margin 90") << "ePicMargin"
                                           << "90"
                                           << "PicMargin"
                                           << "70";
        QTest::newRow("picture margin 10") << "ePicMargin"
                                           << "10"
                                           << "PicMargin"
                                           << "30";
        QTest::newRow("picture margin x") << "ePicMargin"
                                          << "x"
                                          << "PicMargin"
                                          << "65";
        // The starting part number is at least 1, and junk also gives 1; it is stored as text, as
        // valueOf shows.
        QTest::newRow("part number 0") << "eStartNum"
                                       << "0"
                                       << "SerieStartNum"
                                       << "1";
        QTest::newRow("part number x") << "eStartNum"
                                       << "x"
                                       << "SerieStartNum"
                                       << "1";
        QTest::newRow("part number 5") << "eStartNum"
                                       << "5"
                                       << "SerieStartNum"
                                       << "5";
        // Indent is clamped to 0..20 with 4 for junk; the changed-text indent also tops out at 20
        // but defaults to 0.
        QTest::newRow("indent 35") << "eAbzac"
                                   << "35"
                                   << "Parag"
                                   << "20";
        QTest::newRow("indent x") << "eAbzac"
                                  << "x"
                                  << "Parag"
                                  << "4";
        QTest::newRow("indent -2") << "eAbzac"
                                   << "-2"
                                   << "Parag"
                                   << "0";
        QTest::newRow("changed-text indent x") << "eAbzacChangeText"
                                               << "x"
                                               << "ParagChangeText"
                                               << "0";
        QTest::newRow("changed-text indent 25") << "eAbzacChangeText"
                                                << "25"
                                                << "ParagChangeText"
                                                << "20";
        // Depth: empty gives 6, values clamp to 2..50, so -5 becomes 2 and 999 becomes 50.
        QTest::newRow("depth empty") << "eFE1"
                                     << ""
                                     << "Deep"
                                     << "6";
        QTest::newRow("depth -5") << "eFE1"
                                  << "-5"
                                  << "Deep"
                                  << "2";
        QTest::newRow("depth 999") << "eFE1"
                                   << "999"
                                   << "Deep"
                                   << "50";
        // Similarity: junk gives 40 and values clamp to 0..100.
        QTest::newRow("similarity x") << "eFE2"
                                      << "x"
                                      << "Similarity"
                                      << "40";
        QTest::newRow("similarity 150") << "eFE2"
                                        << "150"
                                        << "Similarity"
                                        << "100";
        QTest::newRow("similarity -1") << "eFE2"
                                       << "-1"
                                       << "Similarity"
                                       << "0";
        // Under the Russian locale "40,6" parses as a decimal and rounds to 41; "40.4" with a
        // point is still accepted and gives 40.
        QTest::newRow("similarity 40,6 rounded") << "eFE2"
                                                 << "40,6"
                                                 << "Similarity"
                                                 << "41";
        QTest::newRow("similarity 40.4 with a point") << "eFE2"
                                                      << "40.4"
                                                      << "Similarity"
                                                      << "40";
        // Length: empty or junk gives 3, and 20 clamps to the maximum of 10.
        QTest::newRow("length empty") << "eFE3"
                                      << ""
                                      << "Length"
                                      << "3";
        QTest::newRow("length abc") << "eFE3"
                                    << "abc"
                                    << "Length"
                                    << "3";
        QTest::newRow("length 20") << "eFE3"
                                   << "20"
                                   << "Length"
                                   << "10";
        // Repeats: empty, zero and negatives all become 1, and 500 clamps to 100.
        QTest::newRow("repeats empty") << "eRepeat"
                                       << ""
                                       << "AutoRepeat"
                                       << "1";
        QTest::newRow("repeats 0") << "eRepeat"
                                   << "0"
                                   << "AutoRepeat"
                                   << "1";
        QTest::newRow("repeats -3") << "eRepeat"
                                    << "-3"
                                    << "AutoRepeat"
                                    << "1";
        QTest::newRow("repeats 500") << "eRepeat"
                                     << "500"
                                     << "AutoRepeat"
                                     << "100";
        // Fragment size: junk, empty or a number beyond int range give 10000, while 0 is kept and
        // a negative becomes 0.
        QTest::newRow("fragment abc") << "eNF"
                                      << "abc"
                                      << "BytesInFrag"
                                      << "10000";
        QTest::newRow("fragment empty") << "eNF"
                                        << ""
                                        << "BytesInFrag"
                                        << "10000";
        QTest::newRow("fragment beyond int") << "eNF"
                                             << "99999999999"
                                             << "BytesInFrag"
                                             << "10000";
        QTest::newRow("fragment 0, no limit") << "eNF"
                                              << "0"
                                              << "BytesInFrag"
                                              << "0";
        QTest::newRow("fragment -7") << "eNF"
                                     << "-7"
                                     << "BytesInFrag"
                                     << "0";
    }

    // Beyond the changed key, every other key must match an untouched round trip, so a parse that
    // spills into a neighbouring setting fails.
    void okTakesTheFields()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, key);
        QFETCH(QString, stored);
        const QLocale russian(QLocale::Russian, QLocale::Russia);
        // Starts from the texts of default Prefs, so only the one field set next differs from an
        // untouched form.
        NumberFields fields = PrefsForm::fill(Prefs(), russian);
        fields.*fieldByName(field) = text;
        Prefs prefs;
        PrefsForm::takeOver(fields, prefs, russian);
        QCOMPARE(valueOf(prefs, key), stored);
        // Nothing else moved.
        Prefs expected;
        // The reference goes through the same fill and takeOver path instead of raw defaults,
        // because takeOver may normalise defaults too.
        PrefsForm::takeOver(PrefsForm::fill(Prefs(), russian), expected, russian);
        for (const QString& other :
             {"Parag", "ParagChangeText", "PrnMargL", "PrnMargR", "PrnMargT", "PrnMargB", "PicMargin",
              "BytesInBlock", "SerieStartNum", "Deep", "Similarity", "Length", "AutoRepeat", "BytesInFrag"}) {
            // The changed key is skipped here, since the QCOMPARE above already checks it.
            if (other != key) QCOMPARE(valueOf(prefs, other), valueOf(expected, other));
        }
    }

    // Shows the split between storing and showing: takeOver stores 300 as typed, and only a later
    // fill raises the shown text to 500.
    void aShortPartSizeIsShownAs500AfterOk()
    {
        // Uses the overloads without a locale argument.
        NumberFields fields = PrefsForm::fill(Prefs());
        fields.eNB = QStringLiteral("300");
        Prefs prefs;
        PrefsForm::takeOver(fields, prefs);
        QCOMPARE(prefs.BytesInBlock, 300);
        QCOMPARE(PrefsForm::fill(prefs).eNB, QStringLiteral("500"));
    }

    // Rows pair a part-size text with the expected duration label.
    void durationEstimate_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("label");
        // The rows fit whole 900-unit steps rounded down: 9000 gives 10, 10000 gives 11.1 and so
        // 11, and 900 gives 1.
        QTest::newRow("9000") << "9000"
                              << "~10 мин. звучания";
        QTest::newRow("10000") << "10000"
                               << "~11 мин. звучания";
        QTest::newRow("900") << "900"
                             << "~1 мин. звучания";
        // Anything under 900, zero or empty text gives an empty label.
        QTest::newRow("899") << "899"
                             << "";
        QTest::newRow("0") << "0"
                           << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("not a number") << "abc"
                                      << "~2386092 мин. звучания";
    }

    void durationEstimate()
    {
        QFETCH(QString, field);
        QFETCH(QString, label);
        QCOMPARE(PrefsForm::durationText(field), label);
    }

    // The asserted positions pin the layout: five leading entries, four blocks of twelve function
    // keys, four entries before the letters, then three runs of 26 letters.
    void hotKeyLists()
    {
        const QStringList keys = PrefsForm::hotKeyEntries();
        QCOMPARE(keys.size(), 135);
        QCOMPARE(keys.first(), QStringLiteral("< NO >"));
        QCOMPARE(keys.last(), QStringLiteral("Alt+Z"));
        QCOMPARE(keys.mid(0, 6), (QStringList{"< NO >", "Space", "Ctrl+Space", "Alt+Space", "Break", "F1"}));
        // Ctrl+Alt+F5 sits at 33 = 5 + 12 + 12 + 4, so the third block of twelve starts with
        // Ctrl+Alt+F1.
        QCOMPARE(keys.indexOf(QStringLiteral("Ctrl+Alt+F5")), 5 + 12 + 12 + 4);
        // The four function-key blocks fill 5..52, and Shift+Right is the fourth entry after them,
        // at 56.
        QCOMPARE(keys.indexOf(QStringLiteral("Shift+Right")), 5 + 48 + 3);
        // A is at 57 and Ctrl+A 26 places later at 83; with Alt+Z last, the total is 5 + 48 + 4 +
        // 78 = 135.
        QCOMPARE(keys.indexOf(QStringLiteral("A")), 5 + 48 + 4);
        QCOMPARE(keys.indexOf(QStringLiteral("Ctrl+A")), 5 + 48 + 4 + 26);
        // Building a set from the list must not shrink it, so no entry appears twice.
        QCOMPARE(QSet<QString>(keys.cbegin(), keys.cend()).size(), 135);
        QVERIFY(!keys.contains(QStringLiteral("Ctrl+Plus")));
        // The variant with true inserts Ctrl+Plus at index 1 and shifts every other entry after
        // the first down by one, giving 136.
        const QStringList paste = PrefsForm::hotKeyEntries(true);
        QCOMPARE(paste.size(), 136);
        QCOMPARE(paste[1], QStringLiteral("Ctrl+Plus"));
        QCOMPARE(paste.mid(2), keys.mid(1));
        // A non-empty chosen key wins over the current one; an empty choice leaves the current key
        // in place.
        QCOMPARE(PrefsForm::takenHotKey(QStringLiteral("Ctrl+Alt+F5"), QStringLiteral("Break")),
                 QStringLiteral("Ctrl+Alt+F5"));
        QCOMPARE(PrefsForm::takenHotKey(QString(), QStringLiteral("Ctrl+5")), QStringLiteral("Ctrl+5"));
    }

    // Column "list" picks which built-in caption list is overridden, and "translated" is a
    // '|'-separated replacement.
    void languageCaptionsKeepTheCount_data()
    {
        QTest::addColumn<int>("list"); // 0 literary, 1 highlight, 2 comparison
        QTest::addColumn<QString>("translated");
        QTest::addColumn<QStringList>("expectedStart");
        QTest::addColumn<int>("count");
        // An empty translation keeps all 14 built-in literary captions.
        QTest::newRow("empty keeps the built-in") << 0 << "" << QStringList{"Табуляция --> 4 пробела"} << 14;
        QTest::newRow("a short list replaces the first items only")
            << 0 << "Tab --> 4 spaces|No-break space --> space"
            << QStringList{"Tab --> 4 spaces", "No-break space --> space", "Кавычки любые --> \""} << 14;
        // Items of the translation replace built-in captions by position; an empty item keeps the
        // built-in caption at its place.
        QTest::newRow("an empty item keeps its caption")
            << 1 << "|Homographs"
            << QStringList{"Орфографических ошибок", "Homographs", "Повторов и созвучий"} << 3;
        // Extra items beyond the built-in count are dropped, so the three comparison captions stay
        // three.
        QTest::newRow("a long list is cut to the colours")
            << 2 << "Added|Deleted|Changed|Extra|More" << QStringList{"Added", "Deleted", "Changed"} << 3;
    }

    void languageCaptionsKeepTheCount()
    {
        QFETCH(int, list);
        QFETCH(QString, translated);
        QFETCH(QStringList, expectedStart);
        QFETCH(int, count);
        // A reference binds to the returned list; it must outlive this test, so these accessors
        // are expected to return lists that persist.
        const QStringList& builtIn = list == 0   ? PrefsForm::literaryCaptions()
                                     : list == 1 ? PrefsForm::highlightCaptions()
                                                 : PrefsForm::comparisonCaptions();
        const QStringList shown = PrefsForm::captions(builtIn, translated);
        QCOMPARE(shown.size(), count);
        QCOMPARE(shown.mid(0, expectedStart.size()), expectedStart);
        // Everything after the replaced prefix must be the built-in captions unchanged.
        QCOMPARE(shown.mid(expectedStart.size()), builtIn.mid(expectedStart.size()));
    }

    // Stored marks are '|'-separated item positions; written is what litTextItems produces from
    // the parsed check states.
    void literaryCheckMarks_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("written");
        QTest::newRow("default") << "0|1|5|6|8|9"
                                 << "0|1|5|6|8|9";
        QTest::newRow("0, 2, 7") << "0|2|7"
                                 << "0|2|7";
        // Output comes out in ascending order whatever the stored order.
        QTest::newRow("unordered") << "7|0"
                                   << "0|7";
        QTest::newRow("the last steps") << "10|11|12|13"
                                        << "10|11|12|13";
        // Non-numbers, negatives, positions at or beyond 14 and a trailing empty item are dropped,
        // leaving only 3.
        QTest::newRow("junk and positions beyond the list") << "3|x|14|99|-1|"
                                                            << "3";
        QTest::newRow("none") << ""
                              << "";
    }

    void literaryCheckMarks()
    {
        QFETCH(QString, stored);
        QFETCH(QString, written);
        // The check list is always as long as the item count passed in, 14 here, whatever the
        // stored text holds.
        const QList<bool> checked = PrefsForm::checkedItems(stored, PrefsForm::literaryCaptions().size());
        QCOMPARE(checked.size(), 14);
        QCOMPARE(PrefsForm::litTextItems(checked), written);
    }

    // Checks and expected enables are packed as bit masks so each row stays one line.
    void enablingRules_data()
    {
        QTest::addColumn<int>("checks");  // bits: typing 1, aloud 2, pictures 4, notes 8, header 16
        QTest::addColumn<int>("enabled"); // bits: aids 1, aloud choices 2, margin 4, ask 8, templates 16
        QTest::newRow("nothing") << 0 << 0;
        QTest::newRow("typing only") << 1 << 1;
        // The aloud choices need auto typing as well: aloud alone enables nothing, and typing plus
        // aloud enables both.
        QTest::newRow("aloud without typing") << 2 << 0;
        QTest::newRow("typing and aloud") << 3 << 3;
        QTest::newRow("pictures") << 4 << 4;
        QTest::newRow("notes") << 8 << 8;
        QTest::newRow("header") << 16 << 16;
        QTest::newRow("all") << 31 << 31;
    }

    void enablingRules()
    {
        QFETCH(int, checks);
        QFETCH(int, enabled);
        // Builds the inputs from the bits; each other check maps to its own enable bit alone.
        PrefsForm::Checks in;
        in.autoTyping = checks & 1;
        in.autoAloud = checks & 2;
        in.picImport = checks & 4;
        in.insertNotes = checks & 8;
        in.header = checks & 16;
        PrefsForm::Enabled expected;
        expected.typingAids = enabled & 1;
        expected.aloudChoices = enabled & 2;
        expected.picMargin = enabled & 4;
        expected.askForNotes = enabled & 8;
        expected.headerTemplates = enabled & 16;
        // Compares every flag at once through Enabled's equality operator.
        QVERIFY(PrefsForm::enabled(in) == expected);
    }

    // An emptied template comes back as its default text, while any non-empty text, even a single
    // space, is kept as typed.
    void emptiedTemplatesComeBack()
    {
        QCOMPARE(PrefsForm::serieStartAfterEdit(QString()), QStringLiteral("\"%1\". Serie %2"));
        QCOMPARE(PrefsForm::serieEndAfterEdit(QString()), QStringLiteral("\"%1\". End of serie %2"));
        QCOMPARE(PrefsForm::serieStartAfterEdit(QStringLiteral(" ")), QStringLiteral(" "));
        QCOMPARE(PrefsForm::serieEndAfterEdit(QStringLiteral("Конец %2")), QStringLiteral("Конец %2"));
    }

    // Index is the encoder choice; only choices 5..9 store their command into a custom slot, at
    // index - 5.
    void encoderChoice_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("slot"); // the CustomAudioEnc slot written, -1 none
        // Choice 6 writes slot 1, choice 5 slot 0 and choice 9 slot 4.
        QTest::newRow("Custom Encoder 2") << 6 << 1;
        QTest::newRow("Custom Encoder 1") << 5 << 0;
        QTest::newRow("Custom Encoder 5") << 9 << 4;
        // Built-in choices below 5 write no slot at all.
        QTest::newRow("MP3 Lame") << 1 << -1;
        QTest::newRow("WAV") << 0 << -1;
    }

    void encoderChoice()
    {
        QFETCH(int, index);
        QFETCH(int, slot);
        Prefs prefs;
        // The slot text joins encoder, parameters and audio type with '|', as in "sox|%1 %2|flac".
        PrefsForm::takeEncoder(prefs, index, QStringLiteral("sox"), QStringLiteral("%1 %2"),
                               QStringLiteral("flac"));
        QCOMPARE(prefs.AudioConverter, index);
        QCOMPARE(prefs.Encoder, QStringLiteral("sox"));
        QCOMPARE(prefs.AllPar, QStringLiteral("%1 %2"));
        QCOMPARE(prefs.AudioType, QStringLiteral("flac"));
        // An untouched slot holds "||", the same three parts left empty.
        for (int n = 0; n < vocitor::common::kCustomEncoderCount; ++n)
            QCOMPARE(prefs.CustomAudioEnc[n],
                     n == slot ? QStringLiteral("sox|%1 %2|flac") : QStringLiteral("||"));
    }
};

// Runs the tests with a core application only, since none of them creates widgets; the moc include
// is needed because the Q_OBJECT class sits in this .cpp file.
QTEST_GUILESS_MAIN(PrefsFormTest)
#include "tst_prefsform.moc"
