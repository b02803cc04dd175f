/*
 * Chooses the save form by extension and writes the document through writeFileAtomically, so a
 * failed save leaves the old file as it was. Plain text becomes CR LF text in the chosen encoding,
 * RTF comes from RtfWriter, and a .vok is that same RTF packed with bookmarks and pictures into a
 * ZIP archive.
 */
#include "documents/DocumentSaver.h"

#include "common/SafeWrite.h"
#include "documents/DocumentNames.h"
#include "documents/PlainText.h"
#include "documents/ZipWriter.h"
#include "documents/formats/rtf/RtfWriter.h"

#include <QTextDocument>

namespace vocitor::documents::DocumentSaver {

// Anything other than ".vok" or ".rtf", including a name with no extension, is saved as plain
// text.
SaveForm formFor(const QString& path)
{
    const QString extension = DocumentNames::extensionOf(path);
    if (extension == QLatin1String(".vok")) return SaveForm::Vok;
    if (extension == QLatin1String(".rtf")) return SaveForm::Rtf;
    return SaveForm::PlainText;
}

bool savePlainText(const QTextDocument& document, const QString& path, common::Encoding encoding,
                   QString* error)
{
    // PlainText::encode always asks for a byte-order mark, so UTF-16 and UTF-8 files saved here
    // always begin with one; saveText leaves that choice to the caller.
    return common::writeFileAtomically(path, PlainText::encode(PlainText::documentText(document), encoding),
                                       error);
}

bool saveText(QStringView text, const QString& path, common::Encoding encoding, bool withMark, QString* error)
{
    return common::writeFileAtomically(path, common::TextCodec::encode(text, encoding, withMark), error);
}

bool saveRtf(const QTextDocument& document, const QString& path, QString* error)
{
    return common::writeFileAtomically(path, RtfWriter().write(document), error);
}

bool saveVok(const QTextDocument& document, const QString& path, const QString& bookmarks,
             const QList<VokContent::Picture>& pictures, QString* error)
{
    ZipWriter zip;
    zip.add(VokContent::entryName(path), VokContent::build(RtfWriter().write(document), bookmarks, pictures));
    // When finish yields no archive, the && stops before writeFileAtomically, so the target is
    // never touched.
    const std::optional<QByteArray> archive = zip.finish(error);
    return archive && common::writeFileAtomically(path, *archive, error);
}

} // namespace vocitor::documents::DocumentSaver
