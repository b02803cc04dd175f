#pragma once
// Text and file-name helpers of the script library and the window operations, free of any window.

#include <QDateTime>
#include <QString>

namespace vocitor::scripting {

/// A path as a script may write it, with "\" read as "/".
QString forwardSlashes(QString path);

/// The paragraph layout of a changed text: line feeds dropped, each CR written as CR LF, blanks at the
/// start of every line removed, and `indent` blanks (0..20) put at the start of the text and after every
/// line break.
QString IndentParagraphs(const QString& text, int indent);

/// The text without punctuation (Unicode punctuation categories and the soft hyphen) at either end.
QString TrimPunctuation(const QString& text);

/// The text without its voice markers "{{...}}".
QString RemoveVoiceMarkers(const QString& text);

/// Whether the whole text matches one of the file-name masks separated by "|" ("*" and "?"; letter case
/// ignored, as file masks are).
bool MatchesMasks(const QString& text, const QString& masks);

/// The names in one folder (no subfolders) matching `mask`, each followed by "|", in the order the file
/// system gives them. An empty mask means every name; a mask beginning with "." gets "*" in front. Files
/// with `files`, else folders with "." and "..".
QString FilesReview(const QString& folder, const QString& mask, bool files);

/// The short form of a folder shown under the title of the folder chooser.
QString FolderHint(const QString& folder);

/// "yyyyMMdd-hhmmss.txt": the name a document without one is saved under.
QString TimeStampFileName(const QDateTime& when);

} // namespace vocitor::scripting
