#pragma once
// The voice on espeak-ng. Texts are translated from SAPI-style markup to espeak-ng SSML, synthesised on the
// process's espeak-ng thread (EspeakSynthesizer) and played by this voice's AudioPlayer, which releases the
// word events as their sound is played; speech into a wave file goes straight to the file.

#include "speech/PlayedSpeechEngine.h"
#include "speech/SynthesisTarget.h"

namespace vocitor::speech {

class EspeakEngine : public PlayedSpeechEngine, private SynthesisTarget
{
    Q_OBJECT
public:
    explicit EspeakEngine(QObject* parent = nullptr);
    ~EspeakEngine() override;

    /// espeak-ng's speed in words per minute for a rate -10..10: 175 * 3^(rate/10), but at least 80, the
    /// slowest espeak-ng speaks. So -8, -9 and -10 (73, 66 and 58) all speak at 80, as -7 (81) nearly does.
    static int wordsPerMinute(int rate);
    /// espeak-ng's base pitch 0..100 for a pitch -10..10 (50 is the voice's own).
    static int espeakPitch(int pitch);

    QString engineName() const override { return QStringLiteral("espeak-ng"); }
    bool isAvailable() const override;
    QList<VoiceInfo> voices() const override { return m_voices; }
    int speak(const QString& text, SpeakFlags flags) override;

private:
    // SynthesisTarget, on the synthesiser thread.
    bool isCancelled(quint64 stream) const override;
    void streamStarted(const SynthesisRequest& request) override;
    bool audioReady(const SynthesisRequest& request, const std::int16_t* samples, std::size_t count,
                    int sampleRate) override;
    void wordReached(const SynthesisRequest& request, SourceSpan span, qint64 frame) override;
    void streamFinished(const SynthesisRequest& request, const QString& error) override;

    int voiceCount() const override { return int(m_voices.size()); }
    void purgeAll();
    void fail(const QString& message);

    QList<VoiceInfo> m_voices;
};

} // namespace vocitor::speech
