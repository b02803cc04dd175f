#pragma once
// Names and dialog filters of documents: which extensions are plain text, the name suggested for an
// untitled document, the extension a save filter demands, and the fixed open and save filters.
// Filters are in the program's form "Label|*.a;*.b|Label|*.*".

#include <QString>

namespace vocitor::documents::DocumentNames {

/// The file's extension in lower case with its dot (".txt"), or empty.
QString extensionOf(const QString& path);

/// .txt .dic .rex .orfo .hmg .lua .py .pyw: documents saved as plain text under their own name.
bool isTextExtension(const QString& extension);

/// .dic .rex .orfo .hmg .lua .py .pyw: files the program or an interpreter reads (rules, scripts). Saved
/// under their own name they keep the encoding they were read in, so that what reads them still can.
bool keepsItsEncoding(const QString& extension);

/// Documents saved in rich form: .vok and .rtf.
bool isRichExtension(const QString& extension);

/// A file name made from the first non-blank line of `text`: cut before the first . , ; : ! ? or TAB,
/// without the characters " * / : < > ? \ |, at most 64 characters, without blanks and punctuation at
/// either end; "Untitled" when nothing is left.
QString suggestedName(const QString& text);

/// The extension the filter entry at `filterIndex` (1-based) demands: the entry's only pattern "*.ext";
/// empty for "*.*", several patterns or an index out of range.
QString demandedExtension(const QString& filter, int filterIndex);

/// `name` with the demanded extension appended unless it already ends with it (in any case).
QString enforceExtension(const QString& name, const QString& filter, int filterIndex);

/// The open dialog's filter before the converters are added; entry 2 lists every supported format.
QString openFilter();
/// The save dialog's filter: 1 .txt, 2 .vok, 3 .rtf, 4 .lua, 5 .py, 6 all files.
QString saveFilter();

} // namespace vocitor::documents::DocumentNames
