/*
 * Translates a text in one left-to-right pass of a Translation object. Plain mode escapes every
 * character, tags included. XML mode skips comments and declarations, speaks CDATA as text,
 * decodes character references and turns known tags into markup. Pitch and phoneme elements still
 * open sit on a stack until their closing tag or the text's end closes them. Every piece appended
 * to the SsmlText carries the source range [begin, end) it stands for, so output positions map
 * back to the input.
 */
#include "speech/MarkupTranslator.h"

#include "common/CharacterReference.h"

#include "speech/PhonemeConverter.h"
#include "speech/SpeechLog.h"

#include <QSet>

#include <cmath>
#include <mutex>
#include <optional>
#include <vector>

namespace vocitor::speech {

namespace {

struct Attribute
{
    QString name; ///< lower case
    QString value;
};

struct Tag
{
    // Lower-cased by parseTag, so "PRON", "Pron" and "pron" compare equal.
    QString name; ///< lower case
    bool closing = false;
    bool empty = false; ///< written as <name .../>
    std::vector<Attribute> attributes;
    // Index of the "<".
    qsizetype begin = 0;
    qsizetype end = 0; ///< after the ">"

    // Returns the first attribute of that name, so of duplicate attributes the first wins. The
    // name must already be lower case.
    std::optional<QString> attribute(QStringView attributeName) const
    {
        for (const Attribute& a : attributes) {
            if (a.name == attributeName) return a.value;
        }
        return std::nullopt;
    }
};

constexpr auto kSpokenReferences = common::CharacterReferenceRules::spokenMarkup();

// An XML-like name start. Because of this, "<" followed by a digit or a blank never parses as a
// tag, and it is spoken as "&lt;".
bool isNameStart(QChar c)
{
    return c.isLetter() || c == u'_' || c == u':';
}

bool isNameChar(QChar c)
{
    return isNameStart(c) || c.isDigit() || c == u'-' || c == u'.';
}

// Parses the tag whose "<" is at `at`. Any malformed input (no name, no ">", an unclosed quote,
// attributes on a closing tag) gives none, and the caller then speaks the "<" as text. An
// attribute without "=" gets an empty value. Quoted values end at the next matching quote.
// Unquoted values end at a blank, ">" or "/>". Both kinds have their character references decoded.
// Example: `<PRON SYM="aa b"/>` gives name "pron", empty, and sym = "aa b".
std::optional<Tag> parseTag(QStringView s, qsizetype at)
{
    Tag tag;
    tag.begin = at;
    qsizetype i = at + 1;
    const qsizetype n = s.size();
    if (i < n && s[i] == u'/') {
        tag.closing = true;
        ++i;
    }
    if (i >= n || !isNameStart(s[i])) return std::nullopt;
    const qsizetype nameStart = i;
    while (i < n && isNameChar(s[i]))
        ++i;
    tag.name = s.sliced(nameStart, i - nameStart).toString().toLower();
    for (;;) {
        while (i < n && s[i].isSpace())
            ++i;
        if (i >= n) return std::nullopt;
        if (s[i] == u'>') {
            tag.end = i + 1;
            return tag;
        }
        // This takes `<name/>` and `<name attr="v" />`, since "/" is not a name character and ends
        // the name loop.
        if (s[i] == u'/' && i + 1 < n && s[i + 1] == u'>') {
            tag.empty = true;
            tag.end = i + 2;
            return tag;
        }
        if (tag.closing || !isNameStart(s[i])) return std::nullopt;
        const qsizetype attrStart = i;
        while (i < n && isNameChar(s[i]))
            ++i;
        Attribute attribute{s.sliced(attrStart, i - attrStart).toString().toLower(), {}};
        while (i < n && s[i].isSpace())
            ++i;
        if (i < n && s[i] == u'=') {
            ++i;
            while (i < n && s[i].isSpace())
                ++i;
            if (i >= n) return std::nullopt;
            if (s[i] == u'"' || s[i] == u'\'') {
                const qsizetype close = s.indexOf(s[i], i + 1);
                if (close < 0) return std::nullopt;
                attribute.value =
                    common::decodeCharacterReferences(s.sliced(i + 1, close - i - 1), kSpokenReferences);
                i = close + 1;
            } else {
                const qsizetype valueStart = i;
                while (i < n && !s[i].isSpace() && s[i] != u'>' &&
                       !(s[i] == u'/' && i + 1 < n && s[i + 1] == u'>'))
                    ++i;
                attribute.value = common::decodeCharacterReferences(s.sliced(valueStart, i - valueStart),
                                                                    kSpokenReferences);
            }
        }
        tag.attributes.push_back(std::move(attribute));
    }
}

/// Where the closing tag `</name>` starts and ends, searching from `from`.
std::optional<std::pair<qsizetype, qsizetype>> findClosingTag(QStringView s, qsizetype from, QStringView name)
{
    // Every "</" is tried in turn, and the first closing tag of that name wins. Nesting of
    // same-named tags is not counted.
    for (qsizetype at = s.indexOf(u"</", from); at >= 0; at = s.indexOf(u"</", at + 2)) {
        const auto tag = parseTag(s, at);
        if (tag && tag->closing && tag->name == name) return std::pair{at, tag->end};
    }
    return std::nullopt;
}

std::optional<int> wholeNumber(const std::optional<QString>& value)
{
    if (!value) return std::nullopt;
    bool ok = false;
    const double number = value->trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number)) return std::nullopt;
    // Clamped to ±1e9 before rounding, so the int conversion cannot overflow. lround rounds halves
    // away from zero: "2.5" gives 3 and "-0.5" gives -1. A missing, non-numeric, infinite or NaN
    // value gives none.
    return int(std::lround(std::clamp(number, -1e9, 1e9)));
}

void logUnspokenTagOnce(const QString& key, QStringView tagText)
{
    // The mutex guards the shared set against concurrent callers. The key joins tag name, alphabet
    // and language, so each such combination is logged only once, with the tag's text cut to 200
    // characters.
    static std::mutex mutex;
    static QSet<QString> logged;
    std::lock_guard lock(mutex);
    if (logged.contains(key)) return;
    logged.insert(key);
    qCWarning(lcSpeech).noquote() << "phoneme tag spoken as its text (no phoneme table for it):"
                                  << tagText.left(200);
}

class Translation
{
public:
    // Holds views only, so the caller's text and language must outlive the object. translate keeps
    // both within one call.
    Translation(QStringView text, QStringView language) : m_src(text), m_language(language) {}

    SsmlText plain()
    {
        for (qsizetype i = 0; i < m_src.size();)
            i += putTextAt(i);
        return std::move(m_out);
    }

    SsmlText xml()
    {
        qsizetype i = 0;
        const qsizetype n = m_src.size();
        while (i < n) {
            const QChar c = m_src[i];
            if (c == u'<') {
                if (const auto skipped = skipSpecial(i)) {
                    i = *skipped;
                    continue;
                }
                if (const auto tag = parseTag(m_src, i)) {
                    i = handleTag(*tag);
                    continue;
                }
            } else if (c == u'&') {
                // A "&" that starts no decodable reference falls through to putTextAt and is
                // spoken as "&amp;". Each decoded character gets the range of the whole reference.
                QString decoded;
                if (const qsizetype taken =
                        common::decodeCharacterReference(m_src, i, kSpokenReferences, decoded)) {
                    for (const char32_t c : decoded.toUcs4())
                        putChar(c, int(i), int(i + taken));
                    i += taken;
                    continue;
                }
            }
            // Reached also for a "<" that is neither special nor a tag, so it is escaped as text.
            i += putTextAt(i);
        }
        // Elements left open are closed at the text's end with the empty range (n, n).
        while (!m_open.empty())
            closeTop(int(n), int(n));
        return std::move(m_out);
    }

private:
    struct OpenElement
    {
        // Elements with empty closeMarkup (a pitch with no usable value, a phoneme tag that could
        // not be converted) are kept so that their closing tag pairs with them, but closing them
        // writes nothing.
        QString sapiName; ///< empty: opened by an empty tag, closed with its enclosing element
        QString closeMarkup;
    };

    /// Puts the source character at i (a whole surrogate pair); returns how many units it took.
    qsizetype putTextAt(qsizetype i)
    {
        const QChar c = m_src[i];
        if (c.isHighSurrogate() && i + 1 < m_src.size() && m_src[i + 1].isLowSurrogate()) {
            putChar(QChar::surrogateToUcs4(c, m_src[i + 1]), int(i), int(i + 2));
            return 2;
        }
        // A lone surrogate half is spoken as U+FFFD, because it cannot stand as a character on its
        // own.
        putChar(c.isSurrogate() ? char32_t(QChar::ReplacementCharacter) : char32_t(c.unicode()), int(i),
                int(i + 1));
        return 1;
    }

    void putChar(char32_t c, int begin, int end)
    {
        // Escaping "&", "<" and ">" keeps text from being read as SSML by espeak-ng.
        switch (c) {
        case U'&':
            m_out.append(u"&amp;", begin, end);
            return;
        case U'<':
            m_out.append(u"&lt;", begin, end);
            return;
        case U'>':
            m_out.append(u"&gt;", begin, end);
            return;
        case U'[':
            // "[[" would start espeak-ng phoneme input; a blank reads the same.
            if (m_out.last() == U'[') m_out.replaceLast(U' ');
            break;
        default:
            break;
        }
        m_out.append(c, begin, end);
    }

    // Markup goes out unescaped, with the source range of the tag it replaces.
    void putMarkup(QStringView markup, qsizetype begin, qsizetype end)
    {
        m_out.append(markup, int(begin), int(end));
    }

    /// Comments, processing instructions, declarations and CDATA sections; returns where the text goes on.
    std::optional<qsizetype> skipSpecial(qsizetype i)
    {
        // Unterminated forms give none, so the "<" is then tried as a tag, fails since "!" and "?"
        // start no name, and is spoken. CDATA and "<!--" are checked before the plain "<!", or
        // they would be taken as declarations.
        const QStringView rest = m_src.sliced(i);
        const auto skipTo = [&](QStringView terminator) -> std::optional<qsizetype> {
            const qsizetype at = m_src.indexOf(terminator, i + 2);
            if (at < 0) return std::nullopt;
            return at + terminator.size();
        };
        if (rest.startsWith(u"<!--")) return skipTo(u"-->");
        if (rest.startsWith(u"<?")) return skipTo(u"?>");
        if (rest.startsWith(u"<![CDATA[")) {
            const qsizetype close = m_src.indexOf(u"]]>", i + 9);
            if (close < 0) return std::nullopt;
            // CDATA content is spoken as plain text, escaped like any other text.
            for (qsizetype k = i + 9; k < close;)
                k += putTextAt(k);
            return close + 3;
        }
        if (rest.startsWith(u"<!")) return skipTo(u">");
        return std::nullopt;
    }

    qsizetype handleTag(const Tag& tag)
    {
        // Unknown tags fall through to tag.end and are dropped while their content is still
        // spoken. Only pron and phoneme may return past their closing tag.
        if (tag.closing) {
            closeElement(tag);
            return tag.end;
        }
        if (tag.name == u"pitch")
            openPitch(tag);
        else if (tag.name == u"silence")
            putSilence(tag);
        else if (tag.name == u"pron")
            return putPhonemes(tag, tag.attribute(u"sym"), false);
        else if (tag.name == u"phoneme")
            return putPhonemes(tag, tag.attribute(u"ph"), true);
        return tag.end;
    }

    void openPitch(const Tag& tag)
    {
        // "absmiddle" is preferred over "middle".
        auto value = wholeNumber(tag.attribute(u"absmiddle"));
        if (!value) value = wholeNumber(tag.attribute(u"middle"));
        QString close;
        if (value) {
            // Example: absmiddle="-3" gives "<prosody pitch=\"-30%\">", 25 is clamped to 10 and
            // gives "+100%", and 0 gives "+0%".
            const int percent = 10 * std::clamp(*value, -10, 10);
            putMarkup(QStringLiteral("<prosody pitch=\"%1%2%\">")
                          .arg(QChar(percent < 0 ? u'-' : u'+'))
                          .arg(std::abs(percent)),
                      tag.begin, tag.end);
            close = QStringLiteral("</prosody>");
        }
        // The element is pushed even without a value, so its closing tag still pairs. An empty
        // `<pitch .../>` gets no name and no closing tag can match it, so its prosody lasts until
        // an enclosing element closes or the text ends.
        m_open.push_back({tag.empty ? QString() : tag.name, close});
    }

    void putSilence(const Tag& tag)
    {
        const auto msec = wholeNumber(tag.attribute(u"msec"));
        if (!msec || *msec <= 0) return;
        // Example: msec="250" gives `<break time="250ms"/>`. Values above 600000 are capped there,
        // and a missing or non-positive value writes nothing.
        putMarkup(QStringLiteral("<break time=\"%1ms\"/>").arg(std::min(*msec, 600000)), tag.begin, tag.end);
    }

    qsizetype putPhonemes(const Tag& tag, const std::optional<QString>& value, bool isPhonemeTag)
    {
        std::optional<QString> phonemes;
        QString alphabet;
        if (value) {
            if (isPhonemeTag) {
                // A phoneme tag without an alphabet counts as IPA. Any other alphabet leaves the
                // phonemes empty, so the tag's text is spoken.
                alphabet = tag.attribute(u"alphabet").value_or(QStringLiteral("ipa")).trimmed().toLower();
                if (alphabet == u"ipa") phonemes = PhonemeConverter::fromIpa(*value, m_language);
            } else {
                phonemes = PhonemeConverter::fromPronSymbols(*value, m_language);
            }
        }
        std::optional<std::pair<qsizetype, qsizetype>> closing;
        if (!tag.empty) closing = findClosingTag(m_src, tag.end, tag.name);
        if (!phonemes) {
            logUnspokenTagOnce(tag.name + u'|' + alphabet + u'|' + m_language.toString(),
                               m_src.sliced(tag.begin, tag.end - tag.begin));
            // With a closing tag, an element without close markup is pushed, so the closing tag is
            // consumed silently and the text between is spoken.
            if (closing) m_open.push_back({tag.name, QString()});
            return tag.end;
        }
        // The phonemes stand for the text they replace; an empty tag stands for itself.
        qsizetype begin = tag.begin;
        qsizetype end = tag.end;
        qsizetype next = tag.end;
        if (closing) {
            next = closing->second;
            qsizetype b = tag.end;
            qsizetype e = closing->first;
            while (b < e && m_src[b].isSpace())
                ++b;
            while (e > b && m_src[e - 1].isSpace())
                --e;
            // The range narrows to the enclosed text without its surrounding blanks. If the
            // enclosed text is all blank, the range stays the opening tag. Example: `<PRON
            // SYM="...">  hello </PRON>` maps the phonemes to "hello".
            if (b < e) {
                begin = b;
                end = e;
            }
        }
        // The blanks around the brackets keep the phoneme input apart from neighbouring words.
        putMarkup(u" [[", begin, end);
        putMarkup(*phonemes, begin, end);
        putMarkup(u"]] ", begin, end);
        // With a closing tag, the enclosed text is skipped, because the phonemes replace it.
        return next;
    }

    void closeElement(const Tag& tag)
    {
        // Every element above the match is closed too. Example: the stack pitch, empty pitch,
        // pron, closed by </pitch>, is found at depth 3, and all three are closed, innermost
        // first. A closing tag that matches nothing open is ignored.
        for (auto it = m_open.rbegin(); it != m_open.rend(); ++it) {
            if (it->sapiName == tag.name) {
                const auto depth = std::distance(m_open.rbegin(), it) + 1;
                for (qsizetype k = 0; k < depth; ++k)
                    closeTop(int(tag.begin), int(tag.end));
                return;
            }
        }
    }

    // Callers only call this with a non-empty stack.
    void closeTop(int begin, int end)
    {
        if (!m_open.back().closeMarkup.isEmpty()) m_out.append(m_open.back().closeMarkup, begin, end);
        m_open.pop_back();
    }

    QStringView m_src;
    QStringView m_language;
    SsmlText m_out;
    std::vector<OpenElement> m_open;
};

} // namespace

SsmlText MarkupTranslator::translate(QStringView text, bool isXml, QStringView language)
{
    Translation translation(text, language);
    return isXml ? translation.xml() : translation.plain();
}

} // namespace vocitor::speech
