#pragma once
// Turns the pronunciation written in SAPI-style markup (the phones of `<PRON SYM="...">`, the IPA of
// `<phoneme alphabet="ipa" ph="...">`) into espeak-ng phoneme input, the text that goes between "[[" and
// "]]". There are tables for Russian and English voices; other languages have none.

#include <QString>
#include <QStringView>

#include <optional>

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
    /// set ("h eh 1 l ow", stress as "1"/"2" after the vowel), in IPA, or in espeak-ng's own phoneme names,
    /// which pass through. None when the language has no table or the list cannot be read.
    static std::optional<QString> fromPronSymbols(QStringView symbols, QStringView language);
};

} // namespace vocitor::speech
