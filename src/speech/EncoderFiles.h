#pragma once
// The file names of a recording: the wave file, the encoder's output, and free names for a batch that must
// not replace what is already there.

#include <QDateTime>
#include <QString>

namespace vocitor::speech {

/// The audio file a recording ends with (`GetAudioName`): converter 0 keeps the wave file's name, 1 to 4
/// give it the extension ".mp3", ".ogg", ".wma", ".mp4", a custom encoder "." and its type.
QString audioFileName(int converter, const QString& wave, const QString& type);

/// The wave file of a document: `folder` (ending with "/", or empty) and the document's name with ".wav";
/// an unnamed document gets the time `now` as "yyyyMMdd-hhmmss.wav".
QString waveFileName(const QString& folder, const QString& documentName, const QDateTime& now);

/// The wave file of one text of a batch in folder `target`: the text's name with ".wav", or with " (2)",
/// " (3)" ... added to the name when the wave file or the output named after it already exists, so that a
/// batch never writes over a file it did not create.
QString freeBatchWave(const QString& target, const QString& textFile, int converter, const QString& type);

} // namespace vocitor::speech
