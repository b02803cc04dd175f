/*
 * Wraps a single-channel float libsoxr converter. The constructor checks the rates and creates the
 * converter only when they differ. process scales 16-bit samples to float and feeds them in. flush
 * drains the tail and resets the converter. An error from any step stays in m_error, and from then
 * on process and flush do nothing. With equal rates there is no converter, and process copies the
 * scaled samples straight to the output.
 */
#include "speech/StreamResampler.h"

#include <soxr.h>

namespace vocitor::speech {

StreamResampler::StreamResampler(int inputRate, int outputRate)
    : m_inputRate(inputRate), m_outputRate(outputRate)
{
    if (inputRate <= 0 || outputRate <= 0) {
        m_error = QStringLiteral("invalid sample rate %1 -> %2").arg(inputRate).arg(outputRate);
        return;
    }
    // Equal rates leave m_soxr null, which process and flush treat as pass-through.
    if (inputRate == outputRate) return;
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    soxr_error_t error = nullptr;
    m_soxr = soxr_create(inputRate, outputRate, 1, &error, &io, &quality, nullptr);
    if (error || !m_soxr) m_error = QString::fromUtf8(soxr_strerror(error));
}

StreamResampler::~StreamResampler()
{
    if (m_soxr) soxr_delete(m_soxr);
}

void StreamResampler::process(const std::int16_t* samples, std::size_t count, std::vector<float>& out)
{
    if (!isValid() || count == 0) return;
    m_input.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        m_input[i] = samples[i] / 32768.0f;
    if (!m_soxr) {
        out.insert(out.end(), m_input.begin(), m_input.end());
        return;
    }
    run(m_input.data(), count, out);
}

void StreamResampler::flush(std::vector<float>& out)
{
    if (!m_soxr || !isValid()) return;
    run(nullptr, 0, out);
    // Clearing resets the filter state, so the next process call starts a separate signal with no
    // leftover history.
    soxr_clear(m_soxr);
}

void StreamResampler::run(const float* input, std::size_t count, std::vector<float>& out)
{
    const double ratio = double(m_outputRate) / m_inputRate;
    // A null input asks for the tail; it can come out in several pieces.
    for (;;) {
        // Example: 441 samples from 22050 to 48000 Hz give a ratio of about 2.18 and room for 960
        // + 1024 = 1984 floats; the extra 1024 leaves space for flush calls, where count is 0.
        const std::size_t room = std::size_t(count * ratio) + 1024;
        const std::size_t start = out.size();
        out.resize(start + room);
        std::size_t used = 0;
        std::size_t produced = 0;
        const soxr_error_t error =
            soxr_process(m_soxr, input, count, &used, out.data() + start, room, &produced);
        // Shrinking back to what soxr wrote keeps the unused room out of the caller's vector.
        out.resize(start + produced);
        if (error) {
            m_error = QString::fromUtf8(soxr_strerror(error));
            return;
        }
        if (input) {
            // When neither input is taken nor output given, the loop stops instead of spinning.
            if (used == 0 && produced == 0) return;
            input += used;
            count -= used;
            if (count == 0) return;
        } else if (produced == 0) {
            return;
        }
    }
}

} // namespace vocitor::speech
