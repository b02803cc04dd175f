#pragma once
// Finds, for every stretch of a text word, the star keys of the rule table made from it ("*кот*", "кот*",
// "$*Кот" and so on), instead of trying each of the six star forms of each of the word's stretches against
// the table: a word of n characters has n(n+1)/2 stretches. The cores of the star keys (the keys without
// "$" and stars) are hashed with a hash that slides along the word,  only stretches that begin as some core
// does are looked at.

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
    static constexpr int kLowerForms = ((1 << FormCount) - 1) & ~kDollarForms;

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
    bool isEmpty() const { return m_nodes.empty(); }
    qsizetype memoryBytes() const;

    /// Appends every star key made from a stretch of the word, in no particular order. `exact` is the word
    /// as written and `lower` the same word lower-cased; the "$" forms are looked for only when asked.
    void find(QStringView exact, QStringView lower, bool dollarForms, std::vector<Hit>* hits) const;

private:
    struct Node
    {
        int keySlots[FormCount] = {-1, -1, -1, -1, -1, -1};
        int forms = 0; ///< bit per form with a slot
        quint32 charsBegin = 0;
        quint32 length = 0;
    };
    // Bit sets over 16-bit numbers, made when the first bit is set; `has` only after that.
    struct Bits
    {
        std::vector<quint64> words;
        static bool has(const quint64* words, quint32 i) { return (words[i >> 6] >> (i & 63)) & 1; }
        bool has(quint32 i) const { return has(words.data(), i); }
        void set(quint32 i)
        {
            if (words.empty()) words.assign(0x10000 / 64, 0);
            words[i >> 6] |= quint64(1) << (i & 63);
        }
    };
    // The cores of some forms, by how they begin: a bit for every core of one character, for every core of
    // two, and for the first three characters of every longer one (hashed to 16 bits).
    struct Group
    {
        Bits singles;
        Bits pairs;
        Bits triples;
        std::vector<quint8> lengths; ///< lengths[n]: some core of n characters (n >= 3)
        qsizetype longest = 0;       ///< 0 while the group has no core
        bool anySingle = false;
        bool anyPair = false;
        bool anyLonger = false;
        void add(QStringView core);
    };
    static quint32 pair(char16_t a, char16_t b) { return (quint32(a) * 0x3F1u + b) & 0xFFFFu; }
    static quint32 triple(char16_t a, char16_t b, char16_t c)
    {
        return ((quint32(a) * 0x3F1u + b) * 0x3F1u + c) & 0xFFFFu;
    }

    void file(QStringView core, Form form, int slot);
    int node(quint32 hash, QStringView core) const;
    void hit(quint32 hash, const char16_t* chars, qsizetype start, qsizetype length, int mask,
             std::vector<Hit>* hits) const;
    /// The hits of the forms in `mask` among the cores of the group, for every stretch of the text.
    void scan(QStringView text, const Group& group, int mask, std::vector<Hit>* hits) const;

    std::vector<Node> m_nodes;
    std::vector<char16_t> m_chars;
    // Open addressing by hash: the hash in the high half, the node + 1 in the low half; 0 is empty.
    std::vector<quint64> m_index;
    // A bit for every core's hash (16 of its bits), so that most stretches need not be looked up.
    Bits m_hashBits;
    Group m_lower;       ///< cores of the forms made from a lower-cased stretch
    Group m_dollar;      ///< cores of the "$" forms
    Group m_dollarLower; ///< the same that lower-casing leaves as they are
};

} // namespace vocitor::dictionaries
