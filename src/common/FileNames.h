#pragma once
// File names shared by the commands that write many files: free names that never replace a file, and a
// folder as a folder prompt shows it.

#include <QString>

namespace vocitor::common {

/// The path without the extension of its file name ("a/b.c.wav" -> "a/b.c"); a dot in a folder name, or
/// a leading dot of a file name, is not an extension.
QString withoutExtension(const QString& path);

/// `base` + `extension` for n below 2, else `base` + " (n)" + `extension`.
QString numberedName(const QString& base, int n, const QString& extension);

/// `path` when no file or folder of that name exists, otherwise the first free "name (2).ext",
/// "name (3).ext", ...
QString freeFileName(const QString& path);

/// A folder as the folder prompt shows it under its title: up to 50 characters as they are; 51 to 100 as
/// two lines, the first of 50 characters; longer ones as the first 47 characters, "...", a line break and
/// the last 50.
QString shortFolderCaption(const QString& folder);

} // namespace vocitor::common
