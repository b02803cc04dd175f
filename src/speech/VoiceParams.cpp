/*
 * Free, stateless helpers for voice strings. They parse "name, rate, pitch, volume" strings, wrap
 * text in pitch markup and resolve a name given by a user to a list entry through ranked matches.
 * They also pick the starting voice from stored settings or the locale and derive short names from
 * rule lines. VoiceSession calls them with its own lists.
 */
#include "speech/VoiceParams.h"

#include "dictionaries/RexFilter.h"

#include <algorithm>

namespace vocitor::speech {

VoiceParams GetvoiceParamsFromStr(const QString& s)
{
    VoiceParams p;
    const QStringList items = s.split(u',');
    // An absent or unparsable item falls back, so "Russian,,5" gives rate 0, pitch 5 and volume
    // 100.
    auto number = [&](int index, int fallback) {
        if (index >= items.size()) return fallback;
        bool ok = false;
        const int value = items[index].trimmed().toInt(&ok);
        return ok ? value : fallback;
    };
    p.name = items.value(0).trimmed();
    p.rate = number(1, 0);
    p.pitch = number(2, 0);
    p.volume = number(3, 100);
    return p;
}

QString SetPitchSAPI5(const QString& text, int pitch, bool isXml)
{
    // Example: pitch 3 with markup on gives <pitch absmiddle="3"> text </pitch>.
    if (!isXml || pitch == 0) return text;
    return QStringLiteral("<pitch absmiddle=\"%1\"> ").arg(pitch) + text + QStringLiteral(" </pitch>");
}

int findVoiceIndex(const QStringList& voices, const QString& name, const QStringList& shortNames)
{
    if (name.isEmpty()) return -1;
    const auto first = [&](const QStringList& names, auto fits) {
        for (qsizetype i = 0; i < names.size(); ++i)
            if (fits(names[i])) return int(i);
        return -1;
    };
    const auto equal = [&](const QString& v) { return v == name; };
    const auto equalInAnyCase = [&](const QString& v) { return v.compare(name, Qt::CaseInsensitive) == 0; };
    // All six lookups run first, in priority order, and the first index inside voices wins. The
    // bound check also skips a short-name hit beyond the end of voices.
    for (int index : {first(voices, equal), first(voices, equalInAnyCase), first(shortNames, equal),
                      first(shortNames, equalInAnyCase),
                      first(voices, [&](const QString& v) { return v.startsWith(name); }),
                      first(voices, [&](const QString& v) { return v.contains(name); })}) {
        if (index >= 0 && index < voices.size()) return index;
    }
    return -1;
}

QString FindVoice(const QStringList& voices, const QString& shortName, const QString& current,
                  const QStringList& shortNames)
{
    if (shortName.isEmpty()) return current;
    QString s = shortName;
    // Dropping leading commas lets ",Russian,5" still yield the name Russian.
    while (s.startsWith(u','))
        s.remove(0, 1);
    const int index = findVoiceIndex(voices, s.section(u',', 0, 0).trimmed(), shortNames);
    // An unmatched name gives an empty string, not `current`; only an empty argument returns
    // `current`.
    return index < 0 ? QString() : voices[index];
}

int startVoiceIndex(const QList<VoiceInfo>& voices, const QString& storedName,
                    std::optional<int> storedNumber, const QString& localeName)
{
    if (voices.isEmpty()) return -1;
    if (!storedName.isEmpty()) {
        // The exact-case pass runs over the whole list first, so an exact match beats an earlier
        // entry that matches only in another case.
        for (Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
            for (qsizetype i = 0; i < voices.size(); ++i)
                if (voices[i].name.compare(storedName, cs) == 0) return int(i);
        }
    }
    // Example: a stored 7 with three voices gives entry 2, and -1 gives entry 0.
    if (storedNumber) return std::clamp(*storedNumber, 0, int(voices.size() - 1));

    // A voice of the language itself ("de"), else of the language as spoken somewhere ("de-at").
    const auto voiceFor = [&](const QString& language) {
        if (language.isEmpty()) return -1;
        for (qsizetype i = 0; i < voices.size(); ++i)
            if (voices[i].language.compare(language, Qt::CaseInsensitive) == 0) return int(i);
        // The hyphen makes "de" match "de-at" but not a code that merely begins with "de".
        const QString variant = language + u'-';
        for (qsizetype i = 0; i < voices.size(); ++i)
            if (voices[i].language.startsWith(variant, Qt::CaseInsensitive)) return int(i);
        return -1;
    };
    // "de_DE.UTF-8" or "de_DE@euro": the language with its country first, then the language alone.
    QString locale = localeName.section(u'.', 0, 0).section(u'@', 0, 0);
    locale.replace(u'_', u'-');
    const QString language = locale.section(u'-', 0, 0);
    // The C and POSIX locales name no language, so only Russian and English are tried for them.
    const bool named = !language.isEmpty() && language != u"C" && language != u"POSIX";
    // Empty candidates return -1 from voiceFor and are passed over.
    for (const QString& candidate : {QStringLiteral("ru"), named && locale != language ? locale : QString(),
                                     named ? language : QString(), QStringLiteral("en")}) {
        const int index = voiceFor(candidate);
        if (index >= 0) return index;
    }
    // With no language match the list is not empty here, so entry 0 exists.
    return 0;
}

QString ShortVoiceName(const QString& name, const QStringList& voicesReRules)
{
    QStringList rules;
    for (const QString& line : voicesReRules)
        if (!line.trimmed().isEmpty() && !line.startsWith(u'#')) rules << line;
    return dictionaries::RexFilter(name, rules);
}

} // namespace vocitor::speech
