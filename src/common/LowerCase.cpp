#include "common/LowerCase.h"

namespace vocitor::common {
namespace {

// QChar leaves a character unmapped when its full mapping has several characters, even where Unicode
// gives a simple one-to-one mapping too; these two helpers restore the simple mappings.
char32_t simpleLower(char32_t c)
{
    return c == U'İ' ? U'i' : QChar::toLower(c);
}

char32_t simpleUpper(char32_t c)
{
    const char32_t upper = QChar::toUpper(c);
    // The Greek letters with iota subscript (ᾳ, ᾀ...) have only a title-case form in QChar's tables.
    return upper == c && QChar::isLower(c) ? QChar::toTitleCase(c) : upper;
}

char32_t lowerTurkic(char32_t c)
{
    return c == U'I' ? U'ı' : simpleLower(c);
}

char32_t upperTurkic(char32_t c)
{
    return c == U'i' ? U'İ' : simpleUpper(c);
}

bool isTurkic(QLocale::Language language)
{
    return language == QLocale::Turkish || language == QLocale::Azerbaijani;
}

template <typename Map> QString mapped(QStringView text, Map map)
{
    QString result(text.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(result.data());
    for (qsizetype i = 0; i < text.size();) {
        const char16_t unit = text[i].unicode();
        const bool pair = QChar::isHighSurrogate(unit) && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const char32_t c = pair ? QChar::surrogateToUcs4(unit, text[i + 1].unicode()) : unit;
        char32_t m = map(c);
        if (QChar::requiresSurrogates(m) != pair) m = c;
        if (pair) {
            *out++ = QChar::highSurrogate(m);
            *out++ = QChar::lowSurrogate(m);
            i += 2;
        } else {
            *out++ = static_cast<char16_t>(m);
            ++i;
        }
    }
    return result;
}

} // namespace

QString lowerCased(QStringView text, QLocale::Language language)
{
    if (isTurkic(language)) return mapped(text, lowerTurkic);
    return mapped(text, simpleLower);
}

QString upperCased(QStringView text, QLocale::Language language)
{
    if (isTurkic(language)) return mapped(text, upperTurkic);
    return mapped(text, simpleUpper);
}

} // namespace vocitor::common
