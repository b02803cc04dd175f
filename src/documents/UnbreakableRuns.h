#pragma once
// Finds runs of text where no line may break: a base64 dump, a minified file, one character repeated.
// Wrapping such a run at word boundaries costs time quadratic in its length (every line looks for a word
// end up to the run's end), so a document holding one is wrapped anywhere instead.

#include <QStringView>

class QTextDocument;

namespace vocitor::documents {

/// Longer runs than this make a document wrap anywhere: far beyond any word or address of ordinary text,
/// and short enough that wrapping one at word boundaries takes a few milliseconds.
constexpr int LongUnbreakableRun = 4000;

/// True when the text holds more than `limit` characters in a row with no line break opportunity
/// (Unicode line breaking, as the editor's layout uses).
bool hasLongUnbreakableRun(QStringView text, int limit = LongUnbreakableRun);
/// The same for any paragraph of the document; only paragraphs longer than `limit` are examined.
bool hasLongUnbreakableRun(const QTextDocument& document, int limit = LongUnbreakableRun);

} // namespace vocitor::documents
