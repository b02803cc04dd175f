/*
 * Gives the current voice from voices() and voiceIndex(), or an empty VoiceInfo when the index is
 * out of range, and treats text as markup when its first non-blank character is "<".
 */
#include "speech/SpeechEngine.h"

namespace vocitor::speech {

VoiceInfo SpeechEngine::voice() const
{
    const QList<VoiceInfo> all = voices();
    const int index = voiceIndex();
    return index >= 0 && index < all.size() ? all[index] : VoiceInfo{};
}

bool SpeechEngine::looksLikeXml(const QString& text)
{
    for (QChar c : text) {
        if (!c.isSpace()) return c == u'<';
    }
    return false;
}

} // namespace vocitor::speech
