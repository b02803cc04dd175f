// Plain-text files: the first byte picks the switches (code-page heuristic, DOS and KOI8 guessing), the rest
// is the file. Whatever the decoder makes of the bytes must survive being saved in the encoding it found and
// opened again: the text comes back unchanged.

#include "FuzzSupport.h"
#include "documents/PlainText.h"

using namespace vocitor::documents;
using vocitor::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const bool heuristic = data[0] & 1;
    const bool dosAndKoi8 = data[0] & 2;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const std::optional<PlainText::Decoded> decoded = PlainText::decode(bytes, heuristic, dosAndKoi8);
    if (!decoded) return 0;
    // Text read as DOS or KOI8 is saved as ANSI or Unicode, never in the code page it came in.
    const vocitor::common::Encoding encoding =
        decoded->cyrillic == PlainText::Cyrillic::Ansi ? decoded->encoding : vocitor::common::Encoding::Utf8;
    const QByteArray saved = PlainText::encode(decoded->text, encoding);
    const std::optional<PlainText::Decoded> again = PlainText::decode(saved, false, false);
    require(again.has_value(), "a saved text opens again");
    require(again->text == decoded->text, "a saved text opens unchanged");
    return 0;
}
