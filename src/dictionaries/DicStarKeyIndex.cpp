/*
 * Files each star key of the rule table under the cores its forms leave, then reports, for a text
 * word, every stretch that equals a filed core. add() fills a node list, a character pool and an
 * open-addressed index, and also records how cores begin in three groups: lower forms, "$" forms,
 * and "$" forms that lower-casing leaves as they are. find() walks every start of the word and
 * tests a group's bit sets before hashing a stretch. The hash grows one character at a time, so
 * each extra length costs one step. All add() calls must come before any find(), which only reads.
 */
#include "dictionaries/DicStarKeyIndex.h"

#include "common/LowerCase.h"
#include "dictionaries/DicPattern.h"
#include "dictionaries/DicRuleTable.h"

#include <algorithm>

namespace vocitor::dictionaries {
namespace {

// True when lower-casing leaves the core unchanged. Forms matched against the lower-cased word
// take only such cores, since no other core could ever equal a stretch.
bool keepsCase(QStringView core)
{
    return common::lowerCased(core) == core;
}

} // namespace

// Counts only the storage of the vectors. A bit set never made counts zero.
qsizetype DicStarKeyIndex::memoryBytes() const
{
    const auto bits = [](const Bits& b) { return qsizetype(b.words.size() * sizeof(quint64)); };
    const auto group = [&](const Group& g) {
        return bits(g.singles) + bits(g.pairs) + bits(g.triples) + qsizetype(g.lengths.size());
    };
    return qsizetype(m_nodes.size() * sizeof(Node) + m_chars.size() * sizeof(char16_t) +
                     m_index.size() * sizeof(quint64)) +
           bits(m_hashBits) + group(m_lower) + group(m_dollar) + group(m_dollarLower);
}

void DicStarKeyIndex::add(QStringView key, int slot)
{
    const bool leadingStar = key.startsWith(u'*');
    const bool trailingStar = key.endsWith(u'*');
    const bool dollarStar = key.startsWith(u"$*");
    const bool dollar = key.startsWith(u'$');
    const qsizetype n = key.size();

    // Each test below stands alone, so one key can be filed under several forms. For example,
    // "$*кот*" (n 6) gives DollarInfix "кот", DollarPrefix "*кот", Prefix "$*кот" and DollarSuffix
    // "кот*".
    if (dollarStar && trailingStar && n >= 4) file(key.sliced(2, n - 3), DollarInfix, slot);
    if (leadingStar && trailingStar && n >= 3 && keepsCase(key.sliced(1, n - 2)))
        file(key.sliced(1, n - 2), Infix, slot);
    if (dollar && trailingStar && n >= 3) file(key.sliced(1, n - 2), DollarPrefix, slot);
    if (trailingStar && n >= 2 && keepsCase(key.first(n - 1))) file(key.first(n - 1), Prefix, slot);
    if (dollarStar && n >= 3) file(key.sliced(2), DollarSuffix, slot);
    if (leadingStar && n >= 2 && keepsCase(key.sliced(1))) file(key.sliced(1), Suffix, slot);
}

// Records where a core begins: one bit for a core of one character, one for a core of two, and for
// longer cores a bit for the first three characters plus a flag for the length. longest == 0 marks
// an empty group, so the first core creates all three sets.
void DicStarKeyIndex::Group::add(QStringView core)
{
    const char16_t* c = core.utf16();
    if (longest == 0) {
        singles.words.assign(0x10000 / 64, 0);
        pairs.words.assign(0x10000 / 64, 0);
        triples.words.assign(0x10000 / 64, 0);
    }
    if (core.size() == 1) {
        singles.set(c[0]);
        anySingle = true;
    } else if (core.size() == 2) {
        pairs.set(pair(c[0], c[1]));
        anyPair = true;
    } else {
        triples.set(triple(c[0], c[1], c[2]));
        anyLonger = true;
        if (qsizetype(lengths.size()) <= core.size()) lengths.resize(size_t(core.size()) + 1, 0);
        lengths[size_t(core.size())] = 1;
    }
    longest = std::max(longest, core.size());
}

// Linear probing from hash & mask. A cell matches when the hash in its high half agrees, then the
// length, then the characters. Stops with -1 at the first empty cell. The index must not be empty,
// and file() keeps it at most half full, so the loop always ends.
int DicStarKeyIndex::node(quint32 hash, QStringView core) const
{
    const size_t mask = m_index.size() - 1;
    const quint64 high = quint64(hash) << 32;
    for (size_t cell = hash & mask;; cell = (cell + 1) & mask) {
        const quint64 entry = m_index[cell];
        if (entry == 0) return -1;
        if ((entry & ~quint64(0xFFFFFFFFu)) != high) continue;
        const int index = int(quint32(entry)) - 1;
        const Node& found = m_nodes[size_t(index)];
        if (found.length == quint32(core.size()) &&
            std::equal(core.utf16(), core.utf16() + core.size(), m_chars.data() + found.charsBegin))
            return index;
    }
}

void DicStarKeyIndex::file(QStringView core, Form form, int slot)
{
    const quint32 hash = DicRuleTable::hashOf(core);
    int index = m_index.empty() ? -1 : node(hash, core);
    if (index < 0) {
        // Doubles the index, from 64 cells, before it would pass half full. Cells are put back
        // from their stored hash, so no key is read again. The size stays a power of two for the
        // mask.
        if ((m_nodes.size() + 1) * 2 > m_index.size()) {
            std::vector<quint64> old = std::move(m_index);
            m_index.assign(std::max<size_t>(64, old.size() * 2), 0);
            const size_t mask = m_index.size() - 1;
            for (const quint64 entry : old) {
                if (entry == 0) continue;
                size_t cell = (entry >> 32) & mask;
                while (m_index[cell] != 0)
                    cell = (cell + 1) & mask;
                m_index[cell] = entry;
            }
        }
        index = int(m_nodes.size());
        Node& created = m_nodes.emplace_back();
        created.charsBegin = quint32(m_chars.size());
        created.length = quint32(core.size());
        m_chars.insert(m_chars.end(), core.utf16(), core.utf16() + core.size());
        const size_t mask = m_index.size() - 1;
        size_t cell = hash & mask;
        while (m_index[cell] != 0)
            cell = (cell + 1) & mask;
        // The low half stores index + 1, so that node 0 is never mistaken for an empty cell.
        m_index[cell] = (quint64(hash) << 32) | quint32(index + 1);
        m_hashBits.set(hash >> 16);
    }
    Node& target = m_nodes[size_t(index)];
    // Only the first slot filed for a core and form is kept; later keys with the same core and
    // form leave it unchanged.
    if (target.keySlots[form] < 0) {
        target.keySlots[form] = slot;
        target.forms |= 1 << form;
    }
    // add() has already kept out lower forms whose core changes when lower-cased. "$" forms go to
    // m_dollar in every case, and also to m_dollarLower when lower-casing leaves them unchanged.
    if (kDollarForms & (1 << form)) {
        m_dollar.add(core);
        if (keepsCase(core)) m_dollarLower.add(core);
    } else {
        m_lower.add(core);
    }
}

Q_ALWAYS_INLINE void DicStarKeyIndex::hit(quint32 hash, const char16_t* chars, qsizetype start,
                                          qsizetype length, int mask, std::vector<Hit>* hits) const
{
    // The 16-bit filter turns away most stretches without probing the index.
    if (!m_hashBits.has(hash >> 16)) return;
    const int index = node(hash, QStringView(chars + start, length));
    if (index < 0) return;
    const Node& here = m_nodes[size_t(index)];
    if (const int forms = here.forms & mask) {
        for (int form = 0; form < FormCount; ++form) {
            if (forms & (1 << form)) hits->push_back({start, length, form, here.keySlots[form]});
        }
    }
}

void DicStarKeyIndex::scan(QStringView text, const Group& group, int mask, std::vector<Hit>* hits) const
{
    if (group.longest == 0) return;
    const char16_t* const chars = text.utf16();
    const qsizetype size = text.size();
    const qsizetype longest = group.longest;
    const quint64* singles = group.anySingle ? group.singles.words.data() : nullptr;
    const quint64* pairs = group.anyPair ? group.pairs.words.data() : nullptr;
    const quint64* triples = group.anyLonger ? group.triples.words.data() : nullptr;
    const quint8* lengths = group.lengths.data();
    using Table = DicRuleTable;
    for (qsizetype start = 0; start < size; ++start) {
        const char16_t* c = chars + start;
        const qsizetype rest = size - start;
        if (singles && Bits::has(singles, c[0]))
            hit(Table::finished(Table::hashStep(Table::kHashSeed, c[0])), chars, start, 1, mask, hits);
        if (rest < 2) break;
        if (pairs && Bits::has(pairs, pair(c[0], c[1])))
            hit(Table::finished(Table::hashStep(Table::hashStep(Table::kHashSeed, c[0]), c[1])), chars, start,
                2, mask, hits);
        // Cores of three or more characters share their first three, so a failed triple check
        // skips every longer length at this start.
        if (rest < 3 || !triples || !Bits::has(triples, triple(c[0], c[1], c[2]))) continue;
        quint32 state = Table::hashStep(Table::hashStep(Table::kHashSeed, c[0]), c[1]);
        const qsizetype last = std::min(longest, rest);
        // state already holds c[0] and c[1], so each length adds one step. For longest 4 and
        // "котик" at start 0, this tries "кот" and then "коти", each only when its length is
        // flagged.
        for (qsizetype length = 3; length <= last; ++length) {
            state = Table::hashStep(state, c[length - 1]);
            if (lengths[length]) hit(Table::finished(state), chars, start, length, mask, hits);
        }
    }
}

void DicStarKeyIndex::find(QStringView exact, QStringView lower, bool dollarForms,
                           std::vector<Hit>* hits) const
{
    if (isEmpty()) return;
    if (sameText(exact, lower)) {
        scan(lower, m_lower, kLowerForms, hits);
        // A stretch of a word that lower-casing leaves as it is can only be a core that it leaves too.
        if (dollarForms) scan(lower, m_dollarLower, kDollarForms, hits);
    } else {
        // Here the word changes when lower-cased, so "$" forms must match the word as written, and
        // any core in m_dollar may fit.
        if (dollarForms) scan(exact, m_dollar, kDollarForms, hits);
        scan(lower, m_lower, kLowerForms, hits);
    }
}

} // namespace vocitor::dictionaries
