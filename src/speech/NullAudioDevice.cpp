/*
 * Simulates a sound card with counters instead of output. Frames written and frames played are
 * tracked, and each call first moves the play position forward by elapsed wall time times rate
 * times speed. Writes are accepted only up to the free room in a quarter-second buffer, which
 * paces the producer.
 */
#include "speech/NullAudioDevice.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace vocitor::speech {

NullAudioDevice::NullAudioDevice(int sampleRate, double speed)
    : m_sampleRate(sampleRate), m_speed(speed > 0 ? speed : 1.0),
      // A quarter of a second of wall time, as a sound card would buffer.
      m_bufferFrames(std::max<qint64>(1024, qint64(sampleRate * m_speed / 4)))
{
    m_clock.start();
}

double NullAudioDevice::defaultSpeed()
{
    bool ok = false;
    const double speed = qEnvironmentVariable("VOCITOR_NULL_SINK_SPEED").toDouble(&ok);
    return ok && speed > 0 && std::isfinite(speed) ? speed : 1.0;
}

void NullAudioDevice::advance()
{
    const qint64 now = m_clock.nsecsElapsed();
    if (!m_suspended) {
        const double frames = double(now - m_lastNsecs) * 1e-9 * m_sampleRate * m_speed;
        // Playing stalls when the samples run out, as a device does on underrun.
        m_played = std::min(double(m_written), m_played + frames);
    }
    // The stamp is updated even while suspended, so resuming does not count the paused time as
    // played.
    m_lastNsecs = now;
}

qint64 NullAudioDevice::write(const char*, qint64 bytes)
{
    advance();
    const qint64 room = std::max<qint64>(0, m_bufferFrames - (m_written - qint64(m_played)));
    // A frame is 2 bytes. Unaccepted bytes are left to the caller, and the return value counts
    // only the accepted bytes.
    const qint64 frames = std::min(bytes / 2, room);
    m_written += frames;
    return frames * 2;
}

qint64 NullAudioDevice::playedFrames()
{
    advance();
    return qint64(m_played);
}

void NullAudioDevice::suspend()
{
    advance();
    m_suspended = true;
}

void NullAudioDevice::resume()
{
    advance();
    m_suspended = false;
}

void NullAudioDevice::discard()
{
    advance();
    // Dropping everything unplayed also resets the played count, so playedFrames restarts from 0.
    m_written = 0;
    m_played = 0;
}

} // namespace vocitor::speech
