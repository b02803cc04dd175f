#pragma once
// One speak call as the synthesiser thread takes it: the translated text and the voice settings in force
// when the call was made, and where the speech goes.

#include "speech/SsmlText.h"

#include <QString>

#include <memory>

namespace vocitor::speech {

class SynthesisTarget;
class WaveFileStream;

struct SynthesisRequest
{
    quint64 stream = 0;
    SsmlText text;
    QString sourceText; ///< the caller's text, which word events point into
    QString voiceName;  ///< espeak-ng voice name, e.g. "Russian"
    int wordsPerMinute = 175;
    int volume = 100;                     ///< 0..100
    int pitch = 50;                       ///< espeak-ng base pitch 0..100
    std::shared_ptr<WaveFileStream> file; ///< null: the audio device
    SynthesisTarget* target = nullptr;
};

} // namespace vocitor::speech
