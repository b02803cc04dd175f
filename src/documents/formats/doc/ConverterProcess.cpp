/*
 * Starts the program directly with its arguments and empty standard input, waits up to the time
 * limit, and keeps standard output and the exit code only when the program ended in time.
 */
#include "documents/formats/doc/ConverterProcess.h"

#include <QProcess>

namespace vocitor::documents::ConverterProcess {

Outcome run(const QString& program, const QStringList& arguments, int timeoutMs)
{
    Outcome outcome;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start();
    if (!process.waitForStarted()) return outcome;
    outcome.started = true;
    // On timeout the process is killed and reaped: started stays true, finished false, exitCode -1
    // and output empty.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return outcome;
    }
    // A crash leaves finished false, though exitCode and output are still filled in.
    outcome.finished = process.exitStatus() == QProcess::NormalExit;
    outcome.exitCode = process.exitCode();
    outcome.output = process.readAllStandardOutput();
    return outcome;
}

} // namespace vocitor::documents::ConverterProcess
