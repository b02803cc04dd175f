#pragma once
// Character references ("&amp;", "&#233;", "&#xE9;") as the program's readers of markup decode them. The
// readers differ on purpose, so each names its rules: web pages and FB2 know a short table of named
// references (any case) and decimal numbers; XML parts of EPUB and DOCX know the five predefined names and
// decimal and hexadecimal numbers; markup sent to a voice knows the XML forms but leaves a number that names
// no character as written, so the voice reads what the user wrote instead of skipping it.

#include <QString>
#include <QStringView>

namespace vocitor::common {

struct CharacterReferenceRules
{
    enum class Names {
        Xml,     ///< amp, lt, gt, quot, apos, in this case only
        WebPage, ///< the XML five and typographic names (copy, nbsp, dashes, quotes, ...), any case
    };
    Names names = Names::Xml;
    bool hexadecimal = true; ///< "&#x...;" names a character; else it names nothing
    /// Letters and digits at most between "&#" and ";"; a longer run is text with a stray "&", so a lone "&#"
    /// never swallows the rest of a paragraph.
    qsizetype maxNumberLength = 16;
    /// A number that names no character (0, a surrogate, past U+10FFFF, a bad digit) is taken out; else it is
    /// no reference at all and stays in the text.
    bool dropUnnamedNumbers = true;

    static constexpr CharacterReferenceRules webPage() { return {Names::WebPage, false, 16, true}; }
    static constexpr CharacterReferenceRules xmlDocument() { return {Names::Xml, true, 16, true}; }
    static constexpr CharacterReferenceRules spokenMarkup() { return {Names::Xml, true, 10, false}; }
};

/// At the "&" at `ampersand`: appends what the reference stands for to `out` (possibly nothing) and returns
/// how many characters the reference takes, or 0 when no reference starts there (nothing appended).
qsizetype decodeCharacterReference(QStringView text, qsizetype ampersand,
                                   const CharacterReferenceRules& rules, QString& out);

/// The text with every reference decoded; an "&" that starts none stays.
QString decodeCharacterReferences(QStringView text, const CharacterReferenceRules& rules);

/// Appends a code point as UTF-16 (a surrogate pair above U+FFFF); nothing for 0, surrogates and values
/// beyond U+10FFFF.
void appendCodePoint(QString& out, quint32 codePoint);

} // namespace vocitor::common
