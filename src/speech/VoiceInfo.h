#pragma once
// An installed voice as the voice list shows it.

#include <QString>

namespace vocitor::speech {

struct VoiceInfo
{
    QString name;       ///< shown in the voice list, e.g. "Russian", "English (Great Britain)"
    QString language;   ///< language code, e.g. "ru", "en-gb"
    QString identifier; ///< the engine's own id, e.g. "zle/ru"

    friend bool operator==(const VoiceInfo&, const VoiceInfo&) = default;
};

} // namespace vocitor::speech
