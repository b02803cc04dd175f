#pragma once
// IPA text into the phone symbols of a speech engine's phone set (UPS), by a table of the user's:
// `profiles/ipa2ups.lst`, one "IPA=UPS" a line. Longest key first; a sign without an entry becomes "*".

#include <QString>

#include <utility>
#include <vector>

namespace vocitor::phonetics {

/// The entries of a conversion table, shortest key first; of two keys of one length the later line first
/// among equals (so that, tried from the end, the later line of a key given twice wins).
struct IpaToUpsTable
{
    std::vector<std::pair<QString, QString>> entries;
};

/// Reads the lines of a table: the key is everything before the first "=", compared exactly; empty lines,
/// lines beginning with "#" and lines without "=" are ignored.
IpaToUpsTable parseIpaToUpsTable(const QString& text);

struct LoadedIpaToUpsTable
{
    IpaToUpsTable table;
    QString error; ///< a message for the user when the file is missing or cannot be read; else empty
};
LoadedIpaToUpsTable loadIpaToUpsTable(const QString& path);

/// Converts: empty for a text holding "*" or a blank one; line breaks are spaces; each sign without an
/// entry (a space included) becomes " *"; the symbols are separated by one space.
QString ipaToUps(const QString& text, const IpaToUpsTable& table);

/// Both in one: `file` is the table's path; a missing table converts nothing and gives an empty text.
QString IpaToUps(const QString& text, const QString& file);

} // namespace vocitor::phonetics
