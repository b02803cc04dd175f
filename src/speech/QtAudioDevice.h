#pragma once
// The sound device through Qt Multimedia (push mode). Its played position comes from the sink's processed
// time, which follows what the sound server has played, so word events keep to the sound even when the
// server stalls.

#include "speech/AudioDevice.h"

#include <QAudioDevice>

#include <memory>

class QAudioSink;
class QIODevice;

namespace vocitor::speech {

class QtAudioDevice : public AudioDevice
{
public:
    /// The device opened for 16-bit mono at the rate; none when it does not start (no sound server,
    /// no device, a refused format). Call on the thread that will use the device.
    static std::unique_ptr<QtAudioDevice> open(const QAudioDevice& device, int sampleRate);
    ~QtAudioDevice() override;

    QString name() const override;
    qint64 write(const char* data, qint64 bytes) override;
    qint64 playedFrames() override;
    void suspend() override;
    void resume() override;
    void discard() override;
    bool hasFailed() const override;

private:
    QtAudioDevice(const QAudioDevice& device, int sampleRate);
    bool start();

    QAudioDevice m_device;
    int m_sampleRate;
    std::unique_ptr<QAudioSink> m_sink;
    QIODevice* m_io = nullptr;
    qint64 m_writtenFrames = 0;
    bool m_failed = false;
};

} // namespace vocitor::speech
