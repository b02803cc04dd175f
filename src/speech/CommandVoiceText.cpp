/*
 * Turns the caller's text, which may be SAPI-style markup, into the plain text a command voice
 * reads, and keeps for each UTF-16 unit the stretch of the caller's text it came from. fromText
 * walks the input once. It drops comments, processing instructions, declarations and tags, copies
 * CDATA contents and decoded entities, and appends each kept unit with its source span. It must
 * call findWords last, because the words and the spoken range are computed from the finished
 * m_text and m_sources. wordFrames then maps each word's start within the spoken range to a frame
 * of the audio.
 */
#include "speech/CommandVoiceText.h"

#include "common/CharacterReference.h"

#include <algorithm>
#include <optional>

namespace vocitor::speech {

namespace {

bool isNameStart(QChar c)
{
    // A name may start with a letter, an underscore or a colon, so "<3" or "< b" is not taken as a
    // tag and stays as text.
    return c.isLetter() || c == u'_' || c == u':';
}

bool isNameChar(QChar c)
{
    return isNameStart(c) || c.isDigit() || c == u'-' || c == u'.';
}

struct Tag
{
    QString name;      ///< lower case
    qsizetype end = 0; ///< after the ">"
};

/// The tag that starts at `at` ("<name ...>", "</name>", "<name .../>"); none when "<" starts no tag.
std::optional<Tag> parseTag(QStringView s, qsizetype at)
{
    qsizetype i = at + 1;
    const qsizetype n = s.size();
    // A closing tag's name is read the same way, so "</Silence>" also yields "silence".
    if (i < n && s[i] == u'/') ++i;
    if (i >= n || !isNameStart(s[i])) return std::nullopt;
    const qsizetype nameStart = i;
    while (i < n && isNameChar(s[i]))
        ++i;
    Tag tag{s.sliced(nameStart, i - nameStart).toString().toLower(), 0};
    // The name must end at a blank, ">" or "/"; "<a!b>" is therefore no tag.
    if (i < n && !s[i].isSpace() && s[i] != u'>' && s[i] != u'/') return std::nullopt;
    // Attributes: anything up to the ">", with quoted values skipped whole.
    while (i < n) {
        const QChar c = s[i];
        if (c == u'>') {
            tag.end = i + 1;
            return tag;
        }
        // A "<" before the ">" means the first "<" opened no tag: in "<a <b>" there is none at 0,
        // and the scan later finds the tag at the second "<".
        if (c == u'<') return std::nullopt;
        if (c == u'"' || c == u'\'') {
            const qsizetype close = s.indexOf(c, i + 1);
            // A quote with no closing partner leaves the tag unfinished, so the "<" is read as
            // text.
            if (close < 0) return std::nullopt;
            i = close + 1;
            continue;
        }
        ++i;
    }
    return std::nullopt;
}

bool isWordChar(char32_t c)
{
    // Letters, digits, other numbers and every kind of mark count, so a combining accent stays
    // inside its word; punctuation, symbols and blanks part words.
    switch (QChar::category(c)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return true;
    default:
        return false;
    }
}

bool isJoiner(char32_t c)
{
    return c == U'-' || c == U'\'' || c == U'\u2019' || c == U'\u2011';
}

} // namespace

void CommandVoiceText::append(QChar c, int begin, int end)
{
    // A NUL would end the text for many programs.
    m_text.append(c.isNull() ? QChar(u' ') : c);
    // m_sources stays parallel to m_text, with one span per UTF-16 unit; sourceAt and findWords
    // index both with the same number.
    m_sources.push_back({begin, end});
}

CommandVoiceText CommandVoiceText::fromText(QStringView text, bool isXml)
{
    CommandVoiceText out;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        if (isXml && c == u'<') {
            const QStringView rest = text.sliced(i);
            // Returns the index just past the terminator, or -1 when there is none; with -1 the
            // "<" falls through and is kept, so an unclosed "<!-- x" is read aloud whole.
            const auto skipTo = [&](QStringView terminator, qsizetype from) -> qsizetype {
                const qsizetype at = text.indexOf(terminator, from);
                return at < 0 ? -1 : at + terminator.size();
            };
            qsizetype next = -1;
            if (rest.startsWith(u"<!--")) {
                // The search starts after "<!--", so the opening dashes cannot close the comment.
                next = skipTo(u"-->", i + 4);
            } else if (rest.startsWith(u"<![CDATA[")) {
                const qsizetype close = text.indexOf(u"]]>", i + 9);
                if (close >= 0) {
                    // The CDATA markers are dropped, and each unit inside is kept with its own
                    // position, not decoded.
                    for (qsizetype k = i + 9; k < close; ++k)
                        out.append(text[k], int(k), int(k + 1));
                    next = close + 3;
                }
            } else if (rest.startsWith(u"<?")) {
                next = skipTo(u"?>", i + 2);
            } else if (rest.startsWith(u"<!")) {
                // A declaration such as "<!DOCTYPE ...>" ends at the first ">" after it.
                next = skipTo(u">", i + 2);
            } else if (const auto tag = parseTag(text, i)) {
                // A silence parts the words around it, as the pause does when a voice reads markup.
                if (tag->name == u"silence") out.append(u' ', int(i), int(tag->end));
                next = tag->end;
            }
            // The end was found, so the scan resumes after the construct; otherwise the "<" is
            // appended below as ordinary text.
            if (next > 0) {
                i = next;
                continue;
            }
        } else if (isXml && c == u'&') {
            QString decoded;
            // Every UTF-16 unit of the decoded text shares the reference's whole span. A zero
            // result means no reference, and the "&" is kept as text.
            if (const qsizetype taken = common::decodeCharacterReference(
                    text, i, common::CharacterReferenceRules::spokenMarkup(), decoded)) {
                for (const QChar unit : decoded)
                    out.append(unit, int(i), int(i + taken));
                i += taken;
                continue;
            }
        }
        out.append(c, int(i), int(i + 1));
        ++i;
    }
    out.findWords();
    return out;
}

void CommandVoiceText::findWords()
{
    // Blanks are trimmed from both ends to give the spoken range; text of blanks only leaves begin
    // equal to end, which isBlank reports.
    const auto size = int(m_text.size());
    m_spokenBegin = 0;
    while (m_spokenBegin < size && m_text[m_spokenBegin].isSpace())
        ++m_spokenBegin;
    m_spokenEnd = size;
    while (m_spokenEnd > m_spokenBegin && m_text[m_spokenEnd - 1].isSpace())
        --m_spokenEnd;

    const auto codePointAt = [&](int index, int* length) -> char32_t {
        const QChar c = m_text[index];
        // An unpaired surrogate is taken alone as one unit; its category is not a word character,
        // so it parts words.
        if (c.isHighSurrogate() && index + 1 < size && m_text[index + 1].isLowSurrogate()) {
            *length = 2;
            return QChar::surrogateToUcs4(c, m_text[index + 1]);
        }
        *length = 1;
        return c.unicode();
    };
    int i = 0;
    while (i < size) {
        int length = 1;
        if (!isWordChar(codePointAt(i, &length))) {
            i += length;
            continue;
        }
        const int begin = i;
        int end = i + length;
        for (;;) {
            if (end >= size) break;
            int next = 1;
            const char32_t c = codePointAt(end, &next);
            if (isWordChar(c)) {
                end += next;
                continue;
            }
            // An apostrophe or hyphen between two word characters stays in the word.
            int after = 1;
            // Only one joiner followed by a word character is taken: "don't" is one word, while
            // "a--b" gives "a" and "b".
            if (isJoiner(c) && end + next < size && isWordChar(codePointAt(end + next, &after))) {
                end += next + after;
                continue;
            }
            break;
        }
        // The word's source is the union of its units' spans, so a word holding an entity reaches
        // over the whole reference.
        SourceSpan source = m_sources[std::size_t(begin)];
        for (int k = begin; k < end; ++k) {
            source.begin = std::min(source.begin, m_sources[std::size_t(k)].begin);
            source.end = std::max(source.end, m_sources[std::size_t(k)].end);
        }
        m_words.push_back({begin, end, source});
        i = end;
    }
}

std::vector<qint64> CommandVoiceText::wordFrames(qint64 totalFrames) const
{
    std::vector<qint64> frames;
    frames.reserve(m_words.size());
    // At least 1, so the division stays defined when the spoken range is empty.
    const double spoken = std::max(1, m_spokenEnd - m_spokenBegin);
    for (const Word& word : m_words) {
        // With a spoken range of 2..12 and 1000 frames, a word at 7 gets (7-2)/10 = 0.5, so it
        // starts at frame 500.
        const double share = std::clamp((word.begin - m_spokenBegin) / spoken, 0.0, 1.0);
        frames.push_back(qint64(share * double(totalFrames)));
    }
    return frames;
}

} // namespace vocitor::speech
