/*
 * Drives espeak-ng from one worker thread for the whole process. The constructor starts the thread
 * and waits until initialize has loaded the library and the voice list. submit queues requests,
 * and run takes them one at a time into synthesize. espeak-ng then calls synthCallback with word
 * events and audio, which it forwards to the request's SynthesisTarget. m_mutex and m_changed
 * guard the queue, the running target and the stop flag, and cancel uses them to wait until a
 * target's request is off the thread.
 */
#include "speech/EspeakSynthesizer.h"

#include "speech/SpeechLog.h"
#include "speech/SynthesisTarget.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>

namespace vocitor::speech {

namespace {

// The length of the pieces of audio espeak-ng hands over, in milliseconds; also how long a purge may wait.
constexpr int BufferMsecs = 50;

// State of one espeak_Synth call. The callback reaches it through t_synthesis, which synthesize
// sets only for the length of that call on the worker thread.
struct Synthesis
{
    SynthesisRequest* request = nullptr;
    int sampleRate = 0;
    int spokenUpTo = 0; ///< end of the last word reported, in code points
    bool failed = false;
};

thread_local Synthesis* t_synthesis = nullptr;

bool isBlank(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

QString espeakErrorText(espeak_ERROR error)
{
    switch (error) {
    case EE_OK:
        return {};
    case EE_BUFFER_FULL:
        return QStringLiteral("buffer full");
    case EE_NOT_FOUND:
        return QStringLiteral("not found");
    default:
        return QStringLiteral("internal error %1").arg(int(error));
    }
}

int synthCallback(short* samples, int count, espeak_EVENT* eventList)
{
    Synthesis& synthesis = *t_synthesis;
    SynthesisRequest& request = *synthesis.request;
    SynthesisTarget* target = request.target;
    // Returning 1 tells espeak-ng to stop synthesis; once a write has failed or the stream is
    // purged, nothing more is passed on.
    if (synthesis.failed || target->isCancelled(request.stream)) return 1;
    for (espeak_EVENT* event = eventList; event && event->type != espeakEVENT_LIST_TERMINATED; ++event) {
        // Markup and message ends give words of length 0; a number is reported again from each of its
        // digits, overlapping the first report, which alone is kept.
        if (event->type != espeakEVENT_WORD || event->length <= 0 ||
            event->text_position - 1 < synthesis.spokenUpTo)
            continue;
        // text_position counts from 1, hence the -1. A word at position 5 of length 3 sets
        // spokenUpTo to 7, so a later report at position 6 (index 5) is skipped.
        synthesis.spokenUpTo = event->text_position - 1 + event->length;
        // The positions refer to the translated text; sourceOf maps them back to the caller's
        // text, and spans that fail to map or run past its end are dropped.
        const auto span = request.text.sourceOf(event->text_position, event->length);
        if (!span || span->length() <= 0 || span->end > request.sourceText.size()) continue;
        // After a symbol such as an emoji espeak-ng reports a word at the blank that follows it.
        if (isBlank(QStringView(request.sourceText).sliced(span->begin, span->length()))) continue;
        // audio_position is in milliseconds; 1500 ms at 22050 Hz gives frame 33075.
        target->wordReached(request, *span, qint64(event->audio_position) * synthesis.sampleRate / 1000);
    }
    if (samples && count > 0 &&
        !target->audioReady(request, reinterpret_cast<const std::int16_t*>(samples), std::size_t(count),
                            synthesis.sampleRate)) {
        synthesis.failed = true;
        return 1;
    }
    return 0;
}

} // namespace

EspeakSynthesizer& EspeakSynthesizer::instance()
{
    static EspeakSynthesizer synthesizer;
    return synthesizer;
}

EspeakSynthesizer::EspeakSynthesizer()
{
    // The constructor blocks until the thread has run initialize, so the voices, sample rate and
    // error are settled before instance returns.
    m_thread = std::thread([this] { run(); });
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_initialized; });
}

EspeakSynthesizer::~EspeakSynthesizer()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    // Requests still queued at stop are dropped without any callback.
    m_thread.join();
}

void EspeakSynthesizer::submit(SynthesisRequest request)
{
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(request));
    }
    m_changed.notify_all();
}

void EspeakSynthesizer::cancel(const SynthesisTarget* target)
{
    std::unique_lock lock(m_mutex);
    // Queued requests of the target are dropped without any callback. The running one ends through
    // its isCancelled checks, and the wait lasts until run clears m_running.
    std::erase_if(m_queue, [&](const SynthesisRequest& r) { return r.target == target; });
    m_changed.wait(lock, [&] { return m_running != target; });
}

void EspeakSynthesizer::initialize()
{
    const int rate =
        espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, BufferMsecs, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (rate <= 0) {
        m_error = QStringLiteral("espeak-ng could not be started (its data files are missing?)");
        return;
    }
    espeak_SetSynthCallback(&synthCallback);
    for (const espeak_VOICE** v = espeak_ListVoices(nullptr); v && *v; ++v) {
        const QString identifier = QString::fromUtf8((*v)->identifier);
        // MBROLA voices speak at another rate and need extra packages; the voice list offers espeak-ng's own.
        if (identifier.startsWith(u"mb/") || !(*v)->name) continue;
        const char* languages = (*v)->languages;
        // The languages field begins with a priority byte, which +1 skips; only the first language
        // is kept.
        const QString language = languages && *languages ? QString::fromUtf8(languages + 1) : QString();
        m_voices.append({QString::fromUtf8((*v)->name), language, identifier});
    }
    std::sort(m_voices.begin(), m_voices.end(), [](const VoiceInfo& a, const VoiceInfo& b) {
        const int order = a.name.compare(b.name, Qt::CaseInsensitive);
        // Equal names fall back to the identifier, so the order is the same on every run.
        return order != 0 ? order < 0 : a.identifier < b.identifier;
    });
    m_sampleRate = rate;
}

void EspeakSynthesizer::run()
{
    initialize();
    {
        std::lock_guard lock(m_mutex);
        m_initialized = true;
    }
    m_changed.notify_all();
    for (;;) {
        SynthesisRequest request;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return m_stop || !m_queue.empty(); });
            if (m_stop) break;
            request = std::move(m_queue.front());
            m_queue.pop_front();
            // m_running is set in the same locked step as the pop, so cancel never finds the
            // request missing from both the queue and m_running.
            m_running = request.target;
        }
        synthesize(request);
        {
            std::lock_guard lock(m_mutex);
            m_running = nullptr;
        }
        m_changed.notify_all();
    }
    if (isAvailable()) espeak_Terminate();
}

void EspeakSynthesizer::synthesize(SynthesisRequest& request)
{
    SynthesisTarget* target = request.target;
    // A request purged while it was queued is finished without ever being started.
    if (target->isCancelled(request.stream)) {
        target->streamFinished(request, {});
        return;
    }
    target->streamStarted(request);
    QString error;
    if (!isAvailable()) {
        error = m_error;
    } else if (request.voiceName != m_currentVoice) {
        const espeak_ERROR result = espeak_SetVoiceByName(request.voiceName.toUtf8().constData());
        if (result == EE_OK)
            m_currentVoice = request.voiceName;
        else
            error = QStringLiteral("voice \"%1\": %2").arg(request.voiceName, espeakErrorText(result));
    }
    if (error.isEmpty()) {
        // Rate, volume and pitch are set again for each request, since every voice object sends
        // its own.
        espeak_SetParameter(espeakRATE, request.wordsPerMinute, 0);
        espeak_SetParameter(espeakVOLUME, request.volume, 0);
        espeak_SetParameter(espeakPITCH, request.pitch, 0);
    }
    if (error.isEmpty() && !request.text.isEmpty()) {
        Synthesis synthesis{&request, m_sampleRate};
        t_synthesis = &synthesis;
        const std::wstring& text = request.text.text();
        const espeak_ERROR result =
            espeak_Synth(text.c_str(), (text.size() + 1) * sizeof(wchar_t), 0, POS_CHARACTER, 0,
                         espeakCHARS_WCHAR | espeakSSML | espeakPHONEMES | espeakENDPAUSE, nullptr, nullptr);
        t_synthesis = nullptr;
        // A purged stream stops by failing; that is no error.
        if (!target->isCancelled(request.stream)) {
            if (synthesis.failed)
                error = QStringLiteral("the speech could not be written to the audio file");
            else if (result != EE_OK)
                error = espeakErrorText(result);
        }
    }
    if (!error.isEmpty()) qCWarning(lcSpeech).noquote() << "espeak-ng:" << error;
    // Every request that reaches synthesize gets exactly one streamFinished, with an empty error
    // on success or after a purge.
    target->streamFinished(request, error);
}

} // namespace vocitor::speech
