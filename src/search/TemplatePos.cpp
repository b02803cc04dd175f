/*
 * Finds DIC-template matches group by group. Each candidate is the next n words from a word start,
 * where n is the template's number of blank-separated words. Candidates are compared through
 * TemplateFits, or literally when the template is only stars and blanks. Words end at characters
 * that common::endsWord accepts.
 */
#include "search/TemplatePos.h"

#include "common/CharClasses.h"
#include "common/LowerCase.h"
#include "dictionaries/DicPattern.h"
#include "dictionaries/MatchTemplate.h"

namespace vocitor::search {

namespace {

bool isSeparator(QChar c)
{
    return common::endsWord(c);
}

qsizetype skipSeparators(QStringView text, qsizetype at)
{
    while (at < text.size() && isSeparator(text[at]))
        ++at;
    return at;
}

qsizetype wordEnd(QStringView text, qsizetype at)
{
    while (at < text.size() && !isSeparator(text[at]))
        ++at;
    return at;
}

} // namespace

bool TemplateFits(QStringView group, QStringView templ)
{
    // A template with stars goes to the dictionaries' matcher unchanged.
    if (templ.contains(u'*')) return dictionaries::MatchTemplate(group, templ);
    // In the case-sensitive form both group and template start with "$"; one character is removed
    // from each before the substring test.
    if (group.startsWith(u'$')) {
        group = group.sliced(1);
        if (!templ.isEmpty()) templ = templ.sliced(1);
    }
    const qsizetype at = group.indexOf(templ);
    // The template must occur with only punctuation before and after it in the group: "кот," fits
    // "кот", while "коткот" fails because "кот" is followed by a letter.
    return at >= 0 && dictionaries::isPunctuationOnly(group.first(at)) &&
           dictionaries::isPunctuationOnly(group.sliced(at + templ.size()));
}

TextMatch TemplatePos(QStringView templ, QStringView text, qsizetype start)
{
    QStringView t = templ.trimmed();
    if (t.startsWith(u'#')) {
        // A leading "#" makes a comment unless "##" appears; in that case one "#" is dropped.
        if (!t.contains(u"##")) return {};
        t = t.sliced(1);
    }
    const bool caseSensitive = t.startsWith(u'$');
    if ((caseSensitive ? t.sliced(1) : t).trimmed().isEmpty()) return {};
    const bool literalStars = dictionaries::isStarsAndBlanks(t);
    const QString reduced = literalStars ? dictionaries::starReduced(t) : QString();
    // The template is lower-cased unless it is case-sensitive or literal stars; candidates below
    // are lower-cased in the same cases.
    const QString comparedTemplate = caseSensitive || literalStars ? t.toString() : common::lowerCased(t);
    const qsizetype n = dictionaries::blankSeparatedWords(t).size();

    qsizetype first = std::max<qsizetype>(start, 0);
    // A start inside a word moves to that word's end, so a group never begins mid-word.
    if (first > 0 && first < text.size() && !isSeparator(text[first - 1])) first = wordEnd(text, first);
    for (first = skipSeparators(text, first); first < text.size();) {
        qsizetype end = first;
        for (qsizetype w = 0; w < n; ++w) {
            if (w > 0) end = skipSeparators(text, end);
            // Running out of text before n words ends the whole search, because later starts would
            // reach even fewer words.
            if (end >= text.size()) return {};
            end = wordEnd(text, end);
        }
        const QStringView candidate = text.sliced(first, end - first);
        bool fits;
        if (literalStars)
            fits = candidate == t || candidate == reduced;
        else if (caseSensitive)
            fits = TemplateFits(QStringLiteral("$") + candidate.toString(), comparedTemplate);
        else
            fits = TemplateFits(common::lowerCased(candidate), comparedTemplate);
        if (fits) return {first, end - first};
        // The next candidate starts at the following word, so groups overlap: in "a b c" a
        // two-word template tries "a b", then "b c".
        first = skipSeparators(text, wordEnd(text, first));
    }
    return {};
}

} // namespace vocitor::search
