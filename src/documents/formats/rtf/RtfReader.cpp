/*
 * Checks that bytes are RTF and passes them to an RtfParser that writes through an
 * RtfDocumentBuilder, after any UTF-8 byte-order mark and leading blanks are dropped. read
 * replaces a whole document and insert pastes at a cursor. Both clear the warnings first and copy
 * the parser's warnings once parsing is done. nestsTooDeep is a separate pre-check: it walks the
 * tokens without building anything.
 */
#include "documents/formats/rtf/RtfReader.h"

#include "documents/formats/rtf/RtfDocumentBuilder.h"
#include "documents/formats/rtf/RtfParser.h"
#include "documents/formats/rtf/RtfTokenizer.h"

#include <QTextCursor>
#include <QTextDocument>

namespace vocitor::documents {
namespace {

// Strips one UTF-8 byte-order mark, then spaces, tabs, CRs and LFs, so "\xEF\xBB\xBF \r\n{\rtf1"
// is returned from the brace on.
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

bool RtfReader::nestsTooDeep(QByteArrayView rtf)
{
    // The same walk as RtfParser's: from the first brace to the one that closes it, with the bytes after
    // \binN taken as data (the parser does so in every group it reads).
    RtfTokenizer tokenizer(withoutLead(rtf));
    int depth = 0;
    for (RtfToken token = tokenizer.next(); token.kind != RtfToken::End; token = tokenizer.next()) {
        if (token.kind == RtfToken::GroupStart) {
            // Opening a group while already at kMaxDepth is one level too many, so the answer is
            // known without reading further.
            if (depth >= RtfParser::kMaxDepth) return true;
            ++depth;
        } else if (token.kind == RtfToken::GroupEnd) {
            // The walk stops when the first group closes, so nothing after it is checked; a
            // closing brace before any opening one is ignored.
            if (depth > 0 && --depth == 0) return false;
        } else if (depth > 0 && token.kind == RtfToken::ControlWord && token.word == "bin") {
            // A \bin without a number skips no bytes, and outside any group \bin is not treated as
            // data.
            tokenizer.takeBinary(token.hasParameter ? token.parameter : 0);
        }
    }
    return false;
}

int RtfReader::depthLimit()
{
    return RtfParser::kMaxDepth;
}

bool RtfReader::read(QByteArrayView rtf, QTextDocument* document)
{
    m_warnings.clear();
    if (!document || !isRtf(rtf)) return false;
    // Undo is off during the load and restored afterwards, so the loaded content is not an undo
    // step; setModified(false) then marks the fresh document as unmodified.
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
    // Removing the selection inside the edit block makes the deletion and the paste a single undo
    // step.
    cursor.removeSelectedText();
    RtfDocumentBuilder builder(cursor, RtfDocumentBuilder::Mode::Insert);
    RtfParser parser(builder, cursor.document());
    parser.parse(withoutLead(rtf));
    m_warnings = parser.warnings();
    cursor.endEditBlock();
    // The builder's cursor has moved past the inserted content; the caller's cursor is placed at
    // the same position.
    cursor.setPosition(builder.cursor().position());
    return true;
}

} // namespace vocitor::documents
