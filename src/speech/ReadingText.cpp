/*
 * Works on the raw editor text by UTF-16 positions. It clamps the caret and selection into the
 * text, finds voice markers through common::findVoiceMarkers, searches for CRs to get paragraph
 * bounds, and maps a word end in a fragment's spoken text back to characters read.
 */
#include "speech/ReadingText.h"

#include <cmath>

namespace vocitor::speech {

QString GetMultilingvaText(const QString& raw, int selStart, int selLength)
{
    if (raw.isEmpty()) return {};
    const int c = qBound(0, selStart, int(raw.size()));
    const QString part = selLength > 0 ? raw.mid(c, selLength) : raw.mid(c);
    // Without any "{{" no marker can exist, so the marker search is skipped.
    if (!raw.contains(QStringLiteral("{{"))) return part;
    const QList<common::VoiceMarker> markers = common::findVoiceMarkers(raw);
    const common::VoiceMarker* governing = nullptr;
    // The loop stops at the first marker past the caret, so `governing` is the last marker
    // starting before it when markers come in order of start.
    for (const common::VoiceMarker& m : markers) {
        if (m.start == c) return part; // the part opens with its own marker
        if (m.start > c) break;
        governing = &m;
    }
    if (!governing) return part;
    // For a marker spanning 5..12 with the caret at 8, the next line puts raw.mid(5, 3) in front
    // of the part.
    if (governing->end < c) return governing->text + part;
    return raw.mid(governing->start, c - governing->start) + part;
}

ParagraphPart GetParagraphAtCaret(const QString& raw, int caret, bool equalsRule)
{
    const int n = int(raw.size());
    const int c = qBound(0, caret, n);
    // lastIndexOf counts a negative start from the end, so the first paragraph is taken apart.
    const int start = c == 0 ? 0 : int(raw.lastIndexOf(u'\r', c - 1)) + 1;
    int end = int(raw.indexOf(u'\r', c));
    if (end < 0) end = n;
    ParagraphPart out{raw.mid(start, end - start), start};
    if (!equalsRule) return out;
    const int eq = int(out.text.indexOf(u'='));
    if (eq < 0) return out;
    const int rel = c - start;
    if (rel < eq) return ParagraphPart{out.text.left(eq), start};
    // For "ab=cd" starting at 10 with the caret at 14, rel is 4 and eq is 2, so the result is "cd"
    // starting at 13.
    if (rel > eq) return ParagraphPart{out.text.mid(eq + 1), start + eq + 1};
    return out;
}

bool wholeFragmentMode(int bytesInFrag)
{
    return bytesInFrag < 0 || (bytesInFrag >= 1 && bytesInFrag <= 1000);
}

int readCharacters(const common::TFrag& frag, int wordEnd, double positionRatio)
{
    const int e = std::max(0, wordEnd);
    // With wordEnd 12, one CR in the first 12 units and a ratio of 0.5, this gives 11 × 0.5 = 5.5,
    // which rounds to 6 before the clamp.
    const int crs = int(QStringView(frag.Text).left(std::min<qsizetype>(e, frag.Text.size())).count(u'\r'));
    const double scaled = double(e - crs) * positionRatio;
    const int c = int(std::nearbyint(scaled)); // the default rounding mode: halves to even
    return qBound(0, c, frag.Len);
}

} // namespace vocitor::speech
