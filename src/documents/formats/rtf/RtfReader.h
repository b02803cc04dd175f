#pragma once
// Reads RTF as written by Windows word processors and editors into a QTextDocument: for .rtf files,
// the rich text inside .vok documents, and "text/rtf" pasted from the clipboard.
// Damaged or hostile input gives a partial document and warnings, never a crash or a hang.

#include <QByteArrayView>
#include <QStringList>

class QTextCursor;
class QTextDocument;

namespace vocitor::documents {

class RtfReader
{
public:
    /// True when the bytes begin as RTF: "{\rtf", after blanks or a UTF-8 byte-order mark.
    static bool isRtf(QByteArrayView bytes);

    /// True when the RTF nests groups deeper than the reader follows (RtfParser::kMaxDepth), so that
    /// reading would leave their text out. Costs one pass over the bytes and touches no document.
    static bool nestsTooDeep(QByteArrayView rtf);
    static int depthLimit();

    /// Replaces the document's text, formats and pictures, without an undo step.
    /// False, with the document untouched, when the bytes are not RTF.
    bool read(QByteArrayView rtf, QTextDocument* document);

    /// Inserts at the cursor in place of its selection, as one undo step (paste). The paragraph the
    /// cursor is in keeps its own format. The cursor ends after the inserted text.
    bool insert(QByteArrayView rtf, QTextCursor& cursor);

    /// What the last read left out or could not decode, in English, for logs.
    const QStringList& warnings() const { return m_warnings; }

private:
    QStringList m_warnings;
};

} // namespace vocitor::documents
