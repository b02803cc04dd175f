#pragma once
// Reading the files of a dictionary set into a rule list. A set is the dictionary file names joined by
// "|"; a relative name is a file in the program's `dic` folder, an absolute one a path of its own.

#include <QString>
#include <QStringList>

namespace vocitor::dictionaries {

/// The names of a set in order; empty names and names of 512 characters or more are left out.
QStringList DictionarySetNames(const QString& set);

/// Whether the set names a file of this kind (".dic", ".rex", ".hmg", ".orfo"): any mention counts, in
/// any letter case.
bool SetNamesKind(const QString& set, const QString& kind);

/// The file a name of a set stands for: relative names lie in `dicFolder`; "\" is read as "/".
QString DictionaryPath(const QString& name, const QString& dicFolder);

/// The sort weight of a plain rule line: the length of its trimmed pattern (the part before U+0006, else
/// "::", else "=") less its "*" characters, less one more for a leading "$" or "##"; a pattern of blanks
/// and "*" only weighs its full length. At most 999.
int DicRuleWeight(QStringView line);
/// The same for a pattern already cut from its line and trimmed.
int DicPatternWeight(QStringView pattern);

/// The lines of every file of the set whose extension is `kind` (lower case, with its dot), in set order
/// and file order; files are read as the program's own files (mark, else UTF-8, else ANSI). For ".dic"
/// with `sortRules` on and `hashed` off, every line gets a 13-character prefix (999 less its weight in 3
/// digits, its running number in 9 digits, U+0003) so that heavier rules come first and equal weights keep
/// file order; with `sortRules` on, the list is then sorted. Files that cannot be read are skipped and
/// their names go to `unreadable`.
QStringList LoadDictionarySet(const QString& set, const QString& kind, const QString& dicFolder,
                              bool sortRules = false, bool hashed = false, QStringList* unreadable = nullptr);

/// The lines of a text as a rule file holds them: split at CR LF, CR or LF; a line break at the very end
/// does not start another line.
QStringList SplitRuleLines(const QString& text);

} // namespace vocitor::dictionaries
