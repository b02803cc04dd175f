/*
 * Wraps a QAudioSink in push mode for 16-bit mono at a fixed rate. open builds the object and
 * starts the sink, write pushes whole samples only as far as the sink has room, and playedFrames
 * reports progress from the sink's processed time, capped at what was written. discard resets the
 * sink and starts it again, suspending it once more if it was paused. A failed write or restart
 * sets m_failed, which nothing here clears.
 */
#include "speech/QtAudioDevice.h"

#include <QAudioFormat>
#include <QAudioSink>

namespace vocitor::speech {

std::unique_ptr<QtAudioDevice> QtAudioDevice::open(const QAudioDevice& device, int sampleRate)
{
    if (device.isNull()) return nullptr;
    std::unique_ptr<QtAudioDevice> result(new QtAudioDevice(device, sampleRate));
    if (!result->start()) return nullptr;
    return result;
}

QtAudioDevice::QtAudioDevice(const QAudioDevice& device, int sampleRate)
    : m_device(device), m_sampleRate(sampleRate)
{
}

QtAudioDevice::~QtAudioDevice()
{
    if (m_sink) m_sink->stop();
}

bool QtAudioDevice::start()
{
    QAudioFormat format;
    format.setSampleRate(m_sampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    m_sink = std::make_unique<QAudioSink>(m_device, format);
    // The size is in bytes: rate × 2 bytes per sample ÷ 5, about 200 ms of sound, so 22050 Hz
    // gives 8820 bytes.
    m_sink->setBufferSize(m_sampleRate * 2 / 5);
    // Without a server the sink reports OpenError at once, or start() returns no device at all.
    m_io = m_sink->start();
    return m_io && m_sink->error() == QAudio::NoError;
}

QString QtAudioDevice::name() const
{
    return m_device.description();
}

qint64 QtAudioDevice::write(const char* data, qint64 bytes)
{
    if (!m_io || m_failed) return 0;
    // Clearing the low bit rounds both the free room and the request down to even byte counts, so
    // a 16-bit sample is never split; 7 free bytes allow 6.
    const qint64 room = m_sink->bytesFree() & ~qint64(1);
    const qint64 written = m_io->write(data, std::min(bytes & ~qint64(1), room));
    if (written < 0) {
        m_failed = true;
        return 0;
    }
    m_writtenFrames += written / 2;
    return written;
}

qint64 QtAudioDevice::playedFrames()
{
    if (!m_sink) return 0;
    // Once the sink has run dry it stops counting, a little short of the end; everything was played then.
    if (m_sink->state() == QAudio::IdleState) return m_writtenFrames;
    // Microseconds × rate ÷ 1000000 gives frames: 500000 µs at 22050 Hz is 11025 frames.
    return std::min(m_writtenFrames, m_sink->processedUSecs() * m_sampleRate / 1000000);
}

void QtAudioDevice::suspend()
{
    if (m_sink) m_sink->suspend();
}

void QtAudioDevice::resume()
{
    if (m_sink) m_sink->resume();
}

void QtAudioDevice::discard()
{
    // The state is read before reset because start() makes a new sink that plays at once, so a
    // paused device has to be suspended again.
    const bool suspended = m_sink && m_sink->state() == QAudio::SuspendedState;
    if (m_sink) m_sink->reset();
    m_writtenFrames = 0;
    if (!start())
        m_failed = true;
    else if (suspended)
        m_sink->suspend();
}

bool QtAudioDevice::hasFailed() const
{
    // An underrun only means the sink ran short of data, so it is not taken as a failure.
    return m_failed || !m_sink ||
           (m_sink->error() != QAudio::NoError && m_sink->error() != QAudio::UnderrunError);
}

} // namespace vocitor::speech
