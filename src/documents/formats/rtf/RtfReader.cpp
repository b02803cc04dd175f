#include "documents/formats/rtf/RtfReader.h"

#include "documents/formats/rtf/RtfDocumentBuilder.h"
#include "documents/formats/rtf/RtfParser.h"

#include <QTextCursor>
#include <QTextDocument>

namespace vocitor::documents {
namespace {

QByteArrayView withoutLead(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes = bytes.sliced(3);
    qsizetype i = 0;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n'))
        ++i;
    return bytes.sliced(i);
}

} // namespace

bool RtfReader::isRtf(QByteArrayView bytes)
{
    return withoutLead(bytes).startsWith("{\\rtf");
}

bool RtfReader::read(QByteArrayView rtf, QTextDocument* document)
{
    m_warnings.clear();
    if (!document || !isRtf(rtf)) return false;
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    document->clear();
    // One edit block: otherwise every insertion lays out its paragraph again to place the cursor.
    QTextCursor edit(document);
    edit.beginEditBlock();
    RtfDocumentBuilder builder(edit, RtfDocumentBuilder::Mode::Document);
    RtfParser parser(builder, document);
    parser.parse(withoutLead(rtf));
    m_warnings = parser.warnings();
    edit.endEditBlock();
    document->setUndoRedoEnabled(undo);
    document->setModified(false);
    return true;
}

bool RtfReader::insert(QByteArrayView rtf, QTextCursor& cursor)
{
    m_warnings.clear();
    if (cursor.isNull() || !isRtf(rtf)) return false;
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    RtfDocumentBuilder builder(cursor, RtfDocumentBuilder::Mode::Insert);
    RtfParser parser(builder, cursor.document());
    parser.parse(withoutLead(rtf));
    m_warnings = parser.warnings();
    cursor.endEditBlock();
    cursor.setPosition(builder.cursor().position());
    return true;
}

} // namespace vocitor::documents
