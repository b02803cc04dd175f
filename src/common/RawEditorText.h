#pragma once
// The editor's text as one string whose positions are the editor's cursor positions.

#include <QString>

class QTextDocument;

namespace vocitor::common {

/// QTextDocument::toRawText() with a CR for each paragraph end (U+2029) and for each table or frame
/// boundary (U+FDD0, U+FDD1), so that cells are not glued to their neighbours. Every other character stays
/// as it is: no-break spaces, line separators (U+2028) and the object character (U+FFFC) of a picture.
/// The last paragraph has no CR. Unlike toPlainText(), nothing shifts a position.
QString rawEditorText(const QTextDocument& document);

} // namespace vocitor::common
