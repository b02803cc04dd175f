#pragma once
// Character references of the markup the importers read. Web pages and FB2 know a short table of named
// entities and decimal references; XML parts of EPUB and DOCX know the five predefined entities and decimal
// and hexadecimal references. A reference that names no character gives nothing, never a replacement mark.

#include <QString>
#include <QStringView>

namespace vocitor::documents::CharacterReference {

/// At the "&" at `ampersand`: appends the replacement to `out` and returns how many characters the reference
/// takes, or 0 when no reference starts there (the caller then drops the "&" and reads on).
qsizetype decodeMarkup(QStringView text, qsizetype ampersand, QString& out);
qsizetype decodeXml(QStringView text, qsizetype ampersand, QString& out);

/// Appends a code point as UTF-16 (a surrogate pair above U+FFFF); nothing for 0, surrogates and values
/// beyond U+10FFFF.
void appendCodePoint(QString& out, quint32 codePoint);

} // namespace vocitor::documents::CharacterReference
