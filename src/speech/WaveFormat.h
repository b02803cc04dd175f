#pragma once
// The 36 wave formats a recording can be written in: nine sample rates, each as 8-bit mono, 8-bit stereo,
// 16-bit mono and 16-bit stereo, addressed by their index in the format list box.

#include <QString>
#include <QStringList>

namespace vocitor::speech {

struct WaveFormat
{
    static constexpr int Count = 36;
    static constexpr int DefaultIndex = 18; ///< 22050 Hz, 16-bit, mono

    int sampleRate = 22050;
    int bitsPerSample = 16;
    int channels = 1;

    /// The format at a list index; an index outside 0..35 gives the default format.
    static WaveFormat fromIndex(int index);
    static bool isValidIndex(int index) { return index >= 0 && index < Count; }
    /// The names of the list box, "SAFT8kHz8BitMono" ... "SAFT48kHz16BitStereo", in index order.
    static QStringList names();
    /// The stream format number that belongs to a list index (the list starts at format number 4).
    static int streamFormatNumber(int index) { return index + 4; }

    QString name() const;
    int bytesPerSample() const { return bitsPerSample / 8; }
    int blockAlign() const { return bytesPerSample() * channels; }
    int bytesPerSecond() const { return blockAlign() * sampleRate; }

    friend bool operator==(const WaveFormat&, const WaveFormat&) = default;
};

} // namespace vocitor::speech
