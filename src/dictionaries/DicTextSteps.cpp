/*
 * Applies one dictionary rule to a whole text while keeping the text and its lower-cased copy in
 * step. Both entry points search the copy that matches the rule's case for a core. They check the
 * characters around each hit against the boundaries the rule's stars allow, and pass accepted
 * spans to a Rewrite. Rewrite copies the untouched stretches once and swaps both strings in only
 * at finish. The search resumes after each hit's core in the old text, so hits never overlap and
 * never start inside replaced text.
 */
#include "dictionaries/DicTextSteps.h"

#include "common/CharClasses.h"
#include "common/LowerCase.h"

namespace vocitor::dictionaries {
namespace {

using common::isBlank;
using common::isPunctuation;
using common::lowerCased;

// A character before a match that lets a word start there: none at all (kNoCharacter), a blank or
// punctuation.
bool looseStart(char32_t c)
{
    return c == kNoCharacter || isBlank(c) || isPunctuation(c);
}
// Unlike looseStart, this also accepts NUL.
bool looseEnd(char32_t c)
{
    return c == kNoCharacter || c == 0 || isBlank(c) || isPunctuation(c);
}
// As looseEnd but without punctuation; used where more pattern words follow, so the word must end
// at a blank.
bool strictEnd(char32_t c)
{
    return c == kNoCharacter || c == 0 || isBlank(c);
}

// Builds the text a rule leaves behind in one pass, so that many replacements in a long text cost one copy.
// Positions are those of the text before the rule; the text before a position is the new one.
class Rewrite
{
public:
    Rewrite(const QString& text, const QString& lower) : m_text(text), m_lower(lower) {}

    /// The character before an old position, as the text now stands.
    char32_t before(qsizetype at) const
    {
        // When at is past the copied point, or nothing has been replaced yet, the text before at
        // is still old text. Otherwise at equals the end of the last replacement, since callers
        // never search before it, and the character before it is the last one written.
        if (at > m_copied || m_count == 0) return codePointBefore(m_text, at);
        return codePointBefore(m_out, m_out.size());
    }
    void replace(qsizetype from, qsizetype to, QStringView with)
    {
        if (m_count == 0) {
            // On the first replacement, room is reserved for the text plus an eighth, so modest
            // growth rarely reallocates; the lower copy gets the same capacity.
            m_out.reserve(m_text.size() + m_text.size() / 8);
            m_outLower.reserve(m_out.capacity());
        }
        // Precondition: from >= m_copied. Old text between the last replacement and this match
        // goes out unchanged, then the replacement.
        m_out.append(QStringView(m_text).sliced(m_copied, from - m_copied)).append(with);
        // The lower copy is rebuilt in step, so the caller's lower stays the lower-cased text
        // after finish.
        m_outLower.append(QStringView(m_lower).sliced(m_copied, from - m_copied)).append(lowerCased(with));
        m_copied = to;
        ++m_count;
    }
    qsizetype finish(QString& text, QString& lower)
    {
        // With nothing replaced, text and lower are left untouched and nothing is copied.
        if (m_count == 0) return 0;
        m_out.append(QStringView(m_text).sliced(m_copied));
        m_outLower.append(QStringView(m_lower).sliced(m_copied));
        text = std::move(m_out);
        lower = std::move(m_outLower);
        return m_count;
    }

private:
    // Both referenced strings must outlive the Rewrite and stay unchanged until finish, which
    // alone overwrites the caller's strings.
    const QString& m_text;
    const QString& m_lower;
    QString m_out;
    QString m_outLower;
    // The old position up to which m_out already holds the text.
    qsizetype m_copied = 0;
    qsizetype m_count = 0;
};

struct PatternWord
{
    DicWordKind kind;
    QString core; // lower-cased unless the rule is case-sensitive
};

// Whether a text word after the first one fits its pattern word; the last word is judged more loosely at
// its end.
bool fitsWord(QStringView word, const PatternWord& pattern, bool last)
{
    const QStringView core = pattern.core;
    switch (pattern.kind) {
    case DicWordKind::AnyWord:
        return true;
    case DicWordKind::Prefix:
        return word.startsWith(core);
    // The word must begin with the core and end right after it. For example, core "cat" fits
    // "cat," only as the last word, where looseEnd allows the comma.
    case DicWordKind::Whole:
        return word.startsWith(core) &&
               (last ? looseEnd(codePointAt(word, core.size())) : strictEnd(codePointAt(word, core.size())));
    case DicWordKind::Infix:
        return word.contains(core);
    case DicWordKind::Suffix:
        // Any occurrence will do if the word ends right after it. For example, in "singing" the
        // core "ing" at 1 is followed by "i", but the one at 4 ends the word.
        for (qsizetype at = word.indexOf(core); at >= 0; at = word.indexOf(core, at + 1)) {
            const char32_t after = codePointAt(word, at + core.size());
            if (last ? looseEnd(after) : strictEnd(after)) return true;
        }
        return false;
    }
    return false;
}

} // namespace

qsizetype ReplaceBounded(QString& text, QString& lower, QStringView core, QStringView replacement,
                         DicWordKind kind, bool caseSensitive)
{
    // An empty needle would match everywhere, so the rule does nothing.
    const QString needle = caseSensitive ? core.toString() : lowerCased(core);
    if (needle.isEmpty()) return 0;
    const QStringView haystack = caseSensitive ? text : lower;
    Rewrite rewrite(text, lower);
    qsizetype from = 0;
    for (qsizetype at; (at = indexOfInText(haystack, needle, from)) >= 0;) {
        const qsizetype end = at + needle.size();
        // The search goes on after the core whether or not the hit is accepted, so hits never
        // overlap.
        from = end;
        bool fits = true;
        // The start is checked against the text as rewritten so far, so a hit right after a
        // replacement sees that replacement's last character. The end is checked against the old
        // text, which is still what follows.
        if (kind == DicWordKind::Whole || kind == DicWordKind::Prefix) fits = looseStart(rewrite.before(at));
        if (fits && (kind == DicWordKind::Whole || kind == DicWordKind::Suffix))
            fits = looseEnd(codePointAt(text, end));
        if (fits) rewrite.replace(at, end, replacement);
    }
    return rewrite.finish(text, lower);
}

qsizetype ReplacePhrase(QString& text, QString& lower, QStringView bare, QStringView replacement,
                        bool caseSensitive)
{
    QList<QStringView> words = blankSeparatedWords(bare);
    // Outer lone stars match any word and leave it alone, so they are dropped; "* ab *" searches
    // like "ab".
    while (!words.isEmpty() && words.front() == u"*")
        words.removeFirst();
    while (!words.isEmpty() && words.back() == u"*")
        words.removeLast();
    if (words.isEmpty()) return 0;
    QList<PatternWord> patterns;
    for (QStringView word : words) {
        const QStringView core = dicWordCore(word);
        patterns.append({dicWordKind(word), caseSensitive ? core.toString() : lowerCased(core)});
    }
    // An empty first core leaves nothing to search for.
    if (patterns.front().core.isEmpty()) return 0;
    const QStringList replacements = alignedReplacementWords(words, replacement);
    const qsizetype n = patterns.size();
    const QStringView haystack = caseSensitive ? text : lower;
    const QString& first = patterns.front().core;
    const DicWordKind firstKind = patterns.front().kind;

    Rewrite rewrite(text, lower);
    QList<std::pair<qsizetype, qsizetype>> spans; // the text words of a match, [start, end)
    qsizetype from = 0;
    for (qsizetype at; (at = indexOfInText(haystack, first, from)) >= 0;) {
        const qsizetype coreEnd = at + first.size();
        from = coreEnd;
        // A suffix or infix first word may have letters before its core, and a prefix or infix one
        // may have letters after it. Other ends are checked as word boundaries, with no
        // punctuation allowed after the first word because more words follow.
        const bool startFits = firstKind == DicWordKind::Suffix || firstKind == DicWordKind::Infix ||
                               looseStart(rewrite.before(at));
        const bool endFits = firstKind == DicWordKind::Prefix || firstKind == DicWordKind::Infix ||
                             strictEnd(codePointAt(text, coreEnd));
        if (!startFits || !endFits) continue;

        spans.clear();
        qsizetype pos = at;
        bool matched = true;
        // One text span is collected per pattern word. The first span starts at the core hit, not
        // at its word's start, so letters before a suffix core stay outside the replacement.
        for (qsizetype i = 0; i < n; ++i) {
            if (i > 0) {
                // CR is not skipped as a blank; it becomes a one-character word of its own.
                while (pos < text.size() && isBlank(text[pos]) && text[pos] != u'\r')
                    ++pos;
                // The text ended before all pattern words were found.
                if (pos == text.size()) {
                    matched = false;
                    break;
                }
            }
            qsizetype end = pos + 1;
            if (text[pos] != u'\r') {
                end = pos;
                while (end < text.size() && !isBlank(text[end]))
                    ++end;
            }
            spans.append({pos, end});
            // The first word was judged at its hit; later words are compared from their start.
            if (i > 0 && !fitsWord(haystack.sliced(pos, end - pos), patterns[i], i == n - 1)) {
                matched = false;
                break;
            }
            pos = end;
        }
        if (!matched) continue;

        QString rebuilt;
        for (qsizetype i = 0; i < n; ++i) {
            const auto [start, end] = spans[i];
            const QStringView word = QStringView(text).sliced(start, end - start);
            if (i > 0) rebuilt += u' ';
            // Cores are searched in the lower copy, so a case-sensitive core is lowered for the
            // search.
            const qsizetype found =
                patterns[i].kind == DicWordKind::AnyWord
                    ? -1
                    : QStringView(lower).sliced(start, end - start).indexOf(lowerCased(patterns[i].core));
            // With no core in the word, or a lone star, the word is kept as it stands.
            if (found < 0) {
                rebuilt += word;
            } else {
                rebuilt.append(word.first(found))
                    .append(replacements[i])
                    .append(word.sliced(found + patterns[i].core.size()));
            }
        }
        // The whole stretch, blanks included, becomes the rebuilt words joined by single blanks,
        // and the search resumes after it.
        rewrite.replace(at, spans.back().second, rebuilt);
        from = spans.back().second;
    }
    return rewrite.finish(text, lower);
}

} // namespace vocitor::dictionaries
