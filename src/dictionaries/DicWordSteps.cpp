#include "dictionaries/DicWordSteps.h"

#include "common/LowerCase.h"
#include "dictionaries/DicPattern.h"
#include "dictionaries/DicWordEngine.h"

namespace vocitor::dictionaries {
namespace {

const QString kLineBreakEntry(kLineBreakMark);

} // namespace

QStringList SplitWords(QStringView text)
{
    QStringList words;
    words.reserve(text.size() / 6);
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i <= n; ++i) {
        const char16_t c = i < n ? text[i].unicode() : u' ';
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r' && c != 0) continue;
        if (i > start) words.append(text.sliced(start, i - start).toString());
        if (c == u'\r') {
            words.append(kLineBreakEntry);
            if (i + 1 < n && text[i + 1] == u'\n') ++i;
        }
        start = i + 1;
    }
    return words;
}

QString JoinWords(const QStringList& words)
{
    qsizetype length = 0;
    for (const QString& word : words)
        length += word.size() + 1;
    QString text;
    text.reserve(length);
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString& word = words[i];
        if (word.size() == 1 && word.front() == kLineBreakMark) {
            if (i > 0) text += QLatin1String("\r\n");
        } else if (word.startsWith(kGlueMark)) {
            text += QStringView(word).sliced(1);
        } else {
            text.append(u' ').append(word);
        }
    }
    return text;
}

QStringList CandidateKeys(QStringView word, const DicRuleTable& table)
{
    QList<int> keySlots;
    DicWordEngine(table, false).candidateSlots(word, common::lowerCased(word), &keySlots);
    QStringList keys;
    for (int slot : keySlots)
        keys.append(table.keyAt(slot));
    return keys;
}

bool ApplyRulesToWord(QStringList& words, qsizetype q, const DicRuleTable& table, bool sortRules,
                      QList<int>* appliedPlaces)
{
    return DicWordEngine(table, sortRules).applyRules(words, q, appliedPlaces);
}

QString ReplaceInWord(QStringView word, QStringView pattern, QStringView replacement)
{
    if (isStarsAndBlanks(pattern)) return replacement.toString();
    const QStringView core = dicWordCore(pattern);
    return DicWordEngine::replaceInWord(word, common::lowerCased(word), dicWordKind(pattern), core,
                                        common::lowerCased(core), replacement);
}

} // namespace vocitor::dictionaries
