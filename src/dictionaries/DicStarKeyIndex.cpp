#include "dictionaries/DicStarKeyIndex.h"

#include "common/LowerCase.h"

namespace vocitor::dictionaries {
namespace {

quint64 childKey(int node, char16_t c)
{
    return (quint64(node + 1) << 16) | c;
}

qsizetype cellOf(quint64 key, int bits)
{
    return qsizetype((key * 0x9E3779B97F4A7C15ull) >> (64 - bits));
}

bool keepsCase(QStringView core)
{
    return common::lowerCased(core) == core;
}

} // namespace

void DicStarKeyIndex::add(QStringView key, int slot)
{
    const bool leadingStar = key.startsWith(u'*');
    const bool trailingStar = key.endsWith(u'*');
    const bool dollarStar = key.startsWith(u"$*");
    const bool dollar = key.startsWith(u'$');
    const qsizetype n = key.size();

    if (dollarStar && trailingStar && n >= 4) file(key.sliced(2, n - 3), DollarInfix, slot);
    if (leadingStar && trailingStar && n >= 3 && keepsCase(key.sliced(1, n - 2)))
        file(key.sliced(1, n - 2), Infix, slot);
    if (dollar && trailingStar && n >= 3) file(key.sliced(1, n - 2), DollarPrefix, slot);
    if (trailingStar && n >= 2 && keepsCase(key.first(n - 1))) file(key.first(n - 1), Prefix, slot);
    if (dollarStar && n >= 3) file(key.sliced(2), DollarSuffix, slot);
    if (leadingStar && n >= 2 && keepsCase(key.sliced(1))) file(key.sliced(1), Suffix, slot);
}

void DicStarKeyIndex::file(QStringView core, Form form, int slot)
{
    int node = 0;
    for (QChar c : core) {
        const int next = child(node, c.unicode());
        node = next >= 0 ? next : addChild(node, c.unicode());
    }
    Node& target = m_nodes[node];
    if (target.keySlots[form] < 0) {
        target.keySlots[form] = slot;
        target.forms |= 1 << form;
    }
}

int DicStarKeyIndex::child(int node, char16_t c) const
{
    if (node == 0) return m_rootChildren.empty() ? -1 : m_rootChildren[c];
    if (m_childCount == 0) return -1;
    const quint64 key = childKey(node, c);
    const qsizetype mask = qsizetype(m_childKeys.size()) - 1;
    for (qsizetype cell = cellOf(key, m_bits);; cell = (cell + 1) & mask) {
        if (m_childKeys[cell] == key) return m_childNodes[cell];
        if (m_childKeys[cell] == 0) return -1;
    }
}

int DicStarKeyIndex::addChild(int node, char16_t c)
{
    const int created = int(m_nodes.size());
    m_nodes.emplace_back();
    if (node == 0) {
        if (m_rootChildren.empty()) m_rootChildren.assign(0x10000, -1);
        m_rootChildren[c] = created;
        return created;
    }
    if ((m_childCount + 1) * 2 > qsizetype(m_childKeys.size())) grow();
    const quint64 key = childKey(node, c);
    const qsizetype mask = qsizetype(m_childKeys.size()) - 1;
    qsizetype cell = cellOf(key, m_bits);
    while (m_childKeys[cell] != 0)
        cell = (cell + 1) & mask;
    m_childKeys[cell] = key;
    m_childNodes[cell] = created;
    ++m_childCount;
    return created;
}

void DicStarKeyIndex::grow()
{
    std::vector<quint64> keys = std::move(m_childKeys);
    std::vector<int> nodes = std::move(m_childNodes);
    m_bits = m_bits == 0 ? 6 : m_bits + 1;
    m_childKeys.assign(size_t(1) << m_bits, 0);
    m_childNodes.assign(size_t(1) << m_bits, -1);
    const qsizetype mask = qsizetype(m_childKeys.size()) - 1;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == 0) continue;
        qsizetype cell = cellOf(keys[i], m_bits);
        while (m_childKeys[cell] != 0)
            cell = (cell + 1) & mask;
        m_childKeys[cell] = keys[i];
        m_childNodes[cell] = nodes[i];
    }
}

void DicStarKeyIndex::walk(QStringView text, qsizetype start, int formMask, QList<Hit>* hits) const
{
    int node = 0;
    for (qsizetype i = start; i < text.size(); ++i) {
        node = child(node, text[i].unicode());
        if (node < 0) return;
        const Node& here = m_nodes[node];
        if (const int forms = here.forms & formMask) {
            for (int form = 0; form < FormCount; ++form) {
                if (forms & (1 << form)) hits->append({start, i - start + 1, form, here.keySlots[form]});
            }
        }
    }
}

void DicStarKeyIndex::find(QStringView exact, QStringView lower, bool dollarForms, QList<Hit>* hits) const
{
    if (isEmpty()) return;
    const int lowerForms = ((1 << FormCount) - 1) & ~kDollarForms;
    const bool same = exact == lower;
    for (qsizetype start = 0; start < exact.size(); ++start) {
        if (same) {
            walk(lower, start, dollarForms ? (1 << FormCount) - 1 : lowerForms, hits);
        } else {
            if (dollarForms) walk(exact, start, kDollarForms, hits);
            walk(lower, start, lowerForms, hits);
        }
    }
}

} // namespace vocitor::dictionaries
