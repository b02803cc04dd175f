/*
 * Checks the Russian to IPA transcription both whole and step by step. transcribe runs complete
 * texts through TranscribeRuToIpa, and prepare, split, acrossWords and join cover the steps on the
 * whole text. wordSteps calls each per-word step alone through a table of function pointers, so
 * each row's input is what the steps before it would produce. A capital vowel means stress
 * throughout, so all-capital input stresses every vowel.
 */
#include <QTest>

#include "phonetics/RussianTranscription.h"

using namespace vocitor::phonetics;
using namespace vocitor::phonetics::transcription;

namespace {

using WordStep = QString (*)(const QString&);

// Each row is named after its input, and both columns are decoded from UTF-8 so the Cyrillic and
// IPA literals reach QString intact.
void addRows(std::initializer_list<std::pair<const char*, const char*>> rows)
{
    for (const auto& [in, out] : rows)
        QTest::newRow(in) << QString::fromUtf8(in) << QString::fromUtf8(out);
}

} // namespace

class RussianTranscriptionTest : public QObject
{
    Q_OBJECT
private slots:
    void transcribe_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("ipa");
        QTest::newRow("empty") << QString() << QString();
        // Line breaks and tabs become spaces, so blank input splits into no words and gives an
        // empty string.
        QTest::newRow("blank") << QStringLiteral(" \t\r\n  ") << QString();
        // In "дуб дуб" only the last б is devoiced, because the next word starts voiced. A
        // following full stop in "дуб." does not devoice, and "МОЛОКО" stresses every vowel
        // because all of its letters are capitals.
        addRows({
            // The worked examples.
            {"молокО", "məlɐkˈo"},
            {"мОлоко", "mˈoləkə"},
            {"чтО", "ʂtˈo"},
            {"ктО", "xtˈo"},
            {"егО", "jɪvˈo"},
            {"конЕчно", "kɐnʲˈeʂnə"},
            {"что", "ʂtə"},
            {"в пОле", "f‿ pˈolʲɪ"},
            {"без жЕны", "bʲɪʐ‿ ʐˈɛnᵻ"},
            {"без сжАтия", "bʲɪʐ‿ ʐːˈatʲɪjə"},
            {"от Ивана", "ɐt‿ ˈɨvənə"},
            {"сдЕлать", "zdʲˈelətʲ"},
            {"дуб", "dʊp"},
            {"дуб ест", "dʊb jəst"},
            {"дуб.", "dʊb."},
            {"Ёлка ёж", "jˈɵlkə jˈɵʂ"},
            {"пОдъезд", "pˈodjəst"},
            {"сОлнце", "sˈont͡sᵻ"},
            {"жИзнь", "ʐˈɨznʲ"},
            {"\"дуб\"", "dʊp"},
            // Worked out from the rules.
            {"учИться", "ʊt͡ɕˈit͡sə"},
            {"кАсса", "kˈasːə"},
            {"большОго", "bəlʲʂˈovə"},
            {"мнОго", "mnˈoɡə"},
            {"дОрого", "dˈorəvə"},
            {"сегОдня", "sʲɪvˈodnʲə"},
            {"щЕгол", "ɕːˈeɡəl"},
            {"общЕго", "ɐpɕːˈevə"},
            {"молокО, мОлоко!", "məlɐkˈo, mˈoləkə!"},
            {"дуб дуб", "dʊb dʊp"},
            {"МОЛОКО", "mˈolˈokˈo"},
            // "него" is not one of the longer words that keep their г; a bare "го" is not "его".
            {"негО", "nʲɪvˈo"},
            {"го", "ɡə"},
            // The inserted j stands between the vowel before the stress and the stressed vowel.
            {"моЯ", "mɐjˈæ"},
            {"поЕхать", "pɐjˈexətʲ"},
            {"подъЁм", "pɐdjˈɵm"},
            // Capital hard and soft signs are letters like the small ones.
            {"подЪЁм", "pɐdjˈɵm"},
            {"мЕЛЬ", "mʲˈelʲ"},
            // Quotes: one word without rules across words; an unclosed quote runs to the end.
            {"\"в пОле\" дуб", "v pˈolʲɪ dʊp"},
            {"\"в пОле", "v pˈolʲɪ"},
            {"ду\"б", "dʊ\"p"},
            // Signs no rule knows pass through.
            {"abc 123 молокО", "abc 123 məlɐkˈo"},
        });
    }
    void transcribe()
    {
        QFETCH(QString, text);
        QFETCH(QString, ipa);
        QCOMPARE(TranscribeRuToIpa(text), ipa);
    }

    void noCyrillicLeft()
    {
        // Capital words that put ъ, ь, ё, the iotated vowels and the hushing consonants in several
        // positions. QChar::script catches any Cyrillic letter that a rule leaves behind.
        const QString text =
            QStringLiteral("ОБЪЁМ ЪЕЛЬ ЖЁЛУДЬ ЩЁЛК ВЪЕЗД ЮЛА ЯМА ЭТО ЫХ ЙОД ЦАРЬ ЧУЖОЙ ХМЕЛЬ ФЕН ГРИБ");
        const QString ipa = TranscribeRuToIpa(text);
        for (QChar c : ipa)
            QVERIFY2(c.script() != QChar::Script_Cyrillic, qPrintable(ipa));
    }

    void prepare_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("prepared");
        // Consonant capitals are lowered while capital vowels keep the stress. "-" and tab become
        // spaces, "." gains a space on each side and "," one on the left, so the prepared text is
        // longer than the input.
        addRows({
            {"БЕЗ-ДЕЛ.\tА,б", "бЕз дЕл .  А ,б"},
            {"ЪЬЙ", "ъьй"},
            {"а:б;в!г?\r\n", "а :б ;в !г ?  "},
        });
    }
    void prepare()
    {
        QFETCH(QString, text);
        QFETCH(QString, prepared);
        QCOMPARE(prepareText(text), prepared);
    }

    void split_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("words");
        // A closing quote ends a word even with no blank after it. Empty quotes give an empty
        // word, which is dropped.
        QTest::newRow("runs of blanks") << "  a   b  " << QStringList{"a", "b"};
        QTest::newRow("quoted stretch") << "x \"a b\" y" << QStringList{"x", "a b", "y"};
        QTest::newRow("unclosed quote") << "x \"a b" << QStringList{"x", "a b"};
        QTest::newRow("quote inside a word") << "a\"b c" << QStringList{"a\"b", "c"};
        QTest::newRow("doubled quote inside quotes") << "\"a\"\"b\"" << QStringList{"a\"b"};
        QTest::newRow("word after closing quote") << "\"ab\"cd" << QStringList{"ab", "cd"};
        QTest::newRow("empty quotes") << "\"\" a" << QStringList{"a"};
        QTest::newRow("nothing") << "" << QStringList{};
    }
    void split()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, words);
        QCOMPARE(splitWords(text), words);
    }

    void acrossWords_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QStringList>("expected");
        const auto row = [](const char* name, QStringList in, QStringList out) {
            QTest::newRow(name) << in << out;
        };
        // в before the voiceless п is devoiced and, being a one-syllable preposition, gets the
        // link "‿".
        row("preposition devoiced and linked", {"в", "пОле"}, {"ф‿", "пОле"});
        // без becomes беж before a word starting with ж or сж. Before any other voiced start it
        // keeps з and only gains the link.
        row("без before ж", {"без", "жЕны"}, {"беж‿", "жЕны"});
        row("без before сж", {"без", "сжАтия"}, {"беж‿", "сжАтия"});
        row("без before a voiced start", {"без", "дела"}, {"без‿", "дела"});
        // After a hard final, a leading и becomes ы and a capital keeps its stress. After ь, э
        // becomes и. Only prepositions are linked, so "брат" is not.
        row("hard final before И", {"от", "Ивана"}, {"от‿", "Ывана"});
        row("hard final before и", {"брат", "и"}, {"брат", "ы"});
        row("soft sign before э", {"ночь", "этим"}, {"ночь", "итим"});
        // A final voiced obstruent is devoiced at the end of the text and before a voiceless
        // start, but not before a vowel or a punctuation token.
        row("end of the text", {"дуб"}, {"дуп"});
        row("before a vowel", {"дуб", "ест"}, {"дуб", "ест"});
        row("before punctuation", {"дуб", "."}, {"дуб", "."});
        row("before a voiceless start", {"мороз", "крепкий"}, {"морос", "крепкий"});
        // Devoicing looks through a final soft sign and changes both letters of жж.
        row("soft final devoiced", {"кровь", "текла"}, {"крофь", "текла"});
        row("double жж devoiced", {"вожж"}, {"вошш"});
        // A voiceless final becomes voiced before a voiced obstruent, also through ь. в does not
        // count as one, so "с" stays voiceless before "вами".
        row("voiced before a voiced obstruent", {"вот", "дом"}, {"вод", "дом"});
        row("к before д", {"к", "дому"}, {"г‿", "дому"});
        row("soft final voiced", {"просьть", "бег"}, {"просьдь", "бек"});
        row("в does not voice", {"с", "вами"}, {"с‿", "вами"});
    }
    void acrossWords()
    {
        QFETCH(QStringList, words);
        QFETCH(QStringList, expected);
        applyAcrossWords(words);
        QCOMPARE(words, expected);
    }

    void wordSteps_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("expected");
        const auto rows = [](int step, const char* name,
                             std::initializer_list<std::pair<const char*, const char*>> cases) {
            for (const auto& [in, out] : cases)
                QTest::addRow("%s: %s", name, in) << step << QString::fromUtf8(in) << QString::fromUtf8(out);
        };
        // г becomes в in -ого, -его and the word его, but "мнОго", a bare "го" and the longer
        // "онегО" keep their г. Spellings are also rewritten: чт and чн become шт and шн, кт
        // becomes хт, сч becomes щ, лнц loses л, ться becomes ця, и after ж becomes ы, and а after
        // ч or щ becomes я.
        rows(0, "exceptions",
             {{"большОго", "большОво"},
              {"мнОго", "мнОго"},
              {"конЕчно", "конЕшно"},
              {"его", "ево"},
              {"го", "го"},
              {"негО", "невО"},
              {"онегО", "онегО"},
              {"чтО", "штО"},
              {"ктО", "хтО"},
              {"скворЕчник", "скворЕшник"},
              {"сегОдня", "севОдня"},
              {"всегО", "всевО"},
              {"щЕгол", "щЕгол"},
              {"общЕго", "общЕво"},
              {"сОлнце", "сОнцы"},
              {"счАстье", "щЯстье"},
              {"учИться", "учИця"},
              {"жИзнь", "жЫзнь"},
              {"чАща", "чЯщя"}});
        // A consonant takes the voicing of the obstruent after it, also across ь. In "бзк" only з
        // changes, and the б keeps its voicing. в voices nothing, and a lone final letter is left
        // for the step across words.
        rows(1, "assimilation",
             {{"сдЕлать", "здЕлать"},
              {"лОдка", "лОтка"},
              {"прОсьба", "прОзьба"},
              {"рЕдька", "рЕтька"},
              {"бзк", "бск"},
              {"свет", "свет"},
              {"б", "б"}});
        // е, ю and я get j at the start of the word or after a vowel, and е itself turns into э. ъ
        // turns into j; ь before и turns into j but stays before е. Ё is left for the vowel step.
        rows(2, "iotation",
             {{"ест", "jэст"},
              {"моЯ", "моjЯ"},
              {"пОдъезд", "пОдjэзд"},
              {"платье", "платьjэ"},
              {"Ёлка", "Ёлка"},
              {"воробьи", "воробjи"},
              {"юг", "jюг"}});
        // Unstressed а, о and э become ə, except for the word's last vowel and the vowel right
        // before the stress. vowelsToIpa handles both of those later, writing ɐ or ə for them.
        rows(3, "reduction",
             {{"молокО", "мəлокО"},
              {"мОлоко", "мОлəко"},
              {"молоко", "мəлəко"},
              {"моjЯ", "моjЯ"},
              {"поjЕхать", "поjЕхəть"},
              {"о", "о"}});
        // ʲ goes after a consonant that stands before Е, Ё or ь; ч and щ get none. ь itself stays
        // for the vowel step.
        rows(4, "softness",
             {{"нЕбо", "нʲЕбо"}, {"мЕль", "мʲЕлʲь"}, {"жЫзнь", "жЫзнʲь"}, {"чЯщя", "чЯщя"}, {"лЁд", "лʲЁд"}});
        // Doubled с and н, and the pairs жж and зж, become one sign with ː, while "гамма" gets a
        // single m. щ gives ɕː, and ц and ч give their affricates; vowels and ь are untouched.
        rows(5, "consonants",
             {{"кАсса", "kАsːа"},
              {"тОнна", "tОnːа"},
              {"гамма", "ɡаmа"},
              {"вожжи", "vоʐːи"},
              {"зжАть", "ʐːАtь"},
              {"щука", "ɕːуkа"},
              {"цапчай", "t͡sаpt͡ɕаj"},
              {"бдзлрфх", "bdzlrfx"}});
        // A stressed vowel gets ˈ before it, and a word-initial Ё also gets j. The vowel just
        // before the stress becomes ɐ and the other unstressed vowels become ə, ɪ, ᵻ, ʊ or ʉ. я
        // gives ə at the end of a word and ɪ inside one, and ь is dropped.
        rows(6, "vowels",
             {{"Ёlkа", "jˈɵlkə"},
              {"lʲЁd", "lʲˈɵd"},
              {"ёjё", "jˈɵj"},
              {"məlоkО", "məlɐkˈo"},
              {"bʲеʐ‿", "bʲɪʐ‿"},
              {"zdʲЕlətʲь", "zdʲˈelətʲ"},
              {"я", "ə"},
              {"яt", "ɪt"},
              {"ыуюи", "ᵻʊʉɪ"},
              {"АЯЭЕЫИОУЮ", "ˈaˈæˈɛˈeˈɨˈiˈoˈuˈʉ"}});
    }
    void wordSteps()
    {
        QFETCH(int, step);
        QFETCH(QString, word);
        QFETCH(QString, expected);
        static constexpr WordStep Steps[] = {applyWordExceptions, assimilate,      iotate,     reduceVowels,
                                             markSoftness,        consonantsToIpa, vowelsToIpa};
        // The step column indexes this array, so its order must match the numbers passed to rows
        // above.
        QCOMPARE(Steps[step](word), expected);
    }

    void join_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("text");
        // A token made only of punctuation joins the word before it, and "‿" keeps the space after
        // it while a trailing hyphen joins the next word directly. A token stays apart when no
        // word comes before it or when it holds other characters.
        QTest::newRow("full stop") << QStringList{"a", ".", "b"} << "a. b";
        QTest::newRow("comma") << QStringList{"a", ",", "b"} << "a, b";
        QTest::newRow("link") << QStringList{"f‿", "pˈolʲɪ"} << "f‿ pˈolʲɪ";
        QTest::newRow("after a hyphen") << QStringList{"a-", "b"} << "a-b";
        QTest::newRow("punctuation first") << QStringList{".", "a"} << ". a";
        QTest::newRow("two signs together") << QStringList{"a", ",:"} << "a,:";
        QTest::newRow("not punctuation") << QStringList{"a", ".x"} << "a .x";
    }
    void join()
    {
        QFETCH(QStringList, words);
        QFETCH(QString, text);
        QCOMPARE(joinWords(words), text);
    }
};

QTEST_GUILESS_MAIN(RussianTranscriptionTest)
#include "tst_russiantranscription.moc"
