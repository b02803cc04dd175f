/*
 * Runs script text in a fresh Lua state against a ScriptEnvironment. Argot takes the settings
 * snapshot, moves the working folder to the program folder and raises the nesting depth, and a
 * scope guard undoes all three whatever happens. runChecked then refuses unfit texts and runs the
 * prelude and the script as two chunks of one state. It shows everything they printed as a single
 * report. ArgoDef picks a file from the default script list and hands its text to Argot.
 */
#include "scripting/ScriptHost.h"

#include "common/Interaction.h"
#include "common/TextCodec.h"
#include "dictionaries/DictionarySet.h"
#include "i18n/FormatMsg.h"
#include "i18n/Messages.h"
#include "scripting/LuaState.h"
#include "scripting/NotAvailable.h"
#include "scripting/ScriptEnvironment.h"
#include "scripting/ScriptErrors.h"
#include "scripting/ScriptText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

namespace vocitor::scripting {

namespace {

void scriptBox(const QString& key, const QString& text, common::MessageKind kind)
{
    common::Interaction::instance().message(key, text, kind, common::Interaction::scriptTitle());
}

/// The Lua error handler: the error text without replacement characters, in a warning box.
void MyErrMsg(QString text)
{
    text.remove(QChar::ReplacementCharacter);
    scriptBox(QStringLiteral("LuaError"), text, common::MessageKind::Warning);
}

bool readText(const QString& path, QString* text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    *text = common::TextCodec::decodeOwnFile(file.readAll()).text;
    return true;
}

/// Nothing but control characters and blanks, or a first visible character outside ASCII: not a script.
bool looksLikeNoScript(const QString& S)
{
    qsizetype start = 0;
    // Every character up to and including the blank counts as invisible. Example: "\r\n  print(1)"
    // stops at 'p' and is a script; "  ébc" stops at a code of 128 or more and is not; an empty or
    // all-blank text is not either.
    while (start < S.size() && S.at(start).unicode() <= u' ')
        ++start;
    return start == S.size() || S.at(start).unicode() >= 128;
}

} // namespace

ScriptHost::ScriptHost(ScriptEnvironment& environment) : m_environment(environment) {}

QString ScriptHost::preludePath(const QString& programFolder)
{
    return programFolder + QStringLiteral("profiles/calculator.lua");
}

QString ScriptHost::defaultScriptList(const QString& programFolder)
{
    return programFolder + QStringLiteral("profiles/defs.lst");
}

bool ScriptHost::Argot(const QString& S, const QString& ScriptName)
{
    ScriptEnvironment& env = m_environment;
    env.stopFlag() = false;
    ++m_depth;
    // Taken before anything runs; the same snapshot goes to the Lua state and is read back by the
    // guard below.
    const QString snapshot = env.StorePrefs();
    const QString previousFolder = QDir::currentPath();
    QDir::setCurrent(env.programFolder());
    // Whatever happens in the run, the user's settings come back and the window is refreshed.
    const auto cleanUp = qScopeGuard([&] {
        env.RestorePrefs(snapshot);
        env.refreshActiveTab();
        QDir::setCurrent(previousFolder);
        --m_depth;
    });
    try {
        return runChecked(S, ScriptName, snapshot);
    } catch (const std::exception& e) {
        // An exception escaping runChecked, a ScriptError subclass included, becomes one "Class:
        // message" warning and a false result.
        scriptBox(QStringLiteral("ScriptException"), describeException(e), common::MessageKind::Warning);
    }
    return false;
}

bool ScriptHost::runChecked(const QString& S, const QString& ScriptName, const QString& snapshot)
{
    using i18n::msg;
    ScriptEnvironment& env = m_environment;
    // An empty text counts as a successful run: no prelude is read and no report is shown.
    if (S.isEmpty()) return true;
    // A name ending in ".lua" in any case skips the content check, so unnamed texts are always
    // checked.
    if (!ScriptName.endsWith(QLatin1String(".lua"), Qt::CaseInsensitive) && looksLikeNoScript(S)) {
        scriptBox(QStringLiteral("Msg_CannotExecute"), msg(u"Msg_CannotExecute"),
                  common::MessageKind::Warning);
        return false;
    }
    if (S.size() > MaxScriptLength) {
        scriptBox(QStringLiteral("Msg_Calc01"), msg(u"Msg_Calc01"), common::MessageKind::Warning);
        return false;
    }
    if (S.startsWith(reportMarker())) {
        scriptBox(QStringLiteral("Msg_Calc00"), msg(u"Msg_Calc00"), common::MessageKind::Information);
        return false;
    }
    const QString prelude = preludePath(env.programFolder());
    QString preludeText;
    if (!readText(prelude, &preludeText)) {
        scriptBox(QStringLiteral("Msg_NoFile"), i18n::formatMsg(msg(u"Msg_NoFile"), {prelude}),
                  common::MessageKind::Warning);
        return false;
    }

    // A new state for every call, so globals from an earlier run never reach this one; only the
    // environment carries anything between runs.
    LuaState lua(env, snapshot);
    bool failed = false;
    bool erred = false;
    bool ended = false;
    // Only ProgramError blocks the report. After a LuaError in the prelude the script still runs
    // and its output is kept, and Exited is a quiet stop that still returns true.
    const auto take = [&](const LuaState::Result& result) {
        switch (result.outcome) {
        case LuaState::Outcome::Ok:
            break;
        case LuaState::Outcome::LuaError:
            MyErrMsg(result.message);
            erred = true;
            break;
        case LuaState::Outcome::ProgramError:
            scriptBox(QStringLiteral("ScriptException"), result.message, common::MessageKind::Warning);
            failed = true;
            break;
        case LuaState::Outcome::Exited:
            ended = true;
            break;
        }
    };
    // Scripts are in the ANSI code page at the Lua boundary, the prelude as much as the user's text.
    take(lua.run(common::TextCodec::encodeAnsi(preludeText), QByteArrayLiteral("@profiles/calculator.lua")));
    if (!failed && !ended) {
        // In Lua a chunk name starting with "=" appears as given in error messages, while "@"
        // marks a file name; an empty name shows as "script".
        const QByteArray chunkName =
            '=' + common::TextCodec::encodeAnsi(ScriptName.isEmpty() ? QStringLiteral("script") : ScriptName);
        take(lua.run(common::TextCodec::encodeAnsi(S), chunkName));
    }
    if (!failed && !lua.output().isEmpty())
        env.showReport(reportMarker() + ScriptName + QStringLiteral("\r\n\r\n") +
                       common::TextCodec::decodeAnsi(lua.output()));
    return !failed && !erred;
}

QString ScriptHost::DefaultScriptFile(const QString& programFolder, int i)
{
    QString text;
    if (i < 1 || !readText(defaultScriptList(programFolder), &text)) return {};
    const QStringList lines = dictionaries::SplitRuleLines(text);
    if (i > lines.size()) return {};
    // Example: i = 2 reads the second line. "scripts\x.lua" becomes "scripts/x.lua" and, being
    // relative, is appended to the program folder as preludePath does, so that folder is expected
    // to end with a separator.
    const QString name = forwardSlashes(lines.at(i - 1).trimmed());
    if (name.isEmpty()) return {};
    return QDir::isRelativePath(name) ? programFolder + name : name;
}

void ScriptHost::ArgoDef(int i)
{
    const QString file = DefaultScriptFile(m_environment.programFolder(), i);
    if (file.isEmpty() || !QFileInfo(file).isFile()) return;
    const QString extension = QFileInfo(file).suffix().toLower();
    if (extension == QLatin1String("lua")) {
        QString text;
        // Passed without a name, so runChecked's content check applies even to a .lua file, and
        // the report header names no script.
        if (readText(file, &text)) Argot(text, QString());
    } else if (extension == QLatin1String("py") || extension == QLatin1String("pyw")) {
        notAvailable("ArgoDef", "the Python host");
    }
}

} // namespace vocitor::scripting
