#include "dictionaries/DicRuleTable.h"

#include "common/CharClasses.h"
#include "common/RuleHashTable.h"
#include "dictionaries/DicRuleLine.h"
#include "dictionaries/DictionarySet.h"

#include <algorithm>
#include <limits>
#include <new>

namespace vocitor::dictionaries {
namespace {

void markLength(std::vector<quint8>& lengths, qsizetype n)
{
    if (qsizetype(lengths.size()) <= n) lengths.resize(size_t(n) + 1, 0);
    lengths[size_t(n)] = 1;
}

void putNumber(char16_t* at, quint32 value)
{
    at[0] = char16_t(value & 0xFFFFu);
    at[1] = char16_t(value >> 16);
}

size_t powerOfTwoAtLeast(size_t n)
{
    size_t size = 16;
    while (size < n)
        size *= 2;
    return size;
}

// MatchTemplate() fits a group to a template that does not end with a star only when the group ends with
// the template's last piece (the text after its last star) and punctuation. So the last character of the
// group that is not punctuation is that of the last piece. A "$" at the start of the group removes the
// template's first character, so the character is taken after it. Unknown (-1) for templates that end with
// a star, for last pieces of punctuation only, and where surrogates make characters of two code units.
int lastCharacterToMatch(QStringView templ)
{
    if (templ.isEmpty() || templ.back() == u'*') return -1;
    const qsizetype from = std::max<qsizetype>(1, templ.lastIndexOf(u'*') + 1);
    for (qsizetype i = templ.size(); i > from; --i) {
        const char16_t c = templ[i - 1].unicode();
        if (QChar::isSurrogate(c)) return -1;
        if (!isPunctuationCode(c)) return c;
    }
    return -1;
}

// The keys while the table is built, in the order they first occur.
struct KeyUnderway
{
    quint32 hash = 0;
    quint32 charsBegin = 0;
    quint32 length = 0;
    quint32 rules = 0;
    qsizetype units = 0;  ///< of its block
    qsizetype cursor = 0; ///< where its next rule goes
};

// A rule read, in a block of its own until it goes to its key's block.
struct RuleUnderway
{
    int key = 0;
    qsizetype begin = 0;
    qsizetype units = 0;
};

} // namespace

DicRuleTable::DicRuleTable(const QStringList& ruleList) : m_ruleList(ruleList)
{
    const qsizetype count = ruleList.size();
    std::vector<KeyUnderway> keys;
    std::vector<char16_t> keyChars;
    common::UninitializedVector<quint64> keyIndex; // hash, key + 1
    keyIndex.assign(powerOfTwoAtLeast(size_t(count) * 2), 0);
    std::vector<RuleUnderway> rules;
    rules.reserve(size_t(count));
    // The rules' blocks, set aside until the keys' blocks are laid out: room for every line with its header
    // and lower-cased core is taken at once, and nothing is zeroed, since every unit is written.
    common::UninitializedVector<char16_t> ruleUnits;
    {
        qsizetype estimate = 0;
        for (const QString& line : ruleList)
            estimate += kRuleHeader + 2 * line.size();
        ruleUnits.reserve(size_t(estimate));
    }
    QString loweredKey;
    QString lowered;

    const auto keyOf = [&](QStringView key, quint32 hash) {
        const size_t mask = keyIndex.size() - 1;
        size_t cell = hash & mask;
        for (; keyIndex[cell] != 0; cell = (cell + 1) & mask) {
            if (quint32(keyIndex[cell] >> 32) != hash) continue;
            const KeyUnderway& known = keys[size_t(quint32(keyIndex[cell])) - 1];
            if (known.length == quint32(key.size()) &&
                std::equal(key.utf16(), key.utf16() + key.size(), keyChars.data() + known.charsBegin))
                return int(quint32(keyIndex[cell])) - 1;
        }
        KeyUnderway& added = keys.emplace_back();
        added.hash = hash;
        added.charsBegin = quint32(keyChars.size());
        added.length = quint32(key.size());
        added.units = kKeyHeader + key.size();
        keyChars.insert(keyChars.end(), key.utf16(), key.utf16() + key.size());
        keyIndex[cell] = (quint64(hash) << 32) | quint32(keys.size());
        return int(keys.size()) - 1;
    };

    for (qsizetype place = 0; place < count; ++place) {
        const QString& listLine = ruleList[place];
        const QStringView fileLine = DicRuleLine::withoutSortPrefix(listLine);
        QStringView line = fileLine;
        if (line.isEmpty()) continue;
        if (line.front() == u'#') {
            if (!line.contains(u"##")) continue;
            line = line.sliced(1);
        }
        qsizetype separatorLength = 0;
        const qsizetype separator =
            DicRuleLine::findSeparator(line, DicRuleLine::Separators::Words, &separatorLength);
        if (separator < 0) continue;
        const QStringView left = line.first(separator);
        const QStringView pattern = trimmedRulePart(left);
        const bool caseSensitive = line.front() == u'$';
        if (pattern.isEmpty() || (pattern.size() == 1 && pattern[0] == u'*')) continue;
        // With the "$" gone nothing would be left to compare, and the rule would hit every word.
        if (caseSensitive && (pattern == u"$" || pattern == u"$*")) continue;

        qsizetype stars = 0;
        qsizetype blanks = 0;
        qsizetype wordEnd = -1;
        qsizetype firstSeparator = -1; // of the table of the rule language, U+0003
        for (qsizetype i = 0; i < pattern.size(); ++i) {
            const char16_t c = pattern[i].unicode();
            if (c > u'*') continue;
            if (c == u'*') {
                ++stars;
            } else if (common::isBlank(c)) {
                ++blanks;
                if (wordEnd < 0) wordEnd = i;
            } else if (c == common::RuleHashTable::kSeparator && firstSeparator < 0) {
                firstSeparator = i;
            }
        }
        if (stars) m_starRules = true;
        if (pattern.size() > 1 && pattern[0] == u'$' && pattern[1] != u'$') m_caseSensitiveRules = true;
        // Most rule lines are written in lower case already.
        const bool lowerAlready = caseSensitive || keepsLowerCase(left);
        QStringView key = pattern.first(wordEnd < 0 ? pattern.size() : wordEnd);
        if (!lowerAlready) {
            lowerCasedInto(key, loweredKey);
            key = loweredKey;
        }
        // The table of the rule language ends a key at U+0003: such a key could never be found. (Lower-casing
        // neither makes nor takes away a U+0003.)
        if (firstSeparator >= 0 && firstSeparator < key.size()) continue;
        const int keyNumber = keyOf(key, hashOf(key));

        // The rule as the engine reads it (see DicRuleLine): the pattern part lower-cased unless the rule
        // is case-sensitive.
        QStringView ruleLine = line;
        if (!lowerAlready) {
            lowerCasedInto(left, lowered);
            if (!sameText(lowered, left)) {
                lowered.append(line.sliced(separator));
                ruleLine = lowered;
            }
        }
        const QStringView rulePattern = ruleLine.sliced(pattern.data() - line.data(), pattern.size());
        char16_t flags = 0;
        if (caseSensitive) flags |= kCaseSensitive;
        if (stars && isStarsAndBlanks(rulePattern)) flags |= kStarsOnly;
        // Weighed as written in the file, with the "#" of an escape.
        const qsizetype escape = line.data() - fileLine.data();
        // DicPatternWeight() without reading the pattern again when the line has no escape.
        int weight = 0;
        if (escape == 0) {
            qsizetype w = pattern.size();
            if (stars + blanks != pattern.size())
                w -= stars +
                     (pattern[0] == u'$' || (pattern.size() > 1 && pattern[0] == u'#' && pattern[1] == u'#'));
            weight = int(std::clamp<qsizetype>(w, 0, 999));
        } else {
            weight = DicPatternWeight(trimmedRulePart(fileLine.first(separator + escape)));
        }
        if (13 + listLine.size() - (line.data() - listLine.data()) <= kLongestItem) flags |= kApplicable;
        quint32 wordCount = 1;
        int endCharacter = -1;
        DicWordKind kind = DicWordKind::Whole;
        QStringView core;
        QString lowerCore;
        if (wordEnd >= 0) {
            flags |= kPhrase;
            wordCount = quint32(blankSeparatedWords(rulePattern).size());
            if (!(flags & kStarsOnly)) endCharacter = lastCharacterToMatch(rulePattern);
        } else {
            const QStringView single = caseSensitive ? rulePattern.sliced(1) : rulePattern;
            if (stars && isStarsAndBlanks(single)) flags |= kSingleStarsOnly;
            kind = dicWordKind(single);
            core = dicWordCore(single);
            if (!keepsLowerCase(core)) {
                lowerCasedInto(core, lowerCore);
                flags |= kOwnLowerCore;
            }
        }

        RuleUnderway& rule = rules.emplace_back();
        rule.key = keyNumber;
        rule.begin = qsizetype(ruleUnits.size());
        rule.units = kRuleHeader + ruleLine.size() + ((flags & kOwnLowerCore) ? lowerCore.size() : 0);
        ruleUnits.resize(ruleUnits.size() + size_t(rule.units));
        char16_t* at = ruleUnits.data() + rule.begin;
        putNumber(at + kPlace, quint32(place));
        putNumber(at + kSize, quint32(rule.units - kRuleHeader));
        at[kSortKey] = char16_t(999 - weight);
        at[kFlags] = flags;
        at[kKind] = char16_t(kind);
        putNumber(at + kLineLength, quint32(ruleLine.size()));
        putNumber(at + kPatternStart, quint32(rulePattern.data() - ruleLine.data()));
        putNumber(at + kPatternLength, quint32(rulePattern.size()));
        putNumber(at + kReplacementStart, quint32(separator + separatorLength));
        putNumber(at + kCoreStart, quint32(core.isNull() ? 0 : core.data() - ruleLine.data()));
        putNumber(at + kCoreLength, quint32(core.size()));
        putNumber(at + kWordCount, wordCount);
        putNumber(at + kEndCharacter, quint32(endCharacter));
        char16_t* chars = std::copy(ruleLine.utf16(), ruleLine.utf16() + ruleLine.size(), at + kRuleHeader);
        if (flags & kOwnLowerCore) std::copy(lowerCore.utf16(), lowerCore.utf16() + lowerCore.size(), chars);
        KeyUnderway& owner = keys[size_t(keyNumber)];
        ++owner.rules;
        owner.units += rule.units;
    }

    // The blocks of the keys, one after the other, after a unit that keeps slot 0 free.
    qsizetype units = 1;
    for (KeyUnderway& key : keys) {
        key.cursor = units;
        units += key.units;
    }
    if (units > std::numeric_limits<int>::max()) throw std::bad_alloc();
    // Every unit is written below: unit 0, then each key's header, characters and rules.
    m_store.resize(size_t(units));
    m_store[0] = 0;
    m_keyCount = int(keys.size());
    // The index of the keys being read becomes the table's: the same cells, the slot instead of the number.
    for (quint64& entry : keyIndex) {
        if (entry != 0)
            entry = (entry & 0xFFFFFFFF00000000u) | quint32(keys[size_t(quint32(entry)) - 1].cursor);
    }
    m_index = std::move(keyIndex);
    size_t keyBits = 4096;
    m_keyBitsShift = 32 - 12;
    while (keyBits < keys.size() * 16) {
        keyBits *= 2;
        --m_keyBitsShift;
    }
    m_keyBits.assign(keyBits / 64, 0);
    for (const KeyUnderway& key : keys) {
        const int slot = int(key.cursor);
        const QStringView text(keyChars.data() + key.charsBegin, key.length);
        char16_t* at = m_store.data() + slot;
        putNumber(at, key.length);
        putNumber(at + 2, key.rules);
        std::copy(text.utf16(), text.utf16() + text.size(), at + kKeyHeader);
        const quint32 bit = key.hash >> m_keyBitsShift;
        m_keyBits[bit >> 6] |= quint64(1) << (bit & 63);
        markLength(m_keyLengths, text.size());
        const bool stars = std::find(text.begin(), text.end(), u'*') != text.end();
        if (text.front() == u'$') {
            markLength(m_dollarKeyLengths, text.size());
            if (!stars) markLength(m_dollarWordKeyLengths, text.size());
        }
        if (text == u"$*")
            m_dollarStarSlot = slot;
        else if (text == u"*")
            m_starSlot = slot;
        else if (stars)
            m_starKeys.add(text, slot);
    }
    for (KeyUnderway& key : keys)
        key.cursor += kKeyHeader + key.length;
    for (const RuleUnderway& rule : rules) {
        KeyUnderway& key = keys[size_t(rule.key)];
        std::copy(ruleUnits.data() + rule.begin, ruleUnits.data() + rule.begin + rule.units,
                  m_store.data() + key.cursor);
        key.cursor += rule.units;
    }
}

qsizetype DicRuleTable::memoryBytes() const
{
    return qsizetype(sizeof(*this) + m_store.size() * sizeof(char16_t) + m_index.size() * sizeof(quint64) +
                     m_keyBits.size() * sizeof(quint64) + m_keyLengths.size() + m_dollarKeyLengths.size() +
                     m_dollarWordKeyLengths.size()) +
           m_starKeys.memoryBytes();
}

int DicRuleTable::findHashed(quint32 hash, QStringView first, QStringView rest) const
{
    const quint32 bit = hash >> m_keyBitsShift;
    if (!((m_keyBits[bit >> 6] >> (bit & 63)) & 1)) return -1;
    const size_t mask = m_index.size() - 1;
    const qsizetype length = first.size() + rest.size();
    for (size_t cell = hash & mask;; cell = (cell + 1) & mask) {
        const quint64 entry = m_index[cell];
        if (entry == 0) return -1;
        if (quint32(entry >> 32) != hash) continue;
        const int slot = int(quint32(entry));
        if (number(slot) != quint32(length)) continue;
        const char16_t* chars = m_store.data() + slot + kKeyHeader;
        if (std::equal(first.utf16(), first.utf16() + first.size(), chars) &&
            std::equal(rest.utf16(), rest.utf16() + rest.size(), chars + first.size()))
            return slot;
    }
}

void DicRuleTable::prefetchKey(quint32 hash) const
{
    const quint32 bit = hash >> m_keyBitsShift;
    if (!((m_keyBits[bit >> 6] >> (bit & 63)) & 1)) return;
    const size_t mask = m_index.size() - 1;
    for (size_t cell = hash & mask;; cell = (cell + 1) & mask) {
        const quint64 entry = m_index[cell];
        if (entry == 0) return;
        if (quint32(entry >> 32) != hash) continue;
        const char16_t* block = m_store.data() + quint32(entry);
        __builtin_prefetch(block);
        __builtin_prefetch(block + 32); // the first rule's line
        return;
    }
}

int DicRuleTable::find(QStringView key) const
{
    if (!hasKeyOfLength(key.size())) return -1;
    return findHashed(hashOf(key), key, {});
}

int DicRuleTable::findDollar(QStringView rest) const
{
    if (!hasDollarKeyOfLength(rest.size() + 1)) return -1;
    static constexpr char16_t dollar[] = u"$";
    const QStringView first(dollar, 1);
    return findHashed(finished(hashFrom(hashStep(kHashSeed, u'$'), rest)), first, rest);
}

DicRuleTable::Rule DicRuleTable::rule(int id) const
{
    const char16_t* at = m_store.data() + id;
    const char16_t flags = at[kFlags];
    Rule rule;
    rule.place = int(number(id + kPlace));
    rule.sortKey = at[kSortKey];
    rule.applicable = flags & kApplicable;
    rule.line = QStringView(at + kRuleHeader, qsizetype(number(id + kLineLength)));
    rule.pattern = rule.line.sliced(number(id + kPatternStart), number(id + kPatternLength));
    rule.replacement = rule.line.sliced(number(id + kReplacementStart));
    rule.caseSensitive = flags & kCaseSensitive;
    rule.starsOnly = flags & kStarsOnly;
    rule.phrase = flags & kPhrase;
    rule.wordCount = number(id + kWordCount);
    rule.endCharacter = int(number(id + kEndCharacter));
    rule.singleStarsOnly = flags & kSingleStarsOnly;
    rule.kind = DicWordKind(at[kKind]);
    rule.core = rule.line.sliced(number(id + kCoreStart), number(id + kCoreLength));
    rule.lowerCore = (flags & kOwnLowerCore)
                         ? QStringView(rule.line.utf16() + rule.line.size(), rule.core.size())
                         : rule.core;
    return rule;
}

QStringList DicRuleTable::items(QStringView key) const
{
    QStringList items;
    const int slot = find(key);
    if (slot < 0) return items;
    int id = firstRule(slot);
    for (int i = 0; i < ruleCount(slot); ++i, id = nextRule(id)) {
        QString item =
            QStringLiteral("%1%2 ").arg(sortKey(id), 3, 10, QChar(u'0')).arg(place(id), 9, 10, QChar(u'0'));
        items.append(item.append(rule(id).line));
    }
    return items;
}

} // namespace vocitor::dictionaries
