/*
 * Inserts and removes "{{voice}}" markers by letter alphabet, finds mixed-alphabet words, and
 * formats voice strings. Insertion removes old markers first, then splits the text at blanks and
 * CRs and writes a marker only when a word's language differs from the previous word's.
 */
#include "speech/MultilingvaMarkup.h"

#include "common/CharClasses.h"
#include "common/Fragments.h"

namespace vocitor::speech {

namespace {

bool isLatin(QChar c)
{
    const char16_t u = c.unicode();
    // Only ASCII letters count as Latin, so accented Latin letters make a word Russian.
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

bool hasLatin(QStringView word)
{
    return std::any_of(word.begin(), word.end(), isLatin);
}

/// Where the markup cuts words: blanks other than CR, and NUL.
bool separatesWords(QChar c)
{
    // CR is left out because insertMultilingvaMarkup handles it separately and keeps it in the
    // output.
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\t' || u == u'\n' || u == 0;
}

} // namespace

QString removeMultilingvaMarkup(const QString& text)
{
    const QList<common::VoiceMarker> markers = common::findVoiceMarkers(text);
    if (markers.isEmpty()) return text;
    QString out;
    out.reserve(text.size());
    int from = 0;
    for (const common::VoiceMarker& m : markers) {
        out += QStringView(text).mid(from, m.start - from);
        // A marker spans start through end inclusive, so copying resumes just after it.
        from = m.end + 1;
    }
    out += QStringView(text).mid(from);
    return out;
}

QString insertMultilingvaMarkup(const QString& text, const QString& russianVoice, const QString& englishVoice)
{
    const QString plain = removeMultilingvaMarkup(text);
    const QString russianMarker = QStringLiteral("{{") + russianVoice + QStringLiteral("}}");
    const QString englishMarker = QStringLiteral("{{") + englishVoice + QStringLiteral("}}");
    enum class Language { None, Russian, English };
    Language current = Language::None;
    QString out;
    // The extra room is for the markers.
    out.reserve(plain.size() + plain.size() / 4 + 64);

    auto write = [&](QStringView word) {
        const bool keepsLanguage =
            word.isEmpty() || (word.size() == 1 && common::isPunctuation(word.front()));
        if (!keepsLanguage) {
            const Language language = hasLatin(word) ? Language::English : Language::Russian;
            if (language != current) {
                out += language == Language::English ? englishMarker : russianMarker;
                current = language;
            }
        }
        out += word;
        out += u' ';
    };

    const QStringView view(plain);
    const int n = int(view.size());
    int wordStart = 0;
    // Running to i == n flushes the last word. Example: "Привет world." gives "{{ru}}Привет
    // {{en}}world. ", with one blank after each word. Two blanks in a row give an empty word,
    // written as a blank alone.
    for (int i = 0; i <= n; ++i) {
        if (i == n || view[i] == u'\r') {
            if (i > wordStart) write(view.mid(wordStart, i - wordStart));
            if (i < n) out += u'\r';
            wordStart = i + 1;
        } else if (separatesWords(view[i])) {
            write(view.mid(wordStart, i - wordStart));
            wordStart = i + 1;
        }
    }
    return out;
}

bool isCheckedCyrillicLetter(QChar c)
{
    static const QString others = QStringLiteral("ҐґЃѓЄєІіЇїЌќЅѕЎўЂђЈјЉљЊњЋћЏџ");
    const char16_t u = c.unicode();
    // 0x0410–0x044F covers А–я, and 0x0401 and 0x0451 are Ё and ё.
    return (u >= 0x0410 && u <= 0x044F) || u == 0x0401 || u == 0x0451 || others.contains(c);
}

QStringList mixedAlphabetWords(const QString& text)
{
    QStringList words;
    const QStringView view(text);
    const int n = int(view.size());
    int start = 0;
    for (int i = 0; i <= n; ++i) {
        // The word ends are decided by common::endsWord, and punctuation is trimmed from both ends
        // before the alphabet check.
        if (i < n && !common::endsWord(view[i])) continue;
        QStringView word = view.mid(start, i - start);
        start = i + 1;
        while (!word.isEmpty() && common::isPunctuation(word.front()))
            word = word.mid(1);
        while (!word.isEmpty() && common::isPunctuation(word.back()))
            word.chop(1);
        if (hasLatin(word) && std::any_of(word.begin(), word.end(), isCheckedCyrillicLetter))
            words << word.toString();
    }
    return words;
}

QString bilingvaVoiceString(const QString& name, int rate, int pitch, int volume)
{
    return QStringLiteral("%1,%2,%3,%4").arg(name.trimmed()).arg(rate).arg(pitch).arg(volume);
}

} // namespace vocitor::speech
