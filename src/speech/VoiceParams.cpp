#include "speech/VoiceParams.h"

#include "dictionaries/RexFilter.h"

namespace vocitor::speech {

VoiceParams GetvoiceParamsFromStr(const QString& s)
{
    VoiceParams p;
    const QStringList items = s.split(u',');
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
    if (!isXml || pitch == 0) return text;
    return QStringLiteral("<pitch absmiddle=\"%1\"> ").arg(pitch) + text + QStringLiteral(" </pitch>");
}

int findVoiceIndex(const QStringList& voices, const QString& name)
{
    if (name.isEmpty()) return -1;
    for (qsizetype i = 0; i < voices.size(); ++i)
        if (voices[i].contains(name)) return int(i);
    return -1;
}

QString FindVoice(const QStringList& voices, const QString& shortName, const QString& current)
{
    if (shortName.isEmpty()) return current;
    QString s = shortName;
    while (s.startsWith(u','))
        s.remove(0, 1);
    const int index = findVoiceIndex(voices, s.section(u',', 0, 0).trimmed());
    return index < 0 ? QString() : voices[index];
}

QString ShortVoiceName(const QString& name, const QStringList& voicesReRules)
{
    QStringList rules;
    for (const QString& line : voicesReRules)
        if (!line.trimmed().isEmpty() && !line.startsWith(u'#')) rules << line;
    return dictionaries::RexFilter(name, rules);
}

} // namespace vocitor::speech
