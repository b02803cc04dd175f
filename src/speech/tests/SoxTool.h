/*
 * Runs soxi and sox on a wave file and parses their text into SoxInfo, the header facts, and
 * SoxStat, the statistics of the first channel. Both go through runSox(), which starts the program
 * with no input, waits up to a minute and returns its trimmed output or sets the error. A failure
 * of any query makes the whole result empty.
 */
#pragma once
// Reads wave files with sox, a reader independent of ours. A missing sox is a failure, never a skip.

#include <QProcess>
#include <QString>
#include <QStringList>

#include <optional>

namespace vocitor::speech::test {

struct SoxInfo
{
    int sampleRate = 0;
    int bits = 0;
    int channels = 0;
    qint64 samples = 0; ///< per channel
    double seconds = 0;
    QString encoding; ///< "Signed Integer PCM", "Unsigned Integer PCM"
};

struct SoxStat
{
    double rms = 0;
    double mean = 0;
    double maximum = 0;
    int roughFrequency = 0;
};

/// Runs a sox program; its standard output, or none with `error` set.
inline std::optional<QString> runSox(const QString& program, const QStringList& arguments, QString& error,
                                     bool standardError = false)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(10000)) {
        error = program + QStringLiteral(" cannot be started (install the sox package): ") +
                process.errorString();
        return std::nullopt;
    }
    process.waitForFinished(60000);
    // The stat effect prints to standard error, so a caller can ask for that stream as the result.
    const QString out =
        QString::fromUtf8(standardError ? process.readAllStandardError() : process.readAllStandardOutput());
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        error = program + u' ' + arguments.join(u' ') + QStringLiteral(" failed: ") +
                QString::fromUtf8(process.readAllStandardError()) + out;
        return std::nullopt;
    }
    return out.trimmed();
}

inline std::optional<SoxInfo> soxInfo(const QString& path, QString& error)
{
    SoxInfo info;
    // Each query is a separate soxi run; a failing one writes its reason into error, and a later
    // failure overwrites it.
    const auto ask = [&](const char* option) {
        return runSox(QStringLiteral("soxi"), {QString::fromLatin1(option), path}, error);
    };
    const auto rate = ask("-r");
    const auto bits = ask("-b");
    const auto channels = ask("-c");
    const auto samples = ask("-s");
    const auto seconds = ask("-D");
    const auto encoding = ask("-e");
    // All six queries must succeed; those after a failure still run.
    if (!rate || !bits || !channels || !samples || !seconds || !encoding) return std::nullopt;
    info.sampleRate = rate->toInt();
    info.bits = bits->toInt();
    info.channels = channels->toInt();
    info.samples = samples->toLongLong();
    info.seconds = seconds->toDouble();
    info.encoding = *encoding;
    return info;
}

/// sox's statistics of the first channel.
inline std::optional<SoxStat> soxStat(const QString& path, QString& error)
{
    const auto out = runSox(
        QStringLiteral("sox"),
        {path, QStringLiteral("-n"), QStringLiteral("remix"), QStringLiteral("1"), QStringLiteral("stat")},
        error, true);
    if (!out) return std::nullopt;
    const QStringList lines = out->split(u'\n');
    const auto value = [&](const QString& label) {
        for (const QString& line : lines) {
            // Labels are matched with sox's own padding spaces; a label that is not found gives
            // NaN.
            if (line.startsWith(label + u':')) return line.mid(label.size() + 1).trimmed().toDouble();
        }
        return qQNaN();
    };
    SoxStat stat;
    stat.rms = value(QStringLiteral("RMS     amplitude"));
    stat.mean = value(QStringLiteral("Mean    amplitude"));
    stat.maximum = value(QStringLiteral("Maximum amplitude"));
    stat.roughFrequency = int(value(QStringLiteral("Rough   frequency")));
    return stat;
}

} // namespace vocitor::speech::test
