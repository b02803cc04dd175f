/*
 * Converts phoneme notations into espeak-ng phoneme names for Russian and English voices. IPA goes
 * through a longest-match table per language. SAPI PRON symbols try the English phone set, then
 * the universal phone set (when one has been loaded), then IPA, and finally raw espeak-ng names.
 * The universal phone map is shared state, replaced by setUniversalPhones under a write lock and
 * read under a read lock.
 */
#include "speech/PhonemeConverter.h"

#include <QHash>
#include <QReadWriteLock>

#include <algorithm>
#include <vector>

namespace vocitor::speech {

namespace {

struct Mapping
{
    const char16_t* ipa;
    const char* espeak;
};

// IPA as the Russian transcription writes it (palatalisation by "ʲ", stress before the syllable) against
// the phoneme names of the espeak-ng Russian voice (palatalisation by ";", stress moved onto the vowel by
// espeak-ng itself). Affricates are listed with and without the tie bar.
constexpr Mapping RussianIpa[] = {
    {u"t͡ʃʲ", "tS;"}, {u"tʃʲ", "tS;"}, {u"t͡ɕ", "tS;"}, {u"tɕ", "tS;"}, {u"ʨ", "tS;"}, {u"t͡ʃ", "tS;"},
    {u"tʃ", "tS;"},  {u"t͡s", "ts"},   {u"ʦ", "ts"},   {u"ʃʲː", "S;"}, {u"ʃʲ", "S;"}, {u"ɕː", "S;"},
    {u"ɕ", "S;"},    {u"ʑː", "Z;"},   {u"ʑ", "Z;"},   {u"ʂ", "S"},    {u"ʃ", "S"},   {u"ʐ", "Z"},
    {u"ʒ", "Z"},     {u"ɡ", "g"},     {u"g", "g"},    {u"ɣ", "g"},    {u"x", "x"},   {u"ç", "x;"},
    {u"ɫ", "l"},     {u"ɭ", "l"},     {u"l", "l"},    {u"r", "r"},    {u"ɾ", "r"},   {u"j", "j"},
    {u"i̯", "j"},     {u"b", "b"},     {u"d", "d"},    {u"f", "f"},    {u"k", "k"},   {u"m", "m"},
    {u"n", "n"},     {u"p", "p"},     {u"s", "s"},    {u"t", "t"},    {u"v", "v"},   {u"ʋ", "v"},
    {u"z", "z"},     {u"a", "a"},     {u"ɑ", "A"},    {u"æ", "a"},    {u"ɐ", "V"},   {u"ʌ", "V"},
    {u"ə", "@"},     {u"ɪ", "I"},     {u"i", "i"},    {u"ɨ", "y"},    {u"ᵻ", "y"},   {u"y", "y"},
    {u"ɯ", "y"},     {u"e", "e"},     {u"ɛ", "E#"},   {u"o", "o"},    {u"ɔ", "o"},   {u"ɵ", "8"},
    {u"u", "u"},     {u"ʊ", "u"},     {u"ʉ", "u"},    {u"ʲ", ";"},    {u"ˈ", "'"},   {u"'", "'"},
    {u"ˌ", ","},     {u"ː", ""},
};

// IPA of British and American English against the phoneme names of the espeak-ng English voices.
constexpr Mapping EnglishIpa[] = {
    {u"aɪə", "aI@"}, {u"aʊə", "aU@"}, {u"t͡ʃ", "tS"}, {u"d͡ʒ", "dZ"}, {u"tʃ", "tS"}, {u"dʒ", "dZ"},
    {u"eɪ", "eI"},   {u"aɪ", "aI"},   {u"aʊ", "aU"}, {u"ɔɪ", "OI"}, {u"əʊ", "oU"}, {u"oʊ", "oU"},
    {u"ɪə", "i@"},   {u"eə", "e@"},   {u"ɛə", "e@"}, {u"ʊə", "U@"}, {u"ɑː", "A:"}, {u"ɔː", "O:"},
    {u"ɜː", "3:"},   {u"iː", "i:"},   {u"uː", "u:"}, {u"ɝ", "3:"},  {u"ɚ", "3"},   {u"ɒ", "0"},
    {u"ɑ", "A:"},    {u"ɛ", "E"},     {u"e", "E"},   {u"ɪ", "I"},   {u"i", "i"},   {u"ʊ", "U"},
    {u"u", "u:"},    {u"ʌ", "V"},     {u"æ", "a"},   {u"a", "a"},   {u"ə", "@"},   {u"ɐ", "a#"},
    {u"ɔ", "O:"},    {u"o", "oU"},    {u"ð", "D"},   {u"θ", "T"},   {u"ŋ", "N"},   {u"ʃ", "S"},
    {u"ʒ", "Z"},     {u"ɹ", "r"},     {u"r", "r"},   {u"ɾ", "t#"},  {u"ɡ", "g"},   {u"g", "g"},
    {u"ɫ", "l"},     {u"l", "l"},     {u"b", "b"},   {u"d", "d"},   {u"f", "f"},   {u"h", "h"},
    {u"j", "j"},     {u"k", "k"},     {u"m", "m"},   {u"n", "n"},   {u"p", "p"},   {u"s", "s"},
    {u"t", "t"},     {u"v", "v"},     {u"w", "w"},   {u"z", "z"},   {u"x", "x"},   {u"ˈ", "'"},
    {u"'", "'"},     {u"ˌ", ","},     {u"ː", ":"},
};

// The English phone set of SAPI-style PRON tags.
constexpr Mapping EnglishPhones[] = {
    {u"aa", "A:"}, {u"ae", "a"},  {u"ah", "V"}, {u"ao", "O:"}, {u"aw", "aU"}, {u"ax", "@"},  {u"ay", "aI"},
    {u"b", "b"},   {u"ch", "tS"}, {u"d", "d"},  {u"dh", "D"},  {u"eh", "E"},  {u"er", "3:"}, {u"ey", "eI"},
    {u"f", "f"},   {u"g", "g"},   {u"h", "h"},  {u"ih", "I"},  {u"iy", "i:"}, {u"jh", "dZ"}, {u"k", "k"},
    {u"l", "l"},   {u"m", "m"},   {u"n", "n"},  {u"ng", "N"},  {u"ow", "oU"}, {u"oy", "OI"}, {u"p", "p"},
    {u"r", "r"},   {u"s", "s"},   {u"sh", "S"}, {u"t", "t"},   {u"th", "T"},  {u"uh", "U"},  {u"uw", "u:"},
    {u"v", "v"},   {u"w", "w"},   {u"y", "j"},  {u"z", "z"},   {u"zh", "Z"},
};

// Only these symbols may carry a stress digit in PRON input.
constexpr QStringView EnglishVowels[] = {u"aa", u"ae", u"ah", u"ao", u"aw", u"ax", u"ay", u"eh",
                                         u"er", u"ey", u"ih", u"iy", u"ow", u"oy", u"uh", u"uw"};

// Marks an IPA transcription may carry that espeak-ng phoneme input has no use for.
constexpr char16_t IgnoredIpaMarks[] = {u'.',      u'‿',      u'ˑ',      u'ʰ',      u'\u0329', u'\u032F',
                                        u'\u0361', u'\u035C', u'\u0306', u'\u031E', u'\u0320', u'\u031F'};

enum class Language { None, Russian, English };

Language languageOf(QStringView language)
{
    // The match is case-insensitive and on the prefix only, so "en-gb" and "en-us" are English.
    if (language.startsWith(u"ru", Qt::CaseInsensitive)) return Language::Russian;
    if (language.startsWith(u"en", Qt::CaseInsensitive)) return Language::English;
    return Language::None;
}

/// A table sorted for longest-match lookup.
class IpaTable
{
public:
    template <std::size_t N> explicit IpaTable(const Mapping (&mappings)[N])
    {
        for (const Mapping& m : mappings)
            m_entries.push_back({QString::fromUtf16(m.ipa), QString::fromLatin1(m.espeak)});
        // Longer keys come first so that a sequence beats its first letter. Sorting is stable, so
        // keys of equal length keep table order.
        std::stable_sort(m_entries.begin(), m_entries.end(),
                         [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    }

    std::optional<QString> convert(QStringView ipa) const
    {
        QString out;
        qsizetype i = 0;
        while (i < ipa.size()) {
            const QChar c = ipa[i];
            // Runs of blanks become a single blank, and none is written at the start.
            if (c.isSpace()) {
                if (!out.isEmpty() && !out.endsWith(u' ')) out += u' ';
                ++i;
                continue;
            }
            bool matched = false;
            for (const auto& [key, value] : m_entries) {
                if (ipa.sliced(i).startsWith(key)) {
                    out += value;
                    i += key.size();
                    matched = true;
                    break;
                }
            }
            if (matched) continue;
            if (std::find(std::begin(IgnoredIpaMarks), std::end(IgnoredIpaMarks), c.unicode()) !=
                std::end(IgnoredIpaMarks)) {
                ++i;
                continue;
            }
            // A character that neither matches nor is an ignored mark fails the whole conversion.
            return std::nullopt;
        }
        out = out.trimmed();
        // Input made only of blanks or ignored marks gives none.
        if (out.isEmpty()) return std::nullopt;
        return out;
    }

private:
    std::vector<std::pair<QString, QString>> m_entries;
};

const IpaTable& russianIpa()
{
    // Built once on first use. The language guarantees a single initialisation even under
    // concurrent first calls.
    static const IpaTable table(RussianIpa);
    return table;
}

const IpaTable& englishIpa()
{
    static const IpaTable table(EnglishIpa);
    return table;
}

std::optional<QString> fromEnglishPhones(QStringView symbols)
{
    static const QHash<QString, QString> phones = [] {
        QHash<QString, QString> map;
        for (const Mapping& m : EnglishPhones)
            map.insert(QString::fromUtf16(m.ipa), QString::fromLatin1(m.espeak));
        return map;
    }();
    struct Phone
    {
        QString espeak;
        bool vowel = false;
        QString stress;
    };
    std::vector<Phone> out;
    // Puts a stress mark on the last vowel written so far, for a stress given as a token of its
    // own.
    const auto stressLast = [&out](QStringView mark) {
        for (auto it = out.rbegin(); it != out.rend(); ++it) {
            if (it->vowel) {
                it->stress = mark.toString();
                return true;
            }
        }
        return false;
    };
    for (QStringView token : symbols.split(u' ', Qt::SkipEmptyParts)) {
        QString name = token.toString().toLower();
        QString stress;
        // Only 1 and 2 are stripped. Example: "eh1" gives stress "'" on "eh". A digit such as 0
        // stays in the name and fails the lookup.
        if (name.endsWith(u'1') || name.endsWith(u'2')) {
            stress = name.endsWith(u'1') ? QStringLiteral("'") : QStringLiteral(",");
            name.chop(1);
        }
        // The token was a bare digit. It stresses the previous vowel, or fails if no vowel came
        // before.
        if (name.isEmpty()) {
            if (!stressLast(stress)) return std::nullopt;
            continue;
        }
        if (name == u"-" || name == u".") continue;
        const auto it = phones.constFind(name);
        if (it == phones.constEnd()) return std::nullopt;
        const bool vowel = std::find(std::begin(EnglishVowels), std::end(EnglishVowels), QStringView(name)) !=
                           std::end(EnglishVowels);
        // A stress on a consonant fails the conversion.
        if (!stress.isEmpty() && !vowel) return std::nullopt;
        out.push_back({*it, vowel, stress});
    }
    if (out.empty()) return std::nullopt;
    QString result;
    for (const Phone& p : out)
        result += p.stress + p.espeak;
    return result;
}

struct UniversalPhones
{
    // Guards the map, which setUniversalPhones may replace while conversions read it.
    QReadWriteLock lock;
    QHash<QString, QString> ipaOfSymbol;
};

UniversalPhones& universalPhones()
{
    static UniversalPhones phones;
    return phones;
}

/// The IPA of a list of universal phone symbols; none unless every symbol is one of the set.
std::optional<QString> ipaOfUniversalPhones(QStringView symbols)
{
    UniversalPhones& set = universalPhones();
    QReadLocker lock(&set.lock);
    // An empty map means no set has been loaded, and no symbols are matched.
    if (set.ipaOfSymbol.isEmpty()) return std::nullopt;
    QString ipa;
    bool any = false;
    for (QStringView token : symbols.split(u' ', Qt::SkipEmptyParts)) {
        const auto it = set.ipaOfSymbol.constFind(token.toString());
        if (it == set.ipaOfSymbol.constEnd()) return std::nullopt;
        ipa += *it;
        any = true;
    }
    if (!any) return std::nullopt;
    return ipa;
}

bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

} // namespace

bool PhonemeConverter::hasTables(QStringView language)
{
    return languageOf(language) != Language::None;
}

std::optional<QString> PhonemeConverter::fromIpa(QStringView ipa, QStringView language)
{
    switch (languageOf(language)) {
    case Language::Russian:
        return russianIpa().convert(ipa);
    case Language::English:
        return englishIpa().convert(ipa);
    case Language::None:
        break;
    }
    return std::nullopt;
}

std::optional<QString> PhonemeConverter::fromPronSymbols(QStringView symbols, QStringView language)
{
    const Language lang = languageOf(language);
    if (lang == Language::None) return std::nullopt;
    if (lang == Language::English) {
        // An English text that is not in the English phone set falls through to the general paths.
        if (auto phones = fromEnglishPhones(symbols)) return phones;
    }
    QString spaced = symbols.toString();
    // All kinds of blank become spaces, so the universal lookup splits at each of them.
    for (QChar& c : spaced)
        if (c.isSpace()) c = u' ';
    if (auto ipa = ipaOfUniversalPhones(spaced)) return fromIpa(*ipa, language);
    QString joined = symbols.toString();
    joined.removeIf([](QChar c) { return c.isSpace(); });
    QString names = joined;
    names.replace(u'ʲ', u';');
    // The check runs after "ʲ" is replaced with ";", so ASCII symbols with palatalisation marks
    // still count as espeak-ng names. Example: Russian "p ʲ e" gives "p;e" directly. Any other
    // non-ASCII symbol sends the joined text through the IPA table.
    if (!isAscii(names)) return fromIpa(joined, language);
    joined = names;
    // espeak-ng's own phoneme names; brackets and markup characters would end the phoneme input early.
    joined.removeIf([](QChar c) { return QStringView(u"[]<>&").contains(c); });
    // A text made only of the stripped characters gives none.
    if (joined.isEmpty()) return std::nullopt;
    return joined;
}

void PhonemeConverter::setUniversalPhones(const std::vector<std::pair<QString, QString>>& ipaToUps)
{
    QHash<QString, QString> ipaOfSymbol;
    for (const auto& [ipa, symbol] : ipaToUps) {
        const QString key = symbol.trimmed();
        // Keys are trimmed, and keys that are empty or contain a blank are skipped. Among
        // duplicate symbols the first pair wins.
        if (!key.isEmpty() && !key.contains(u' ') && !ipaOfSymbol.contains(key)) ipaOfSymbol.insert(key, ipa);
    }
    UniversalPhones& set = universalPhones();
    // The map is built outside the lock, so readers wait only for the move.
    QWriteLocker lock(&set.lock);
    set.ipaOfSymbol = std::move(ipaOfSymbol);
}

} // namespace vocitor::speech
