/*
 * Runs one encoder over a wave file and turns the outcome into a result that carries a message for
 * the user. run builds the command around the EncoderOutput's temporary name and runs it through
 * ProcessRunner in the program folder. It classifies the outcome with why(), and only when that
 * finds nothing wrong does it commit the temporary over the output and delete the wave. Every
 * failure goes through the fail lambda, so each failure message names the command and the wave
 * file that was kept.
 */
#include "speech/EncoderJob.h"

#include "common/ProcessRunner.h"
#include "i18n/FormatMsg.h"
#include "i18n/Messages.h"
#include "speech/EncoderOutput.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace vocitor::speech {

namespace {

/// The last lines of an encoder's error output, for a message.
QString errorTail(const QByteArray& standardError)
{
    QStringList lines = QString::fromLocal8Bit(standardError)
                            .split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
    if (lines.size() > 6) lines = lines.mid(lines.size() - 6);
    return lines.join(u'\n').trimmed();
}

QString why(const common::ProcessResult& result, const QString& temporary, const QString& output)
{
    using RunStatus = common::ProcessResult::Status;
    switch (result.status) {
    case RunStatus::Finished:
        // A finished run still fails on a nonzero exit code, a missing temporary or an empty one,
        // checked in that order.
        if (result.exitCode != 0)
            return i18n::formatMsg(i18n::msg(u"Msg_EncoderExitCode"), {result.exitCode});
        if (!QFileInfo::exists(temporary)) return i18n::formatMsg(i18n::msg(u"Msg_EncoderNoFile"), {output});
        if (QFileInfo(temporary).size() == 0)
            return i18n::formatMsg(i18n::msg(u"Msg_EncoderEmptyFile"), {output});
        return {};
    case RunStatus::NotFound:
        return i18n::msg(u"Msg_EncoderNotFound");
    case RunStatus::FailedToStart:
        return i18n::msg(u"Msg_EncoderNotStarted");
    case RunStatus::Crashed:
        return i18n::msg(u"Msg_EncoderCrashed");
    case RunStatus::Cancelled:
        return i18n::msg(u"Msg_EncoderStopped");
    case RunStatus::TimedOut:
        return i18n::msg(u"Msg_EncoderTimedOut");
    case RunStatus::OutputTooLarge:
        return i18n::msg(u"Msg_EncoderOutputTooLarge");
    }
    // An empty reason lets run go on to commit.
    return {};
}

} // namespace

EncoderJob::EncoderJob(EncoderCommand command, QString programFolder)
    : m_command(std::move(command)), m_programFolder(std::move(programFolder))
{
}

EncoderJob::Result EncoderJob::run(const QString& wave, const QString& output) const
{
    // The encoder writes beside the output under a name of its own; the output is replaced only by a
    // complete file, so a killed run or a failed encoder leaves an older file as it was.
    EncoderOutput written(output, m_programFolder);
    // written must exist before the command is built, because the encoder writes to its temporary
    // name; its destructor removes that temporary on every return that did not commit.
    const EncoderInvocation run = encoderInvocation(m_command, wave, written.temporary(), m_programFolder);
    Result result;
    const auto fail = [&](const QString& reason) {
        result.reason = reason;
        result.message = i18n::msg(u"Msg_CannotExecute") + QLatin1Char(' ') +
                         common::ProcessRunner::displayCommand(run.program, run.arguments);
        if (!reason.isEmpty()) result.message += QLatin1Char('\n') + reason;
        result.message += QLatin1Char('\n') + i18n::formatMsg(i18n::msg(u"Msg_WaveKept"), {wave});
        return result;
    };

    common::ProcessRunner runner;
    runner.setWorkingDirectory(m_programFolder);
    if (m_stop) runner.setStopFlag(m_stop);
    common::ProcessResult ran;
    // An empty program is reported as not found, and no process is started.
    if (run.program.isEmpty())
        ran.status = common::ProcessResult::Status::NotFound;
    else
        ran = runner.run(run.program, run.arguments);
    // The encoder's last error lines are added to a reason of any kind.
    if (const QString reason = why(ran, written.temporary(), output); !reason.isEmpty()) {
        const QString tail = errorTail(ran.standardError);
        return fail(tail.isEmpty() ? reason : reason + QLatin1Char('\n') + tail);
    }
    // A failed commit keeps both the wave file and any older output, and the reason carries the
    // system's error text.
    if (!written.commit())
        return fail(i18n::formatMsg(i18n::msg(u"Msg_EncoderCannotReplace"), {output, written.errorString()}));
    // The wave is removed only once the output is in place; a failed removal is ignored, and the
    // result still reports success.
    QFile::remove(wave);
    result.ok = true;
    return result;
}

} // namespace vocitor::speech
