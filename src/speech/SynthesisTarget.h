#pragma once
// What the synthesiser thread reports a request's speech to (the voice that made the request). All members
// are called on the synthesiser thread and must be safe to call from it.

#include "speech/SsmlText.h"

#include <QString>

#include <cstddef>
#include <cstdint>

namespace vocitor::speech {

struct SynthesisRequest;

class SynthesisTarget
{
public:
    virtual ~SynthesisTarget() = default;

    /// True once the stream has been purged; synthesis then stops at the next piece of audio.
    virtual bool isCancelled(quint64 stream) const = 0;
    virtual void streamStarted(const SynthesisRequest& request) = 0;
    /// A piece of audio at `sampleRate`; false stops the synthesis (the file could not be written).
    virtual bool audioReady(const SynthesisRequest& request, const std::int16_t* samples, std::size_t count,
                            int sampleRate) = 0;
    /// A word of the caller's text, starting `frame` samples after the start of the stream's audio.
    virtual void wordReached(const SynthesisRequest& request, SourceSpan span, qint64 frame) = 0;
    /// The stream is finished (also after a purge or an error, which `error` then describes).
    virtual void streamFinished(const SynthesisRequest& request, const QString& error) = 0;
};

} // namespace vocitor::speech
