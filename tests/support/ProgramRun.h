#pragma once
// Running the real program from a test: the executable the build made (VOCITOR_APP), started with an
// argument vector in a program folder of the test's own, headless, its questions answered from a file and
// its sound sent to the null device.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <utility>

namespace vocitor::testing {

struct ProgramSetup
{
    QString home;                                   ///< VOCITOR_HOME, and the folder the program starts in
    QString answers;                                ///< the answers file (VOCITOR_ANSWERS); none when empty
    QList<std::pair<QString, QString>> environment; ///< more variables, e.g. a faster null device
    int timeoutMs = 60000;
};

/// How a run ended.
struct ProgramRun
{
    bool finished = false; ///< ended within the time allowed; else it was killed
    int exitCode = -1;     ///< -1 when it crashed or was killed
    QString errors;        ///< what it wrote to standard error
};

/// The built program (empty when the test was not started by CTest).
inline QString programPath()
{
    return qEnvironmentVariable("VOCITOR_APP");
}

inline QProcessEnvironment programEnvironment(const ProgramSetup& setup)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VOCITOR_HOME"), setup.home);
    if (!setup.answers.isEmpty()) env.insert(QStringLiteral("VOCITOR_ANSWERS"), setup.answers);
    env.insert(QStringLiteral("VOCITOR_DEFAULTS"), QStringLiteral(VOCITOR_SOURCE_DIR "/data/defaults"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("VOCITOR_AUDIO_OUTPUT"), QStringLiteral("null"));
    for (const auto& [name, value] : setup.environment)
        env.insert(name, value);
    return env;
}

/// Starts the program and returns at once, for tests that act while it runs.
inline void startProgram(QProcess& process, const QStringList& arguments, const ProgramSetup& setup)
{
    process.setProcessEnvironment(programEnvironment(setup));
    process.setWorkingDirectory(setup.home);
    process.start(programPath(), arguments);
}

/// Waits for a started program to end; kills it when it takes longer than the setup allows.
inline ProgramRun finishProgram(QProcess& process, const ProgramSetup& setup)
{
    ProgramRun run;
    run.finished = process.waitForFinished(setup.timeoutMs);
    if (!run.finished) {
        process.kill();
        process.waitForFinished();
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}

/// Runs the program to its end.
inline ProgramRun runProgram(const QStringList& arguments, const ProgramSetup& setup)
{
    QProcess process;
    startProgram(process, arguments, setup);
    return finishProgram(process, setup);
}

} // namespace vocitor::testing
