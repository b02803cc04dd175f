/*
 * Decodes character references in markup text, one at a time or across a whole string.
 * decodeCharacterReferences walks the text and, at each '&', asks decodeCharacterReference. That
 * function first tries the named table the rules select, then a numeric '&#...;' form found by
 * numericSpan and parsed by parseNumber. A code point that names a character is appended as
 * UTF-16; one that does not is dropped or left in the text, as the rules say. The returned count
 * is what the caller skips.
 */
#include "common/CharacterReference.h"

#include <array>

namespace vocitor::common {
namespace {

struct NamedReference
{
    QLatin1StringView name; // with its "&" and ";"
    QLatin1StringView replacement;
};

// Matched by prefix in this order, the first hit winning; every name ends in ';', so no entry is a
// prefix of another. The two arrow names decode to nothing, so the reference is only removed.
constexpr std::array<NamedReference, 14> kWebPageNames{{
    {QLatin1StringView("&copy;"), QLatin1StringView("(c)")},
    {QLatin1StringView("&nbsp;"), QLatin1StringView(" ")},
    {QLatin1StringView("&amp;"), QLatin1StringView("&")},
    {QLatin1StringView("&lt;"), QLatin1StringView("<")},
    {QLatin1StringView("&gt;"), QLatin1StringView(">")},
    {QLatin1StringView("&quot;"), QLatin1StringView("\"")},
    {QLatin1StringView("&ndash;"), QLatin1StringView("-")},
    {QLatin1StringView("&mdash;"), QLatin1StringView("-")},
    {QLatin1StringView("&laquo;"), QLatin1StringView("\"")},
    {QLatin1StringView("&raquo;"), QLatin1StringView("\"")},
    {QLatin1StringView("&hellip;"), QLatin1StringView("...")},
    {QLatin1StringView("&apos;"), QLatin1StringView("'")},
    {QLatin1StringView("&rarr;"), QLatin1StringView("")},
    {QLatin1StringView("&larr;"), QLatin1StringView("")},
}};

constexpr std::array<NamedReference, 5> kXmlNames{{
    {QLatin1StringView("&amp;"), QLatin1StringView("&")},
    {QLatin1StringView("&lt;"), QLatin1StringView("<")},
    {QLatin1StringView("&gt;"), QLatin1StringView(">")},
    {QLatin1StringView("&quot;"), QLatin1StringView("\"")},
    {QLatin1StringView("&apos;"), QLatin1StringView("'")},
}};

bool isAsciiAlnum(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

// Parses digits of the given base; anything else, or a value past U+10FFFF, gives 0 (no character).
quint32 parseNumber(QStringView digits, int base)
{
    if (digits.isEmpty()) return 0;
    quint32 value = 0;
    for (QChar c : digits) {
        const char16_t u = c.unicode();
        int d = -1;
        if (u >= '0' && u <= '9')
            d = u - '0';
        else if (base == 16 && u >= 'a' && u <= 'f')
            d = u - 'a' + 10;
        else if (base == 16 && u >= 'A' && u <= 'F')
            d = u - 'A' + 10;
        if (d < 0) return 0;
        value = value * base + d;
        // Checked after each digit, so the value stays far below the quint32 range: 0x10FFFF * 16
        // + 15 still fits. Example: 'E9' in base 16 gives 14 * 16 + 9 = 233.
        if (value > 0x10FFFF) return 0;
    }
    return value;
}

bool namesCharacter(quint32 codePoint)
{
    return codePoint != 0 && codePoint <= 0x10FFFF && !(codePoint >= 0xD800 && codePoint <= 0xDFFF);
}

// Returns the length of "&#...;" at `ampersand`, or 0 when none is there; `body` gets what lies between.
qsizetype numericSpan(QStringView text, qsizetype ampersand, qsizetype maxBody, QStringView& body)
{
    // Needs at least one character after '&#'. The scan covers maxBody + 1 characters, so a ';'
    // right after a body of maxBody characters is still found. Example: '&#233;' at 0 gives body
    // '233' and length 6; '&#;' gives an empty body, which parses to 0.
    if (ampersand + 2 >= text.size() || text[ampersand + 1] != u'#') return 0;
    const qsizetype start = ampersand + 2;
    const qsizetype limit = std::min(text.size(), start + maxBody + 1);
    for (qsizetype i = start; i < limit; ++i) {
        if (text[i] == u';') {
            body = text.sliced(start, i - start);
            return i + 1 - ampersand;
        }
        if (!isAsciiAlnum(text[i])) return 0;
    }
    return 0;
}

template <std::size_t N>
qsizetype decodeNamed(const std::array<NamedReference, N>& table, QStringView text, qsizetype ampersand,
                      Qt::CaseSensitivity cs, QString& out)
{
    const QStringView rest = text.sliced(ampersand);
    for (const NamedReference& e : table) {
        if (rest.startsWith(e.name, cs)) {
            out += e.replacement;
            return e.name.size();
        }
    }
    return 0;
}

} // namespace

void appendCodePoint(QString& out, quint32 codePoint)
{
    if (!namesCharacter(codePoint)) return;
    // Example: U+1F600 becomes the pair D83D DE00.
    if (codePoint > 0xFFFF) {
        out += QChar(QChar::highSurrogate(codePoint));
        out += QChar(QChar::lowSurrogate(codePoint));
    } else {
        out += QChar(char16_t(codePoint));
    }
}

qsizetype decodeCharacterReference(QStringView text, qsizetype ampersand,
                                   const CharacterReferenceRules& rules, QString& out)
{
    const qsizetype named = rules.names == CharacterReferenceRules::Names::WebPage
                                ? decodeNamed(kWebPageNames, text, ampersand, Qt::CaseInsensitive, out)
                                : decodeNamed(kXmlNames, text, ampersand, Qt::CaseSensitive, out);
    if (named > 0) return named;
    QStringView body;
    const qsizetype length = numericSpan(text, ampersand, rules.maxNumberLength, body);
    if (length == 0) return 0;
    quint32 codePoint = 0;
    // With hexadecimal off, '&#x...;' becomes 0, which names nothing, so it is dropped or left as
    // the rules say.
    if (body.startsWith(u'x') || body.startsWith(u'X'))
        codePoint = rules.hexadecimal ? parseNumber(body.sliced(1), 16) : 0;
    else
        codePoint = parseNumber(body, 10);
    // Returning 0 under spokenMarkup tells the caller no reference starts here, so '&#0;' stays in
    // the text as written.
    if (!namesCharacter(codePoint)) return rules.dropUnnamedNumbers ? length : 0;
    appendCodePoint(out, codePoint);
    return length;
}

QString decodeCharacterReferences(QStringView text, const CharacterReferenceRules& rules)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        if (text[i] == u'&') {
            // Skipping by `taken` means output is never decoded again: '&amp;lt;' gives '&lt;',
            // not '<'.
            if (const qsizetype taken = decodeCharacterReference(text, i, rules, out)) {
                i += taken;
                continue;
            }
        }
        out += text[i];
        ++i;
    }
    return out;
}

} // namespace vocitor::common
