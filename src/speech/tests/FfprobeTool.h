/*
 * Runs ffprobe on one file and parses its key=value output for the first audio stream and the
 * container into a ProbeInfo. Failure to start, a non-zero or abnormal exit, any text on standard
 * error, or no audio codec gives no result, with the reason in the error argument.
 */
#pragma once
// Reads audio files with ffprobe, a reader independent of ours. A missing ffprobe is a failure, never a skip.

#include <QProcess>
#include <QString>
#include <QStringList>

#include <optional>

namespace vocitor::speech::test {

struct ProbeInfo
{
    QString codec;     ///< "mp3", "vorbis", "wmav2", "aac", "pcm_s16le", ...
    QString container; ///< ffprobe's format name: "mp3", "ogg", "asf", "mov,mp4,m4a,3gp,3g2,mj2", "wav"
    int sampleRate = 0;
    int channels = 0;
    qint64 bitRate = 0; ///< of the audio stream, bit/s (0 when ffprobe names none)
    double seconds = 0; ///< of the container
};

inline std::optional<ProbeInfo> probe(const QString& path, QString& error)
{
    QProcess process;
    // Standard input is the null device, so ffprobe cannot wait for input from the test process.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(
        QStringLiteral("ffprobe"),
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"),
         QStringLiteral("a:0"), QStringLiteral("-show_entries"),
         QStringLiteral("stream=codec_name,sample_rate,channels,bit_rate:format=format_name,duration"),
         QStringLiteral("-of"), QStringLiteral("default=noprint_wrappers=1"), path});
    if (!process.waitForStarted(10000)) {
        error = QStringLiteral("ffprobe cannot be started (install the ffmpeg package): ") +
                process.errorString();
        return std::nullopt;
    }
    process.waitForFinished(60000);
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    const QString errors = QString::fromUtf8(process.readAllStandardError()).trimmed();
    // With -v error, ffprobe writes to standard error only on errors, so any such text counts as a
    // refusal even at exit code 0.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 || !errors.isEmpty()) {
        error = QStringLiteral("ffprobe refuses %1: %2").arg(path, errors);
        return std::nullopt;
    }
    ProbeInfo info;
    for (const QString& line : out.split(u'\n', Qt::SkipEmptyParts)) {
        const QString key = line.section(u'=', 0, 0);
        // section(u'=', 1) keeps everything after the first '=', so a value containing '=' stays
        // whole; keys not asked for are ignored.
        const QString value = line.section(u'=', 1).trimmed();
        if (key == u"codec_name")
            info.codec = value;
        else if (key == u"format_name")
            info.container = value;
        else if (key == u"sample_rate")
            info.sampleRate = value.toInt();
        else if (key == u"channels")
            info.channels = value.toInt();
        else if (key == u"bit_rate")
            info.bitRate = value.toLongLong();
        else if (key == u"duration")
            info.seconds = value.toDouble();
    }
    // With -select_streams a:0, codec_name stays unset when the file has no audio stream.
    if (info.codec.isEmpty()) {
        error = QStringLiteral("ffprobe finds no audio in ") + path;
        return std::nullopt;
    }
    return info;
}

} // namespace vocitor::speech::test
