#pragma once
// Voice parameter strings ("name, rate, pitch, volume"), pitch markup and voice names as the voice
// list, multilingual markers and scripts use them.

#include "speech/VoiceInfo.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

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

/// The entry of `voices` a name given by a user (a voice marker, a script, the multilingual dialog) stands
/// for: the entry equal to it in any letter case; else the entry whose short name (`shortNames`, entry by
/// entry) equals it in any letter case; else the first entry that begins with it; else the first that
/// contains it (these two case-sensitive). -1 for an empty name or when none fits. A mere "contains" would
/// let "English" pick "Chinese (Mandarin, latin as English)", which sorts first.
int findVoiceIndex(const QStringList& voices, const QString& name, const QStringList& shortNames = {});

/// The full list entry for a short name: the text before the first comma (leading commas skipped),
/// trimmed, looked up by findVoiceIndex; an empty argument gives `current`. Empty when nothing fits.
QString FindVoice(const QStringList& voices, const QString& shortName, const QString& current,
                  const QStringList& shortNames = {});

/// The voice to start with: the entry named `storedName` (exactly; else in any letter case) when it is
/// installed, since a position in the list changes with what is installed; else entry `storedNumber`
/// (kept within the list) when the settings had one; else the voice for Russian, else the voice for the
/// language of `localeName` ("de_DE"), else the voice for English; else entry 0. -1 for an empty list.
int startVoiceIndex(const QList<VoiceInfo>& voices, const QString& storedName,
                    std::optional<int> storedNumber, const QString& localeName);

/// The short name of a voice: the rules of `profiles/voices.re` (regular-expression rule lines) applied
/// in file order.
QString ShortVoiceName(const QString& name, const QStringList& voicesReRules);

} // namespace vocitor::speech
