/*
 * Checks PhonemeConverter's two conversions into espeak-ng phoneme strings, fromIpa and
 * fromPronSymbols, with Qt data-driven tests. Each _data slot lists a language, an input and the
 * expected output, and the matching slot fetches one row and compares. A failed conversion comes
 * back as an empty optional, which value_or turns into an empty string, so an empty expected
 * column means the converter must refuse the input. The rows expect conversions for ru and the
 * English codes (en, en-gb, en-us), and a refusal for de.
 */
#include <QTest>

#include "speech/PhonemeConverter.h"

using namespace vocitor::speech;

// Expected phonemes are espeak-ng's own for these words (espeak-ng -x), so the tables speak the
// transcriptions as the voices speak the words; the stress mark stays where the transcription puts it
// (before the syllable), and espeak-ng moves it onto the vowel.
class PhonemeConverterTest : public QObject
{
    Q_OBJECT
private slots:
    void fromIpa_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("ipa");
        QTest::addColumn<QString>("espeak"); ///< empty: cannot be converted

        QTest::newRow("молоко") << "ru"
                                << "mʌɭʌkˈo"
                                << "mVlVk'o";
        // The tie-bar and plain spellings differ in their affricate and vowels (t͡ɕæ…ɨ here,
        // tʃʲa…y below), yet both must give the same espeak-ng string.
        QTest::newRow("часы, affricate with tie bar") << "ru"
                                                      << "t͡ɕæsˈɨ"
                                                      << "tS;as'y";
        QTest::newRow("часы, affricate without tie bar") << "ru"
                                                         << "tʃʲasˈy"
                                                         << "tS;as'y";
        // The length mark ː adds nothing, so ɕː comes out as the same S; that a plain ɕ would
        // give.
        QTest::newRow("щука, long sign") << "ru"
                                         << "ɕːˈukə"
                                         << "S;'uk@";
        // Each ʲ becomes a ";" right after its consonant, so zʲnʲ turns into z;n;.
        QTest::newRow("жизнь, palatalisation") << "ru"
                                               << "ʐˈɨzʲnʲ"
                                               << "Z'yz;n;";
        // The IPA syllable dot "." is dropped without a trace.
        QTest::newRow("syllable mark ignored") << "ru"
                                               << "nʲɪ.vˈo"
                                               << "n;Iv'o";
        // Blanks at both ends are trimmed and a run of blanks between words shrinks to one.
        QTest::newRow("two words") << "ru"
                                   << " ˈdom  ˈtam "
                                   << "'dom 'tam";
        // One sign with no table entry fails the whole string instead of being skipped.
        QTest::newRow("sign without a table entry") << "ru"
                                                    << "k☃t"
                                                    << "";
        QTest::newRow("hello") << "en-gb"
                               << "həˈləʊ"
                               << "h@'loU";
        QTest::newRow("thought") << "en-us"
                                 << "ˈθɔːt"
                                 << "'TO:t";
        QTest::newRow("church") << "en"
                                << "ˈtʃɜːtʃ"
                                << "'tS3:tS";
        // American flap and r-coloured schwa: ɾ maps to t# and ɚ to 3.
        QTest::newRow("butter, American") << "en-us"
                                          << "ˈbʌɾɚ"
                                          << "'bVt#3";
        QTest::newRow("language without tables") << "de"
                                                 << "ɡuːt"
                                                 << "";
        // Once the marks are dropped nothing is left, and an empty result counts as a failure, not
        // as an empty string.
        QTest::newRow("nothing but marks") << "ru"
                                           << "ˑ."
                                           << "";
    }

    void fromIpa()
    {
        QFETCH(QString, language);
        QFETCH(QString, ipa);
        QFETCH(QString, espeak);
        QCOMPARE(PhonemeConverter::fromIpa(ipa, language).value_or(QString()), espeak);
    }

    // Symbols are separated by blanks; a stress digit follows the vowel or is written onto it, and
    // the rows expect the espeak-ng stress mark to land just before that vowel.
    void fromPronSymbols_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("symbols");
        QTest::addColumn<QString>("espeak");

        QTest::newRow("English phones") << "en-gb"
                                        << "h eh 1 l ow"
                                        << "h'EloU";
        // Digit 2 gives the secondary mark "," and digit 1 the primary "'", each placed before its
        // own vowel: "ae 2" becomes ",a" and "uw 1" becomes "'u:".
        QTest::newRow("secondary and primary stress") << "en-us"
                                                      << "ae 2 b s ax l uw 1 t"
                                                      << ",abs@l'u:t";
        // "IH1" reads like "ih 1", so upper case and a digit glued to the vowel are both accepted.
        QTest::newRow("stress written on the vowel, upper case") << "en"
                                                                 << "SH IH1 P"
                                                                 << "S'Ip";
        // A string already in espeak-ng notation comes back unchanged.
        QTest::newRow("espeak-ng names pass through") << "en-gb"
                                                      << "h@l'oU"
                                                      << "h@l'oU";
        QTest::newRow("Russian espeak-ng names") << "ru"
                                                 << "k o t"
                                                 << "kot";
        // The double brackets are removed, so they cannot close the phoneme string early.
        QTest::newRow("brackets cannot end the phonemes") << "ru"
                                                          << "[[k'ot]]"
                                                          << "k'ot";
        // IPA symbols such as kʲ are accepted among the Russian symbols and map to k;.
        QTest::newRow("Russian IPA") << "ru"
                                     << "kʲ i t"
                                     << "k;it";
        QTest::newRow("language without tables") << "de"
                                                 << "g u t"
                                                 << "";
        // Blanks alone leave nothing to convert, which counts as a failure.
        QTest::newRow("nothing") << "ru"
                                 << "  "
                                 << "";
    }

    void fromPronSymbols()
    {
        QFETCH(QString, language);
        QFETCH(QString, symbols);
        QFETCH(QString, espeak);
        QCOMPARE(PhonemeConverter::fromPronSymbols(symbols, language).value_or(QString()), espeak);
    }
};

QTEST_GUILESS_MAIN(PhonemeConverterTest)
#include "tst_phonemeconverter.moc"
