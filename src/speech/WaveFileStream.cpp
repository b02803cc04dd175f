/*
 * Writes mono 16-bit speech into a PCM wave file through a QSaveFile. open() fixes the format from
 * the chosen index and writes a 44-byte header with zero sizes. write() sends each chunk either
 * straight to writeFrames() or through one StreamResampler. close() flushes the resampler's tail,
 * rewrites the header with the final sizes and commits. Public methods take m_mutex and the
 * private helpers run under it. The first error sets m_failed, which refuses further writes and
 * makes close() discard the file.
 */
#include "speech/WaveFileStream.h"

#include "speech/StreamResampler.h"

#include <QSaveFile>
#include <QtEndian>

#include <algorithm>

namespace vocitor::speech {

namespace {

// Bytes of the header writeHeader() builds; sample data starts at this file offset.
constexpr qint64 HeaderSize = 44;
// The RIFF size fields are 32-bit: the data must stay below 4 GiB together with the header.
constexpr qint64 MaxDataSize = 0xFFFFFFFFLL - HeaderSize;

void putLe32(char* at, quint32 value)
{
    qToLittleEndian(value, at);
}

void putLe16(char* at, quint16 value)
{
    qToLittleEndian(value, at);
}

// Rounding by truncating a positive number: lround() would cost more than the resampling of 8 kHz speech.
inline qint16 toInt16(float v)
{
    // The +32768.5 shift makes the truncating int cast round to nearest: 0.5 gives 16384 + 32768.5
    // = 49152.5, then 49152 - 32768 = 16384; -1.0 gives 0.5, then 0 - 32768 = -32768.
    return qint16(int(std::clamp(v * 32768.0f, -32768.0f, 32767.0f) + 32768.5f) - 32768);
}

inline quint8 toUInt8(float v)
{
    // 8-bit wave samples are unsigned around 128: 0.0 maps to 128, and 1.0 to 256, clamped to 255.
    return quint8(int(std::clamp(v * 128.0f + 128.0f, 0.0f, 255.0f) + 0.5f));
}

inline qint16 toInt16(std::int16_t s)
{
    return s;
}

inline quint8 toUInt8(std::int16_t s)
{
    // Shifts signed to unsigned and keeps the high byte, with +128 rounding: 0 gives 32896 >> 8 =
    // 128, -32768 gives 0, 32767 gives 256, held at 255 by min().
    return quint8(std::min(255, (int(s) + 32768 + 128) >> 8));
}

} // namespace

WaveFileStream::WaveFileStream() : m_format(WaveFormat::fromIndex(WaveFormat::DefaultIndex)) {}

WaveFileStream::~WaveFileStream()
{
    close();
}

void WaveFileStream::setFormatIndex(int index)
{
    std::lock_guard lock(m_mutex);
    m_formatIndex = WaveFormat::isValidIndex(index) ? index : WaveFormat::DefaultIndex;
    // While a file is open its format stays fixed; the new index takes effect at the next open().
    if (!m_file) m_format = WaveFormat::fromIndex(m_formatIndex);
}

int WaveFileStream::formatIndex() const
{
    std::lock_guard lock(m_mutex);
    return m_formatIndex;
}

WaveFormat WaveFileStream::format() const
{
    std::lock_guard lock(m_mutex);
    return m_format;
}

bool WaveFileStream::open(const QString& path)
{
    std::lock_guard lock(m_mutex);
    if (m_file) {
        m_error = QStringLiteral("the stream is already open");
        return false;
    }
    m_format = WaveFormat::fromIndex(m_formatIndex);
    m_file = std::make_unique<QSaveFile>(path);
    m_resampler.reset();
    m_position = 0;
    m_dataSize = 0;
    m_failed = false;
    m_error.clear();
    // Unbuffered: a write that fails says so at once in the system's words ("No space left on device"); a
    // buffered one fails later, in a flush that reports no reason.
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::Unbuffered) || !writeHeader()) {
        m_error = m_file->errorString();
        m_file.reset();
        return false;
    }
    return true;
}

bool WaveFileStream::isOpen() const
{
    std::lock_guard lock(m_mutex);
    return m_file != nullptr;
}

QString WaveFileStream::fileName() const
{
    std::lock_guard lock(m_mutex);
    return m_file ? m_file->fileName() : QString();
}

qint64 WaveFileStream::seek(qint64 offset, SeekOrigin origin)
{
    std::lock_guard lock(m_mutex);
    if (!m_file) return -1;
    qint64 target = offset;
    if (origin == SeekOrigin::Current)
        target += m_position;
    else if (origin == SeekOrigin::End)
        target += m_dataSize;
    // Kept inside the written data and rounded down to a whole frame: with blockAlign 4 and 100
    // data bytes, Begin with offset 10 gives 8, and End with 10 gives 100.
    target = std::clamp<qint64>(target, 0, m_dataSize);
    target -= target % m_format.blockAlign();
    if (target != m_position && !m_failed) {
        if (!m_file->seek(HeaderSize + target))
            fail(m_file->errorString());
        else
            m_position = target;
    }
    return m_position;
}

qint64 WaveFileStream::position() const
{
    std::lock_guard lock(m_mutex);
    return m_file ? m_position : -1;
}

qint64 WaveFileStream::dataSize() const
{
    std::lock_guard lock(m_mutex);
    return m_dataSize;
}

bool WaveFileStream::write(const std::int16_t* samples, std::size_t count, int sampleRate)
{
    std::lock_guard lock(m_mutex);
    if (!m_file || m_failed) return false;
    // A chunk at another rate first drains the tail held back at the old rate, so that signal ends
    // before the new one starts.
    if (m_resampler && m_resampler->inputRate() != sampleRate) {
        // A voice of another native rate: the old signal ends here.
        m_converted.clear();
        m_resampler->flush(m_converted);
        if (!writeFrames(m_converted.data(), m_converted.size())) return false;
        m_resampler.reset();
    }
    if (sampleRate == m_format.sampleRate) return writeFrames(samples, count);
    if (!m_resampler) {
        // Created from the first chunk at a rate other than the file's and kept across calls, so
        // consecutive fragments share one resampler state.
        m_resampler = std::make_unique<StreamResampler>(sampleRate, m_format.sampleRate);
        if (!m_resampler->isValid()) {
            fail(m_resampler->errorString());
            return false;
        }
    }
    m_converted.clear();
    // The resampler may hold samples back, so m_converted can be shorter than count or empty;
    // close() writes what remains.
    m_resampler->process(samples, count, m_converted);
    if (!m_resampler->isValid()) {
        fail(m_resampler->errorString());
        return false;
    }
    return writeFrames(m_converted.data(), m_converted.size());
}

template <typename Sample> bool WaveFileStream::writeFrames(const Sample* samples, std::size_t count)
{
    if (count == 0) return true;
    const int channels = m_format.channels;
    // count is mono frames, each repeated into every channel: 100 samples in 16-bit stereo make
    // 400 bytes.
    const qint64 bytes = qint64(count) * m_format.blockAlign();
    // Uses the write position, because writing after a backward seek overwrites data instead of
    // extending it.
    if (m_position + bytes > MaxDataSize) {
        fail(QStringLiteral("the wave file would exceed 4 GiB"));
        return false;
    }
    m_bytes.resize(bytes);
    char* out = m_bytes.data();
    if (m_format.bitsPerSample == 8) {
        for (std::size_t i = 0; i < count; ++i) {
            const quint8 u = toUInt8(samples[i]);
            for (int c = 0; c < channels; ++c)
                *out++ = char(u);
        }
    } else {
        for (std::size_t i = 0; i < count; ++i) {
            const qint16 s = toInt16(samples[i]);
            for (int c = 0; c < channels; ++c) {
                qToLittleEndian(s, out);
                out += 2;
            }
        }
    }
    if (!writeAll(m_bytes.constData(), bytes)) {
        fail(m_file->errorString());
        return false;
    }
    m_position += bytes;
    m_dataSize = std::max(m_dataSize, m_position);
    return true;
}

bool WaveFileStream::writeHeader()
{
    char header[HeaderSize];
    std::copy_n("RIFF", 4, header);
    // The RIFF size counts everything after its own 8 bytes: 36 header bytes plus the data.
    putLe32(header + 4, quint32(36 + m_dataSize));
    std::copy_n("WAVEfmt ", 8, header + 8);
    putLe32(header + 16, 16);
    putLe16(header + 20, 1); // integer PCM
    putLe16(header + 22, quint16(m_format.channels));
    putLe32(header + 24, quint32(m_format.sampleRate));
    putLe32(header + 28, quint32(m_format.bytesPerSecond()));
    putLe16(header + 32, quint16(m_format.blockAlign()));
    putLe16(header + 34, quint16(m_format.bitsPerSample));
    std::copy_n("data", 4, header + 36);
    putLe32(header + 40, quint32(m_dataSize));
    // Written in place at offset 0, with zero sizes by open() and with the final sizes by close().
    return m_file->seek(0) && writeAll(header, HeaderSize);
}

bool WaveFileStream::writeAll(const char* data, qint64 size)
{
    const qint64 written = m_file->write(data, size);
    if (written == size) return true;
    // A write cut short (a disk that has just filled up) records no reason; the rest, tried once more,
    // fails at once with the system's own.
    if (written >= 0 && written < size) m_file->write(data + written, size - written);
    return false;
}

bool WaveFileStream::close()
{
    std::lock_guard lock(m_mutex);
    if (!m_file) return false;
    if (!m_failed && m_resampler) {
        // The tail goes after the last sample written, wherever the position was moved to.
        m_converted.clear();
        m_resampler->flush(m_converted);
        if (m_position != m_dataSize && !m_file->seek(HeaderSize + m_dataSize))
            fail(m_file->errorString());
        else
            m_position = m_dataSize;
        if (!m_failed) writeFrames(m_converted.data(), m_converted.size());
    }
    if (!m_failed && !writeHeader()) fail(m_file->errorString());
    bool committed = false;
    // cancelWriting() makes the following commit() drop the temporary file, so a failed stream
    // leaves nothing under its name.
    if (m_failed) {
        m_file->cancelWriting();
        m_file->commit();
    } else {
        committed = m_file->commit();
        if (!committed) m_error = m_file->errorString();
    }
    m_file.reset();
    m_resampler.reset();
    return committed;
}

QString WaveFileStream::errorString() const
{
    std::lock_guard lock(m_mutex);
    return m_error;
}

void WaveFileStream::fail(const QString& message)
{
    m_failed = true;
    // Only the first reason is kept, so errors that follow from it do not hide it.
    if (m_error.isEmpty()) m_error = message;
}

} // namespace vocitor::speech
