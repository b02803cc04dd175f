/*
 * Turns Russian text into IPA. prepareText lowers capital consonants but keeps capital vowels,
 * which later steps read as stress marks, and splits punctuation off; splitWords makes tokens;
 * applyAcrossWords applies the sound changes at word boundaries and links prepositions; each
 * distinct word then passes through transcribeWord's chain of string rewrites, and joinWords
 * rejoins the result. Every step before consonantsToIpa rewrites Cyrillic letters, and later steps
 * rely on letters earlier ones leave, so the order of the chain cannot be changed freely.
 */
#include "phonetics/RussianTranscription.h"

#include <QHash>

namespace vocitor::phonetics {

namespace {

// Letters after which an iotated vowel gets a j in iotate and ё gets one in vowelsToIpa; ь counts
// among them.
constexpr QStringView VowelOrSign = u"ьэаоуыеяёюиЭАОУЫЕЯЁЮИ";
constexpr QStringView Consonants = u"бвгджзйклмнпрстфхцчшщ";
constexpr QStringView CapitalVowels = u"ЭАОУЫЕЯЁЮИ";
constexpr QStringView Softening = u"ьеёюияЬЕЁЮИЯ";
constexpr QStringView Voiceless = u"пфктшсхцчщ";
constexpr QStringView VoicedObstruents = u"бгджз";
// Consonants that never receive the softness mark ʲ in markSoftness.
constexpr QStringView NeverSoftened = u"жшцйчщ";
constexpr QStringView CapitalConsonants = u"БВГДЖЗЙКЛМНПРСТФХЦЧШЩЪЬ";
constexpr QStringView Prepositions[] = {u"в", u"к", u"с", u"из", u"от", u"об", u"без", u"над", u"под"};
constexpr QStringView PunctuationTokens = u".,:;!?";
// Appended as a pseudo-word so the last real word has a follower and is devoiced as a word at the
// end of the text.
constexpr QChar EndMarker = u'_';
constexpr QChar Link = u'‿';
constexpr QChar Hidden = QChar(0xE000); // private use: stands in for a protected stretch

bool isIn(QChar c, QStringView set)
{
    return set.contains(c);
}

/// The voiced or voiceless partner of a letter: `from` and `to` are parallel lists.
QChar partner(QChar c, QStringView from, QStringView to)
{
    const qsizetype i = from.indexOf(c);
    // Example: partner('з', "бдгвзж", "пткфсш") gives 'с'; a letter not in from comes back
    // unchanged.
    return i < 0 ? c : to[i];
}

bool isWholeEntry(const QString& lower, QStringView listText)
{
    // Compares whole entries only, so an entry never matches a word that merely contains it.
    for (QStringView entry : listText.tokenize(u'|'))
        if (entry == lower) return true;
    return false;
}

void replaceFirst(QString& text, QStringView what, QStringView with, qsizetype from = 0, qsizetype to = -1)
{
    const qsizetype at = text.indexOf(what, from);
    // A first match running past `to` is ignored rather than searched for further, so `to` only
    // limits the first occurrence.
    if (at < 0 || (to >= 0 && at + what.size() > to)) return;
    text.replace(at, what.size(), with.toString());
}

void replaceAll(QString& text, QStringView what, QStringView with)
{
    if (text.contains(what)) text.replace(what.toString(), with.toString());
}

/// Replaces `what` by `with` everywhere except inside occurrences of `kept`.
void replaceAllExcept(QString& text, QStringView what, QStringView with, QStringView kept)
{
    if (!text.contains(what)) return;
    const QString hidden(Hidden);
    // Hides each kept stretch, replaces, then restores it, so "щего" inside "щегол" is left alone.
    text.replace(kept.toString(), hidden);
    text.replace(what.toString(), with.toString());
    text.replace(hidden, kept.toString());
}

} // namespace

namespace transcription {

QString prepareText(const QString& text)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (QChar c : text) {
        // Only capital consonants are lowered; capital vowels stay capital as the stressed vowel.
        if (isIn(c, CapitalConsonants)) {
            out += c.toLower();
        } else if (c == u'\r' || c == u'\n' || c == u'\t' || c == u'-') {
            out += u' ';
        } else if (c == u'.') {
            out += QStringView(u" . ");
        } else if (c == u',' || c == u':' || c == u';' || c == u'!' || c == u'?') {
            out += u' ';
            out += c;
        } else {
            out += c;
        }
    }
    return out;
}

QStringList splitWords(const QString& text)
{
    QStringList words;
    const qsizetype n = text.size();
    const auto blank = [](QChar c) { return c.unicode() <= u' '; };
    qsizetype i = 0;
    while (i < n) {
        if (blank(text[i])) {
            ++i;
            continue;
        }
        QString word;
        if (text[i] == u'"') {
            ++i;
            while (i < n) {
                if (text[i] == u'"') {
                    // Inside quotes a doubled quote stands for one quote and blanks stay part of
                    // the word; an unclosed quote runs to the end of the text.
                    if (i + 1 < n && text[i + 1] == u'"') {
                        word += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                word += text[i++];
            }
        } else {
            const qsizetype start = i;
            while (i < n && !blank(text[i]))
                ++i;
            word = text.mid(start, i - start);
        }
        if (!word.isEmpty()) words.append(word);
    }
    return words;
}

void applyAcrossWords(QStringList& words)
{
    for (qsizetype i = 0; i + 1 < words.size(); ++i) {
        const QString& next = words[i + 1];
        // Example: "без жалости" turns "без" into "беж‿", so the devoicing below no longer sees a
        // final з.
        if (words[i] == u"без" && (next.startsWith(u'ж') || next.startsWith(u"сж")))
            words[i] = QStringLiteral("беж‿");
    }

    // Prepositions are marked before any letter changes, so a "в" that becomes "ф" below still
    // gets its Link.
    std::vector<bool> linked(words.size(), false);
    for (qsizetype i = 0; i < words.size(); ++i)
        for (QStringView p : Prepositions)
            if (words[i] == p) linked[i] = true;

    words.append(QString(EndMarker));
    for (qsizetype i = 0; i + 1 < words.size(); ++i) {
        QString& w = words[i];
        const QString& next = words[i + 1];
        if (w.isEmpty() || next.isEmpty()) continue;
        const bool last = i + 2 == words.size();
        // A word is devoiced only at the end of the text or before a word starting with a
        // voiceless consonant.
        if (!last && !isIn(next[0], Voiceless)) continue;
        if (w.endsWith(u"жж")) {
            w.replace(w.size() - 2, 2, QStringLiteral("шш"));
        } else if (isIn(w.back(), u"бдгвзж")) {
            // Example: "сад" at the end becomes "сат"; a final "дь" becomes "ть" through the next
            // branch.
            w.back() = partner(w.back(), u"бдгвзж", u"пткфсш");
        } else if (w.size() >= 2 && w.back() == u'ь' && isIn(w[w.size() - 2], u"бдвз")) {
            w[w.size() - 2] = partner(w[w.size() - 2], u"бдвз", u"птфс");
        }
    }
    words.removeLast();

    for (qsizetype i = 0; i + 1 < words.size(); ++i) {
        QString& w = words[i];
        const QString& next = words[i + 1];
        // The reverse rule: a final voiceless consonant becomes voiced before a word starting with
        // б, г, д, ж or з, not в; both х and к map to г.
        if (w.isEmpty() || next.isEmpty() || !isIn(next[0], VoicedObstruents)) continue;
        if (w.endsWith(u"шш")) {
            w.replace(w.size() - 2, 2, QStringLiteral("жж"));
        } else if (isIn(w.back(), u"птхфсшк")) {
            w.back() = partner(w.back(), u"птхфсшк", u"бдгвзжг");
        } else if (w.size() >= 2 && w.back() == u'ь' && isIn(w[w.size() - 2], u"птфс")) {
            w[w.size() - 2] = partner(w[w.size() - 2], u"птфс", u"бдвз");
        }
    }

    for (qsizetype i = 0; i + 1 < words.size(); ++i) {
        const QString& w = words[i];
        QString& next = words[i + 1];
        if (w.isEmpty() || next.isEmpty()) continue;
        const QChar last = w.back();
        // After a hard consonant a next word's initial э or и becomes ы (a capital, stressed И
        // becomes Ы); after й, ч, щ or ь an initial э becomes и.
        if (isIn(last, Consonants) && !isIn(last, u"йчщ")) {
            if (next[0] == u'э' || next[0] == u'и')
                next[0] = u'ы';
            else if (next[0] == u'И')
                next[0] = u'Ы';
        } else if (isIn(last, u"йчщь") && next[0] == u'э') {
            next[0] = u'и';
        }
    }

    for (qsizetype i = 0; i < words.size(); ++i)
        if (linked[i]) words[i] += Link;
}

QString applyWordExceptions(const QString& word)
{
    QString w = word;
    const QString l = word.toLower();

    // The ending "ого" is read "ово" except in the whole words listed; the three branches keep a
    // capital stress letter where it was.
    if (l.endsWith(u"ого") && !isWholeEntry(l, u"ого|огого|много|немного|строго|нестрого")) {
        if (w.endsWith(u"ого"))
            w.replace(w.size() - 3, 3, QStringLiteral("ово"));
        else if (w.endsWith(u"Ого"))
            w.replace(w.size() - 3, 3, QStringLiteral("Ово"));
        else if (w.endsWith(u"огО"))
            w.replace(w.size() - 3, 3, QStringLiteral("овО"));
    }
    if (l == u"конечно") replaceFirst(w, u"чн", u"шн");
    if (isWholeEntry(l, u"завтрего|твоего|своего|карего|коего|моего|сего|его")) replaceFirst(w, u"г", u"в");
    if (l == u"кто") replaceFirst(w, u"к", u"х");
    if (l == u"что") replaceFirst(w, u"ч", u"ш");

    // Only a first ч lying wholly within the matched stem's length is changed, e.g. the first 10
    // letters for "скворечник".
    if (l.startsWith(u"скворечник"))
        replaceFirst(w, u"ч", u"ш", 0, 10);
    else if (l.startsWith(u"пустячн"))
        replaceFirst(w, u"ч", u"ш", 0, 7);
    else if (l.startsWith(u"нарочн") || l.startsWith(u"яичниц"))
        replaceFirst(w, u"ч", u"ш", 0, 6);
    if (l.startsWith(u"сегодня")) replaceFirst(w, u"г", u"в", 0, 7);

    if (l.endsWith(u"лицего")) replaceFirst(w, u"г", u"в", w.size() - 6);
    // The search for г starts at the ending, size minus 4 letters, so an earlier г in the word
    // stays.
    if ((l.endsWith(u"него") && !isWholeEntry(l, u"анего|онего|абнего|лунего|санего|дейнего")) ||
        l.endsWith(u"чего") || l.endsWith(u"ьего"))
        replaceFirst(w, u"г", u"в", w.size() - 4);

    static constexpr std::pair<QStringView, QStringView> Endings[] = {
        {u"всего", u"всево"}, {u"всЕго", u"всЕво"}, {u"всегО", u"всевО"}, {u"скучн", u"скушн"},
        {u"скУчн", u"скУшн"}, {u"жего", u"жево"},   {u"жЕго", u"жЕво"},   {u"жегО", u"жевО"},
        {u"шего", u"шево"},   {u"шЕго", u"шЕво"},   {u"шегО", u"шевО"},
    };
    for (const auto& [from, to] : Endings)
        replaceAll(w, from, to);
    replaceAllExcept(w, u"щего", u"щево", u"щегол");
    replaceAllExcept(w, u"щЕго", u"щЕво", u"щЕгол");
    replaceAllExcept(w, u"щегО", u"щевО", u"щегОл");

    static constexpr std::pair<QStringView, QStringView> Clusters[] = {
        {u"вств", u"ств"},       {u"лнц", u"нц"},         {u"стн", u"сн"},         {u"жалостл", u"жалосл"},
        {u"жАлостл", u"жАлосл"}, {u"жалОстл", u"жалОсл"}, {u"завистл", u"зависл"}, {u"зАвистл", u"зАвисл"},
        {u"завИстл", u"завИсл"}, {u"совестл", u"совесл"}, {u"сОвестл", u"сОвесл"}, {u"совЕстл", u"совЕсл"},
        {u"счастл", u"счасл"},   {u"счАстл", u"счАсл"},   {u"участл", u"учасл"},   {u"Участл", u"Учасл"},
        {u"учАстл", u"учАсл"},   {u"хвастл", u"хвасл"},   {u"хвАстл", u"хвАсл"},   {u"нтств", u"нств"},
        {u"ндск", u"нск"},       {u"нтск", u"нск"},       {u"стск", u"стк"},       {u"здн", u"зн"},
        {u"рдц", u"рц"},         {u"рдч", u"рч"},         {u"стц", u"сц"},         {u"здц", u"зц"},
        {u"ндц", u"нц"},         {u"нтщ", u"нщ"},         {u"гк", u"хк"},          {u"дч", u"ч"},
        {u"дщ", u"чщ"},          {u"тч", u"ч"},           {u"стч", u"щ"},          {u"здч", u"щ"},
        {u"сч", u"щ"},           {u"зч", u"щ"},           {u"шч", u"щ"},           {u"жч", u"щ"},
        {u"тьс", u"ц"},          {u"тс", u"ц"},
    };
    // Applied in list order, each rule sees the output of earlier ones; e.g. "здравствуйте" loses
    // the в of "вств" and becomes "здраствуйте".
    for (const auto& [from, to] : Clusters)
        replaceAll(w, from, to);

    static constexpr std::pair<QStringView, QStringView> Spellings[] = {
        {u"чА", u"чЯ"}, {u"щА", u"щЯ"}, {u"ча", u"чя"}, {u"ща", u"щя"}, {u"чУ", u"чЮ"},
        {u"щУ", u"щЮ"}, {u"чу", u"чю"}, {u"щу", u"щю"}, {u"жЕ", u"жЭ"}, {u"шЕ", u"шЭ"},
        {u"жИ", u"жЫ"}, {u"шИ", u"шЫ"}, {u"цЕ", u"цЭ"}, {u"цИ", u"цЫ"}, {u"же", u"жы"},
        {u"ше", u"шы"}, {u"жи", u"жы"}, {u"ши", u"шы"}, {u"це", u"цы"}, {u"ци", u"цы"},
    };
    // After ч and щ, а and у become я and ю; after ж, ш and ц, lowercase е and и become ы, capital
    // Е becomes Э and capital И becomes Ы, so letter case, and with it stress, is kept.
    for (const auto& [from, to] : Spellings)
        replaceAll(w, from, to);
    return w;
}

QString assimilate(const QString& word)
{
    QString w = word;
    // A single letter has no neighbour to assimilate to.
    if (w.size() < 2) return w;
    const auto pass = [&w](QStringView from, QStringView to, QStringView trigger, bool acrossSoftSign) {
        const qsizetype step = acrossSoftSign ? 2 : 1;
        for (qsizetype i = 0; i + step < w.size(); ++i) {
            if (!isIn(w[i], from)) continue;
            if (acrossSoftSign && w[i + 1] != u'ь') continue;
            if (isIn(w[i + step], trigger)) w[i] = partner(w[i], from, to);
        }
    };
    // Voiced to voiceless before a voiceless consonant, then voiceless to voiced before бгджз,
    // each once directly and once across a ь; e.g. "лодка" becomes "лотка".
    pass(u"бвгджз", u"пфктшс", Voiceless, false);
    pass(u"бвгджз", u"пфктшс", Voiceless, true);
    pass(u"пфктшс", u"бвгджз", VoicedObstruents, false);
    pass(u"пфктшс", u"бвгджз", VoicedObstruents, true);
    return w;
}

QString iotate(const QString& word)
{
    static constexpr QStringView Iotated = u"ьеюяЬЕЮЯ"; // the softening letters but ё and и
    QString w;
    w.reserve(word.size() + 4);
    for (qsizetype i = 0; i < word.size(); ++i) {
        const QChar c = word[i];
        // A word-initial е, ю or я gets j; inside the word ь, е, ю and я get j after a vowel or ь,
        // e.g. "моЯ" becomes "моjЯ".
        if (i == 0 && isIn(c, u"еюяЕЮЯ"))
            w += u'j';
        else if (i > 0 && isIn(c, Iotated) && isIn(word[i - 1], VowelOrSign))
            w += u'j';
        w += c;
    }
    replaceAll(w, u"ъ", u"j");
    replaceAll(w, u"ьи", u"jи");
    replaceAll(w, u"ьИ", u"jИ");
    // An iotated е becomes э after its j, which vowelsToIpa later reads as ɪ when unstressed.
    replaceAll(w, u"jе", u"jэ");
    return w;
}

QString reduceVowels(const QString& word)
{
    QString w = word;
    qsizetype preStress = -1;
    for (qsizetype i = 0; i < w.size(); ++i) {
        if (isIn(w[i], CapitalVowels) || w[i] == u'ё') {
            qsizetype k = i - 1;
            while (k >= 0 && (isIn(w[k], CapitalVowels) || isIn(w[k], Consonants) || w[k] == u'j'))
                --k;
            // preStress ends on the first letter before the stressed syllable that is no capital
            // vowel, consonant or j, usually the previous vowel, or -1 when there is none.
            preStress = k;
            break;
        }
    }
    // The first and last letters and the letter at preStress keep their quality; other lowercase
    // а, о, э become ə. Example: "молокО" gives preStress 3 and "мəлокО".
    for (qsizetype i = 1; i + 1 < w.size(); ++i)
        if (i != preStress && isIn(w[i], u"аоэ")) w[i] = u'ə';
    return w;
}

QString markSoftness(const QString& word)
{
    QString w;
    w.reserve(word.size() + 4);
    for (qsizetype i = 0; i < word.size(); ++i) {
        w += word[i];
        // Only lowercase consonants can be marked, as prepareText lowered every capital one; ь
        // also softens, and vowelsToIpa removes it only after this mark is set.
        if (i + 1 < word.size() && isIn(word[i], Consonants) && !isIn(word[i], NeverSoftened) &&
            isIn(word[i + 1], Softening))
            w += u'ʲ';
    }
    return w;
}

QString consonantsToIpa(const QString& word)
{
    static constexpr std::pair<QStringView, QStringView> Pairs[] = {
        {u"жж", u"ʐː"}, {u"зж", u"ʐː"}, {u"лл", u"l"}, {u"мм", u"m"}, {u"нн", u"nː"}, {u"сс", u"sː"},
    };
    static const QHash<QChar, QString> Singles = {
        {u'б', QStringLiteral("b")},  {u'в', QStringLiteral("v")}, {u'г', QStringLiteral("ɡ")},
        {u'д', QStringLiteral("d")},  {u'ж', QStringLiteral("ʐ")}, {u'з', QStringLiteral("z")},
        {u'й', QStringLiteral("j")},  {u'к', QStringLiteral("k")}, {u'л', QStringLiteral("l")},
        {u'м', QStringLiteral("m")},  {u'н', QStringLiteral("n")}, {u'п', QStringLiteral("p")},
        {u'р', QStringLiteral("r")},  {u'с', QStringLiteral("s")}, {u'т', QStringLiteral("t")},
        {u'ф', QStringLiteral("f")},  {u'х', QStringLiteral("x")}, {u'ц', QStringLiteral("t͡s")},
        {u'ч', QStringLiteral("t͡ɕ")}, {u'ш', QStringLiteral("ʂ")}, {u'щ', QStringLiteral("ɕː")},
    };
    QString w = word;
    // Doubled letters are rewritten before single letters, otherwise "нн" would come out as "nn"
    // instead of "nː".
    for (const auto& [from, to] : Pairs)
        replaceAll(w, from, to);
    QString out;
    out.reserve(w.size() + 4);
    for (QChar c : w) {
        const auto it = Singles.constFind(c);
        if (it == Singles.constEnd())
            out += c;
        else
            out += *it;
    }
    return out;
}

QString vowelsToIpa(const QString& word)
{
    QString w = word;
    qsizetype yo = w.indexOf(u'Ё');
    if (yo < 0) yo = w.indexOf(u'ё');
    if (yo >= 0) {
        // Only one ё is treated, Ё searched first: it becomes jˈɵ at the word start or after a
        // vowel or ь, else ˈɵ; any other ё is deleted.
        const bool iotated = yo == 0 || isIn(w[yo - 1], VowelOrSign);
        w.replace(yo, 1, iotated ? QStringLiteral("jˈɵ") : QStringLiteral("ˈɵ"));
        w.remove(u'Ё');
        w.remove(u'ё');
    }

    static constexpr std::pair<QChar, QStringView> Stressed[] = {
        {u'А', u"ˈa"}, {u'Я', u"ˈæ"}, {u'Э', u"ˈɛ"}, {u'Е', u"ˈe"}, {u'Ы', u"ˈɨ"},
        {u'И', u"ˈi"}, {u'О', u"ˈo"}, {u'У', u"ˈu"}, {u'Ю', u"ˈʉ"},
    };
    for (const auto& [from, to] : Stressed)
        if (w.contains(from)) w.replace(from, to.toString());
    // ь is dropped only here, after markSoftness has used it.
    w.remove(u'ь');

    const auto unstressed = [&w](QChar letter, QChar elsewhere) {
        // A final unstressed а or о becomes ə and the rest ɐ; final я or э becomes ə and the rest
        // ɪ. Example: "məlоkˈo" ends in the stressed o, so its о becomes ɐ, giving "məlɐkˈo".
        if (!w.isEmpty() && w.back() == letter) w.back() = u'ə';
        w.replace(letter, elsewhere);
    };
    unstressed(u'а', u'ɐ');
    unstressed(u'о', u'ɐ');
    unstressed(u'я', u'ɪ');
    unstressed(u'э', u'ɪ');

    for (QChar& c : w) {
        switch (c.unicode()) {
        case u'е':
        case u'и':
            c = u'ɪ';
            break;
        case u'ы':
            c = QChar(0x1D7B); // ᵻ
            break;
        case u'у':
            c = u'ʊ';
            break;
        case u'ю':
            c = u'ʉ';
            break;
        default:
            break;
        }
    }
    return w;
}

QString transcribeWord(const QString& word)
{
    // Exceptions and assimilation work on spelling, iotate adds j before reduceVowels reads the
    // stress, and markSoftness runs before vowelsToIpa deletes ь.
    return vowelsToIpa(
        consonantsToIpa(markSoftness(reduceVowels(iotate(assimilate(applyWordExceptions(word)))))));
}

QString joinWords(const QStringList& words)
{
    QString out;
    for (const QString& w : words) {
        // Tokens found within ".,:;!?" follow the previous token with no blank; nor is a blank
        // added after a trailing hyphen.
        const bool punctuation = !w.isEmpty() && PunctuationTokens.contains(w);
        if (!punctuation && !out.isEmpty() && !out.endsWith(u'-')) out += u' ';
        out += w;
    }
    return out;
}

} // namespace transcription

QString TranscribeRuToIpa(const QString& text)
{
    using namespace transcription;
    if (text.trimmed().isEmpty()) return {};
    QStringList words = splitWords(prepareText(text));
    applyAcrossWords(words);
    // A book repeats its words: each distinct word is transcribed once.
    QHash<QString, QString> done;
    for (QString& w : words) {
        auto it = done.constFind(w);
        if (it == done.constEnd()) it = done.insert(w, transcribeWord(w));
        w = *it;
    }
    return joinWords(words);
}

} // namespace vocitor::phonetics
