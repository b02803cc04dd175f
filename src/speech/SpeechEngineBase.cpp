/*
 * Keeps the voice choice and the rate, volume and pitch shared by the engines, clamping each value
 * into its declared range and matching voice names against voices().
 */
#include "speech/SpeechEngineBase.h"

#include <algorithm>

namespace vocitor::speech {

bool SpeechEngineBase::setVoice(int index)
{
    if (index < 0 || index >= voiceCount()) return false;
    m_voiceIndex = index;
    return true;
}

bool SpeechEngineBase::setVoice(const QString& name)
{
    const QList<VoiceInfo> all = voices();
    for (int i = 0; i < all.size(); ++i) {
        // Going through the index overload reuses its range check against voiceCount(); when two
        // voices share a name, the later one is never reached.
        if (all[i].name == name) return setVoice(i);
    }
    return false;
}

void SpeechEngineBase::setRate(int rate)
{
    // Out-of-range values are clamped rather than refused, so the call always leaves a usable
    // rate.
    m_rate = std::clamp(rate, MinRate, MaxRate);
}

void SpeechEngineBase::setVolume(int volume)
{
    m_volume = std::clamp(volume, 0, MaxVolume);
}

void SpeechEngineBase::setPitch(int pitch)
{
    m_pitch = std::clamp(pitch, MinPitch, MaxPitch);
}

} // namespace vocitor::speech
