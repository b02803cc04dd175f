#include "dictionaries/DicWordEngine.h"

#include "common/CharClasses.h"
#include "dictionaries/DicWordSteps.h"
#include "dictionaries/MatchTemplate.h"

#include <algorithm>

namespace vocitor::dictionaries {
namespace {

void addSlot(int slot, QList<int>* keySlots)
{
    if (slot >= 0 && !keySlots->contains(slot)) keySlots->append(slot);
}

} // namespace

DicWordEngine::DicWordEngine(const DicRuleTable& table, bool sortRules)
    : m_table(table), m_sortRules(sortRules)
{
}

const DicWordEngine::Rule& DicWordEngine::rule(int place)
{
    if (m_ruleOfPlace.empty()) m_ruleOfPlace.assign(size_t(m_table.ruleList().size()), -1);
    int& index = m_ruleOfPlace[size_t(place)];
    if (index >= 0) return m_rules[size_t(index)];

    index = int(m_rules.size());
    Rule& rule = m_rules.emplace_back(DicRuleLine(m_table.ruleList()[place], DicRuleLine::Separators::Words));
    const QStringView pattern = rule.line.pattern();
    // The pattern is trimmed: blanks inside it separate words.
    rule.wordCount =
        1 + std::count_if(pattern.begin(), pattern.end(), [](QChar c) { return common::isBlank(c); });
    if (rule.wordCount > 1) {
        rule.words = blankSeparatedWords(pattern);
        rule.wordCount = rule.words.size();
    }
    rule.starsOnly = isStarsAndBlanks(pattern);
    if (rule.starsOnly) rule.reduced = starReduced(pattern);
    if (rule.wordCount == 1) {
        rule.single = rule.line.isCaseSensitive() ? pattern.sliced(1) : pattern;
        rule.singleStarsOnly = isStarsAndBlanks(rule.single);
        rule.kind = dicWordKind(rule.single);
        rule.core = dicWordCore(rule.single);
        lowerCasedInto(rule.core, rule.lowerCore);
    }
    return rule;
}

void DicWordEngine::candidateSlots(QStringView word, QStringView lower, QList<int>* keySlots)
{
    const bool dollar = m_table.hasCaseSensitiveRules();
    const qsizetype length = word.size();
    const QStringView core = withoutOuterPunctuation(word);
    const qsizetype coreStart = core.data() - word.data();
    const qsizetype coreEnd = coreStart + core.size();
    for (qsizetype n = length; n >= core.size(); --n) {
        const bool plainLength = m_table.hasKeyOfLength(n);
        const bool dollarLength = dollar && m_table.hasKeyOfLength(n + 1);
        if (!plainLength && !dollarLength) continue;
        const qsizetype first = core.isEmpty() ? 0 : std::max<qsizetype>(0, coreEnd - n);
        const qsizetype last = core.isEmpty() ? length - n : std::min(coreStart, length - n);
        for (qsizetype start = first; start <= last; ++start) {
            if (dollarLength) {
                m_key.resize(0);
                m_key.append(u'$').append(word.sliced(start, n));
                addSlot(m_table.find(m_key), keySlots);
            }
            if (plainLength) addSlot(m_table.find(lower.sliced(start, n)), keySlots);
        }
    }
    if (!m_table.hasStarRules()) return;

    m_hits.clear();
    m_table.starKeys().find(word, lower, dollar, &m_hits);
    std::sort(m_hits.begin(), m_hits.end(), [](const DicStarKeyIndex::Hit& a, const DicStarKeyIndex::Hit& b) {
        if (a.length != b.length) return a.length > b.length;
        if (a.start != b.start) return a.start < b.start;
        return a.form < b.form;
    });
    for (const DicStarKeyIndex::Hit& hit : std::as_const(m_hits))
        addSlot(hit.slot, keySlots);
    if (dollar) addSlot(m_table.dollarStarSlot(), keySlots);
    addSlot(m_table.starSlot(), keySlots);
}

bool DicWordEngine::matches(QStringView first, const QStringList& words, qsizetype q, const Rule& rule)
{
    const qsizetype n = rule.wordCount;
    if (n > 1 && q + n > words.size()) return false;
    const bool caseSensitive = rule.line.isCaseSensitive();
    QStringView group;
    if (n == 1 && !caseSensitive) {
        group = m_lower;
    } else {
        m_group.resize(0);
        if (caseSensitive) m_group += u'$';
        m_group += first;
        for (qsizetype i = 1; i < n; ++i)
            m_group.append(u' ').append(words[q + i]);
        if (caseSensitive) {
            group = m_group;
        } else {
            lowerCasedInto(m_group, m_scratch);
            group = m_scratch;
        }
    }
    group = trimmedRulePart(group);
    const QStringView pattern = rule.line.pattern();
    if (rule.starsOnly) return group == pattern || group == rule.reduced;
    return MatchTemplate(group, pattern);
}

void DicWordEngine::apply(QStringList& words, qsizetype q, const Rule& rule)
{
    const bool caseSensitive = rule.line.isCaseSensitive();
    if (rule.wordCount == 1) {
        if (rule.singleStarsOnly)
            words[q] = rule.line.replacement().toString();
        else
            words[q] = replaceInWord(words[q], m_lower, rule.kind, rule.core, rule.lowerCore,
                                     rule.line.replacement());
        return;
    }
    const QStringList replacements = alignedReplacementWords(rule.words, rule.line.replacement());
    for (qsizetype i = 0; i < rule.words.size(); ++i) {
        QStringView patternWord = rule.words[i];
        // A lone star stands for a word that the rule leaves as it is; made empty, the word would be lost.
        if (!rule.starsOnly && (patternWord == u"*" || patternWord == u"$*")) continue;
        if (i == 0 && caseSensitive) patternWord = patternWord.sliced(1);
        QString& word = words[q + i];
        if (isStarsAndBlanks(patternWord)) {
            word = replacements[i];
            continue;
        }
        const DicWordKind kind = dicWordKind(patternWord);
        const QStringView core = dicWordCore(patternWord);
        QString lowerCore;
        lowerCasedInto(core, lowerCore);
        lowerCasedInto(word, m_scratch);
        // The words after the first are taken lower-cased unless the rule is case-sensitive.
        if (i > 0 && !caseSensitive) word = m_scratch;
        word = replaceInWord(word, m_scratch, kind, core, lowerCore, replacements[i]);
    }
}

bool DicWordEngine::applyRules(QStringList& words, qsizetype q, QList<int>* appliedPlaces)
{
    // Enough for the distinct words of a long book.
    constexpr qsizetype kMostOutcomes = 1 << 20;
    if (const auto known = m_outcomes.constFind(words[q]); known != m_outcomes.constEnd()) {
        // Valid here too unless a phrase rule that did not fit where the word was met fits here.
        const bool valid =
            std::none_of(known->phraseTests.begin(), known->phraseTests.end(),
                         [&](const auto& test) { return matches(test.second, words, q, rule(test.first)); });
        if (valid) {
            words[q] = known->word;
            if (appliedPlaces) appliedPlaces->append(known->places);
            return known->changed;
        }
    }
    const QString before = words[q];
    bool phraseFitted = false;
    const bool changed = applyRulesAfresh(words, q, &phraseFitted);
    if (appliedPlaces) appliedPlaces->append(m_appliedPlaces);
    if (!phraseFitted && m_outcomes.size() < kMostOutcomes)
        m_outcomes.insert(before, {words[q], m_appliedPlaces, m_phraseTests, changed});
    return changed;
}

bool DicWordEngine::applyRulesAfresh(QStringList& words, qsizetype q, bool* phraseFitted)
{
    m_applied.clear();
    m_appliedPlaces.clear();
    m_phraseTests.clear();
    bool any = false;
    for (;;) {
        if (words[q].isEmpty()) break;
        lowerCasedInto(words[q], m_lower);
        const QList<int> places = rulesFor(words[q]);
        if (places.isEmpty()) break;
        bool pass = false;
        for (int place : places) {
            const Rule& current = rule(place);
            const bool phrase = current.wordCount != 1;
            if (phrase) m_phraseTests.append({place, words[q]});
            if (!matches(words[q], words, q, current)) continue;
            if (phrase) *phraseFitted = true;
            const QString& line = current.line.line();
            if (std::any_of(m_applied.begin(), m_applied.end(),
                            [&](int index) { return m_rules[size_t(index)].line.line() == line; }))
                continue;
            apply(words, q, current);
            lowerCasedInto(words[q], m_lower);
            m_applied.append(m_ruleOfPlace[size_t(place)]);
            m_appliedPlaces.append(place);
            pass = true;
        }
        if (!pass) break;
        any = true;
    }
    return any;
}

QList<int> DicWordEngine::rulesFor(const QString& word)
{
    // m_lower holds the word lower-cased.
    m_slots.clear();
    candidateSlots(word, m_lower, &m_slots);
    QList<int> places;
    for (int slot : std::as_const(m_slots)) {
        for (const int* place = m_table.rulesBegin(slot); place != m_table.rulesEnd(slot); ++place) {
            if (m_table.itemLength(*place) <= DicRuleTable::kLongestItem) places.append(*place);
        }
    }
    if (m_sortRules) {
        std::sort(places.begin(), places.end(), [this](int a, int b) {
            const int keyA = m_table.sortKey(a);
            const int keyB = m_table.sortKey(b);
            return keyA != keyB ? keyA < keyB : a < b;
        });
    }
    return places;
}

QString DicWordEngine::replaceInWord(QStringView word, QStringView lowerWord, DicWordKind kind,
                                     QStringView core, QStringView lowerCore, QStringView replacement)
{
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
    result.reserve(word.size() - core.size() + replacement.size() + 1);
    result.append(word.first(at)).append(replacement).append(word.sliced(at + core.size()));

    bool glue = false;
    if (replacement.isEmpty() && !withoutOuterPunctuation(core).isEmpty()) {
        if (kind == DicWordKind::Whole)
            glue = !common::isPunctuation(codePointAt(core, 0));
        else if (kind == DicWordKind::Prefix)
            glue = true;
    }
    if (glue && !result.startsWith(kGlueMark)) result.prepend(kGlueMark);
    return result;
}

} // namespace vocitor::dictionaries
