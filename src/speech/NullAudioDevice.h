#pragma once
// The audio device used when no sound device or sound server answers: it plays nothing but takes samples
// at the real-time pace, so word events and ends of stream come in order and on time as with a loudspeaker.
// A speed factor (environment variable VOCITOR_NULL_SINK_SPEED, for tests) makes it play faster.

#include "speech/AudioDevice.h"

#include <QElapsedTimer>

namespace vocitor::speech {

class NullAudioDevice : public AudioDevice
{
public:
    explicit NullAudioDevice(int sampleRate, double speed = defaultSpeed());

    /// VOCITOR_NULL_SINK_SPEED when it holds a number above 0, else 1.
    static double defaultSpeed();

    QString name() const override { return QStringLiteral("null"); }
    qint64 write(const char* data, qint64 bytes) override;
    qint64 playedFrames() override;
    void suspend() override;
    void resume() override;
    void discard() override;
    double speed() const override { return m_speed; }

private:
    void advance();

    int m_sampleRate;
    double m_speed;
    qint64 m_bufferFrames;
    QElapsedTimer m_clock;
    qint64 m_lastNsecs = 0;
    qint64 m_written = 0;
    double m_played = 0;
    bool m_suspended = false;
};

} // namespace vocitor::speech
