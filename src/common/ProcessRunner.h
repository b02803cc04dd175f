#pragma once
// The one way the program starts an external program (document converters, audio encoders).
// A program always gets an argument vector and never a shell, so no file name can change what runs:
// a command template from a list file is split into arguments first, then each argument gets its
// placeholders in one pass. Standard input is closed; the wait keeps the window alive and ends early when
// the stop flag is raised or the time runs out.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <utility>

namespace vocitor::common {

struct ProcessResult
{
    enum class Status {
        Finished, ///< the program ended by itself; see exitCode
        NotFound, ///< no such program, or not executable
        FailedToStart,
        Crashed,        ///< ended by a signal
        TimedOut,       ///< stopped after the time limit
        Cancelled,      ///< stopped because the stop flag was raised
        OutputTooLarge, ///< stopped because it wrote more than the output limit to its standard output
    };
    Status status = Status::NotFound;
    int exitCode = -1;
    QByteArray standardOutput; ///< empty when standard output went to a file
    QByteArray standardError;  ///< at most the last 64 KiB
    /// The program and its arguments as a reader would type them, for messages.
    QString commandLine;

    bool ok() const { return status == Status::Finished && exitCode == 0; }
    /// The program could not be started at all (the case that gets a "cannot execute" message).
    bool notStarted() const { return status == Status::NotFound || status == Status::FailedToStart; }
};

/// One placeholder of a command template and what it stands for, e.g. {"%1", "/books/a b.pdf"}.
using Placeholder = std::pair<QString, QString>;

class ProcessRunner
{
public:
    /// Splits a command template into arguments: blanks separate them, double quotes group blanks into one
    /// argument and are removed, three double quotes in a row stand for one literal double quote.
    /// A backslash is an ordinary character.
    static QStringList splitCommand(QStringView command);

    /// Replaces every placeholder in one left-to-right pass: text that was put in is never looked at
    /// again, so a file name holding "%2" stays as it is. Placeholders are compared without regard to case;
    /// where two start at the same place, the longer wins.
    static QString substitute(QStringView argument, const QList<Placeholder>& placeholders);
    static QStringList substitute(const QStringList& arguments, const QList<Placeholder>& placeholders);

    /// The full path of an executable program, or empty. A name with a folder is taken as it is (relative
    /// to `baseDir`); a bare name is looked up on PATH, then in `baseDir`. A "\" counts as "/", since list
    /// files may have been written elsewhere.
    static QString findProgram(const QString& program, const QString& baseDir = QString());

    /// The program and arguments with quotes where an argument holds blanks or quotes.
    static QString displayCommand(const QString& program, const QStringList& arguments);

    void setWorkingDirectory(const QString& folder) { m_workingDirectory = folder; }
    /// Milliseconds; 0 (the default) waits for as long as it takes.
    void setTimeout(int milliseconds) { m_timeout = milliseconds; }
    /// Raising the flag stops the program (with every process it started).
    void setStopFlag(const std::atomic_bool* stop) { m_stop = stop; }
    /// Keeps the window responsive during the wait (on by default when a GUI application runs).
    void setProcessEvents(bool on) { m_processEvents = on; }
    /// Standard output goes to this file instead of into the result.
    void setStandardOutputFile(const QString& path) { m_outputFile = path; }
    /// The most standard output kept in memory (64 MiB by default).
    void setOutputLimit(qint64 bytes) { m_outputLimit = bytes; }
    /// Gives the program this variable (e.g. a private TMPDIR) on top of this program's own environment.
    void setEnvironmentVariable(const QString& name, const QString& value)
    {
        m_environment.append({name, value});
    }

    /// Runs `program` (a path, or a bare name looked up as findProgram does, relative to the working
    /// directory) with `arguments` and waits for it to end.
    ProcessResult run(const QString& program, const QStringList& arguments) const;

private:
    QString m_workingDirectory;
    QString m_outputFile;
    QList<std::pair<QString, QString>> m_environment;
    int m_timeout = 0;
    qint64 m_outputLimit = 64 << 20;
    const std::atomic_bool* m_stop = nullptr;
    bool m_processEvents = true;
};

} // namespace vocitor::common
