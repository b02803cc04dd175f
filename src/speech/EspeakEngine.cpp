/*
 * Runs espeak-ng speech for one voice object. speak checks the engine's state, translates the
 * markup, fills a SynthesisRequest and queues it on the shared EspeakSynthesizer thread. The
 * SynthesisTarget callbacks then run on that thread and either feed sound and word positions into
 * the inherited player or write them to the output file. purgeAll must run before the player
 * stops, as the destructor does, so that no callback reaches a stopped player or a closed file.
 * Errors land in m_lastError; those from the synthesiser thread reach the engine's own thread
 * through a queued call.
 */
#include "speech/EspeakEngine.h"

#include "speech/EspeakSynthesizer.h"
#include "speech/MarkupTranslator.h"
#include "speech/WaveFileStream.h"

#include <algorithm>
#include <cmath>

namespace vocitor::speech {

namespace {

// How far synthesis may run ahead of the sound, in seconds: a long text is not held in memory whole.
constexpr int MaxSecondsAhead = 30;

EspeakSynthesizer& synthesizer()
{
    return EspeakSynthesizer::instance();
}

// Languages are tried in order, with exact matches on the language string. Without any of them the
// first voice is used; -1 means none is installed, which speak turns into an error.
int defaultVoiceIndex(const QList<VoiceInfo>& voices)
{
    // The program reads Russian first of all, then English.
    for (const QString& language : {QStringLiteral("ru"), QStringLiteral("en-gb"), QStringLiteral("en")}) {
        for (int i = 0; i < voices.size(); ++i) {
            if (voices[i].language == language) return i;
        }
    }
    return voices.isEmpty() ? -1 : 0;
}

} // namespace

EspeakEngine::EspeakEngine(QObject* parent) : PlayedSpeechEngine(parent)
{
    m_voices = synthesizer().voices();
    m_voiceIndex = defaultVoiceIndex(m_voices);
    if (!synthesizer().isAvailable()) m_lastError = {engineName(), synthesizer().errorString()};
    // At least 8000 Hz, so the player opens at a usable rate even when espeak-ng failed to start.
    startPlayer(std::max(synthesizer().sampleRate(), 8000), soundDevice());
}

EspeakEngine::~EspeakEngine()
{
    purgeAll();
    stopPlayer();
}

int EspeakEngine::wordsPerMinute(int rate)
{
    rate = std::clamp(rate, MinRate, MaxRate);
    return std::max(80, int(std::lround(175.0 * std::pow(3.0, rate / 10.0))));
}

int EspeakEngine::espeakPitch(int pitch)
{
    // -10 gives 0, 0 gives 50 and 10 gives 100; pitches out of range are clamped first.
    return 50 + 5 * std::clamp(pitch, MinPitch, MaxPitch);
}

bool EspeakEngine::isAvailable() const
{
    return synthesizer().isAvailable();
}

int EspeakEngine::speak(const QString& text, SpeakFlags flags)
{
    if (!isAvailable()) {
        fail(synthesizer().errorString());
        return -1;
    }
    // The purge comes before the file and voice checks, so a purge with empty text returns 0 even
    // without an open file or any voice.
    if (flags & PurgeBeforeSpeak) purgeAll();
    if (text.isEmpty() && (flags & PurgeBeforeSpeak)) return 0;
    if (m_output && !m_output->isOpen()) {
        fail(QStringLiteral("the audio file is not open"));
        return -1;
    }
    if (m_voiceIndex < 0) {
        fail(QStringLiteral("no voice is installed"));
        return -1;
    }
    // IsXml forces markup, IsNotXml forbids it, and only when neither is set is the text sniffed.
    const bool xml = (flags & IsXml) || (!(flags & IsNotXml) && looksLikeXml(text));
    const VoiceInfo& voice = m_voices[m_voiceIndex];
    SynthesisRequest request;
    request.text = MarkupTranslator::translate(text, xml, voice.language);
    request.sourceText = text;
    request.voiceName = voice.name;
    request.wordsPerMinute = wordsPerMinute(m_rate);
    request.volume = m_volume;
    request.pitch = espeakPitch(m_pitch);
    request.file = m_output;
    request.target = this;
    request.stream = nextStream();
    // The stream number is read before the request is moved into the queue.
    const auto stream = int(request.stream);
    synthesizer().submit(std::move(request));
    if (!(flags & Async)) waitUntilDone(-1);
    return stream;
}

void EspeakEngine::purgeAll()
{
    purgeStreams();
    // Nothing of the purged speech may reach a file after this: the caller may close it at once.
    synthesizer().cancel(this);
    streamsDone();
}

void EspeakEngine::fail(const QString& message)
{
    m_lastError = {engineName(), message};
}

bool EspeakEngine::isCancelled(quint64 stream) const
{
    return PlayedSpeechEngine::isCancelled(stream);
}

void EspeakEngine::streamStarted(const SynthesisRequest& request)
{
    player().beginStream(request.stream);
}

bool EspeakEngine::audioReady(const SynthesisRequest& request, const std::int16_t* samples, std::size_t count,
                              int sampleRate)
{
    // A failed write returns false, which makes the synthesiser stop this stream and report it as
    // an error.
    if (request.file) return request.file->write(samples, count, sampleRate);
    player().addAudio(request.stream, samples, count);
    // Blocks the synthesiser thread, with a limit of MaxSecondsAhead seconds of frames (661500 at
    // 22050 Hz). The callback lets a purge end the wait.
    player().waitForRoom(qint64(MaxSecondsAhead) * sampleRate,
                         [this, stream = request.stream] { return isCancelled(stream); });
    return true;
}

void EspeakEngine::wordReached(const SynthesisRequest& request, SourceSpan span, qint64 frame)
{
    // Speech into a file is not played: its words count as said when everything before them was played.
    player().addWord(request.stream, span, request.file ? -1 : frame);
}

void EspeakEngine::streamFinished(const SynthesisRequest& request, const QString& error)
{
    if (!error.isEmpty()) {
        // The error is raised on the engine's thread and checked against cancellation there, so a
        // purge made in between suppresses it.
        QMetaObject::invokeMethod(
            this,
            [this, stream = request.stream, error] {
                if (PlayedSpeechEngine::isCancelled(stream)) return;
                fail(error);
                emit speechError(int(stream), m_lastError);
            },
            Qt::QueuedConnection);
    }
    // Called in every case, error or not, so the player can close the stream.
    player().endStream(request.stream);
}

} // namespace vocitor::speech
