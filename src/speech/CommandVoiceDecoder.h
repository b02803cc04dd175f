#pragma once
// Turns what a command voice writes to its standard output into mono 16-bit samples, piece by piece as the
// bytes come: a WAV stream (PCM of 8 to 32 bits or 32-bit float, any number of channels, also in the
// extensible layout) or raw PCM of a format the voice file gives. Channels are mixed down to one.
//
// A program that writes a WAV stream to a pipe cannot go back to fill in the sizes, so it writes a
// placeholder there: a data size of 0, of all ones or past the end of the stream is ignored and everything
// up to the end of the stream is taken as sound.

#include "speech/CommandVoiceProfile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <vector>

namespace vocitor::speech {

class CommandVoiceDecoder
{
public:
    /// A decoder of a WAV stream.
    CommandVoiceDecoder();
    /// A decoder of raw PCM in `format`.
    explicit CommandVoiceDecoder(const PcmFormat& format);

    /// Decodes more bytes, appending whole frames to `out`. False once the stream is found broken.
    bool feed(QByteArrayView bytes, std::vector<std::int16_t>& out);
    /// At the end of the stream: false when a WAV stream ended inside its header. A stream with no bytes or
    /// no samples at all is no error here: frames() then says there was no sound.
    bool finish();

    /// The sample rate of the sound; 0 before a WAV header has been read.
    int sampleRate() const { return m_format.sampleRate; }
    /// Frames decoded so far.
    qint64 frames() const { return m_frames; }
    QString errorString() const { return m_error; }

private:
    bool readHeader();
    void decodeFrames(std::vector<std::int16_t>& out);
    bool fail(const QString& message);

    bool m_wav = true;
    bool m_inData = false;
    bool m_failed = false;
    bool m_float = false;
    int m_bits = 16;
    PcmFormat m_format;
    qint64 m_dataLeft = -1; ///< bytes of the data chunk still to come; -1: up to the end of the stream
    QByteArray m_pending;   ///< bytes not yet decoded (a header, or a part of a frame)
    qint64 m_frames = 0;
    qint64 m_bytesSeen = 0;
    QString m_error;
};

} // namespace vocitor::speech
