#pragma once
// The "Формат" commands on a rich document: character styles, paragraph alignment and bullets applied to a
// cursor's selection. Each command is one undo step and says whether it changed the document, so that the
// tab is marked modified only then.

class QTextCursor;

namespace vocitor::documents::RichFormatting {

enum class Style { Bold, Italic, Underline, StrikeOut };
enum class Alignment { Left, Center, Right, Justify };

/// Whether every character of the selection has the style (a selection partly in the style has not).
/// Without a selection: whether text typed at the cursor would get it.
bool selectionHas(const QTextCursor& cursor, Style style);

/// Removes the style from the selection when all of it has the style, else gives it to all of it. Without
/// a selection only the cursor's format for typing changes (so the document does not): false.
bool toggleStyle(QTextCursor& cursor, Style style);

/// Aligns every paragraph the selection touches (the cursor's paragraph without one); false when all of
/// them were aligned so already.
bool setAlignment(QTextCursor& cursor, Alignment alignment);

/// Whether every paragraph the selection touches is a bulleted list item.
bool paragraphsHaveBullets(const QTextCursor& cursor);
/// When every paragraph the selection touches is bulleted, they leave their lists; otherwise all of them
/// become items of one bulleted list. True: something changed.
bool toggleBullets(QTextCursor& cursor);

} // namespace vocitor::documents::RichFormatting
