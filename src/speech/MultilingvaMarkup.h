#pragma once
// Voice markers written into a Russian-English text by alphabet, taken out again, and the words that
// mix Cyrillic and Latin letters. Each is one pass over the text.

#include <QString>
#include <QStringList>

namespace vocitor::speech {

/// The text without its voice markers (see common::findVoiceMarkers); braces that form no marker stay.
QString removeMultilingvaMarkup(const QString& text);

/// The text with a marker "{{voice}}" before every word where the language changes. The text is cut
/// into words at blanks (space, TAB, LF, NUL) and at CRs; each word is written followed by one blank,
/// each CR as a CR. An empty word between two blanks is kept, an empty word before a CR or the text's
/// end is not. A one-character punctuation word and an empty word keep the language; a word with a
/// Latin letter A-Z or a-z is English, any other word Russian. Markers already in the text are removed
/// first, so the markup is never doubled.
QString insertMultilingvaMarkup(const QString& text, const QString& russianVoice,
                                const QString& englishVoice);

/// A Cyrillic letter of the Russian alphabet or of the other Cyrillic alphabets the check knows.
bool isCheckedCyrillicLetter(QChar c);

/// The words that hold both a Cyrillic letter and a Latin letter A-Z or a-z, in text order, each
/// without the punctuation around it.
QStringList mixedAlphabetWords(const QString& text);

/// A voice string "name,rate,pitch,volume" as the markup dialog stores it.
QString bilingvaVoiceString(const QString& name, int rate, int pitch, int volume);

} // namespace vocitor::speech
