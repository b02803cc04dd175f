/*
 * Holds the tag rules the importers share. nameAt reads a tag's name, breakFor looks it up in
 * fixed name tables, tagEnd and attribute read one tag's extent and values, and plainText flattens
 * a fragment with these rules. All name comparisons go through nameIs and ignore case.
 */
#include "documents/formats/html/MarkupTags.h"

#include "common/CharacterReference.h"

#include <array>

namespace vocitor::documents::MarkupTags {
namespace {

using namespace Qt::Literals::StringLiterals;

// Names keep the slash of a closing tag, so /cite and /pre are listed to break too; any closing
// tag not listed gives no break.
constexpr std::array kLineTags{
    "p"_L1,     "div"_L1,    "dd"_L1,         "dt"_L1,      "br"_L1,      "li"_L1,      "h1"_L1,     "h2"_L1,
    "h3"_L1,    "h4"_L1,     "h5"_L1,         "h6"_L1,      "cite"_L1,    "/cite"_L1,   "tr"_L1,     "hr"_L1,
    "pre"_L1,   "/pre"_L1,   "blockquote"_L1, "section"_L1, "article"_L1, "header"_L1,  "footer"_L1, "nav"_L1,
    "aside"_L1, "figure"_L1, "figcaption"_L1, "address"_L1, "main"_L1,    "caption"_L1,
};

constexpr std::array kFb2LineTags{
    "stanza"_L1,   "v"_L1,         "subtitle"_L1,   "poem"_L1,       "/poem"_L1,       "title"_L1,
    "epigraph"_L1, "/epigraph"_L1, "empty-line"_L1, "book-title"_L1, "/book-title"_L1, "text-author"_L1,
};

constexpr std::array kSpaceTags{"a"_L1, "td"_L1, "th"_L1};

template <std::size_t N> bool contains(const std::array<QLatin1StringView, N>& names, QStringView name)
{
    for (QLatin1StringView n : names)
        if (nameIs(name, n)) return true;
    return false;
}

bool endsName(QChar c)
{
    // Any character up to U+0020 ends a name, as do '>' and '/', so "<br/>" gives br.
    return c.unicode() <= ' ' || c == u'>' || c == u'/';
}

} // namespace

QStringView nameAt(QStringView text, qsizetype lt)
{
    qsizetype start = lt + 1;
    qsizetype i = start;
    if (i < text.size() && text[i] == u'/') ++i;
    while (i < text.size() && !endsName(text[i]))
        ++i;
    // A lone "/" is no name: "</>" and "< p" both give an empty name.
    if (i == start || (i == start + 1 && text[start] == u'/')) return {};
    return text.sliced(start, i - start);
}

bool nameIs(QStringView name, QLatin1StringView expected)
{
    return name.compare(expected, Qt::CaseInsensitive) == 0;
}

qsizetype tagEnd(QStringView text, qsizetype lt)
{
    const qsizetype n = text.size();
    qsizetype i = lt + 1;
    while (i < n) {
        const QChar c = text[i];
        if (c == u'>') return i + 1;
        // Quotes count only after '=', so an apostrophe loose inside a tag does not start a quoted
        // run.
        if (c == u'=') {
            qsizetype q = i + 1;
            while (q < n && (text[q] == u' ' || text[q] == u'\t' || text[q] == u'\n' || text[q] == u'\r'))
                ++q;
            if (q < n && (text[q] == u'"' || text[q] == u'\'')) {
                const qsizetype close = text.indexOf(text[q], q + 1);
                // An unclosed quote abandons the quote-aware walk; the first '>' after lt then
                // ends the tag, or the text's end when there is none.
                if (close < 0) break;
                // E.g. `<a title="x>y">` jumps over the quoted value and ends after the final '>'.
                i = close + 1;
                continue;
            }
        }
        ++i;
    }
    const qsizetype gt = text.indexOf(u'>', lt);
    return gt < 0 ? n : gt + 1;
}

QStringView attribute(QStringView tag, QLatin1StringView name)
{
    qsizetype from = 0;
    while (true) {
        const qsizetype at = tag.indexOf(name, from, Qt::CaseInsensitive);
        if (at < 0) return {};
        from = at + 1;
        // A match at the very start, or one that ends a longer name such as src in data-src, is
        // skipped; from moves on by one so later matches are still tried.
        if (at == 0 || !(tag[at - 1].unicode() <= ' ' || tag[at - 1] == u':')) continue;
        qsizetype i = at + name.size();
        while (i < tag.size() && tag[i].unicode() <= ' ')
            ++i;
        // A name not followed by '=' (a bare attribute or a word inside another value) is not the
        // attribute, and the search goes on.
        if (i >= tag.size() || tag[i] != u'=') continue;
        ++i;
        while (i < tag.size() && tag[i].unicode() <= ' ')
            ++i;
        if (i >= tag.size()) return {};
        const QChar quote = tag[i];
        if (quote == u'"' || quote == u'\'') {
            const qsizetype close = tag.indexOf(quote, i + 1);
            // An unclosed quote runs to the end of the tag text.
            const qsizetype end = close < 0 ? tag.size() : close;
            return tag.sliced(i + 1, end - i - 1);
        }
        qsizetype end = i;
        // An unquoted value ends at white space, '>' or a closing "/>"; e.g. src=a.png/> gives
        // a.png.
        while (end < tag.size() && tag[end].unicode() > ' ' && tag[end] != u'>' &&
               !(tag[end] == u'/' && end + 1 < tag.size() && tag[end + 1] == u'>'))
            ++end;
        return tag.sliced(i, end - i);
    }
}

Break breakFor(QStringView name, bool fb2)
{
    if (name.isEmpty()) return Break::None;
    if (contains(kLineTags, name) || (fb2 && contains(kFb2LineTags, name))) return Break::Line;
    if (contains(kSpaceTags, name)) return Break::Space;
    return Break::None;
}

QString plainText(QStringView fragment, bool xml)
{
    QString decoded;
    decoded.reserve(fragment.size());
    for (qsizetype i = 0; i < fragment.size(); ++i) {
        const QChar c = fragment[i];
        if (c == u'<') {
            // The FB2 tables are always used, so FB2 block names leave a space in web fragments
            // too; Line and Space both become one space.
            if (breakFor(nameAt(fragment, i), true) != Break::None) decoded += u' ';
            const qsizetype end = fragment.indexOf(u'>', i);
            // A '<' with no later '>' drops the rest of the fragment.
            if (end < 0) break;
            i = end;
        } else if (c == u'&') {
            const qsizetype n =
                common::decodeCharacterReference(fragment, i,
                                                 xml ? common::CharacterReferenceRules::xmlDocument()
                                                     : common::CharacterReferenceRules::webPage(),
                                                 decoded);
            // n is the length of the reference read; the loop's own ++i covers its last character.
            if (n > 0) i += n - 1;
        } else {
            decoded += c;
        }
    }
    return decoded.simplified();
}

} // namespace vocitor::documents::MarkupTags
