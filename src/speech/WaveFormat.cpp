/*
 * Builds the 36 wave formats from a list index: the index divided by 4 picks one of nine rates,
 * and the remainder picks bit depth and channel count.
 */
#include "speech/WaveFormat.h"

namespace vocitor::speech {

namespace {

constexpr int Rates[] = {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};

} // namespace

WaveFormat WaveFormat::fromIndex(int index)
{
    if (!isValidIndex(index)) index = DefaultIndex;
    WaveFormat format;
    // Index 18: 18 / 4 = 4 gives 22050 Hz, 18 % 4 = 2 gives 16 bits, and an even index is mono.
    format.sampleRate = Rates[index / 4];
    format.bitsPerSample = (index % 4) < 2 ? 8 : 16;
    format.channels = (index % 2) == 0 ? 1 : 2;
    return format;
}

QStringList WaveFormat::names()
{
    QStringList list;
    list.reserve(Count);
    for (int i = 0; i < Count; ++i)
        list << fromIndex(i).name();
    return list;
}

QString WaveFormat::name() const
{
    // The names round the rate down to whole kilohertz: 11025 Hz is "11kHz", 22050 Hz "22kHz".
    return QStringLiteral("SAFT%1kHz%2Bit%3")
        .arg(sampleRate / 1000)
        .arg(bitsPerSample)
        .arg(channels == 1 ? QStringLiteral("Mono") : QStringLiteral("Stereo"));
}

} // namespace vocitor::speech
