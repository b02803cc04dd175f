#pragma once
// The process's one espeak-ng. espeak-ng is a process-wide singleton that synthesises one text at a time,
// so every voice of the program hands its requests to this one thread, which runs espeak-ng in synchronous
// mode and passes audio and word events on to each request's target as they come. A target stops its
// request by answering isCancelled(), which the synthesis checks at every piece of audio.

#include "speech/SynthesisRequest.h"
#include "speech/VoiceInfo.h"

#include <QList>
#include <QString>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace vocitor::speech {

class EspeakSynthesizer
{
public:
    /// Starts espeak-ng on first use.
    static EspeakSynthesizer& instance();

    bool isAvailable() const { return m_sampleRate > 0; }
    QString errorString() const { return m_error; }
    /// The rate of the audio espeak-ng produces (22050 Hz for its own voices).
    int sampleRate() const { return m_sampleRate; }
    /// espeak-ng's language voices (not the MBROLA ones), sorted by name.
    QList<VoiceInfo> voices() const { return m_voices; }

    void submit(SynthesisRequest request);
    /// Drops the target's queued requests and waits until its running one, if any, has stopped (the target
    /// already answers isCancelled() for it, which stops it within one piece of audio).
    void cancel(const SynthesisTarget* target);

    ~EspeakSynthesizer();

private:
    EspeakSynthesizer();
    void run();
    void initialize();
    void synthesize(SynthesisRequest& request);

    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<SynthesisRequest> m_queue;
    const SynthesisTarget* m_running = nullptr;
    bool m_stop = false;
    bool m_initialized = false;

    // Written once by the worker before the constructor returns.
    int m_sampleRate = 0;
    QString m_error;
    QList<VoiceInfo> m_voices;

    // Synthesis thread only.
    QString m_currentVoice;
};

} // namespace vocitor::speech
