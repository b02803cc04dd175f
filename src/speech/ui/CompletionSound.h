#pragma once
// The short sound that says a recording is done (sounds/complete.wav of the program folder). It plays on
// its own thread and never holds anything up: a program that ends while it plays simply cuts it off.
// Without a sound device it is skipped without a word; VOCITOR_AUDIO_OUTPUT=null plays it on the silent
// stand-in device at the real pace, as speech is played there.

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace vocitor::speech {

class AudioPlayer;

class CompletionSound
{
public:
    CompletionSound();
    ~CompletionSound();

    /// Starts playing a PCM wave file (8 or 16 bit, any rate, mono or stereo); a sound still playing is cut
    /// off. False when the file cannot be read or there is no device to play it on.
    bool play(const QString& file);

private:
    std::unique_ptr<speech::AudioPlayer> m_player;
};

/// The samples of a PCM wave file mixed down to mono 16 bit, and their rate; empty when the file is not a
/// PCM wave file.
struct MonoSound
{
    std::vector<std::int16_t> samples;
    int sampleRate = 0;
};
MonoSound readMonoWave(const QString& file);

} // namespace vocitor::speech
