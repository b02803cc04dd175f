/*
 * Cuts a text into words with one splitter shared by the string and the view forms, joins words
 * back into text, and wraps DicWordEngine for single calls. SplitWords and SplitWordViews differ
 * only in what they store for a word or a line break. A line break is a one-character entry that
 * the join turns into CR LF. CandidateKeys, ApplyRulesToWord and ReplaceInWord each build a
 * short-lived engine or call its static helper, so nothing is remembered from one call to the
 * next.
 */
#include "dictionaries/DicWordSteps.h"

#include "common/LowerCase.h"
#include "dictionaries/DicPattern.h"
#include "dictionaries/DicWordEngine.h"

#include <cstring>

namespace vocitor::dictionaries {
namespace {

const QString kLineBreakEntry(kLineBreakMark);
constexpr char16_t kLineBreakChars[] = {kLineBreakMark.unicode(), 0};

bool isLineBreak(QStringView word)
{
    return word.size() == 1 && word.front() == kLineBreakMark;
}

// Calls `word` for every word of the text and `lineBreak` after every CR.
template <typename Word, typename LineBreak> void splitText(QStringView text, Word word, LineBreak lineBreak)
{
    const char16_t* const begin = text.utf16();
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = begin[i];
        // Everything above the blanks goes on at once.
        if (c > u' ' || (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r' && c != 0)) continue;
        if (i > start) word(start, i - start);
        if (c == u'\r') {
            lineBreak();
            // The LF of a CR LF pair is stepped over, so the pair gives one line break and one
            // word boundary.
            if (i + 1 < n && begin[i + 1] == u'\n') ++i;
        }
        start = i + 1;
    }
    if (n > start) word(start, n - start);
}

} // namespace

QStringList SplitWords(QStringView text)
{
    QStringList words;
    // One word per six characters is only a first capacity; the list grows past it as needed.
    words.reserve(text.size() / 6);
    splitText(
        text, [&](qsizetype start, qsizetype length) { words.append(text.sliced(start, length).toString()); },
        [&] { words.append(kLineBreakEntry); });
    return words;
}

std::vector<QStringView> SplitWordViews(QStringView text)
{
    std::vector<QStringView> words;
    words.reserve(size_t(text.size() / 6));
    splitText(
        text, [&](qsizetype start, qsizetype length) { words.push_back(text.sliced(start, length)); },
        [&] { words.push_back(QStringView(kLineBreakChars, 1)); });
    return words;
}

QString JoinWords(const QStringList& words)
{
    std::vector<QStringView> views(words.begin(), words.end());
    return JoinWordViews(views);
}

QString JoinWordViews(const std::vector<QStringView>& words)
{
    // Each entry is counted with one character for its blank, so a line break counts two, just
    // what CR LF needs, and a glued word counts one too many; the total is an upper bound that is
    // cut back at the end. Example: "a", a line break and a glued "b" reserve 2 + 2 + 3 = 7 and
    // write " a\r\nb", which is 5.
    qsizetype length = 0;
    for (const QStringView word : words)
        length += word.size() + 1;
    QString text(length, Qt::Uninitialized);
    char16_t* const begin = reinterpret_cast<char16_t*>(text.data());
    char16_t* out = begin;
    for (size_t i = 0; i < words.size(); ++i) {
        QStringView word = words[i];
        if (isLineBreak(word)) {
            // A line break as the very first entry writes nothing.
            if (i > 0) {
                *out++ = u'\r';
                *out++ = u'\n';
            }
            continue;
        }
        if (word.startsWith(kGlueMark))
            word = word.sliced(1);
        else
            *out++ = u' ';
        // A word a rule emptied may have no characters at all, not even a place for them.
        if (!word.isEmpty()) std::memcpy(out, word.utf16(), size_t(word.size()) * sizeof(char16_t));
        out += word.size();
    }
    text.truncate(out - begin);
    return text;
}

QStringList CandidateKeys(QStringView word, const DicRuleTable& table)
{
    std::vector<int> keySlots;
    // The engine lives only for this call; default ordering gives the keys in the order it tries
    // them.
    DicWordEngine(table, false).candidateSlots(word, common::lowerCased(word), &keySlots);
    QStringList keys;
    for (int slot : keySlots)
        keys.append(table.keyAt(slot));
    return keys;
}

bool ApplyRulesToWord(QStringList& words, qsizetype q, const DicRuleTable& table, bool sortRules,
                      QList<int>* appliedPlaces)
{
    DicWordEngine engine(table, sortRules);
    std::vector<QStringView> views(words.begin(), words.end());
    std::vector<int> places;
    const bool changed = engine.applyRules(views, q, appliedPlaces ? &places : nullptr);
    for (qsizetype i = 0; i < words.size(); ++i) {
        // A view that still has the data pointer and size of the list's own string is unchanged.
        // Any other view may point into the engine's storage, which dies with the engine at
        // return, so it is copied into the list first.
        if (views[size_t(i)].data() != words[i].constData() || views[size_t(i)].size() != words[i].size())
            words[i] = views[size_t(i)].toString();
    }
    if (appliedPlaces) appliedPlaces->append(QList<int>(places.begin(), places.end()));
    return changed;
}

QString ReplaceInWord(QStringView word, QStringView pattern, QStringView replacement)
{
    // A pattern of stars and blanks only matches any word, so the replacement is the whole result.
    if (isStarsAndBlanks(pattern)) return replacement.toString();
    const QStringView core = dicWordCore(pattern);
    const QString lowerWord = common::lowerCased(word);
    QString buffer;
    // The result may be a view of the local buffer, so it is copied before the buffer goes.
    return DicWordEngine::replaceInWord(word, lowerWord, dicWordKind(pattern), core, common::lowerCased(core),
                                        replacement, buffer)
        .toString();
}

} // namespace vocitor::dictionaries
