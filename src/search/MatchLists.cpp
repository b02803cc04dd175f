/*
 * Splits the text into word views, with a paragraph token after each CR, and scans them. HuntD
 * compares runs of as many words as the template has with TemplateFits; HuntF compares single bare
 * words by similarity level. Both report progress and test the stop flag after each step.
 */
#include "search/MatchLists.h"

#include "common/CharClasses.h"
#include "common/LowerCase.h"
#include "dictionaries/DicPattern.h"
#include "search/TemplatePos.h"
#include "search/WordSimilarity.h"

namespace vocitor::search {

namespace {

constexpr char16_t kParagraphToken = 0x0014;
// Words longer than this are left out, though a paragraph token after them is still added.
constexpr qsizetype kLongestWord = 32767;

QList<QStringView> wordList(QStringView text)
{
    // Static, so the one-character views of it stay valid after the function returns.
    static const char16_t token = kParagraphToken;
    QList<QStringView> words;
    qsizetype start = 0;
    // Going one past the end flushes the last word when the text does not end with a separator.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !common::endsWord(text[i])) continue;
        const qsizetype length = i - start;
        if (length > 0 && length <= kLongestWord) words.append(text.sliced(start, length));
        // The token follows the word that the CR ends.
        if (i < text.size() && text[i] == u'\r') words.append(QStringView(&token, 1));
        start = i + 1;
    }
    return words;
}

bool isToken(QStringView word)
{
    return word.size() == 1 && word[0] == kParagraphToken;
}

} // namespace

QStringList HuntD(QStringView templ, QStringView text, const LoopControl& control)
{
    QStringView t = templ.trimmed();
    const bool caseSensitive = t.startsWith(u'$');
    if (caseSensitive) t = t.sliced(1);
    QStringList found;
    if (t.isEmpty()) return found;
    const QString comparedTemplate = caseSensitive ? t.toString() : common::lowerCased(t);
    // The template's word count sets how many text words each candidate joins.
    const qsizetype n = dictionaries::blankSeparatedWords(t).size();
    const QList<QStringView> words = wordList(text);
    for (qsizetype i = 0; i < words.size();) {
        QString candidate = words[i].toString();
        // Near the end, with fewer than `n` words left, a candidate is a single word.
        const bool group = n > 1 && i + n <= words.size();
        if (group) {
            for (qsizetype k = 1; k < n; ++k)
                candidate += u' ' + words[i + k].toString();
        }
        const QString compared = caseSensitive ? candidate : common::lowerCased(candidate);
        if (TemplateFits(compared, comparedTemplate)) {
            // The paragraph token is shown as "¶" in the list item.
            found.append(candidate.replace(QChar(kParagraphToken), QChar(0x00B6)));
            // After a fit the scan moves past the whole group, so listed groups never overlap.
            i += n;
        } else {
            ++i;
        }
        control.report(i, words.size());
        if (control.stopRequested()) break;
    }
    return found;
}

QStringList HuntF(QStringView pattern, QStringView text, int level, const LoopControl& control)
{
    QStringList found;
    const QString lowered = common::lowerCased(pattern.trimmed());
    if (lowered.isEmpty()) return found;
    const QList<QStringView> words = wordList(text);
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QStringView bare = dictionaries::withoutOuterPunctuation(words[i]);
        // Paragraph tokens and words made only of punctuation are never compared.
        if (!bare.isEmpty() && !isToken(bare)) {
            const QString word = common::lowerCased(bare);
            // Each fitting occurrence is listed, so a repeated word appears as often as it fits.
            if (reachesLevel(WordSimilarityOfLowered(lowered, word), level)) found.append(word);
        }
        control.report(i + 1, words.size());
        if (control.stopRequested()) break;
    }
    return found;
}

} // namespace vocitor::search
