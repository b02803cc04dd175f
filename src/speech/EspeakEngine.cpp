#include "speech/EspeakEngine.h"

#include "speech/EspeakSynthesizer.h"
#include "speech/MarkupTranslator.h"
#include "speech/WaveFileStream.h"

#include <QMediaDevices>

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

/// The system's sound device; none when VOCITOR_AUDIO_OUTPUT=null asks for the silent device.
QAudioDevice soundDevice()
{
    if (qEnvironmentVariable("VOCITOR_AUDIO_OUTPUT").compare(u"null", Qt::CaseInsensitive) == 0) return {};
    return QMediaDevices::defaultAudioOutput();
}

} // namespace

EspeakEngine::EspeakEngine(QObject* parent) : SpeechEngine(parent)
{
    m_voices = synthesizer().voices();
    m_voiceIndex = defaultVoiceIndex(m_voices);
    if (!synthesizer().isAvailable()) m_lastError = {engineName(), synthesizer().errorString()};
    m_player = std::make_unique<AudioPlayer>(std::max(synthesizer().sampleRate(), 8000), soundDevice(),
                                             [this](const AudioPlayer::Event& event) { released(event); });
}

EspeakEngine::~EspeakEngine()
{
    purgeAll();
    m_player.reset();
}

int EspeakEngine::wordsPerMinute(int rate)
{
    rate = std::clamp(rate, MinRate, MaxRate);
    return std::max(80, int(std::lround(175.0 * std::pow(3.0, rate / 10.0))));
}

int EspeakEngine::espeakPitch(int pitch)
{
    return 50 + 5 * std::clamp(pitch, MinPitch, MaxPitch);
}

bool EspeakEngine::isAvailable() const
{
    return synthesizer().isAvailable();
}

bool EspeakEngine::setVoice(int index)
{
    if (index < 0 || index >= m_voices.size()) return false;
    m_voiceIndex = index;
    return true;
}

bool EspeakEngine::setVoice(const QString& name)
{
    for (int i = 0; i < m_voices.size(); ++i) {
        if (m_voices[i].name == name) return setVoice(i);
    }
    return false;
}

void EspeakEngine::setRate(int rate)
{
    m_rate = std::clamp(rate, MinRate, MaxRate);
}

void EspeakEngine::setVolume(int volume)
{
    m_volume = std::clamp(volume, 0, MaxVolume);
}

void EspeakEngine::setPitch(int pitch)
{
    m_pitch = std::clamp(pitch, MinPitch, MaxPitch);
}

int EspeakEngine::speak(const QString& text, SpeakFlags flags)
{
    if (!isAvailable()) {
        fail(synthesizer().errorString());
        return -1;
    }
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
    {
        std::lock_guard lock(m_doneMutex);
        request.stream = ++m_lastStream;
    }
    const auto stream = int(request.stream);
    synthesizer().submit(std::move(request));
    if (!(flags & Async)) waitUntilDone(-1);
    return stream;
}

void EspeakEngine::pause()
{
    m_paused = true;
    m_player->setPaused(true);
}

void EspeakEngine::resume()
{
    m_paused = false;
    m_player->setPaused(false);
}

bool EspeakEngine::waitUntilDone(int msecs)
{
    std::unique_lock lock(m_doneMutex);
    const auto done = [this] { return m_doneUpTo >= m_lastStream; };
    if (msecs < 0) {
        m_doneChanged.wait(lock, done);
        return true;
    }
    return m_doneChanged.wait_for(lock, std::chrono::milliseconds(msecs), done);
}

void EspeakEngine::setAudioOutputStream(std::shared_ptr<WaveFileStream> stream)
{
    m_output = std::move(stream);
}

QString EspeakEngine::audioDeviceName() const
{
    return m_player->deviceName();
}

void EspeakEngine::purgeAll()
{
    quint64 upTo = 0;
    {
        std::lock_guard lock(m_doneMutex);
        upTo = m_lastStream;
        m_doneUpTo = std::max(m_doneUpTo, upTo);
    }
    m_purgedUpTo.store(upTo);
    m_player->purge(upTo);
    // Nothing of the purged speech may reach a file after this: the caller may close it at once.
    synthesizer().cancel(this);
    m_doneChanged.notify_all();
}

void EspeakEngine::fail(const QString& message)
{
    m_lastError = {engineName(), message};
}

bool EspeakEngine::isCancelled(quint64 stream) const
{
    return stream <= m_purgedUpTo.load();
}

void EspeakEngine::streamStarted(const SynthesisRequest& request)
{
    m_player->beginStream(request.stream);
}

bool EspeakEngine::audioReady(const SynthesisRequest& request, const std::int16_t* samples, std::size_t count,
                              int sampleRate)
{
    if (request.file) return request.file->write(samples, count, sampleRate);
    m_player->addAudio(request.stream, samples, count);
    m_player->waitForRoom(qint64(MaxSecondsAhead) * sampleRate,
                          [this, stream = request.stream] { return isCancelled(stream); });
    return true;
}

void EspeakEngine::wordReached(const SynthesisRequest& request, SourceSpan span, qint64 frame)
{
    // Speech into a file is not played: its words count as said when everything before them was played.
    m_player->addWord(request.stream, span, request.file ? -1 : frame);
}

void EspeakEngine::streamFinished(const SynthesisRequest& request, const QString& error)
{
    if (!error.isEmpty()) {
        QMetaObject::invokeMethod(
            this,
            [this, stream = request.stream, error] {
                if (stream <= m_purgedUpTo.load()) return;
                fail(error);
                emit speechError(int(stream), m_lastError);
            },
            Qt::QueuedConnection);
    }
    m_player->endStream(request.stream);
}

void EspeakEngine::released(const AudioPlayer::Event& event)
{
    if (event.kind == AudioPlayer::Event::Kind::End) {
        {
            std::lock_guard lock(m_doneMutex);
            m_doneUpTo = std::max(m_doneUpTo, event.stream);
        }
        m_doneChanged.notify_all();
    }
    QMetaObject::invokeMethod(
        this, [this, event] { deliver(event); }, Qt::QueuedConnection);
}

void EspeakEngine::deliver(const AudioPlayer::Event& event)
{
    // Events already on their way when the stream was purged are dropped here.
    if (event.stream <= m_purgedUpTo.load()) return;
    if (event.kind == AudioPlayer::Event::Kind::Word)
        emit word(int(event.stream), event.span.begin, event.span.length());
    else
        emit endStream(int(event.stream));
}

} // namespace vocitor::speech
