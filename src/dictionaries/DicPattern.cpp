#include "dictionaries/DicPattern.h"

#include "common/CharClasses.h"
#include "common/LowerCase.h"

#include <algorithm>

namespace vocitor::dictionaries {

using common::isBlank;
using common::isPunctuation;

DicWordKind dicWordKind(QStringView word)
{
    if (word == u"*") return DicWordKind::AnyWord;
    const bool leading = word.startsWith(u'*');
    const bool trailing = word.endsWith(u'*');
    if (leading && trailing) return DicWordKind::Infix;
    if (leading) return DicWordKind::Suffix;
    if (trailing) return DicWordKind::Prefix;
    return DicWordKind::Whole;
}

QStringView dicWordCore(QStringView word)
{
    if (word.startsWith(u'*')) word = word.sliced(1);
    if (word.endsWith(u'*')) word.chop(1);
    return word;
}

bool isStarsAndBlanks(QStringView pattern)
{
    return std::all_of(pattern.begin(), pattern.end(), [](QChar c) { return c == u'*' || isBlank(c); });
}

QString starReduced(QStringView pattern)
{
    if (pattern == u"**" || pattern == u"***") return QStringLiteral("*");
    if (pattern.startsWith(u"**")) pattern = pattern.sliced(1);
    if (pattern.endsWith(u"**")) pattern.chop(1);
    return pattern.toString();
}

QStringView trimmedRulePart(QStringView text)
{
    while (!text.isEmpty() && text.front().unicode() <= 0x20)
        text = text.sliced(1);
    while (!text.isEmpty() && text.back().unicode() <= 0x20)
        text.chop(1);
    return text;
}

QList<QStringView> blankSeparatedWords(QStringView text)
{
    QList<QStringView> words;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || isBlank(text[i])) {
            if (i > start) words.append(text.sliced(start, i - start));
            start = i + 1;
        }
    }
    return words;
}

QStringList alignedReplacementWords(const QList<QStringView>& patternWords, QStringView replacement)
{
    QStringList words;
    for (QStringView word : blankSeparatedWords(replacement))
        words.append(word.toString());
    const qsizetype n = patternWords.size();
    for (qsizetype i = 0; i < n; ++i) {
        while (words.size() <= i)
            words.append(QString());
        const QStringView pattern = patternWords[i];
        if ((pattern == u"*" || pattern == u"$*") && !words[i].isEmpty()) words.insert(i, QString());
    }
    // Counted after the empty words went in, so that no replacement word is pushed out of reach.
    for (qsizetype j = words.size() - 1; j >= n && j > 0; --j) {
        words[j - 1] += u' ' + words[j];
        words[j].clear();
    }
    words.resize(n);
    return words;
}

void lowerCasedInto(QStringView text, QString& out)
{
    out.resize(text.size());
    char16_t* to = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t c = text[i].unicode();
        if (c < 0x80) {
            if (c >= u'A' && c <= u'Z') c += 0x20;
        } else if (c >= 0x410 && c <= 0x42F) {
            c += 0x20; // А..Я
        } else if (c >= 0x400 && c <= 0x40F) {
            c += 0x50; // Ѐ..Џ
        } else if (!(c >= 0x430 && c <= 0x45F) && !(c < 0xC0)) {
            out = common::lowerCased(text);
            return;
        }
        to[i] = c;
    }
}

char32_t codePointBefore(QStringView text, qsizetype pos)
{
    if (pos <= 0 || pos > text.size()) return kNoCharacter;
    const QChar c = text[pos - 1];
    if (c.isLowSurrogate() && pos >= 2 && text[pos - 2].isHighSurrogate())
        return QChar::surrogateToUcs4(text[pos - 2], c);
    return c.unicode();
}

char32_t codePointAt(QStringView text, qsizetype pos)
{
    if (pos < 0 || pos >= text.size()) return kNoCharacter;
    const QChar c = text[pos];
    if (c.isHighSurrogate() && pos + 1 < text.size() && text[pos + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(c, text[pos + 1]);
    return c.unicode();
}

bool isPunctuationOnly(QStringView text)
{
    return withoutOuterPunctuation(text).isEmpty();
}

QStringView withoutOuterPunctuation(QStringView text)
{
    while (!text.isEmpty()) {
        const char32_t c = codePointAt(text, 0);
        if (!isPunctuation(c)) break;
        text = text.sliced(QChar::requiresSurrogates(c) ? 2 : 1);
    }
    while (!text.isEmpty()) {
        const char32_t c = codePointBefore(text, text.size());
        if (!isPunctuation(c)) break;
        text.chop(QChar::requiresSurrogates(c) ? 2 : 1);
    }
    return text;
}

} // namespace vocitor::dictionaries
