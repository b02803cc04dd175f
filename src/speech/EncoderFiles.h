#pragma once
// The file names of a recording: the wave file, the encoder's output, free names for a batch that must not
// replace what is already there, and the folder as the folder prompt shows it.

#include <QDateTime>
#include <QString>

namespace vocitor::speech {

/// The audio file a recording ends with (`GetAudioName`): converter 0 keeps the wave file's name, 1 to 4
/// give it the extension ".mp3", ".ogg", ".wma", ".mp4", a custom encoder "." and its type.
QString audioFileName(int converter, const QString& wave, const QString& type);

/// The wave file of a document: `folder` (ending with "/", or empty) and the document's name with ".wav";
/// an unnamed document gets the time `now` as "yyyyMMdd-hhmmss.wav".
QString waveFileName(const QString& folder, const QString& documentName, const QDateTime& now);

/// `path` when no file or folder of that name exists, otherwise the first free "name (2).ext",
/// "name (3).ext", ...
QString freeFileName(const QString& path);

/// The wave file of one text of a batch in folder `target`: the text's name with ".wav", or with " (2)",
/// " (3)" ... added to the name when the wave file or the output named after it already exists, so that a
/// batch never writes over a file it did not create.
QString freeBatchWave(const QString& target, const QString& textFile, int converter, const QString& type);

/// A folder as the folder prompt shows it under its title: up to 50 characters as they are; 51 to 100 as
/// two lines, the first of 50 characters; longer ones as the first 47 characters, "...", a line break and
/// the last 50.
QString shortFolderCaption(const QString& folder);

} // namespace vocitor::speech
