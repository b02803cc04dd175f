// libFuzzer target for the RTF reader: each input is read as a whole document and pasted into a table cell,
// and both results are laid out and written back as RTF. Built only with -DVOCITOR_FUZZ=ON and clang:
//
//   cmake -S . -B build/fuzz -G Ninja -DVOCITOR_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang
//   cmake --build build/fuzz --target fuzz_rtf
//   build/fuzz/src/documents/fuzz_rtf -max_len=65536 corpus/ src/documents/tests/fixtures/rtf/

#include "documents/formats/rtf/RtfReader.h"
#include "documents/formats/rtf/RtfWriter.h"

#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <cstdint>
#include <cstdlib>

using namespace vocitor::documents;

namespace {

QGuiApplication* application()
{
    static int argc = 1;
    static char name[] = "fuzz_rtf";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return new QGuiApplication(argc, argv);
    }();
    return app;
}

} // namespace

// Fontconfig keeps the font cache Qt asks it for until the process ends; that is not a leak of ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    application();
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // Most random inputs would stop at the signature; let them reach the parser.
    if (!RtfReader::isRtf(bytes)) bytes.prepend("{\\rtf1 ");

    QTextDocument document;
    RtfReader reader;
    reader.read(bytes, &document);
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
