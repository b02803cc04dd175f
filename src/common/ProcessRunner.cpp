/*
 * Starts an external program with an argument vector, waits for it and gathers its outcome into a
 * ProcessResult. The static helpers prepare the call: splitCommand and substitute turn a template
 * into arguments, findProgram resolves the executable, and displayCommand renders the line for
 * messages. run applies the object's settings (working directory, output file, environment,
 * timeout, stop flag and output limit) and polls the process in short waits, checking the limits
 * between them.
 */
#include "common/ProcessRunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace vocitor::common {

namespace {

// keepTail cuts the standard error held in memory to its last 64 KiB.
constexpr qsizetype ErrorOutputKept = 64 * 1024;

QString executableFile(const QString& path)
{
    const QFileInfo info(path);
    // Only an existing executable regular file counts; a folder or a non-executable file gives an
    // empty path, which run reports as NotFound.
    return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
}

bool needsQuotes(const QString& argument)
{
    // An empty argument needs quotes, or it would vanish from the displayed line.
    if (argument.isEmpty()) return true;
    for (const QChar c : argument)
        if (c.isSpace() || c == u'"' || c == u'\'' || c == u'\\' || c == u'$' || c == u'`') return true;
    return false;
}

void keepTail(QByteArray& kept, const QByteArray& more)
{
    kept += more;
    // Keeps the newest bytes: with 60 KiB kept and 10 KiB more arriving, the oldest 6 KiB are
    // dropped.
    if (kept.size() > ErrorOutputKept) kept = kept.right(ErrorOutputKept);
}

} // namespace

QStringList ProcessRunner::splitCommand(QStringView command)
{
    return QProcess::splitCommand(command);
}

QString ProcessRunner::substitute(QStringView argument, const QList<Placeholder>& placeholders)
{
    QString out;
    out.reserve(argument.size());
    qsizetype i = 0;
    // At each position the longest non-empty placeholder that starts there wins, and on a tie the
    // earlier one in the list stays. With "%1" and "%10", the text "%10x" becomes the value of
    // "%10" followed by "x". After a replacement the index jumps past the placeholder in the
    // argument, so inserted text is never scanned again.
    while (i < argument.size()) {
        const Placeholder* best = nullptr;
        for (const Placeholder& p : placeholders) {
            if (p.first.isEmpty() || (best && best->first.size() >= p.first.size())) continue;
            if (argument.sliced(i).startsWith(p.first, Qt::CaseInsensitive)) best = &p;
        }
        if (best) {
            out += best->second;
            i += best->first.size();
        } else {
            out += argument[i++];
        }
    }
    return out;
}

QStringList ProcessRunner::substitute(const QStringList& arguments, const QList<Placeholder>& placeholders)
{
    QStringList out;
    out.reserve(arguments.size());
    for (const QString& argument : arguments)
        out << substitute(argument, placeholders);
    return out;
}

QString ProcessRunner::findProgram(const QString& program, const QString& baseDir)
{
    QString name = program.trimmed();
    name.replace(u'\\', u'/');
    if (name.isEmpty()) return {};
    if (name.contains(u'/')) {
        // A relative path with a folder is joined to baseDir; with no baseDir, it stays relative
        // to this process's current folder.
        if (QDir::isRelativePath(name) && !baseDir.isEmpty()) name = QDir(baseDir).filePath(name);
        return executableFile(name);
    }
    QString found = QStandardPaths::findExecutable(name);
    // PATH is searched first, so a program of the same name on PATH wins over one in baseDir.
    if (found.isEmpty() && !baseDir.isEmpty()) found = QStandardPaths::findExecutable(name, {baseDir});
    return found;
}

QString ProcessRunner::displayCommand(const QString& program, const QStringList& arguments)
{
    QStringList parts;
    for (const QString& part : QStringList{program} + arguments) {
        if (needsQuotes(part)) {
            QString quoted = part;
            // Backslashes are doubled before quotes are escaped; otherwise the backslash added
            // before each quote would be doubled too.
            quoted.replace(u'\\', QStringLiteral("\\\\"));
            quoted.replace(u'"', QStringLiteral("\\\""));
            parts << u'"' + quoted + u'"';
        } else {
            parts << part;
        }
    }
    return parts.join(u' ');
}

ProcessResult ProcessRunner::run(const QString& program, const QStringList& arguments) const
{
    ProcessResult result;
    result.commandLine = displayCommand(program, arguments);
    // The program is looked up relative to the working directory rather than this process's
    // current folder.
    const QString path = findProgram(program, m_workingDirectory);
    if (path.isEmpty()) {
        result.status = ProcessResult::Status::NotFound;
        return result;
    }

    QProcess process;
    process.setProgram(path);
    process.setArguments(arguments);
    if (!m_workingDirectory.isEmpty()) process.setWorkingDirectory(m_workingDirectory);
    // Standard input reads the null device, so a program that asks for input sees end of file
    // instead of waiting forever.
    process.setStandardInputFile(QProcess::nullDevice());
    if (!m_outputFile.isEmpty()) process.setStandardOutputFile(m_outputFile);
    if (!m_environment.isEmpty()) {
        // The extra variables go on top of the whole system environment, and a later entry with
        // the same name overwrites an earlier one.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const auto& [name, value] : m_environment)
            environment.insert(name, value);
        process.setProcessEnvironment(environment);
    }
    // Its own process group, so that stopping it also stops whatever it started.
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(-1)) {
        result.status = ProcessResult::Status::FailedToStart;
        return result;
    }

    // Events are processed only on the application's main thread; from any other thread the loop
    // just waits.
    const bool pump = m_processEvents && QCoreApplication::instance() &&
                      QThread::currentThread() == QCoreApplication::instance()->thread();
    const auto collect = [&] {
        if (m_outputFile.isEmpty()) result.standardOutput += process.readAllStandardOutput();
        keepTail(result.standardError, process.readAllStandardError());
    };
    const auto stop = [&](ProcessResult::Status why) {
        // The negative pid sends the signal to the whole process group made by setpgid, and then
        // QProcess kills the direct child as well. Output collected so far is discarded.
        if (const qint64 pid = process.processId(); pid > 0) ::kill(-pid_t(pid), SIGKILL);
        process.kill();
        process.waitForFinished(5000);
        result.status = why;
        result.standardOutput.clear();
        return result;
    };

    QElapsedTimer clock;
    clock.start();
    while (process.state() != QProcess::NotRunning) {
        // Short waits let the loop check the output size, the stop flag and the clock: 30 ms while
        // the window is kept responsive, 100 ms otherwise.
        process.waitForFinished(pump ? 30 : 100);
        collect();
        if (result.standardOutput.size() > m_outputLimit) return stop(ProcessResult::Status::OutputTooLarge);
        if (m_stop && m_stop->load()) return stop(ProcessResult::Status::Cancelled);
        if (m_timeout > 0 && clock.elapsed() > m_timeout) return stop(ProcessResult::Status::TimedOut);
        if (pump) QCoreApplication::processEvents();
    }
    // A last collect reads whatever the program wrote between the final wait and its exit.
    collect();
    if (result.standardOutput.size() > m_outputLimit) {
        result.standardOutput.clear();
        result.status = ProcessResult::Status::OutputTooLarge;
        return result;
    }
    result.status = process.exitStatus() == QProcess::CrashExit ? ProcessResult::Status::Crashed
                                                                : ProcessResult::Status::Finished;
    result.exitCode = process.exitCode();
    return result;
}

} // namespace vocitor::common
