#pragma once
// A voice: what the program asks of a speech engine. It lists the installed voices, takes a voice, rate,
// volume and pitch, and speaks texts asynchronously, to the sound device or into a wave file. Word events
// name positions in the text the caller gave; every speak call that is not purged ends with one
// endStream. Events arrive as queued signals on the thread that made the voice.
//
// A purged call ends without an endStream: the reading chain sends its next fragment on endStream, and an
// end reported for speech that was stopped would start the next fragment (or the next round of a loop)
// after the user pressed stop.

#include "speech/SpeechError.h"
#include "speech/VoiceInfo.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

namespace vocitor::speech {

class WaveFileStream;

class SpeechEngine : public QObject
{
    Q_OBJECT
public:
    enum SpeakFlag {
        Synchronous = 0,
        Async = 1,            ///< return at once; otherwise wait until the text has been spoken
        PurgeBeforeSpeak = 2, ///< stop and drop everything queued before speaking
        IsXml = 8,            ///< the text holds SAPI-style markup
        IsNotXml = 16,        ///< the text is plain text, tags included
    };
    Q_DECLARE_FLAGS(SpeakFlags, SpeakFlag)

    static constexpr int MinRate = -10;
    static constexpr int MaxRate = 10;
    static constexpr int MinPitch = -10;
    static constexpr int MaxPitch = 10;
    static constexpr int MaxVolume = 100;

    using QObject::QObject;

    /// The engine's name for messages.
    virtual QString engineName() const = 0;
    /// False when the engine could not be started; lastError() says why.
    virtual bool isAvailable() const = 0;

    /// The installed voices, sorted by name.
    virtual QList<VoiceInfo> voices() const = 0;
    /// Index of the current voice in voices(); -1 when there is none.
    virtual int voiceIndex() const = 0;
    /// Takes the voice at an index of voices(); false (voice unchanged) when out of range.
    virtual bool setVoice(int index) = 0;
    /// Takes the voice with exactly this name; false (voice unchanged) when there is none.
    virtual bool setVoice(const QString& name) = 0;
    VoiceInfo voice() const;

    /// Rate -10..10: 0 is the voice's normal rate, each step is 3^(1/10) times faster. Applies to the
    /// speak calls that follow.
    virtual int rate() const = 0;
    virtual void setRate(int rate) = 0;
    /// Volume 0..100.
    virtual int volume() const = 0;
    virtual void setVolume(int volume) = 0;
    /// Base pitch -10..10 (0: the voice's own); pitch markup in the text moves it further.
    virtual int pitch() const = 0;
    virtual void setPitch(int pitch) = 0;

    /// Speaks a text. Returns the stream number of the call (counting from 1); 0 when nothing was queued (an
    /// empty text with PurgeBeforeSpeak: a stop); -1 on an error, described by lastError(). Without
    /// IsXml/IsNotXml the text is markup when its first non-blank character is "<".
    virtual int speak(const QString& text, SpeakFlags flags) = 0;
    /// Stops speaking at once and drops what is queued; no event of it follows.
    void purge() { speak(QString(), PurgeBeforeSpeak); }
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual bool isPaused() const = 0;
    /// Waits up to `msecs` (-1: without limit) for every speak call so far to be spoken or purged; true
    /// when they are. Events are not delivered while it waits.
    virtual bool waitUntilDone(int msecs) = 0;

    /// Speak into this wave file instead of the sound device (null: the sound device again). Applies to the
    /// speak calls that follow; the caller opens and closes the file.
    virtual void setAudioOutputStream(std::shared_ptr<WaveFileStream> stream) = 0;
    virtual std::shared_ptr<WaveFileStream> audioOutputStream() const = 0;

    virtual SpeechError lastError() const = 0;

    /// Whether a text is taken as markup when the flags do not say.
    static bool looksLikeXml(const QString& text);

signals:
    /// A word of the text of stream `stream`: its position and length in the caller's text (UTF-16 units).
    void word(int stream, int position, int length);
    /// The text of stream `stream` has been spoken (to the end of its sound, or into the file).
    void endStream(int stream);
    /// Speaking stream `stream` failed after the call returned; the stream still ends with endStream.
    void speechError(int stream, const vocitor::speech::SpeechError& error);
};

Q_DECLARE_OPERATORS_FOR_FLAGS(SpeechEngine::SpeakFlags)

} // namespace vocitor::speech
