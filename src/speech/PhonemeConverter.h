#pragma once
// Turns the pronunciation written in SAPI-style markup (the phones of `<PRON SYM="...">`, the IPA of
// `<phoneme alphabet="ipa" ph="...">`) into espeak-ng phoneme input, the text that goes between "[[" and
// "]]". There are tables for Russian and English voices; other languages have none.

#include <QString>
#include <QStringView>

#include <optional>
#include <utility>
#include <vector>

namespace vocitor::speech {

class PhonemeConverter
{
public:
    /// Whether a voice language ("ru", "en-gb", "en-us", ...) has phoneme tables.
    static bool hasTables(QStringView language);

    /// The espeak-ng phonemes of an IPA transcription; blanks separate words. None when the language has no
    /// table or the transcription holds a sign the table does not know.
    static std::optional<QString> fromIpa(QStringView ipa, QStringView language);

    /// The espeak-ng phonemes of the phone list of a PRON tag. The list may be written in the English phone
    /// set ("h eh 1 l ow", stress as "1"/"2" after the vowel), in the universal phone set (every symbol,
    /// separated by blanks, one of setUniversalPhones), in IPA, or in espeak-ng's own phoneme names, which
    /// pass through ("ʲ" standing for their ";"). None when the language has no table or the list cannot
    /// be read.
    static std::optional<QString> fromPronSymbols(QStringView symbols, QStringView language);

    /// The universal phone set: the lines (IPA, UPS symbol) of the user's IPA to UPS table. A symbol read
    /// stands for the IPA of its first line; a symbol given for several signs reads as the first of them.
    /// Replaces the set in force; an empty list means none.
    static void setUniversalPhones(const std::vector<std::pair<QString, QString>>& ipaToUps);
};

} // namespace vocitor::speech
