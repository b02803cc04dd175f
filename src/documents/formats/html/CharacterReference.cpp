/*
 * Decodes the one character reference that starts at an '&' and reports how many characters it
 * took. Named entities are tried first, by prefix match against a table whose names include the
 * ';'. Failing that, numericSpan finds an "&#...;" span and parseNumber reads it. The markup rules
 * use a case-insensitive table and decimal numbers only; the XML rules use the five predefined
 * entities, case-sensitively, with decimal and hexadecimal numbers.
 */
#include "documents/formats/html/CharacterReference.h"

#include <array>

namespace vocitor::documents::CharacterReference {
namespace {

struct NamedEntity
{
    QLatin1StringView name; // with its "&" and ";"
    QLatin1StringView replacement;
};

// The arrows map to an empty replacement, so the reference is consumed and nothing is written.
constexpr std::array<NamedEntity, 14> kMarkupEntities{{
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

constexpr std::array<NamedEntity, 5> kXmlEntities{{
    {QLatin1StringView("&amp;"), QLatin1StringView("&")},
    {QLatin1StringView("&lt;"), QLatin1StringView("<")},
    {QLatin1StringView("&gt;"), QLatin1StringView(">")},
    {QLatin1StringView("&quot;"), QLatin1StringView("\"")},
    {QLatin1StringView("&apos;"), QLatin1StringView("'")},
}};

// A numeric reference is "&#", at most this many letters or digits, and ";". Anything longer is text with a
// stray "&", so a lone "&#" never swallows the rest of a paragraph.
constexpr qsizetype kMaxNumericBody = 16;

bool isAsciiAlnum(QChar c)
{
    const char16_t u = c.unicode();
    // Letters pass so that a hexadecimal body such as "x1F" is taken as one span; parseNumber
    // judges the digits.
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
        // Checking after every digit keeps value at most 0x10FFFF before the next multiply, so
        // 0x10FFFF * 16 + 15 still fits in 32 bits and cannot wrap.
        if (value > 0x10FFFF) return 0;
    }
    return value;
}

// Returns the length of "&#...;" at `ampersand`, or 0 when none is there; `body` gets what lies between.
qsizetype numericSpan(QStringView text, qsizetype ampersand, QStringView& body)
{
    // At least one character must follow "&#"; a "&#" at the very end of the text is no reference.
    if (ampersand + 2 >= text.size() || text[ampersand + 1] != u'#') return 0;
    const qsizetype start = ampersand + 2;
    // The ';' may sit at most 16 characters after "&#", so a body of up to 16 characters is
    // accepted.
    const qsizetype limit = std::min(text.size(), start + kMaxNumericBody + 1);
    for (qsizetype i = start; i < limit; ++i) {
        if (text[i] == u';') {
            // Example: "&#;" gives an empty body and length 3; parseNumber turns the body into 0,
            // so the span is consumed and nothing is appended.
            body = text.sliced(start, i - start);
            return i + 1 - ampersand;
        }
        if (!isAsciiAlnum(text[i])) return 0;
    }
    return 0;
}

template <std::size_t N>
qsizetype decodeNamed(const std::array<NamedEntity, N>& table, QStringView text, qsizetype ampersand,
                      Qt::CaseSensitivity cs, QString& out)
{
    const QStringView rest = text.sliced(ampersand);
    for (const NamedEntity& e : table) {
        // A name must match together with its ';', so "&amp" without one is not taken here.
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
    if (codePoint == 0 || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return;
    // Example: U+1F600 becomes the pair D83D DE00.
    if (codePoint > 0xFFFF) {
        out += QChar(QChar::highSurrogate(codePoint));
        out += QChar(QChar::lowSurrogate(codePoint));
    } else {
        out += QChar(char16_t(codePoint));
    }
}

qsizetype decodeMarkup(QStringView text, qsizetype ampersand, QString& out)
{
    if (const qsizetype n = decodeNamed(kMarkupEntities, text, ampersand, Qt::CaseInsensitive, out)) return n;
    QStringView body;
    const qsizetype n = numericSpan(text, ampersand, body);
    // A span such as "&#x41;" is still consumed whole; only its character is dropped.
    if (n > 0) appendCodePoint(out, parseNumber(body, 10)); // hexadecimal forms name nothing here
    return n;
}

qsizetype decodeXml(QStringView text, qsizetype ampersand, QString& out)
{
    if (const qsizetype n = decodeNamed(kXmlEntities, text, ampersand, Qt::CaseSensitive, out)) return n;
    QStringView body;
    const qsizetype n = numericSpan(text, ampersand, body);
    if (n > 0) {
        // Example: "&#x41;" gives the body "x41", read as hexadecimal "41", which is 65, 'A'.
        if (body.startsWith(u'x') || body.startsWith(u'X'))
            appendCodePoint(out, parseNumber(body.sliced(1), 16));
        else
            appendCodePoint(out, parseNumber(body, 10));
    }
    return n;
}

} // namespace vocitor::documents::CharacterReference
