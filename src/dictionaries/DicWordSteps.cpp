#include "dictionaries/DicWordSteps.h"

#include "common/CharClasses.h"
#include "common/LowerCase.h"
#include "dictionaries/DicPattern.h"
#include "dictionaries/DicRuleLine.h"
#include "dictionaries/MatchTemplate.h"

#include <algorithm>

namespace vocitor::dictionaries {
namespace {

using common::lowerCased;

const QString kLineBreakEntry(kLineBreakMark);

void addSlot(int slot, QList<int>* keySlots)
{
    if (slot >= 0 && !keySlots->contains(slot)) keySlots->append(slot);
}

// The keySlots of CandidateKeys, in its order.
void candidateSlots(QStringView word, QStringView lower, const DicRuleTable& table, QList<int>* keySlots)
{
    const bool dollar = table.hasCaseSensitiveRules();
    const qsizetype length = word.size();
    const QStringView core = withoutOuterPunctuation(word);
    const qsizetype coreStart = core.data() - word.data();
    const qsizetype coreEnd = coreStart + core.size();
    QString dollarKey;
    for (qsizetype n = length; n >= core.size(); --n) {
        const bool plainLength = table.hasKeyOfLength(n);
        const bool dollarLength = dollar && table.hasKeyOfLength(n + 1);
        if (!plainLength && !dollarLength) continue;
        const qsizetype first = core.isEmpty() ? 0 : std::max<qsizetype>(0, coreEnd - n);
        const qsizetype last = core.isEmpty() ? length - n : std::min(coreStart, length - n);
        for (qsizetype start = first; start <= last; ++start) {
            if (dollarLength) {
                dollarKey.resize(0);
                dollarKey.append(u'$').append(word.sliced(start, n));
                addSlot(table.find(dollarKey), keySlots);
            }
            if (plainLength) addSlot(table.find(lower.sliced(start, n)), keySlots);
        }
    }
    if (!table.hasStarRules()) return;

    QList<DicStarKeyIndex::Hit> hits;
    table.starKeys().find(word, lower, dollar, &hits);
    std::sort(hits.begin(), hits.end(), [](const DicStarKeyIndex::Hit& a, const DicStarKeyIndex::Hit& b) {
        if (a.length != b.length) return a.length > b.length;
        if (a.start != b.start) return a.start < b.start;
        return a.form < b.form;
    });
    for (const DicStarKeyIndex::Hit& hit : hits)
        addSlot(hit.slot, keySlots);
    if (dollar) addSlot(table.dollarStarSlot(), keySlots);
    addSlot(table.starSlot(), keySlots);
}

// Rewrites the words a matched rule covers.
void applyRule(QStringList& words, qsizetype q, const DicRuleLine& rule, const QList<QStringView>& patternWords)
{
    const bool caseSensitive = rule.isCaseSensitive();
    const QStringView pattern = rule.pattern();
    if (patternWords.size() <= 1) {
        words[q] = ReplaceInWord(words[q], caseSensitive ? pattern.sliced(1) : pattern, rule.replacement());
        return;
    }
    const QStringList replacements = alignedReplacementWords(patternWords, rule.replacement());
    const bool starsOnly = isStarsAndBlanks(pattern);
    for (qsizetype i = 0; i < patternWords.size(); ++i) {
        QStringView patternWord = patternWords[i];
        // A lone star stands for a word that the rule leaves as it is; made empty, the word would be lost.
        if (!starsOnly && (patternWord == u"*" || patternWord == u"$*")) continue;
        if (i == 0 && caseSensitive) patternWord = patternWord.sliced(1);
        QString& word = words[q + i];
        if (i == 0 || caseSensitive) word = ReplaceInWord(word, patternWord, replacements[i]);
        else word = ReplaceInWord(lowerCased(word), patternWord, replacements[i]);
    }
}

bool ruleMatches(const QStringList& words, qsizetype q, const DicRuleLine& rule,
                 const QList<QStringView>& patternWords)
{
    const qsizetype n = patternWords.size();
    if (n > 1 && q + n > words.size()) return false;
    QString group;
    if (rule.isCaseSensitive()) group += u'$';
    group += words[q];
    for (qsizetype i = 1; i < n; ++i)
        group.append(u' ').append(words[q + i]);
    if (!rule.isCaseSensitive()) group = lowerCased(group);
    const QStringView trimmed = trimmedRulePart(group);
    const QStringView pattern = rule.pattern();
    if (isStarsAndBlanks(pattern)) return trimmed == pattern || trimmed == starReduced(pattern);
    return MatchTemplate(trimmed, pattern);
}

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
    candidateSlots(word, lowerCased(word), table, &keySlots);
    QStringList keys;
    for (int slot : keySlots)
        keys.append(table.keyAt(slot));
    return keys;
}

bool ApplyRulesToWord(QStringList& words, qsizetype q, const DicRuleTable& table, bool sortRules,
                      QList<int>* appliedPlaces)
{
    QStringList applied;
    QList<int> keySlots;
    QList<int> places;
    bool any = false;
    for (;;) {
        const QString& word = words[q];
        if (word.isEmpty()) break;
        keySlots.clear();
        candidateSlots(word, lowerCased(word), table, &keySlots);
        places.clear();
        for (int slot : keySlots) {
            for (const int* place = table.rulesBegin(slot); place != table.rulesEnd(slot); ++place) {
                if (table.itemLength(*place) <= DicRuleTable::kLongestItem) places.append(*place);
            }
        }
        if (places.isEmpty()) break;
        if (sortRules) {
            std::sort(places.begin(), places.end(), [&table](int a, int b) {
                const int keyA = table.sortKey(a);
                const int keyB = table.sortKey(b);
                return keyA != keyB ? keyA < keyB : a < b;
            });
        }
        bool pass = false;
        for (int place : places) {
            const DicRuleLine rule(table.ruleList()[place], DicRuleLine::Separators::Words);
            const QList<QStringView> patternWords = blankSeparatedWords(rule.pattern());
            if (!ruleMatches(words, q, rule, patternWords) || applied.contains(rule.line())) continue;
            applyRule(words, q, rule, patternWords);
            applied.append(rule.line());
            if (appliedPlaces) appliedPlaces->append(place);
            pass = true;
        }
        if (!pass) break;
        any = true;
    }
    return any;
}

QString ReplaceInWord(QStringView word, QStringView pattern, QStringView replacement)
{
    if (isStarsAndBlanks(pattern)) return replacement.toString();
    const DicWordKind kind = dicWordKind(pattern);
    const QStringView core = dicWordCore(pattern);
    const QString lowerWord = lowerCased(word);
    const QString lowerCore = lowerCased(core);

    QString result;
    if (kind == DicWordKind::Infix) {
        qsizetype from = 0;
        for (qsizetype at; (at = lowerWord.indexOf(lowerCore, from)) >= 0; from = at + core.size())
            result.append(word.sliced(from, at - from)).append(replacement);
        result.append(word.sliced(from));
        return result;
    }
    const qsizetype at =
        kind == DicWordKind::Suffix ? lowerWord.lastIndexOf(lowerCore) : lowerWord.indexOf(lowerCore);
    if (at < 0) return word.toString();
    result.append(word.first(at)).append(replacement).append(word.sliced(at + core.size()));

    bool glue = false;
    if (replacement.isEmpty() && !withoutOuterPunctuation(core).isEmpty()) {
        if (kind == DicWordKind::Whole) glue = !common::isPunctuation(codePointAt(core, 0));
        else if (kind == DicWordKind::Prefix) glue = true;
    }
    if (glue && !result.startsWith(kGlueMark)) result.prepend(kGlueMark);
    return result;
}

} // namespace vocitor::dictionaries
