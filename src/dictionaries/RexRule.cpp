/*
 * Parses one rule-file line into a pattern, a replacement and a case mode, and compiles the
 * pattern through the shared regular-expression service. The constructor rewrites "\=" before
 * splitting, so an escaped "=" cannot act as the separator. A line counts as a rule only when it
 * has a separator and a non-empty pattern that does not begin with "#". decodeHexEscapes turns
 * "\xHH" in the replacement into characters of the ANSI code page.
 */
#include "dictionaries/RexRule.h"

#include "common/KeyValue.h"
#include "common/RegexService.h"
#include "common/TextCodec.h"

namespace vocitor::dictionaries {

using common::Regex;
using common::RegexService;

namespace {

// Rule files trim as their editors always did: every character up to the blank counts as space.
QString trimmedLine(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Every code unit up to U+0020 counts as space, control characters included.
    while (begin < end && text[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20)
        --end;
    return text.sliced(begin, end - begin).toString();
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    return -1;
}

} // namespace

RexRule::RexRule(const QString& line) : m_line(line)
{
    m_prepared = line;
    // This runs before splitting, so "a\=b=c" splits at the last "=" into the pattern "a\x3db" and
    // the replacement "c".
    m_prepared.replace(QStringLiteral("\\="), QStringLiteral("\\x3d"));
    // A blank line returns with m_isRule false and every part empty.
    if (trimmedLine(m_prepared).isEmpty()) return;

    const common::KeyValue parts = common::splitKeyValue(m_prepared);
    if (!parts.hasSeparator) return;

    m_pattern = trimmedLine(parts.key);
    // A "#" pattern marks a comment; clearing it keeps pattern() empty whenever isRule() is false.
    if (m_pattern.isEmpty() || m_pattern.startsWith(u'#')) {
        m_pattern.clear();
        return;
    }
    // The "@" is looked for after trimming, so " @Abc=x" is case-sensitive with the pattern "Abc".
    if (m_pattern.startsWith(u'@')) {
        m_caseSensitive = true;
        m_pattern.remove(0, 1);
    }
    m_replacement = decodeHexEscapes(parts.value);
    m_isRule = true;
}

Regex::Options RexRule::regexOptions() const
{
    // Case-sensitive rules get MultiLine alone; every other rule gets DefaultOptions.
    return m_caseSensitive ? Regex::Options(Regex::MultiLine) : Regex::DefaultOptions;
}

Regex RexRule::compile() const
{
    return m_isRule ? RegexService::compile(m_pattern, regexOptions()) : Regex();
}

QString RexRule::decodeHexEscapes(const QString& text)
{
    // Without "\x" the text is returned as it is, with no copy built.
    if (!text.contains(QStringLiteral("\\x"))) return text;
    QString decoded;
    decoded.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        // "\x41" becomes the character of byte 0x41. For "\xZ1" only "x" is written: the backslash
        // is dropped and the scan resumes at "Z". A "\x" at the very end gives "x".
        if (text.at(i) == u'\\' && i + 1 < n && text.at(i + 1) == u'x') {
            const int high = i + 2 < n ? hexValue(text.at(i + 2)) : -1;
            const int low = i + 3 < n ? hexValue(text.at(i + 3)) : -1;
            if (high >= 0 && low >= 0) {
                // The high digit times 16 plus the low digit: "\xC0" gives byte 192, which is read
                // as one character of the ANSI code page.
                const char byte = char(high * 16 + low);
                decoded += common::TextCodec::decodeAnsi(QByteArrayView(&byte, 1));
                i += 3;
            } else {
                decoded += u'x';
                i += 1;
            }
        } else {
            decoded += text.at(i);
        }
    }
    return decoded;
}

} // namespace vocitor::dictionaries
