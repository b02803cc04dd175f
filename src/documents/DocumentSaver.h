#pragma once
// Writes a QTextDocument in one of the three forms the program saves: plain text in a chosen encoding,
// RTF, or a .vok document with bookmarks and pictures. Every write replaces the target only once the new
// file is complete (see SafeWrite.h); on failure the old file stays as it was.

#include "common/TextCodec.h"
#include "documents/formats/vok/VokContent.h"

#include <QString>

class QTextDocument;

namespace vocitor::documents {

enum class SaveForm { PlainText, Rtf, Vok };

namespace DocumentSaver {

/// .vok and .rtf by their extension (any case); everything else is plain text.
SaveForm formFor(const QString& path);

/// False, with the system's reason in `error`, when the file could not be written.
bool savePlainText(const QTextDocument& document, const QString& path, common::Encoding encoding,
                   QString* error = nullptr);
/// Text already in the form of a file (CR LF line ends, see PlainText::documentText); `withMark` puts the
/// byte-order mark before UTF-16 and UTF-8.
bool saveText(QStringView text, const QString& path, common::Encoding encoding, bool withMark,
              QString* error = nullptr);
bool saveRtf(const QTextDocument& document, const QString& path, QString* error = nullptr);
/// A ZIP archive with the one deflated entry "<name>.content".
bool saveVok(const QTextDocument& document, const QString& path, const QString& bookmarks,
             const QList<VokContent::Picture>& pictures, QString* error = nullptr);

} // namespace DocumentSaver
} // namespace vocitor::documents
