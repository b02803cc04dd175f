#pragma once
// What a reading takes from the editor's text and how far it has got: the text from the caret with the
// voice marker in force there, the paragraph at the caret, and the read position after a word event.
// Positions are 0-based positions of the editor's raw text (one CR per paragraph end).

#include "common/Fragments.h"

#include <QString>

namespace vocitor::speech {

/// The text to read with voice markers obeyed (`GetMultilingvaText`): the selection, or the text from the
/// caret to the end when nothing is selected, with the voice marker that governs the caret put in front.
/// When the caret stands inside a marker, the marker's part before the caret is put in front, so the
/// marker is whole again. Braces that form no marker (see common::findVoiceMarkers) are ordinary text.
QString GetMultilingvaText(const QString& raw, int selStart, int selLength);

/// A paragraph, or the part of it that is read.
struct ParagraphPart
{
    QString text;
    int start = 0; ///< position of the first character in the raw text
};

/// The paragraph at the caret (`GetParagraphAtCaret`): from after the last CR before the caret to before
/// the next CR. With `equalsRule`, a paragraph holding "=" gives only the part before its first "=" when
/// the caret is before that "=", only the part after it when the caret is after it, and the whole
/// paragraph when the caret stands just before it.
ParagraphPart GetParagraphAtCaret(const QString& raw, int caret, bool equalsRule);

/// Whether word events mark whole fragments: a fragment length of 1..1000 or a negative one. Short
/// fragments are spoken too fast for a word-by-word mark to be of use.
bool wholeFragmentMode(int bytesInFrag);

/// How many characters of the text that was cut have been read within fragment `frag` when the voice
/// has reached position `wordEnd` (word position + length) of the fragment's spoken text. The CRs before
/// that position are taken off (the spoken text writes each CR as CR LF) and the rest is scaled by the
/// fragment's position ratio, rounded half to even; the result lies in 0..frag.Len.
int readCharacters(const common::TFrag& frag, int wordEnd, double positionRatio);

} // namespace vocitor::speech
