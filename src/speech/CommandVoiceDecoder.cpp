/*
 * Turns the bytes a voice program writes into mono 16-bit samples, in pieces as they arrive.
 * feed() collects the bytes in m_pending; for a WAV stream, readHeader() parses that buffer from
 * its start on each call until the data chunk begins, and then drops the header bytes.
 * decodeFrames() then takes whole frames only, averages their channels and leaves any part of a
 * frame for the next call. fail() makes every later feed() and finish() return false. finish()
 * must be called once the stream has ended.
 */
#include "speech/CommandVoiceDecoder.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vocitor::speech {

namespace {

// Chunks before the sound (format, lists) are small; a larger one means the stream is not a WAV stream.
constexpr quint32 MaxHeaderChunk = 1 << 20;
constexpr quint16 FormatPcm = 1;
constexpr quint16 FormatFloat = 3;
constexpr quint16 FormatExtensible = 0xFFFE;

quint32 le32(const char* p)
{
    return qFromLittleEndian<quint32>(p);
}

quint16 le16(const char* p)
{
    return qFromLittleEndian<quint16>(p);
}

} // namespace

CommandVoiceDecoder::CommandVoiceDecoder() = default;

CommandVoiceDecoder::CommandVoiceDecoder(const PcmFormat& format)
    : m_wav(false), m_inData(true), m_format(format)
{
    // Only the float flag comes from the format here; m_dataLeft stays -1, so raw PCM is decoded
    // until the end of the stream.
    m_float = format.sampleFormat == SampleFormat::F32LE;
}

bool CommandVoiceDecoder::fail(const QString& message)
{
    m_failed = true;
    m_error = message;
    // Dropping the buffer frees a header that may be up to a megabyte long, since nothing more is
    // decoded after a failure.
    m_pending.clear();
    return false;
}

bool CommandVoiceDecoder::feed(QByteArrayView bytes, std::vector<std::int16_t>& out)
{
    if (m_failed) return false;
    // Every byte is counted, even those after the sound, so finish() can tell an empty stream from
    // one cut off inside its header.
    m_bytesSeen += bytes.size();
    // The data chunk has been used up, so whatever follows it is counted and dropped.
    if (m_inData && m_dataLeft == 0) return true; // the rest of the stream follows the sound
    m_pending.append(bytes.data(), bytes.size());
    // While the header is still incomplete, the bytes stay in m_pending and this is no error; only
    // a failure returns false.
    if (!m_inData && !readHeader()) return !m_failed;
    decodeFrames(out);
    return true;
}

bool CommandVoiceDecoder::readHeader()
{
    // Returns true once the data chunk has begun; false while more bytes are needed or on failure.
    qsizetype at = 0;
    const auto need = [&](qsizetype count) { return m_pending.size() - at >= count; };
    // With at least 4 bytes, a stream that does not start with "RIFF" is rejected at once rather
    // than waiting for all 12.
    if (!need(12)) {
        if (m_pending.size() >= 4 && !m_pending.startsWith("RIFF"))
            return fail(QStringLiteral("the output is not a WAV stream"));
        return false;
    }
    if (!m_pending.startsWith("RIFF") || std::memcmp(m_pending.constData() + 8, "WAVE", 4) != 0)
        return fail(QStringLiteral("the output is not a WAV stream"));
    at = 12;
    bool haveFormat = false;
    for (;;) {
        if (!need(8)) return false;
        const char* chunk = m_pending.constData() + at;
        const quint32 size = le32(chunk + 4);
        if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) return fail(QStringLiteral("the WAV stream has no format before its sound"));
            // A size of 0 or 0xFFFFFFFF is the placeholder of a program writing to a pipe, and -1
            // means up to the end of the stream.
            m_dataLeft = (size == 0 || size == 0xFFFFFFFFu) ? -1 : qint64(size);
            m_pending.remove(0, at + 8);
            m_inData = true;
            return true;
        }
        if (size > MaxHeaderChunk) return fail(QStringLiteral("the WAV stream has a broken header"));
        // Chunks are padded to an even length, so a chunk of size 17 takes 8 + 17 + 1 = 26 bytes.
        const qsizetype whole = 8 + qsizetype(size) + (size & 1);
        if (!need(whole)) return false;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16) return fail(QStringLiteral("the WAV stream has a broken format"));
            const char* f = chunk + 8;
            quint16 tag = le16(f);
            const int channels = le16(f + 2);
            // The rate is capped before the cast, so a rate field with its top bit set cannot turn
            // into a negative int.
            const int rate = int(std::min<quint32>(le32(f + 4), 0x7FFFFFFF));
            const int blockAlign = le16(f + 12);
            const int bits = le16(f + 14);
            // In the extensible layout, the first two bytes of the sub-format at offset 24 of the
            // chunk hold the real format tag.
            if (tag == FormatExtensible && size >= 40) tag = le16(f + 24);
            if (channels < 1 || rate < 1000 || rate > 384000 || blockAlign % channels != 0)
                return fail(QStringLiteral("the WAV stream has a broken format"));
            // The sample width comes from the block size, not from the bits field: a blockAlign of
            // 6 with 2 channels gives 3 bytes, which is S24LE. The bits field is used only in the
            // error message.
            const int bytes = blockAlign / channels;
            m_float = tag == FormatFloat;
            if (m_float && bytes == 4) {
                m_format.sampleFormat = SampleFormat::F32LE;
            } else if (tag == FormatPcm && bytes >= 1 && bytes <= 4) {
                static constexpr SampleFormat byWidth[] = {SampleFormat::U8, SampleFormat::S16LE,
                                                           SampleFormat::S24LE, SampleFormat::S32LE};
                m_format.sampleFormat = byWidth[bytes - 1];
            } else {
                return fail(
                    QStringLiteral("the WAV stream is neither PCM nor 32-bit float (format %1, %2 bits)")
                        .arg(tag)
                        .arg(bits));
            }
            m_format.sampleRate = rate;
            m_format.channels = channels;
            haveFormat = true;
        }
        at += whole;
    }
}

void CommandVoiceDecoder::decodeFrames(std::vector<std::int16_t>& out)
{
    const int frameBytes = m_format.bytesPerFrame();
    qint64 available = m_pending.size();
    if (m_dataLeft >= 0) available = std::min(available, m_dataLeft);
    // Only whole frames within the data chunk are decoded; for example, 10 bytes of stereo S16
    // give 2 frames and leave 2 bytes pending.
    const qint64 count = available / frameBytes;
    if (count <= 0) return;
    const int channels = m_format.channels;
    const char* p = m_pending.constData();
    out.reserve(out.size() + std::size_t(count));
    for (qint64 frame = 0; frame < count; ++frame) {
        double sum = 0;
        for (int c = 0; c < channels; ++c) {
            switch (m_format.sampleFormat) {
            case SampleFormat::U8:
                // U8 is centred on 128 and scaled by 256, so 255 becomes 127 * 256 = 32512.
                sum += (int(quint8(*p)) - 128) * 256;
                p += 1;
                break;
            case SampleFormat::S16LE:
                sum += qFromLittleEndian<qint16>(p);
                p += 2;
                break;
            case SampleFormat::S24LE: {
                // The three bytes are put in the top of a 32-bit value so the sign comes along;
                // dividing by 65536 brings them to 16-bit scale, and 00 00 80 gives -32768.
                const qint32 v = qint32(quint32(quint8(p[0])) << 8 | quint32(quint8(p[1])) << 16 |
                                        quint32(quint8(p[2])) << 24);
                sum += v / 65536.0;
                p += 3;
                break;
            }
            case SampleFormat::S32LE:
                sum += qFromLittleEndian<qint32>(p) / 65536.0;
                p += 4;
                break;
            case SampleFormat::F32LE: {
                const float v = qFromLittleEndian<float>(p);
                // Float samples are taken to range from -1 to 1; NaN and infinities count as
                // silence.
                sum += std::isfinite(v) ? double(v) * 32768.0 : 0.0;
                p += 4;
                break;
            }
            }
        }
        // The channels are averaged, rounded and clamped, since rounding a float near 1.0 can go
        // past 32767.
        out.push_back(std::int16_t(std::clamp(std::lround(sum / channels), -32768L, 32767L)));
    }
    const qint64 used = count * frameBytes;
    m_pending.remove(0, used);
    if (m_dataLeft >= 0) {
        m_dataLeft -= used;
        // A remainder shorter than one frame cannot be decoded, so the data chunk counts as ended
        // and the bytes that follow it are discarded.
        if (m_dataLeft < frameBytes) {
            m_dataLeft = 0;
            m_pending.clear();
        }
    }
    m_frames += count;
}

bool CommandVoiceDecoder::finish()
{
    if (m_failed) return false;
    // Nothing at all is no sound, as a program may have nothing to say for a text of punctuation.
    if (!m_inData && m_bytesSeen > 0) return fail(QStringLiteral("the WAV stream ended inside its header"));
    return true;
}

} // namespace vocitor::speech
