/*
 * Splits text into fragments no longer than a limit, for sending piece by piece to a voice.
 * findVoiceMarkers finds '{{name}}' markers, and SplitIntoFragments turns them into start and end
 * flag lists. For each fragment it asks FindFragmentEnd for the last index and blanks each marker
 * within the piece. The voice named by a marker is carried on to the following fragments until the
 * next marker.
 */
#include "common/Fragments.h"

#include <limits>

namespace vocitor::common {

namespace {

bool isSentenceEnd(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'.' || u == u'!' || u == u'?' || u == u';' || u == 0x04CD || u == 0x0964;
}

// Out of range gives false, so the empty lists used without markers mean no marker anywhere.
bool flagAt(const QList<bool>& flags, int i)
{
    return i >= 0 && i < flags.size() && flags[i];
}

} // namespace

QString VoiceMarker::voice() const
{
    return text.mid(2, text.size() - 4).trimmed();
}

QList<VoiceMarker> findVoiceMarkers(QStringView text)
{
    QList<VoiceMarker> markers;
    qsizetype from = 0;
    while (true) {
        const qsizetype open = text.indexOf(u"{{", from);
        if (open < 0) break;
        qsizetype close = -1;
        for (qsizetype i = open + 2; i + 1 < text.size(); ++i) {
            const QChar c = text[i];
            // A marker must close on its own line and before any further '{{'; an unclosed '{{' is
            // skipped by two characters.
            if (c == u'\r' || c == u'\n' || (c == u'{' && text[i + 1] == u'{')) break;
            if (c == u'}' && text[i + 1] == u'}') {
                close = i + 1;
                break;
            }
        }
        if (close < 0) {
            from = open + 2;
            continue;
        }
        markers.append(VoiceMarker{int(open), int(close), text.mid(open, close - open + 1).toString()});
        from = close + 1;
    }
    return markers;
}

int FindFragmentEnd(QStringView text, int start, int maxLen, const QList<bool>& markerStarts,
                    const QList<bool>& markerEnds)
{
    const int last = int(text.size()) - 1;
    const int limit = std::min(maxLen, int(text.size()));
    int i = start;
    // Stops before a marker start, so each marker opens a new fragment. Example: start 0 and limit
    // 6 leave i at 5, six characters; in 'Hi. You there' the sentence search below then returns 2,
    // the fragment 'Hi.'.
    while (i < last && i - start + 1 < limit && !flagAt(markerStarts, i + 1))
        ++i;
    // A paragraph end, a marker's end or the text's end.
    for (int j = i; j >= start; --j) {
        if (j == last || text[j] == u'\r' || flagAt(markerEnds, j)) {
            // A marker end found here stops the paragraph search without ending the fragment; each
            // search falls to the next rule when its first hit is at start.
            if (j > start && !flagAt(markerEnds, j)) return j;
            break;
        }
    }
    for (int j = i; j >= start; --j) {
        if (isSentenceEnd(text[j])) {
            if (j > start) return j;
            break;
        }
    }
    for (int j = i; j >= start; --j) {
        if (text[j] == u' ' || text[j] == u'\t' || text[j] == u'\r' || text[j] == u'\n') {
            if (j > start && !flagAt(markerEnds, j)) return j;
            break;
        }
    }
    return i;
}

QList<TFrag> SplitIntoFragments(QStringView text, int maxLen, bool multilingva, bool classicEol)
{
    if (maxLen <= 0 || maxLen == std::numeric_limits<int>::max())
        maxLen = std::numeric_limits<int>::max() - 1;
    QList<TFrag> frags;
    const int n = int(text.size());
    // Text of under two characters gives no fragment.
    if (n < 2) return frags;

    QList<bool> starts;
    QList<bool> ends;
    QList<VoiceMarker> markers;
    if (multilingva) {
        markers = findVoiceMarkers(text);
        starts.fill(false, n);
        ends.fill(false, n);
        for (const VoiceMarker& m : std::as_const(markers)) {
            starts[m.start] = true;
            ends[m.end] = true;
        }
    }

    QString lang;
    int p = 0;
    qsizetype nextMarker = 0;
    while (true) {
        const int e = FindFragmentEnd(text, p, maxLen, starts, ends);
        QString piece = text.mid(p, e - p + 1).toString();
        // Markers within the piece set the voice and are blanked: the positions stay as they were.
        while (nextMarker < markers.size() && markers[nextMarker].start <= e) {
            const VoiceMarker& m = markers[nextMarker];
            if (m.start >= p) lang = m.voice();
            for (int k = std::max(m.start, p); k <= std::min(m.end, e); ++k)
                piece[k - p] = u' ';
            if (m.end > e) break; // a marker longer than the limit goes on in the next fragment
            ++nextMarker;
        }
        // Turning CR into CR LF may lengthen the piece, while the stored one-based start p + 1 and
        // length e - p + 1 stay those of the source text.
        if (classicEol) piece.replace(QStringLiteral("\r"), QStringLiteral("\r\n"));
        frags.append(TFrag{piece, multilingva ? lang : QString(), p + 1, e - p + 1});
        p = e + 1;
        if (p >= n) break;
    }
    return frags;
}

} // namespace vocitor::common
