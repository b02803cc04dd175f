#pragma once
// Voice parameter strings ("name, rate, pitch, volume"), pitch markup and voice names as the voice
// list, multilingual markers and scripts use them.

#include <QString>
#include <QStringList>

namespace vocitor::speech {

struct VoiceParams
{
    QString name;
    int rate = 0;
    int pitch = 0;
    int volume = 100;
};

/// Splits a voice parameter string at commas (blanks belong to the name); each item is trimmed;
/// missing items and numbers that do not parse take the defaults rate 0, pitch 0, volume 100.
VoiceParams GetvoiceParamsFromStr(const QString& s);

/// The text inside pitch markup for a pitch of -10..10; unchanged when markup is off or the pitch is 0.
QString SetPitchSAPI5(const QString& text, int pitch, bool isXml);

/// The first entry of `voices` that contains `name` (case-sensitive), or -1; -1 for an empty name.
int findVoiceIndex(const QStringList& voices, const QString& name);

/// The full list entry for a short name: the text before the first comma (leading commas skipped),
/// trimmed; an empty argument gives `current`. Empty when no entry contains it.
QString FindVoice(const QStringList& voices, const QString& shortName, const QString& current);

/// The short name of a voice: the rules of `profiles/voices.re` (regular-expression rule lines) applied
/// in file order.
QString ShortVoiceName(const QString& name, const QStringList& voicesReRules);

} // namespace vocitor::speech
