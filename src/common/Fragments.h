#pragma once
// Cutting a text into the fragments that are read aloud, recorded or filtered one at a time:
// at paragraph ends, else sentence ends, else blanks, else at the length limit; with voice markers
// obeyed, a fragment never runs over a marker and carries the voice string in force.

#include <QList>
#include <QString>

namespace vocitor::common {

/// One fragment (`TFrag`).
struct TFrag
{
    QString Text; ///< the fragment's text; markers blanked, CR written as CR LF when asked
    QString Lang; ///< the voice string in force; empty without markers
    int Pos = 0;  ///< 1-based position of the first character in the text that was cut
    int Len = 0;  ///< characters of that text the fragment covers
};

/// Where the voice markers "{{voice}}" of a text are: a marker opens with "{{" and closes with the
/// next "}}" on the same line, with no "{{" between. Braces that form no marker are ordinary text,
/// and so are any other characters: markers are found by their place, never by a substitute character.
struct VoiceMarker
{
    int start = 0; ///< 0-based index of the first "{"
    int end = 0;   ///< 0-based index of the last "}"
    QString voice() const;
    QString text; ///< the marker as written, braces included
};
QList<VoiceMarker> findVoiceMarkers(QStringView text);

/// The fragments of `text`. `maxLen` 0 or less means no limit. With `multilingva`, voice markers
/// switch `Lang`. With `classicEol`, every CR in a fragment's text becomes CR LF. A text of fewer than
/// two characters gives no fragment.
QList<TFrag> SplitIntoFragments(QStringView text, int maxLen, bool multilingva, bool classicEol);

/// The 0-based index of the last character of the fragment that starts at 0-based `start`.
/// `markerStarts`/`markerEnds` mark the first and last character of each voice marker (may be empty).
int FindFragmentEnd(QStringView text, int start, int maxLen, const QList<bool>& markerStarts,
                    const QList<bool>& markerEnds);

} // namespace vocitor::common
