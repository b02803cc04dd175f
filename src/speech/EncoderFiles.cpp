/*
 * Builds the names a recording uses: the wave file from a document's name or from the current
 * time, the audio file derived from it by the converter, and, for a batch, the first numbered wave
 * name that clashes with neither an existing wave nor its encoded output.
 */
#include "speech/EncoderFiles.h"

#include "common/FileNames.h"
#include "speech/EncoderPresets.h"

#include <QFileInfo>

namespace vocitor::speech {

using common::numberedName;
using common::withoutExtension;

QString audioFileName(int converter, const QString& wave, const QString& type)
{
    if (converter <= ConverterWav) return wave;
    // Converters up to ConverterMp4 take their preset's extension; any later one takes the custom
    // type.
    const QString extension = converter <= ConverterMp4 ? presetType(converter) : type;
    return withoutExtension(wave) + QLatin1Char('.') + extension;
}

QString waveFileName(const QString& folder, const QString& documentName, const QDateTime& now)
{
    if (documentName.isEmpty())
        return folder + now.toString(QStringLiteral("yyyyMMdd-HHmmss")) + QStringLiteral(".wav");
    QString name = documentName;
    // Backslashes become slashes first, so only the last path component is kept, whichever
    // separator the name uses.
    name.replace(u'\\', u'/');
    return folder + withoutExtension(name.mid(name.lastIndexOf(u'/') + 1)) + QStringLiteral(".wav");
}

QString freeBatchWave(const QString& target, const QString& textFile, int converter, const QString& type)
{
    // The time is left empty because waveFileName uses it only for an unnamed document.
    const QString base = withoutExtension(waveFileName(target, textFile, {}));
    for (int n = 1;; ++n) {
        const QString wave = numberedName(base, n, QStringLiteral(".wav"));
        // Both names must be free: a free wave name whose encoded output exists would overwrite
        // that output once encoded. The loop has no upper bound.
        if (!QFileInfo::exists(wave) && !QFileInfo::exists(audioFileName(converter, wave, type))) return wave;
    }
}

} // namespace vocitor::speech
