// The RTF reader: each input is read as a whole document and pasted into a table cell, and both results are
// laid out and written back as RTF; the check made before opening a file must agree with the reader.

#include "FuzzSupport.h"
#include "documents/formats/rtf/RtfReader.h"
#include "documents/formats/rtf/RtfWriter.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

using namespace vocitor::documents;
using vocitor::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vocitor::fuzz::guiApplication();
    QByteArray bytes = vocitor::fuzz::bytesOf(data, size);
    // Most random inputs would stop at the signature; let them reach the parser.
    if (!RtfReader::isRtf(bytes)) bytes.prepend("{\\rtf1 ");

    QTextDocument document;
    RtfReader reader;
    reader.read(bytes, &document);
    const bool leftOut = reader.warnings().join(u'|').contains(QStringLiteral("deeper than"));
    require(RtfReader::nestsTooDeep(bytes) == leftOut, "nestsTooDeep agrees with the reader");
    document.size();
    RtfWriter().write(document);

    QTextDocument target;
    QTextCursor cursor(&target);
    cursor.insertText(QStringLiteral("before"));
    QTextTable* table = cursor.insertTable(2, 2);
    QTextCursor inCell = table->cellAt(1, 0).firstCursorPosition();
    reader.insert(bytes, inCell);
    target.size();
    RtfWriter().writeSelection(QTextCursor(&target));
    return 0;
}
