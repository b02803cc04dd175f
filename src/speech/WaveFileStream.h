#pragma once
// A wave file that a voice speaks into instead of the loudspeaker: speech of any sample rate is converted
// into the file's format (one of the 36 wave formats) by one resampler for the whole file, so fragments
// spoken one after the other join without clicks.
//
// The file is written under a temporary name and appears under its own name only when it is closed with a
// complete header; a failed or abandoned write never leaves a broken wave file behind. Positions are byte
// offsets in the sample data (after the header). All members may be called from any thread.

#include "speech/WaveFormat.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class QSaveFile;

namespace vocitor::speech {

class StreamResampler;

class WaveFileStream
{
public:
    enum class SeekOrigin { Begin = 0, Current = 1, End = 2 };

    WaveFileStream();
    /// Closes the file if it is still open, keeping what was written.
    ~WaveFileStream();
    WaveFileStream(const WaveFileStream&) = delete;
    WaveFileStream& operator=(const WaveFileStream&) = delete;

    /// The format of the next file opened; a format index outside 0..35 selects the default.
    void setFormatIndex(int index);
    int formatIndex() const;
    WaveFormat format() const;

    /// Creates the file for writing (replacing an existing one when it is closed). False, with
    /// errorString(), when the folder cannot take it.
    bool open(const QString& path);
    bool isOpen() const;
    QString fileName() const;

    /// Moves the write position and returns it; -1 when no file is open. Positions are kept inside the data
    /// written so far and on whole sample frames.
    qint64 seek(qint64 offset, SeekOrigin origin);
    qint64 position() const;
    qint64 dataSize() const;

    /// Adds mono 16-bit speech at its own sample rate. False once writing has failed.
    bool write(const std::int16_t* samples, std::size_t count, int sampleRate);

    /// Writes the held-back samples, completes the header and puts the file under its name. False, with
    /// errorString(), when the file could not be completed; then no file of that name was created.
    bool close();

    QString errorString() const;

private:
    template <typename Sample> bool writeFrames(const Sample* samples, std::size_t count);
    bool writeHeader();
    /// Writes all bytes; false, with the reason in the file's errorString(), when that fails.
    bool writeAll(const char* data, qint64 size);
    void fail(const QString& message);

    mutable std::mutex m_mutex;
    int m_formatIndex = WaveFormat::DefaultIndex;
    WaveFormat m_format;
    std::unique_ptr<QSaveFile> m_file;
    std::unique_ptr<StreamResampler> m_resampler;
    std::vector<float> m_converted;
    QByteArray m_bytes;
    qint64 m_position = 0;
    qint64 m_dataSize = 0;
    bool m_failed = false;
    QString m_error;
};

} // namespace vocitor::speech
