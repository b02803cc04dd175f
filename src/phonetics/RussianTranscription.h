#pragma once
// Russian text written in Cyrillic letters, the stressed vowel of each word as a capital letter ("молокО"),
// into a broad transcription in the International Phonetic Alphabet ("məlɐkˈo"). A fixed cascade of letter
// rewrites; every step is a function of its own so that it can be checked alone. Positions and lengths are
// counted in UTF-16 units. Characters no rule knows (Latin letters, digits, other signs) pass through.

#include <QString>
#include <QStringList>

namespace vocitor::phonetics {

/// The whole transcription: empty for an empty or blank text.
QString TranscribeRuToIpa(const QString& text);

namespace transcription {

// Text preparation: capital consonants (and the capital hard and soft signs) lowered, line breaks, tabs and
// hyphens made spaces, "." set apart on both sides and ",", ":", ";", "!", "?" on the left.
QString prepareText(const QString& text);

/// Splits at runs of white space; a stretch in straight double quotes is one word without its quotes (two
/// quotes inside it stand for one, an unclosed quote runs to the end), a quote inside a word stays.
/// Empty words are dropped.
QStringList splitWords(const QString& text);

/// The rules between neighbouring words: the preposition "без" before ж/сж, devoicing before a voiceless
/// start or the end of the text, voicing before a voiced obstruent, и/э after a hard or soft final, and the
/// link mark "‿" after the one-syllable prepositions.
void applyAcrossWords(QStringList& words);

// The steps on one word, in the order TranscribeRuToIpa runs them.
QString applyWordExceptions(const QString& word); ///< -ого, что, конечно, clusters, ж/ш/ц/ч/щ spellings
QString assimilate(const QString& word);   ///< voicing and devoicing inside the word
QString iotate(const QString& word);       ///< "j" before е, ю, я after a vowel, and for ъ
QString reduceVowels(const QString& word); ///< inner unstressed а, о, э to ə
QString markSoftness(const QString& word); ///< "ʲ" after a consonant before a softening letter
QString consonantsToIpa(const QString& word);
QString vowelsToIpa(const QString& word);

/// Steps 3 to 9 on one word: depends on the word alone.
QString transcribeWord(const QString& word);

/// Joins transcribed words with one space; punctuation tokens are attached to the word before them.
QString joinWords(const QStringList& words);

} // namespace transcription
} // namespace vocitor::phonetics
