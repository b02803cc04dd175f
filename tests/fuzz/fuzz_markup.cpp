// Web pages and FB2 books: the first byte picks the options (web page or not, inlined FB2 notes, pictures),
// the rest is the page. The text never carries the scanners' marks, every picture lies inside the text, and
// a bound on the text is kept.

#include "FuzzSupport.h"
#include "documents/formats/html/MarkupToText.h"
#include "documents/formats/html/TextLayout.h"

using namespace vocitor::documents;
using vocitor::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const uint8_t flags = data[0];
    const QString source = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    MarkupOptions options;
    options.webPage = flags & 1;
    if (flags & 2) options.noteTemplate = QStringLiteral("[%1]");
    options.importPictures = flags & 4;
    options.pagePath = QStringLiteral("/nonexistent/page.htm"); // pictures beside a page: none
    options.maxChars = (flags & 8) ? 64 : kDefaultMaxImportChars;

    const ImportResult result = MarkupToText::convert(source, options);
    require(result.ok() || result.error == ImportError::TooLong, "only a long text is refused");
    require(result.text.size() <= options.maxChars, "the text keeps the bound");
    for (QChar c : result.text)
        require(!TextLayout::isMark(c), "no mark is left in the text");
    for (const ImportedPicture& picture : result.pictures) {
        require(picture.position >= 0 && picture.position <= result.text.size(), "pictures lie in the text");
        require(!picture.name.contains(u'/') && !picture.name.contains(u'\\'), "picture names are bare");
    }
    return 0;
}
