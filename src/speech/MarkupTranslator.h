#pragma once
// Turns a text to be spoken into what espeak-ng reads: SAPI-style markup (pitch, silence, PRON and IPA
// phoneme tags) into espeak-ng SSML and phoneme input, everything else escaped so that it is read as text.
// Every output character remembers the stretch of the original text it stands for (see SsmlText).
//
//   <pitch absmiddle="n"> ... </pitch>      ->  <prosody pitch="+10n%"> ... </prosody>   (n in -10..10)
//   <silence msec="n"/>                     ->  <break time="nms"/>
//   <PRON SYM="phones"> text </PRON>        ->  [[phonemes]]   (also the empty <PRON SYM="..."/>)
//   <phoneme alphabet="ipa" ph="..."> text </phoneme>  ->  [[phonemes]]
//
// A phoneme tag the voice language has no table for speaks its text (logged once). Other tags are dropped
// and their text is spoken. "&", "<" and ">" that are not markup are spoken as text.

#include "speech/SsmlText.h"

#include <QString>
#include <QStringView>

namespace vocitor::speech {

class MarkupTranslator
{
public:
    /// `isXml` false: the whole text is plain text, tags included. `language` is the voice's language code
    /// ("ru", "en-gb", ...), which chooses the phoneme tables.
    static SsmlText translate(QStringView text, bool isXml, QStringView language);
};

} // namespace vocitor::speech
