/*
 * Table-driven checks of the voice helpers. They cover parsing a "name, rate, pitch, volume"
 * string into VoiceParams, SAPI5 pitch markup, finding a voice by full or short name with
 * FindVoice and findVoiceIndex, picking the start voice from settings and locale with
 * startVoiceIndex, and deriving short names from rules with ShortVoiceName. Most slots use
 * hand-built voice lists. everyShortNameFindsItsVoice instead builds the real CombinedSpeechEngine
 * from the source tree's default profiles and checks that each short name made by the shipped
 * rules leads back to its own voice. The slots share no state.
 */
#include <QTest>

#include "speech/CombinedSpeechEngine.h"
#include "speech/VoiceParams.h"

#include <QFile>

using namespace vocitor::speech;

class VoiceParamsTest : public QObject
{
    Q_OBJECT
private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("pitch");
        QTest::addColumn<int>("volume");
        // Missing items take the defaults rate 0, pitch 0 and volume 100, and the name is trimmed.
        QTest::newRow("empty") << ""
                               << "" << 0 << 0 << 100;
        QTest::newRow("name only") << "  English (America) "
                                   << "English (America)" << 0 << 0 << 100;
        QTest::newRow("all four") << "Russian, -3, 5, 70"
                                  << "Russian" << -3 << 5 << 70;
        // A non-numeric item falls back to its default without shifting later items, so "fast"
        // gives rate 0 and 4 still lands in pitch.
        QTest::newRow("bad rate keeps the pitch") << "Russian,fast,4"
                                                  << "Russian" << 0 << 4 << 100;
        // Only commas split items, so inner spaces and digits stay in the name.
        QTest::newRow("blanks belong to the name") << "Great Voice 2,1"
                                                   << "Great Voice 2" << 1 << 0 << 100;
        // Items past the fourth are dropped, so V,1,2,3,4 gives volume 3 and ignores the 4.
        QTest::newRow("extra items ignored") << "V,1,2,3,4"
                                             << "V" << 1 << 2 << 3;
    }
    void parse()
    {
        QFETCH(QString, text);
        const VoiceParams p = GetvoiceParamsFromStr(text);
        QTEST(p.name, "name");
        QTEST(p.rate, "rate");
        QTEST(p.pitch, "pitch");
        QTEST(p.volume, "volume");
    }

    void pitchMarkup()
    {
        // With markup on, a non-zero pitch wraps the text in a pitch absmiddle element with a
        // space on each side, and negative values go in as written.
        QCOMPARE(SetPitchSAPI5("текст", 3, true), QStringLiteral("<pitch absmiddle=\"3\"> текст </pitch>"));
        QCOMPARE(SetPitchSAPI5("текст", -10, true),
                 QStringLiteral("<pitch absmiddle=\"-10\"> текст </pitch>"));
        // Pitch 0, or markup turned off, returns the text unchanged.
        QCOMPARE(SetPitchSAPI5("текст", 0, true), QStringLiteral("текст"));
        QCOMPARE(SetPitchSAPI5("текст", 4, false), QStringLiteral("текст"));
    }

    void findingVoices_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("found");
        // These rows fix the matching rules. Full and short names match exactly in any letter
        // case, while begins-with and contains are case-sensitive. Begins-with wins over contains,
        // an exact name wins over an earlier begins-with entry, and ties go to the first entry in
        // list order.
        QTest::newRow("begins-with before contains") << "English"
                                                     << "English (America)";
        QTest::newRow("exact name in any case") << "english (great britain)"
                                                << "English (Great Britain)";
        QTest::newRow("exact before an earlier begins-with") << "Russian"
                                                             << "Russian";
        QTest::newRow("short name") << "English GB"
                                    << "English (Great Britain)";
        QTest::newRow("short name in any case") << "english gb"
                                                << "English (Great Britain)";
        // A short name may differ from its voice, here by a semicolon in place of a comma, because
        // a comma would start the parameters.
        QTest::newRow("short name with a comma taken out") << "Chinese (Mandarin; latin as English)"
                                                           << "Chinese (Mandarin, latin as English)";
        QTest::newRow("contains") << "Britain"
                                  << "English (Great Britain)";
        // An empty expected result means no match, for which indexOf and findVoiceIndex both give
        // -1.
        QTest::newRow("contains, case matters") << "britain"
                                                << "";
        QTest::newRow("begins-with, case matters") << "english"
                                                   << "";
        QTest::newRow("not installed") << "German"
                                       << "";
    }
    void findingVoices()
    {
        QFETCH(QString, name);
        QFETCH(QString, found);
        // The order of the list is what is installed: here a regional voice comes first.
        const QStringList voices{"Chinese (Mandarin, latin as English)", "English (America)",
                                 "English (Great Britain)", "Russian (Latvia)", "Russian"};
        const QStringList shortNames{"Chinese (Mandarin; latin as English)", "English US", "English GB",
                                     "Russian (Latvia)", "Russian"};
        // The third argument comes back only for an empty name. Rows with no match expect an empty
        // string, not "current".
        QCOMPARE(FindVoice(voices, name, "current", shortNames), found);
        // Parameters after the first comma do not change which voice is found.
        QCOMPARE(FindVoice(voices, name + ", 2, 3", "current", shortNames), found);
        QCOMPARE(findVoiceIndex(voices, name, shortNames), int(voices.indexOf(found)));
    }

    void findVoiceArguments()
    {
        const QStringList voices{"English (America)", "Russian"};
        // Leading commas do not stop the lookup, and "Russ" still finds Russian by begins-with.
        QCOMPARE(FindVoice(voices, ",,Russ, 2, 3", "x"), QStringLiteral("Russian"));
        QCOMPARE(FindVoice(voices, "", "English (America)"), QStringLiteral("English (America)"));
        // findVoiceIndex has no fallback, so an empty name gives -1.
        QCOMPARE(findVoiceIndex(voices, ""), -1);
    }

    void startVoice_data()
    {
        QTest::addColumn<QString>("installed"); ///< "name:language" entries joined by "|"
        QTest::addColumn<QString>("storedName");
        QTest::addColumn<int>("storedNumber"); ///< -1: the settings have no Number
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("chosen");
        const QString espeak = "Afrikaans:af|English (America):en-us|English (Great Britain):en-gb|"
                               "German:de|Russian:ru|Russian (Latvia):ru-lv";
        // With no stored name or number, a Russian voice is chosen first whatever the locale, with
        // the plain one before a regional one. Next comes the locale's language, with the locale's
        // country preferred, then the same language from another country, then English, and last
        // the first installed voice.
        QTest::newRow("fresh: Russian") << espeak << "" << -1 << "C"
                                        << "Russian";
        QTest::newRow("fresh: Russian before the locale") << espeak << "" << -1 << "de_DE.UTF-8"
                                                          << "Russian";
        QTest::newRow("fresh: a regional Russian voice") << "Afrikaans:af|Russian (Latvia):ru-lv|Tatar:tt"
                                                         << "" << -1 << "C"
                                                         << "Russian (Latvia)";
        QTest::newRow("fresh: the locale's language") << "Afrikaans:af|English (America):en-us|German:de"
                                                      << "" << -1 << "de_DE.UTF-8"
                                                      << "German";
        QTest::newRow("fresh: the locale's country first")
            << "Portuguese (Portugal):pt|Portuguese (Brazil):pt-br"
            << "" << -1 << "pt_BR.UTF-8"
            << "Portuguese (Brazil)";
        QTest::newRow("fresh: the language as spoken elsewhere") << "Afrikaans:af|French (Belgium):fr-be"
                                                                 << "" << -1 << "fr_FR@euro"
                                                                 << "French (Belgium)";
        QTest::newRow("fresh: English") << "Afrikaans:af|English (America):en-us|German:de"
                                        << "" << -1 << "ja_JP.UTF-8"
                                        << "English (America)";
        QTest::newRow("fresh: nothing fits") << "Afrikaans:af|German:de"
                                             << "" << -1 << "C"
                                             << "Afrikaans";
        // A stored name that matches exactly in any letter case wins over the number. "English"
        // alone matches nothing, so number 0 picks Afrikaans.
        QTest::newRow("the name wins over the number") << espeak << "English (Great Britain)" << 0 << "C"
                                                       << "English (Great Britain)";
        QTest::newRow("the name alone") << espeak << "German" << -1 << "C"
                                        << "German";
        QTest::newRow("the name in another case") << espeak << "german" << 0 << "C"
                                                  << "German";
        QTest::newRow("a name is no part of a name") << espeak << "English" << 0 << "C"
                                                     << "Afrikaans";
        // An uninstalled name falls back to the number as an index, and 3 is German in the espeak
        // list.
        QTest::newRow("uninstalled name: the number") << espeak << "Piper Irina" << 3 << "C"
                                                      << "German";
        QTest::newRow("older settings: the number") << espeak << "" << 1 << "C"
                                                    << "English (America)";
        // 99 is past the six voices, so it is clamped to the last one, index 5, Russian (Latvia).
        QTest::newRow("a number past the list: the last") << espeak << "" << 99 << "C"
                                                          << "Russian (Latvia)";
    }
    void startVoice()
    {
        QFETCH(QString, installed);
        QFETCH(QString, storedName);
        QFETCH(int, storedNumber);
        QFETCH(QString, locale);
        QFETCH(QString, chosen);
        QList<VoiceInfo> voices;
        for (const QString& entry : installed.split(u'|'))
            voices.append({entry.section(u':', 0, 0), entry.section(u':', 1), QString()});
        const int index = startVoiceIndex(
            voices, storedName, storedNumber < 0 ? std::nullopt : std::optional<int>(storedNumber), locale);
        QVERIFY(index >= 0 && index < voices.size());
        QCOMPARE(voices[index].name, chosen);
        // An empty voice list gives -1 whatever the settings.
        QCOMPARE(startVoiceIndex({}, storedName, 0, locale), -1);
    }

    void everyShortNameFindsItsVoice()
    {
        // The program's voice list: espeak-ng's voices and the command voices shipped with the program.
        qputenv("VOCITOR_AUDIO_OUTPUT", "null");
        // Built from the voices folder under VOCITOR_SOURCE_DIR, with the unique_ptr owning the
        // engine that createDefault returns.
        std::unique_ptr<CombinedSpeechEngine> engine(CombinedSpeechEngine::createDefault(
            QStringLiteral(VOCITOR_SOURCE_DIR "/data/defaults/profiles/voices")));
        QFile file(QStringLiteral(VOCITOR_SOURCE_DIR "/data/defaults/profiles/voices.re"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The rules file is read as UTF-8 and split at newlines into one string per line.
        const QStringList rules = QString::fromUtf8(file.readAll()).split(u'\n');
        QStringList names, shortNames;
        for (const VoiceInfo& v : engine->voices()) {
            names << v.name;
            shortNames << ShortVoiceName(v.name, rules);
        }
        // Makes sure the espeak-ng voices really loaded, so the loop below covers a full list.
        QVERIFY(names.size() > 100);
        QVERIFY(names.contains(QStringLiteral("English (Great Britain)")));
        for (qsizetype i = 0; i < names.size(); ++i) {
            // A comma in a short name would be read by FindVoice as the start of parameters.
            QVERIFY2(!shortNames[i].contains(u','), qPrintable(shortNames[i]));
            // Each short name must lead back to the voice it was made from, not to an earlier
            // voice that begins with or contains it.
            QVERIFY2(FindVoice(names, shortNames[i], QString(), shortNames) == names[i],
                     qPrintable(shortNames[i] + QStringLiteral(" finds ") +
                                FindVoice(names, shortNames[i], QString(), shortNames)));
        }
        // Checks one known result of the shipped rules.
        QCOMPARE(shortNames[names.indexOf(QStringLiteral("English (Great Britain)"))],
                 QStringLiteral("English GB"));
    }

    void shortNames()
    {
        // The text before = acts as a regular expression and the text after it as its replacement.
        // The lower-case row shows that matching is case-sensitive.
        const QStringList rules{"# short names", "", "\\s*\\(Great Britain\\)= GB",
                                "@^English \\(America\\)=English US"};
        // \s*\(Great Britain\) removes the space and the bracketed part, and " GB" takes their
        // place.
        QCOMPARE(ShortVoiceName("English (Great Britain)", rules), QStringLiteral("English GB"));
        QCOMPARE(ShortVoiceName("English (America)", rules), QStringLiteral("English US"));
        QCOMPARE(ShortVoiceName("english (america)", rules), QStringLiteral("english (america)"));
        QCOMPARE(ShortVoiceName("Russian", rules), QStringLiteral("Russian"));
    }
};

QTEST_GUILESS_MAIN(VoiceParamsTest)
#include "tst_voiceparams.moc"
