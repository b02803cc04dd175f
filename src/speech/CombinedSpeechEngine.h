#pragma once
// Several speech engines shown as one: the voice list is the first engine's voices followed by the next
// engine's, and so on (the program: espeak-ng's voices, then the command voices). Each speak call goes to
// the engine of the voice chosen when it is made, with the rate, volume, pitch and wave file in force then.
// Stream numbers are this engine's own, and speech stays in the order of the speak calls: a call for
// another engine waits until the engines before it have finished, so two engines never speak at once.

#include "speech/SpeechEngineBase.h"

#include <QHash>

#include <deque>
#include <memory>
#include <vector>

namespace vocitor::speech {

class CombinedSpeechEngine : public SpeechEngineBase
{
    Q_OBJECT
public:
    explicit CombinedSpeechEngine(std::vector<std::unique_ptr<SpeechEngine>> engines,
                                  QObject* parent = nullptr);
    /// The program's voices: espeak-ng, then the command voices of the *.voice files in `voiceFolder`.
    static CombinedSpeechEngine* createDefault(const QString& voiceFolder, QObject* parent = nullptr);
    ~CombinedSpeechEngine() override;

    /// The name of the engine of the current voice.
    QString engineName() const override;
    /// True when any engine can speak.
    bool isAvailable() const override;
    QList<VoiceInfo> voices() const override;
    int speak(const QString& text, SpeakFlags flags) override;
    void pause() override;
    void resume() override;
    bool waitUntilDone(int msecs) override;

    int engineCount() const { return int(m_engines.size()); }
    SpeechEngine& engine(int index) { return *m_engines[std::size_t(index)]; }

private:
    struct Call
    {
        int stream = 0;
        int engine = 0;
        int voice = 0; ///< index in that engine's voices
        int rate = 0;
        int volume = 0;
        int pitch = 0;
        std::shared_ptr<WaveFileStream> output;
        QString text;
        SpeakFlags flags;
    };

    int voiceCount() const override;
    /// The engine and its own voice index for an index of voices().
    std::pair<int, int> locate(int index) const;
    /// Hands waiting calls to their engines while no other engine is speaking; true when none is left.
    bool dispatchWaiting();
    bool othersIdle(int engine) const;
    /// Hands a call to its engine; false (with the error reported) when the engine refuses it.
    bool dispatch(const Call& call, bool reportLater);
    void purgeAll();

    std::vector<std::unique_ptr<SpeechEngine>> m_engines;
    std::vector<QList<VoiceInfo>> m_voices;
    /// Per engine: its stream numbers to ours.
    std::vector<QHash<int, int>> m_streams;
    std::deque<Call> m_waiting;
    int m_lastStream = 0;
    int m_purgedUpTo = 0;
};

} // namespace vocitor::speech
