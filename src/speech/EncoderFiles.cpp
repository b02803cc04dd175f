#include "speech/EncoderFiles.h"

#include "speech/EncoderPresets.h"

#include <QFileInfo>

namespace vocitor::speech {

namespace {

/// The path without the extension of its file name ("a/b.c.wav" -> "a/b.c"); a dot in a folder name is
/// not an extension.
QString withoutExtension(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    const qsizetype dot = path.lastIndexOf(u'.');
    return dot > slash + 1 ? path.left(dot) : path;
}

QString numbered(const QString& base, int n, const QString& extension)
{
    return n < 2 ? base + extension : base + QStringLiteral(" (%1)").arg(n) + extension;
}

} // namespace

QString audioFileName(int converter, const QString& wave, const QString& type)
{
    if (converter <= ConverterWav) return wave;
    const QString extension = converter <= ConverterMp4 ? presetType(converter) : type;
    return withoutExtension(wave) + QLatin1Char('.') + extension;
}

QString waveFileName(const QString& folder, const QString& documentName, const QDateTime& now)
{
    if (documentName.isEmpty())
        return folder + now.toString(QStringLiteral("yyyyMMdd-HHmmss")) + QStringLiteral(".wav");
    QString name = documentName;
    name.replace(u'\\', u'/');
    return folder + withoutExtension(name.mid(name.lastIndexOf(u'/') + 1)) + QStringLiteral(".wav");
}

QString freeFileName(const QString& path)
{
    const QString base = withoutExtension(path);
    const QString extension = path.mid(base.size());
    for (int n = 1;; ++n) {
        const QString candidate = numbered(base, n, extension);
        if (!QFileInfo::exists(candidate)) return candidate;
    }
}

QString freeBatchWave(const QString& target, const QString& textFile, int converter, const QString& type)
{
    const QString base = withoutExtension(waveFileName(target, textFile, {}));
    for (int n = 1;; ++n) {
        const QString wave = numbered(base, n, QStringLiteral(".wav"));
        if (!QFileInfo::exists(wave) && !QFileInfo::exists(audioFileName(converter, wave, type))) return wave;
    }
}

QString shortFolderCaption(const QString& folder)
{
    if (folder.size() <= 50) return folder;
    if (folder.size() <= 100) return folder.left(50) + QLatin1Char('\n') + folder.mid(50);
    return folder.left(47) + QStringLiteral("...\n") + folder.right(50);
}

} // namespace vocitor::speech
