/*
 * Applies a dictionary's rules word by word to a tokenized text and remembers each distinct word's
 * result. applyRules first looks the word up in an open-addressed index of outcomes, and reuses a
 * stored outcome unless a phrase rule that failed when it was made fits here. Otherwise
 * applyRulesAfresh runs passes: rulesFor gathers candidate rules from the keys found in the word,
 * matches tests each one against the word and its following words, and apply rewrites them. New
 * word texts are stored by keep in blocks. lookAhead prefetches hashes and index cells for words a
 * few positions ahead.
 */
#include "dictionaries/DicWordEngine.h"

#include "common/CharClasses.h"
#include "dictionaries/DicWordSteps.h"
#include "dictionaries/MatchTemplate.h"

#include <algorithm>
#include <cstring>

namespace vocitor::dictionaries {
namespace {

// Adds a found slot once; negative values mean no key was found.
void addSlot(int slot, std::vector<int>* keySlots)
{
    if (slot >= 0 && std::find(keySlots->begin(), keySlots->end(), slot) == keySlots->end())
        keySlots->push_back(slot);
}

// Same memory and length, not merely equal text; tells a buffer view apart from the word it came
// from.
bool sameView(QStringView a, QStringView b)
{
    return a.data() == b.data() && a.size() == b.size();
}

// Whether `needle` occurs in `line`, unit by unit. Mostly it is the same line, tried again in a later pass.
bool containsLine(QStringView line, QStringView needle)
{
    // Identical views skip the scan.
    if (sameView(line, needle)) return true;
    const qsizetype n = needle.size();
    if (n > line.size()) return false;
    // An empty needle is in every line.
    if (n == 0) return true;
    const char16_t* const units = needle.utf16();
    const char16_t* const last = line.utf16() + (line.size() - n);
    for (const char16_t* at = line.utf16(); at <= last; ++at) {
        // Naive scan: the first unit is compared, then the rest.
        if (*at == units[0] && std::equal(units + 1, units + n, at + 1)) return true;
    }
    return false;
}

// Enough for the distinct words of a long book.
constexpr qsizetype kMostOutcomes = 1 << 20;
// Units per block of kept text.
constexpr qsizetype kBlockSize = 1 << 16;

} // namespace

DicWordEngine::DicWordEngine(const DicRuleTable& table, bool sortRules)
    : m_table(table), m_sortRules(sortRules)
{
}

// Copies text into an append-only block so the view outlives the reused buffers it often comes
// from. keep only adds blocks, so earlier views stay valid. When the text does not fit, a new
// block of kBlockSize units, or more for a longer text, is started and the rest of the old block
// is left unused.
QStringView DicWordEngine::keep(QStringView text)
{
    if (text.isEmpty()) return {};
    if (text.size() > m_left) {
        const qsizetype size = std::max(kBlockSize, text.size());
        m_blocks.push_back(std::make_unique<char16_t[]>(size_t(size)));
        m_free = m_blocks.back().get();
        m_left = size;
    }
    char16_t* kept = m_free;
    std::memcpy(kept, text.utf16(), size_t(text.size()) * sizeof(char16_t));
    m_free += text.size();
    m_left -= text.size();
    return QStringView(kept, text.size());
}

void DicWordEngine::candidateSlots(QStringView word, QStringView lower, std::vector<int>* keySlots,
                                   bool ordered)
{
    const bool dollar = m_table.hasCaseSensitiveRules();
    const qsizetype length = word.size();
    const QStringView core = withoutOuterPunctuation(word);
    const qsizetype coreStart = core.data() - word.data();
    const qsizetype coreEnd = coreStart + core.size();
    // A stretch without stars can only be a "$" key without them.
    const bool starless = dollar && std::find(word.begin(), word.end(), u'*') == word.end();
    // Every substring covering the whole core is tried, longest first, for lengths the table has
    // keys for; a "$" key counts its "$", hence n + 1. For "(cat)," with core at 1..4, n 6 tries
    // "(cat),", n 5 tries "(cat)" and "cat),", n 4 tries "(cat" and "cat)", and n 3 tries "cat".
    for (qsizetype n = length; n >= core.size(); --n) {
        const bool plainLength = m_table.hasKeyOfLength(n);
        const bool dollarLength = dollar && m_table.hasDollarKeyOfLength(n + 1, starless);
        if (!plainLength && !dollarLength) continue;
        // With an empty core, every substring of each length is tried.
        const qsizetype first = core.isEmpty() ? 0 : std::max<qsizetype>(0, coreEnd - n);
        const qsizetype last = core.isEmpty() ? length - n : std::min(coreStart, length - n);
        for (qsizetype start = first; start <= last; ++start) {
            // Dollar keys are looked up in the word as written, plain keys in its lower-cased
            // form.
            if (dollarLength) addSlot(m_table.findDollar(word.sliced(start, n)), keySlots);
            if (plainLength) addSlot(m_table.find(lower.sliced(start, n)), keySlots);
        }
    }
    if (!m_table.hasStarRules()) return;

    m_hits.clear();
    m_table.starKeys().find(word, lower, dollar, &m_hits);
    // Without rule sorting, the slot order becomes the rule order: longer key hits first, then
    // earlier starts, then by form.
    if (ordered) {
        std::sort(m_hits.begin(), m_hits.end(),
                  [](const DicStarKeyIndex::Hit& a, const DicStarKeyIndex::Hit& b) {
                      if (a.length != b.length) return a.length > b.length;
                      if (a.start != b.start) return a.start < b.start;
                      return a.form < b.form;
                  });
    }
    for (const DicStarKeyIndex::Hit& hit : m_hits)
        addSlot(hit.slot, keySlots);
    // The general star slots come last, after every key found in the word.
    if (dollar) addSlot(m_table.dollarStarSlot(), keySlots);
    addSlot(m_table.starSlot(), keySlots);
}

bool DicWordEngine::matches(QStringView first, const Words& words, qsizetype q,
                            const DicRuleTable::Rule& rule)
{
    const bool caseSensitive = rule.caseSensitive;
    QStringView group;
    // A single-word rule that ignores case is tested on m_lower, so m_lower must hold the current
    // word lower-cased; first is not read then.
    if (!rule.phrase && !caseSensitive) {
        group = m_lower;
    } else {
        const qsizetype n = rule.wordCount;
        // A phrase needs its n words from q on; with too few left it cannot match.
        if (n > 1 && q + n > qsizetype(words.size())) return false;
        if (rule.endCharacter >= 0) {
            // Most phrases are told apart by the end of their last word, before the group is made.
            const QStringView last = words[size_t(q + n - 1)];
            // Trailing units up to 0x20 are stripped, then trailing punctuation. A surrogate or an
            // emptied word skips the check instead of rejecting the rule.
            qsizetype i = last.size();
            while (i > 0 && last[i - 1].unicode() <= 0x20)
                --i;
            while (i > 0 && !last[i - 1].isSurrogate() && isPunctuationCode(last[i - 1].unicode()))
                --i;
            if (i > 0 && !last[i - 1].isSurrogate()) {
                const char16_t c = last[i - 1].unicode();
                if ((caseSensitive ? c : lowerCasedUnit(c)) != rule.endCharacter) return false;
            }
        }
        // The group is built as an optional "$", then first, then each following word after one
        // blank; resize(0) keeps the buffer's capacity for the next rule.
        m_group.resize(0);
        if (caseSensitive) m_group += u'$';
        m_group += first;
        for (qsizetype i = 1; i < n; ++i)
            m_group.append(u' ').append(words[size_t(q + i)]);
        if (caseSensitive) {
            group = m_group;
        } else {
            lowerCasedInto(m_group, m_scratch);
            group = m_scratch;
        }
    }
    group = trimmedRulePart(group);
    const QStringView pattern = rule.pattern;
    // Star-only patterns are compared as text, also against starReducedView of the pattern,
    // without the template matcher.
    if (rule.starsOnly) return sameText(group, pattern) || sameText(group, starReducedView(pattern));
    return MatchTemplate(group, pattern);
}

void DicWordEngine::apply(Words& words, qsizetype q, const DicRuleTable::Rule& rule)
{
    const bool caseSensitive = rule.caseSensitive;
    if (!rule.phrase) {
        // A rule of only stars makes the word the replacement text as it is.
        if (rule.singleStarsOnly) {
            words[size_t(q)] = rule.replacement;
        } else {
            const QStringView word = words[size_t(q)];
            const QStringView result = replaceInWord(word, m_lower, rule.kind, rule.core, rule.lowerCore,
                                                     rule.replacement, m_buffer);
            // A changed word lives in m_buffer, which the next call overwrites, so it is copied
            // into a kept block.
            if (!sameView(result, word)) words[size_t(q)] = keep(result);
        }
        return;
    }
    const QList<QStringView> patternWords = blankSeparatedWords(rule.pattern);
    const QStringList replacements = alignedReplacementWords(patternWords, rule.replacement);
    QString lowerCore;
    for (qsizetype i = 0; i < patternWords.size(); ++i) {
        QStringView patternWord = patternWords[i];
        // A lone star stands for a word that the rule leaves as it is; made empty, the word would be lost.
        if (!rule.starsOnly && (patternWord == u"*" || patternWord == u"$*")) continue;
        // The "$" of a case-sensitive rule sits on its first word only.
        if (i == 0 && caseSensitive) patternWord = patternWord.sliced(1);
        // apply is only reached after matches accepted the rule, and matches checked that the
        // phrase's words exist from q on.
        QStringView& word = words[size_t(q + i)];
        // A pattern word of only stars replaces the text word outright.
        if (isStarsAndBlanks(patternWord)) {
            word = keep(replacements[i]);
            continue;
        }
        const DicWordKind kind = dicWordKind(patternWord);
        const QStringView core = dicWordCore(patternWord);
        lowerCasedInto(core, lowerCore);
        lowerCasedInto(word, m_scratch);
        // The words after the first are taken lower-cased unless the rule is case-sensitive.
        const QStringView source = i > 0 && !caseSensitive ? QStringView(m_scratch) : word;
        // With the lower-cased scratch as source, the result differs from word even when the core
        // is absent, so such a word is stored lower-cased.
        const QStringView result =
            replaceInWord(source, m_scratch, kind, core, lowerCore, replacements[i], m_buffer);
        if (!sameView(result, word)) word = keep(result);
    }
}

namespace {

// An index entry holds the hash's top 12 bits as a tag in its high bits and the outcome's number
// plus one in its low 20 bits; 0 marks an empty cell.
constexpr quint32 kIndexBits = 20;
constexpr quint32 kIndexMask = (1u << kIndexBits) - 1;

} // namespace

void DicWordEngine::reserve(qsizetype words)
{
    // Texts have about one distinct word in three or four.
    const qsizetype outcomes = std::min<qsizetype>(kMostOutcomes, words / 3 + 16);
    m_outcomes.reserve(size_t(outcomes));
    // For example, 30000 words give 10016 outcomes and an index of 32768 cells, at most half full.
    size_t size = 1024;
    while (size < size_t(outcomes) * 2)
        size *= 2;
    // assign clears the index, so it is only sized while no outcome exists, and it is never
    // shrunk.
    if (m_outcomes.empty() && size > m_outcomeIndex.size()) m_outcomeIndex.assign(size, 0);
}

// Linear probing from the hash's low bits; the size is a power of two and kept at most half full,
// so a free cell exists.
void DicWordEngine::placeOutcome(quint32 hash, int index)
{
    const size_t mask = m_outcomeIndex.size() - 1;
    size_t cell = hash & mask;
    while (m_outcomeIndex[cell] != 0)
        cell = (cell + 1) & mask;
    m_outcomeIndex[cell] = ((hash >> kIndexBits) << kIndexBits) | quint32(index + 1);
}

// Probes like placeOutcome until an empty cell. A tag match is confirmed by the full hash and the
// text before rules, as different words can share a tag and a cell.
int DicWordEngine::findOutcome(quint32 hash, QStringView word) const
{
    if (m_outcomeIndex.empty()) return -1;
    const size_t mask = m_outcomeIndex.size() - 1;
    const quint32 tag = hash >> kIndexBits;
    for (size_t cell = hash & mask;; cell = (cell + 1) & mask) {
        const quint32 entry = m_outcomeIndex[cell];
        if (entry == 0) return -1;
        if ((entry >> kIndexBits) != tag) continue;
        const int index = int(entry & kIndexMask) - 1;
        const Outcome& outcome = m_outcomes[size_t(index)];
        if (outcome.hash == hash && sameText(outcome.beforeView(), word)) return index;
    }
}

void DicWordEngine::remember(quint32 hash, QStringView before, QStringView after, bool changed, int known)
{
    const int index = int(m_outcomes.size());
    // The index holds 20 bits of an outcome's number; words past that are simply worked out again.
    if (quint32(index + 1) > kIndexMask) return;
    Outcome& outcome = m_outcomes.emplace_back();
    outcome.word = after.utf16();
    outcome.wordSize = qint32(after.size());
    outcome.beforeSize = qint32(before.size());
    // Texts up to kInlineWord units are copied into the record; longer ones are referenced where
    // they stand, so they must stay valid.
    if (before.size() <= kInlineWord)
        std::copy(before.utf16(), before.utf16() + before.size(), outcome.before.chars);
    else
        outcome.before.data = before.utf16();
    outcome.hash = hash;
    outcome.changed = changed;
    // This word's applied places and phrase tests are copied into shared flat arrays, addressed by
    // begin and count.
    outcome.placesBegin = qint32(m_outcomePlaces.size());
    outcome.placesCount = qint32(m_appliedPlaces.size());
    m_outcomePlaces.insert(m_outcomePlaces.end(), m_appliedPlaces.begin(), m_appliedPlaces.end());
    outcome.testsBegin = qint32(m_outcomeTests.size());
    outcome.testsCount = qint32(m_phraseTests.size());
    m_outcomeTests.insert(m_outcomeTests.end(), m_phraseTests.begin(), m_phraseTests.end());

    if (known >= 0) {
        // The word's outcome is replaced.
        const size_t mask = m_outcomeIndex.size() - 1;
        size_t cell = hash & mask;
        // The old entry has the same hash, so probing from the same cell reaches it. Only its
        // number is swapped, keeping the tag, and the old record stays in m_outcomes unindexed.
        while ((m_outcomeIndex[cell] & kIndexMask) != quint32(known + 1))
            cell = (cell + 1) & mask;
        m_outcomeIndex[cell] = (m_outcomeIndex[cell] & ~kIndexMask) | quint32(index + 1);
        return;
    }
    ++m_distinctWords;
    // Growth keeps at most one entry per two cells; an index never reserved grows to 1024 cells
    // here before the first placement.
    if (size_t(m_distinctWords) * 2 > m_outcomeIndex.size()) {
        const std::vector<quint32> old = std::move(m_outcomeIndex);
        m_outcomeIndex.assign(std::max<size_t>(1024, old.size() * 2), 0);
        // Entries are placed again by their outcome's full hash, because the cell depends on the
        // index size.
        for (const quint32 entry : old) {
            if (entry != 0)
                placeOutcome(m_outcomes[size_t((entry & kIndexMask) - 1)].hash, int(entry & kIndexMask) - 1);
        }
    }
    placeOutcome(hash, index);
}

// Two-stage prefetch. For the word kFetchDistance ahead, its hashes go into a ring of kAhead
// entries and its index cell is fetched. When it is kKeyDistance ahead, the stored entry fetches
// its outcome record or its key block.
void DicWordEngine::lookAhead(const Words& words, qsizetype q)
{
    const qsizetype total = qsizetype(words.size());
    if (const qsizetype far = q + kFetchDistance; far < total) {
        // The hash of the word, and of its core as a key when the word looks written in lower case (a
        // wrong guess only fetches memory for nothing). The outcome's index cell and the key's cells
        // are fetched.
        const QStringView word = words[size_t(far)];
        Ahead& ahead = m_ahead[far % kAhead];
        ahead.data = word.utf16();
        ahead.size = word.size();
        // Empty and very long words are marked with size -1 and hashed only when reached.
        if (word.isEmpty() || word.size() >= kLongWord) {
            ahead.size = -1;
        } else {
            const char16_t* chars = word.utf16();
            qsizetype coreEnd = word.size();
            // Only ASCII punctuation is stripped from the end, and at least one unit is kept.
            while (coreEnd > 1 && chars[coreEnd - 1] < 0x80 && isPunctuationCode(chars[coreEnd - 1]))
                --coreEnd;
            // The whole word's hash continues from the core's hash state, so one pass gives both.
            quint32 state = DicRuleTable::hashFrom(DicRuleTable::kHashSeed, word.first(coreEnd));
            ahead.keyHash = DicRuleTable::finished(state);
            ahead.hash = coreEnd == word.size()
                             ? ahead.keyHash
                             : DicRuleTable::finished(DicRuleTable::hashFrom(state, word.sliced(coreEnd)));
            // A capital Latin or Russian letter (Ё included) first: the key is another one.
            const char16_t first = chars[0];
            const bool capital = (first >= u'A' && first <= u'Z') || (first >= 0x0401 && first <= 0x042F);
            // The key is only fetched when the table has keys of the core's length.
            ahead.key = !capital && m_table.hasKeyOfLength(coreEnd);
            if (!m_outcomeIndex.empty())
                __builtin_prefetch(m_outcomeIndex.data() + (ahead.hash & (m_outcomeIndex.size() - 1)));
            if (ahead.key) m_table.prefetchIndex(ahead.keyHash);
        }
    }
    if (const qsizetype near = q + kKeyDistance; near < total) {
        // The cells fetched before are at hand now: the outcome of a word met before is fetched, or for a
        // new word the block of its key.
        const QStringView word = words[size_t(near)];
        const Ahead& ahead = m_ahead[near % kAhead];
        // The ring entry may have been overwritten or belong to another view; then nothing is
        // fetched.
        if (ahead.size < 0 || ahead.data != word.utf16() || ahead.size != word.size()) return;
        if (!m_outcomeIndex.empty()) {
            const size_t mask = m_outcomeIndex.size() - 1;
            const quint32 tag = ahead.hash >> kIndexBits;
            for (size_t cell = ahead.hash & mask;; cell = (cell + 1) & mask) {
                const quint32 entry = m_outcomeIndex[cell];
                if (entry == 0) break;
                if ((entry >> kIndexBits) == tag) {
                    // Only the tag is compared here, so a false match fetches a record for
                    // nothing.
                    __builtin_prefetch(m_outcomes.data() + (entry & kIndexMask) - 1);
                    return;
                }
            }
        }
        if (ahead.key) m_table.prefetchKey(ahead.keyHash);
    }
}

quint32 DicWordEngine::hashOfWord(QStringView word, qsizetype q) const
{
    // The hash taken ahead is that of the same characters when the view is the same: the text and the
    // words the engine keeps do not change during a run.
    const Ahead& ahead = m_ahead[q % kAhead];
    if (ahead.size >= 0 && ahead.data == word.utf16() && ahead.size == word.size()) return ahead.hash;
    return DicRuleTable::hashOf(word);
}

// Sets words[q] to the result of all rules that apply and returns whether it changed; the places
// of the applied rules are appended to appliedPlaces when it is given.
bool DicWordEngine::applyRules(Words& words, qsizetype q, std::vector<int>* appliedPlaces)
{
    const QStringView before = words[size_t(q)];
    const quint32 hash = hashOfWord(before, q);
    const int known = findOutcome(hash, before);
    if (known >= 0) {
        const Outcome& outcome = m_outcomes[size_t(known)];
        // Valid here too unless a phrase rule that did not fit where the word was met fits here.
        bool valid = true;
        // Each test is a phrase rule tried on the word when the outcome was made. None fitted
        // then, since outcomes with a fitting phrase are not stored, so one fitting now means the
        // neighbouring words differ.
        for (int t = outcome.testsBegin, end = t + outcome.testsCount; t < end && valid; ++t) {
            const PhraseTest& test = m_outcomeTests[size_t(t)];
            valid = !matches(test.first, words, q, m_table.rule(test.rule));
        }
        if (valid) {
            ++m_counts.wordsReused;
            // The stored result replaces the word without running any rule.
            words[size_t(q)] = QStringView(outcome.word, outcome.wordSize);
            if (appliedPlaces)
                appliedPlaces->insert(appliedPlaces->end(), m_outcomePlaces.begin() + outcome.placesBegin,
                                      m_outcomePlaces.begin() + outcome.placesBegin + outcome.placesCount);
            return outcome.changed;
        }
    }
    bool phraseFitted = false;
    const bool changed = applyRulesAfresh(words, q, &phraseFitted);
    if (appliedPlaces)
        appliedPlaces->insert(appliedPlaces->end(), m_appliedPlaces.begin(), m_appliedPlaces.end());
    // A word where a phrase rule fitted depends on its neighbours and is not remembered; known >=
    // 0 makes the failed outcome be replaced.
    if (!phraseFitted && m_distinctWords < kMostOutcomes)
        remember(hash, before, words[size_t(q)], changed, known);
    return changed;
}

// Runs passes over the rules found for the current word until a pass applies none, the word is
// empty or no rule is found. A rule's line contains itself, so each rule is applied at most once
// per word and the passes end.
bool DicWordEngine::applyRulesAfresh(Words& words, qsizetype q, bool* phraseFitted)
{
    m_appliedLines.clear();
    m_appliedPlaces.clear();
    m_phraseTests.clear();
    bool any = false;
    // m_lower follows the word through every rule applied.
    lowerCasedInto(words[size_t(q)], m_lower);
    for (;;) {
        if (words[size_t(q)].isEmpty()) break;
        rulesFor(words[size_t(q)]);
        if (m_candidates.empty()) break;
        bool pass = false;
        // The rules of this pass stay in m_candidates: nothing below looks up rules again.
        for (const Candidate& candidate : m_candidates) {
            const DicRuleTable::Rule current = m_table.rule(candidate.id);
            ++m_counts.rulesTried;
            // Every phrase rule tried is recorded, fitted or not, so a reused outcome can be
            // checked against it.
            if (current.phrase) m_phraseTests.push_back({candidate.id, words[size_t(q)]});
            if (!matches(words[size_t(q)], words, q, current)) continue;
            if (current.phrase) *phraseFitted = true;
            // A rule is skipped when its line is part of a line applied before, not only the same line:
            // stress dictionaries pair "*X=Y" with "X=Y", and the word must not get Y twice.
            if (std::find_if(m_appliedLines.begin(), m_appliedLines.end(), [&](QStringView line) {
                    return containsLine(line, current.line);
                }) != m_appliedLines.end())
                continue;
            // Later candidates of this pass, found for the old word, are still tried on the
            // changed one; the next pass looks up rules for the new word.
            apply(words, q, current);
            ++m_counts.rulesApplied;
            // m_lower must follow the new word for the matches of later rules.
            lowerCasedInto(words[size_t(q)], m_lower);
            m_appliedLines.push_back(current.line);
            m_appliedPlaces.push_back(current.place);
            pass = true;
        }
        if (!pass) break;
        any = true;
    }
    return any;
}

void DicWordEngine::rulesFor(QStringView word)
{
    // m_lower holds the word lower-cased.
    m_slots.clear();
    candidateSlots(word, m_lower, &m_slots, !m_sortRules);
    m_counts.keysFound += qsizetype(m_slots.size());
    m_candidates.clear();
    for (const int slot : m_slots) {
        int id = m_table.firstRule(slot);
        // Each slot heads a chain of ruleCount rules linked by nextRule; rules that are not
        // applicable are dropped.
        for (int i = m_table.ruleCount(slot); i > 0; --i, id = m_table.nextRule(id)) {
            if (m_table.isApplicable(id))
                m_candidates.push_back({m_table.sortKey(id), m_table.place(id), id});
        }
    }
    // With sorting, candidates go by sort key and then place; otherwise they keep the slot order
    // from candidateSlots.
    if (m_sortRules && m_candidates.size() > 1) {
        std::sort(m_candidates.begin(), m_candidates.end(), [](const Candidate& a, const Candidate& b) {
            return a.sortKey != b.sortKey ? a.sortKey < b.sortKey : a.place < b.place;
        });
    }
}

// Positions found in lowerWord are used to slice word. The result is either word itself, when the
// core is absent, or a view of buffer that the next call overwrites.
QStringView DicWordEngine::replaceInWord(QStringView word, QStringView lowerWord, DicWordKind kind,
                                         QStringView core, QStringView lowerCore, QStringView replacement,
                                         QString& buffer)
{
    if (kind == DicWordKind::Infix) {
        qsizetype at = indexOfIn(lowerWord, lowerCore);
        if (at < 0) return word;
        buffer.resize(0);
        qsizetype from = 0;
        // Infix replaces every non-overlapping occurrence; core "an" replaced by "X" in "banana"
        // gives "bXaXa".
        for (; at >= 0; from = at + core.size(), at = indexOfIn(lowerWord, lowerCore, from))
            buffer.append(word.sliced(from, at - from)).append(replacement);
        buffer.append(word.sliced(from));
        return buffer;
    }
    const qsizetype at =
        kind == DicWordKind::Suffix ? lastIndexOfIn(lowerWord, lowerCore) : indexOfIn(lowerWord, lowerCore);
    if (at < 0) return word;
    bool glue = false;
    // An emptied prefix, or an emptied whole word whose core does not start with punctuation, gets
    // the glue mark in front; a core of only punctuation never does.
    if (replacement.isEmpty() && !withoutOuterPunctuation(core).isEmpty()) {
        if (kind == DicWordKind::Whole)
            glue = !common::isPunctuation(codePointAt(core, 0));
        else if (kind == DicWordKind::Prefix)
            glue = true;
    }
    // The word before the match, the replacement, the word after it; the glue mark first unless the result
    // begins with one anyway.
    const QStringView after = word.sliced(at + core.size());
    if (glue) {
        // The result's first character is the word's when the match is not at the start, else the
        // replacement's, else that of the text after the match.
        const QChar first = at > 0                   ? word.front()
                            : !replacement.isEmpty() ? replacement.front()
                            : !after.isEmpty()       ? after.front()
                                                     : QChar();
        if (first == kGlueMark) glue = false;
    }
    // The result is built in place at its final size: glue, the text before the match, the
    // replacement, then the text after. Removing prefix "un" from "undo" gives the glue mark
    // followed by "do".
    buffer.resize((glue ? 1 : 0) + at + replacement.size() + after.size());
    char16_t* out = reinterpret_cast<char16_t*>(buffer.data());
    if (glue) *out++ = kGlueMark.unicode();
    out = std::copy(word.utf16(), word.utf16() + at, out);
    out = std::copy(replacement.utf16(), replacement.utf16() + replacement.size(), out);
    std::copy(after.utf16(), after.utf16() + after.size(), out);
    return buffer;
}

} // namespace vocitor::dictionaries
