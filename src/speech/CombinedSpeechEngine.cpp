/*
 * Presents several SpeechEngine objects as one voice list with one sequence of stream numbers. A
 * speak call resolves the current voice index to an engine with locate. The call is dispatched at
 * once when nothing is waiting and the other engines are idle; otherwise it is queued as a Call
 * holding the voice, rate, volume, pitch and output in force at that moment. m_streams maps each
 * engine's stream numbers to ours. Word, error and end signals are translated through that map and
 * dropped when the stream is unknown. Each end signal also dispatches any queued calls that can
 * now run. purgeAll empties the queue and the maps and raises m_purgedUpTo.
 */
#include "speech/CombinedSpeechEngine.h"

#include "speech/CommandVoiceEngine.h"
#include "speech/EspeakEngine.h"
#include "speech/WaveFileStream.h"

#include <QElapsedTimer>

#include <algorithm>

namespace vocitor::speech {

CombinedSpeechEngine::CombinedSpeechEngine(std::vector<std::unique_ptr<SpeechEngine>> engines,
                                           QObject* parent)
    : SpeechEngineBase(parent), m_engines(std::move(engines))
{
    // There is one map per engine, indexed like m_engines.
    m_streams.resize(m_engines.size());
    int offset = 0;
    for (std::size_t i = 0; i < m_engines.size(); ++i) {
        SpeechEngine* engine = m_engines[i].get();
        m_voices.push_back(engine->voices());
        // The first engine that reports a selected voice sets the combined index, shifted by the
        // voices of the engines before it. With engines of 3 and 5 voices, where the second
        // reports 2, the index is 5.
        if (m_voiceIndex < 0 && engine->voiceIndex() >= 0) m_voiceIndex = offset + engine->voiceIndex();
        offset += int(m_voices.back().size());

        // The engine index i is captured by value, so each connection looks up only its own
        // engine's map.
        connect(engine, &SpeechEngine::word, this, [this, i](int stream, int position, int length) {
            const auto it = m_streams[i].constFind(stream);
            if (it != m_streams[i].constEnd()) emit word(*it, position, length);
        });
        connect(engine, &SpeechEngine::speechError, this, [this, i](int stream, const SpeechError& error) {
            const auto it = m_streams[i].constFind(stream);
            if (it == m_streams[i].constEnd()) return;
            m_lastError = error;
            emit speechError(*it, error);
        });
        connect(engine, &SpeechEngine::endStream, this, [this, i](int stream) {
            const auto it = m_streams[i].find(stream);
            if (it == m_streams[i].end()) return;
            const int ours = *it;
            // The mapping is removed before emitting, because the engine's number may be reused
            // later.
            m_streams[i].erase(it);
            emit endStream(ours);
            // An engine has just finished, so a call waiting for the others to be idle may now
            // start.
            dispatchWaiting();
        });
    }
}

CombinedSpeechEngine* CombinedSpeechEngine::createDefault(const QString& voiceFolder, QObject* parent)
{
    std::vector<std::unique_ptr<SpeechEngine>> engines;
    engines.push_back(std::make_unique<EspeakEngine>());
    engines.push_back(std::make_unique<CommandVoiceEngine>(voiceFolder));
    return new CombinedSpeechEngine(std::move(engines), parent);
}

CombinedSpeechEngine::~CombinedSpeechEngine()
{
    purgeAll();
    // The engines are disconnected before they are destroyed, so their signals cannot reach this
    // object while it is being torn down.
    for (auto& engine : m_engines)
        engine->disconnect(this);
    m_engines.clear();
}

// Walks the engines' voice counts. With 3 and 5 voices, index 4 gives (1, 1) and index 8 gives
// (-1, -1).
std::pair<int, int> CombinedSpeechEngine::locate(int index) const
{
    for (std::size_t i = 0; i < m_voices.size(); ++i) {
        if (index < m_voices[i].size()) return {int(i), index};
        index -= int(m_voices[i].size());
    }
    return {-1, -1};
}

QString CombinedSpeechEngine::engineName() const
{
    if (m_engines.empty()) return QStringLiteral("speech");
    // An index past all voices falls back to the first engine's name.
    const int engine = std::max(0, locate(m_voiceIndex).first);
    return m_engines[std::size_t(engine)]->engineName();
}

bool CombinedSpeechEngine::isAvailable() const
{
    return std::any_of(m_engines.begin(), m_engines.end(), [](const auto& e) { return e->isAvailable(); });
}

QList<VoiceInfo> CombinedSpeechEngine::voices() const
{
    QList<VoiceInfo> all;
    for (const QList<VoiceInfo>& voices : m_voices)
        all += voices;
    return all;
}

int CombinedSpeechEngine::voiceCount() const
{
    int count = 0;
    for (const QList<VoiceInfo>& voices : m_voices)
        count += int(voices.size());
    return count;
}

bool CombinedSpeechEngine::othersIdle(int engine) const
{
    for (std::size_t i = 0; i < m_engines.size(); ++i) {
        // waitUntilDone(0) is used as a poll that does not block: it tests whether the engine is
        // idle.
        if (int(i) != engine && !m_engines[i]->waitUntilDone(0)) return false;
    }
    return true;
}

bool CombinedSpeechEngine::dispatch(const Call& call, bool reportLater)
{
    SpeechEngine& engine = *m_engines[std::size_t(call.engine)];
    // The settings are set on the engine before every speak because they belong to the call, not
    // to the engine.
    engine.setVoice(call.voice);
    engine.setRate(call.rate);
    engine.setVolume(call.volume);
    engine.setPitch(call.pitch);
    engine.setAudioOutputStream(call.output);
    SpeakFlags flags = call.flags;
    // The purge was already done by this engine. Async is forced so the engine never blocks here;
    // speak waits itself when asked to.
    flags.setFlag(PurgeBeforeSpeak, false);
    flags.setFlag(Async, true);
    const int stream = engine.speak(call.text, flags);
    if (stream <= 0) {
        m_lastError = engine.lastError();
        // For a direct call, speak returns -1 instead of reporting later.
        if (reportLater) {
            // The call has returned its stream number already: it fails and ends as a stream does.
            QMetaObject::invokeMethod(
                this,
                [this, ours = call.stream, error = m_lastError] {
                    if (ours <= m_purgedUpTo) return;
                    emit speechError(ours, error);
                    emit endStream(ours);
                },
                Qt::QueuedConnection);
        }
        return false;
    }
    // The engine's stream number is mapped to ours, so its signals can be translated.
    m_streams[std::size_t(call.engine)].insert(stream, call.stream);
    return true;
}

bool CombinedSpeechEngine::dispatchWaiting()
{
    // Calls leave strictly in order. The loop stops at the first call whose engine must still
    // wait, so later calls never overtake it. A refused call is reported through the queued error
    // and the loop goes on.
    while (!m_waiting.empty() && othersIdle(m_waiting.front().engine)) {
        const Call call = std::move(m_waiting.front());
        m_waiting.pop_front();
        dispatch(call, true);
    }
    return m_waiting.empty();
}

int CombinedSpeechEngine::speak(const QString& text, SpeakFlags flags)
{
    if (flags & PurgeBeforeSpeak) purgeAll();
    // Empty text with PurgeBeforeSpeak only stops speech, and returns 0.
    if (text.isEmpty() && (flags & PurgeBeforeSpeak)) return 0;
    const auto [engine, voice] = locate(m_voiceIndex);
    if (engine < 0) {
        m_lastError = {engineName(), QStringLiteral("no voice is installed")};
        return -1;
    }
    Call call{0, engine, voice, m_rate, m_volume, m_pitch, m_output, text, flags};
    // On the direct path, a number is taken only if dispatch succeeds. For example, after stream 4
    // a refused call leaves the next number at 5.
    if (m_waiting.empty() && othersIdle(engine)) {
        call.stream = m_lastStream + 1;
        if (!dispatch(call, false)) return -1;
        m_lastStream = call.stream;
    } else {
        // Checked now, as the engine would: a closed file is the caller's mistake, not a failure later.
        if (m_output && !m_output->isOpen()) {
            m_lastError = {m_engines[std::size_t(engine)]->engineName(),
                           QStringLiteral("the audio file is not open")};
            return -1;
        }
        // A queued call gets its number now, even though the engine sees it later.
        call.stream = ++m_lastStream;
        m_waiting.push_back(std::move(call));
    }
    const int stream = m_lastStream;
    // A synchronous call waits for everything, including calls queued before it.
    if (!(flags & Async)) waitUntilDone(-1);
    return stream;
}

void CombinedSpeechEngine::pause()
{
    m_paused = true;
    for (auto& engine : m_engines)
        engine->pause();
}

void CombinedSpeechEngine::resume()
{
    m_paused = false;
    for (auto& engine : m_engines)
        engine->resume();
}

bool CombinedSpeechEngine::waitUntilDone(int msecs)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        dispatchWaiting();
        for (auto& engine : m_engines) {
            // Each engine gets what remains of one shared budget. With msecs 100, if the first
            // engine takes 70 ms, the second gets 30 ms. -1 waits without a limit.
            const int left = msecs < 0 ? -1 : int(std::max<qint64>(0, msecs - clock.elapsed()));
            if (!engine->waitUntilDone(left)) return false;
        }
        // Finished engines may have let waiting calls start, so the loop goes round until the
        // queue is empty.
        if (m_waiting.empty()) return true;
    }
}

void CombinedSpeechEngine::purgeAll()
{
    // Deferred failure reports of calls numbered up to here are dropped, and the cleared maps mute
    // the engines' late signals.
    m_purgedUpTo = m_lastStream;
    m_waiting.clear();
    for (std::size_t i = 0; i < m_engines.size(); ++i) {
        m_engines[i]->purge();
        m_streams[i].clear();
    }
}

} // namespace vocitor::speech
