#pragma once
// Where played speech goes: 16-bit mono samples at the synthesiser's rate. The player writes as much as the
// device takes and releases word events by the device's played position, so the device is also the clock.

#include <QString>

namespace vocitor::speech {

class AudioDevice
{
public:
    virtual ~AudioDevice() = default;

    /// What the device is, for logs and tests ("null" for the stand-in without sound).
    virtual QString name() const = 0;
    /// Takes as many whole samples of `data` as it can buffer now; returns the bytes taken.
    virtual qint64 write(const char* data, qint64 bytes) = 0;
    /// Sample frames played since the device was opened or last discarded.
    virtual qint64 playedFrames() = 0;
    virtual void suspend() = 0;
    virtual void resume() = 0;
    /// Drops what was written and not yet played; counting starts again from zero.
    virtual void discard() = 0;
    /// True once the device stopped working; the player then goes on with the null device.
    virtual bool hasFailed() const { return false; }
    /// How many times faster than real time the device plays.
    virtual double speed() const { return 1.0; }
};

} // namespace vocitor::speech
