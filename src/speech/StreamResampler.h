#pragma once
// One continuous sample-rate conversion of 16-bit mono speech into float samples at another rate. The
// converter keeps its filter state between calls, so speech added piece by piece (one fragment after
// another) joins without a click; equal rates pass the samples through unchanged.

#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

struct soxr;

namespace vocitor::speech {

class StreamResampler
{
public:
    StreamResampler(int inputRate, int outputRate);
    ~StreamResampler();
    StreamResampler(const StreamResampler&) = delete;
    StreamResampler& operator=(const StreamResampler&) = delete;

    bool isValid() const { return m_error.isEmpty(); }
    QString errorString() const { return m_error; }
    int inputRate() const { return m_inputRate; }
    int outputRate() const { return m_outputRate; }

    /// Appends to `out` the converted samples that are ready (a resampler holds back a few milliseconds).
    void process(const std::int16_t* samples, std::size_t count, std::vector<float>& out);
    /// Appends the held-back rest at the end of the signal; the converter then starts a new signal.
    void flush(std::vector<float>& out);

private:
    void run(const float* input, std::size_t count, std::vector<float>& out);

    int m_inputRate;
    int m_outputRate;
    soxr* m_soxr = nullptr;
    std::vector<float> m_input;
    QString m_error;
};

} // namespace vocitor::speech
