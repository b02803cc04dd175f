#pragma once
// Finds, for every stretch of a text word, the star keys of the rule table made from it ("*кот*", "кот*",
// "$*Кот" and so on) in one walk per start position, instead of trying each of the six star forms of each
// of the word's stretches against the table: a word of n characters has n(n+1)/2 stretches.

#include <QList>
#include <QStringView>

#include <vector>

namespace vocitor::dictionaries {

class DicStarKeyIndex
{
public:
    /// The six ways a star key is made from a stretch s of the word (t: s lower-cased), in the order the
    /// hashed engine tries them for one stretch.
    enum Form { DollarInfix, Infix, DollarPrefix, Prefix, DollarSuffix, Suffix, FormCount };
    static constexpr int kDollarForms = (1 << DollarInfix) | (1 << DollarPrefix) | (1 << DollarSuffix);

    struct Hit
    {
        qsizetype start = 0;
        qsizetype length = 0;
        int form = 0;
        int slot = 0; ///< the key's slot in the rule table
    };

    /// Files a key of the rule table under every form it has. Forms made from a lower-cased stretch only
    /// take keys that lower-casing leaves as they are: no stretch would ever produce the others.
    void add(QStringView key, int slot);
    bool isEmpty() const { return m_nodes.size() <= 1; }

    /// Appends every star key made from a stretch of the word, in no particular order. `exact` is the word
    /// as written and `lower` the same word lower-cased; the "$" forms are looked for only when asked.
    void find(QStringView exact, QStringView lower, bool dollarForms, QList<Hit>* hits) const;

private:
    struct Node
    {
        int keySlots[FormCount] = {-1, -1, -1, -1, -1, -1};
        int forms = 0; ///< bit per form with a slot
    };

    void file(QStringView core, Form form, int slot);
    int child(int node, char16_t c) const;
    int addChild(int node, char16_t c);
    void walk(QStringView text, qsizetype start, int formMask, QList<Hit>* hits) const;
    void grow();

    std::vector<Node> m_nodes{Node()};
    std::vector<int> m_rootChildren; ///< by character: most walks end after a step or two
    // Children as an open-addressing map from (parent, character) to child; 0 marks an empty cell.
    std::vector<quint64> m_childKeys;
    std::vector<int> m_childNodes;
    qsizetype m_childCount = 0;
    int m_bits = 0;
};

} // namespace vocitor::dictionaries
