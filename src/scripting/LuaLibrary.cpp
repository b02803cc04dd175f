/*
 * Binds the program's script functions to Lua globals. Each function takes a LuaCall, reads its
 * arguments by position and pushes its results. The entry template runs it through callGuarded,
 * which turns any C++ exception into a recorded program error; entry raises that error into Lua
 * only after the C++ frames are gone. The Library table pairs names with wrapped functions, and
 * registerLuaLibrary installs them along with a print that writes into the run's output buffer.
 * Most functions hand their work to the ScriptEnvironment and only translate arguments, defaults
 * and results.
 */
#include "scripting/LuaLibrary.h"

#include "common/Interaction.h"
#include "common/TextCodec.h"
#include "dictionaries/DicFilter.h"
#include "dictionaries/DictionarySet.h"
#include "dictionaries/RexFilter.h"
#include "phonetics/IpaToUps.h"
#include "phonetics/RussianTranscription.h"
#include "scripting/DictionaryChange.h"
#include "scripting/LuaCall.h"
#include "scripting/LuaState.h"
#include "scripting/NotAvailable.h"
#include "scripting/ScriptEnvironment.h"
#include "scripting/ScriptErrors.h"
#include "scripting/ScriptText.h"
#include "search/SuperMatch.h"
#include "speech/MultilingvaMarkup.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <lua.hpp>

#include <cstdio>

namespace vocitor::scripting {

namespace {

using Function = void (*)(LuaCall&);

// Sentinel for WSetSelText meaning the text argument was not given, so the selection is only read;
// a given text equal to it is treated as not given too.
const QString NoChange = QStringLiteral("\x03\x03\x03");

// --- the C entry points --------------------------------------------------------------------------------
//
// liblua raises its errors with longjmp, which skips C++ destructors, and a C++ exception must never
// unwind through Lua's C frames. So the C++ work of a call happens in `callGuarded`, whose objects are
// all gone when it returns; only then does `entry` raise a recorded error into Lua.

int callGuarded(lua_State* L, Function function) noexcept
{
    try {
        LuaCall call(L);
        function(call);
        // The count of pushed results becomes the C function's return value, which tells Lua how
        // many top values to return.
        return call.results();
    } catch (const std::exception& e) {
        QString text;
        try {
            // Describing the exception may itself throw; the error is then recorded with empty
            // text, so nothing leaves this noexcept function.
            text = describeException(e);
        } catch (...) {
        }
        // Recording also arms a count hook, so the error is raised again at the next instruction
        // even when a pcall catches the first raise.
        LuaState::of(L)->recordProgramError(L, text);
    } catch (...) {
        LuaState::of(L)->recordProgramError(L, QStringLiteral("Exception: unknown error"));
    }
    // A negative count is the signal for entry to raise the pending text.
    return -1;
}

template <Function F> int entry(lua_State* L)
{
    // F is a template argument, so each library function gets its own lua_CFunction with the plain
    // C signature Lua expects.
    const int results = callGuarded(L, F);
    if (results < 0) {
        lua_pushstring(L, LuaState::of(L)->pendingText());
        return lua_error(L);
    }
    return results;
}

/// Lua's own print writes to standard output; scripts print into the run's output buffer instead.
/// Each value goes through the global tostring, values are joined by TAB and no line break is added.
int print(lua_State* L)
{
    const int n = lua_gettop(L);
    // tostring is looked up in the globals, so a script that replaces it changes what print
    // writes.
    lua_getglobal(L, "tostring");
    for (int i = 1; i <= n; ++i) {
        // lua_call pops the function it calls, so a copy of tostring is pushed for each value and
        // the original stays at -1.
        lua_pushvalue(L, -1);
        lua_pushvalue(L, i);
        lua_call(L, 1, 1);
        size_t length = 0;
        const char* text = lua_tolstring(L, -1, &length);
        if (!text) return luaL_error(L, "'tostring' must return a string to 'print'");
        // The TAB goes before every value but the first: print(1, 2) writes "1", TAB, "2".
        if (!LuaState::of(L)->appendOutput(text, length, i > 1)) return luaL_error(L, "not enough memory");
        // Popping the converted string leaves tostring at -1 again for the next value.
        lua_pop(L, 1);
    }
    return 0;
}

// --- helpers -------------------------------------------------------------------------------------------

/// Field `n` (from 0) of a text split at "|"; a missing field is empty.
QString field(const QStringList& fields, int n)
{
    return n < fields.size() ? fields.at(n) : QString();
}

/// A whole-number field read strictly; a missing field takes the default.
int numericField(const QStringList& fields, int n, int fallback)
{
    // The fallback applies only to a missing field, not to a field that is present but malformed.
    return n < fields.size() ? strictInteger(fields.at(n)) : fallback;
}

QString readTextFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as the empty text, the same as an empty file.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return common::TextCodec::decodeOwnFile(file.readAll()).text;
}

void scriptMessage(const QString& key, const QString& text, common::MessageKind kind)
{
    common::Interaction::instance().message(key, text, kind, common::Interaction::scriptTitle());
}

/// Starts a program and waits for its end while the window stays alive.
bool runProgram(ScriptEnvironment& env, const QString& program, const QString& parameters)
{
    QProcess process;
    process.setProgram(forwardSlashes(program));
    process.setArguments(QProcess::splitCommand(parameters));
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    // Returns false only when the program could not be started; the exit code of a started program
    // is not looked at.
    if (!process.waitForStarted()) return false;
    // Polls every 30 ms and pumps events in between, so the window repaints and keeps handling
    // input while the program runs.
    while (!process.waitForFinished(30))
        env.pumpEvents();
    return true;
}

// --- the functions -------------------------------------------------------------------------------------

void MsgDlg(LuaCall& c)
{
    ScriptEnvironment& env = c.environment();
    const QString extra = c.text(2);
    // Only the low byte of the sixth argument selects the kind, so 257 acts as 1.
    const int kind = int(c.integer(6) & 0xFF);
    int result = 0;
    switch (kind) {
    case 0: {
        // When the second argument equals the marker string, the message text is decoded as UTF-8;
        // otherwise it is decoded as ANSI.
        const bool utf8 = extra == QStringLiteral("\x03utf8\x03");
        scriptMessage(QStringLiteral("MsgDlg"), c.text(1, utf8), common::MessageKind::Information);
        break;
    }
    case 1:
        result = common::Interaction::instance().question(
                     QStringLiteral("MsgDlg"), c.text(1), common::Button::Yes | common::Button::No,
                     common::Button::Yes, common::Interaction::scriptTitle()) == common::Button::Yes;
        break;
    case 4:
        notAvailable("MsgDlg", "the list menu (kind 4)");
        break;
    case 5:
        env.setVoiceFromString(c.text(1));
        break;
    case 6:
        env.setStatusText(c.text(1));
        env.pumpEvents();
        break;
    case 7:
        env.playCompleteSound();
        break;
    case 8:
        env.pumpEvents();
        // Reads and clears the stop flag in one step, so each press of the stop key is reported
        // once.
        result = env.stopFlag().exchange(false) ? 1 : 0;
        break;
    case 10:
        env.applySettingsText(c.text(1));
        break;
    default:
        break;
    }
    // Every kind pushes one integer, which stays 0 except for kinds 1 and 8.
    c.pushInteger(result);
}

void InputBox(LuaCall& c)
{
    notAvailable("InputBox", "the multi-field input dialog");
    c.pushText(QStringLiteral("_NO_ANSWER_"));
}

void Folders(LuaCall& c)
{
    const QString title = c.text(1);
    const QString start = forwardSlashes(c.text(2));
    const bool button = c.boolean(3);
    // A start folder that does not exist is dropped, and the hint is added only for one that does.
    const bool startExists = !start.isEmpty() && QFileInfo(start).isDir();
    const QString shownTitle = startExists ? title + u'\n' + FolderHint(start) : title;
    const auto chosen = c.environment().chooseFolder(shownTitle, startExists ? start : QString(), button);
    // A cancelled or empty choice pushes the Boolean false instead of a string.
    if (!chosen || chosen->isEmpty()) {
        c.pushBoolean(false);
        return;
    }
    QString folder = *chosen;
    // The returned folder always ends with a slash: "C:/x" comes back as "C:/x/".
    if (!folder.endsWith(u'/')) folder += u'/';
    c.pushText(folder);
}

void Gauge(LuaCall& c)
{
    ScriptEnvironment& env = c.environment();
    const int n = c.number(1);
    // No argument resets the bar to 0, and a positive number sets the position. Zero or a negative
    // number sets the range to its negation: Gauge(-100) gives a range of 100 and Gauge(0) a range
    // of 0.
    if (c.count() == 0 || n >= 1) {
        env.setGaugePosition(c.count() == 0 ? 0 : n);
        env.pumpEvents();
    } else {
        env.setGaugeRange(-n);
    }
}

void FilesReviewFunction(LuaCall& c)
{
    // Omitting the third argument means true; when it is given, only the Boolean true keeps it
    // true.
    const bool files = c.count() < 3 || c.boolean(3);
    c.pushText(FilesReview(c.text(1), c.text(2), files));
}

void SuperMatch(LuaCall& c)
{
    const QString text = c.text(1);
    const QString pattern = c.text(2);
    const int mode = c.number(4);
    // Modes 1 and 2 search from the start position in the third argument, with SuperMatchRex or
    // SuperMatchTemplate respectively.
    if (mode == 1 || mode == 2) {
        const qsizetype start = c.integer(3);
        const search::SuperMatchResult found = mode == 1 ? search::SuperMatchRex(text, pattern, start)
                                                         : search::SuperMatchTemplate(text, pattern, start);
        if (!found.error.isEmpty())
            scriptMessage(QStringLiteral("SuperMatch"), found.error, common::MessageKind::Warning);
        // The found text is returned only with a position above 0; otherwise the empty string goes
        // with the position.
        c.pushText(found.position > 0 ? found.text : QString());
        c.pushInteger(found.position);
        return;
    }
    c.pushText(QString());
    // Mode 0 tests the text against the masks and pushes -1 for a match and 0 for none; any other
    // mode pushes the empty string and 0.
    c.pushInteger(mode == 0 && MatchesMasks(text, pattern) ? -1 : 0);
}

std::function<void(qsizetype, qsizetype)> gaugeProgress(ScriptEnvironment& env, bool gauge)
{
    if (!gauge) return {};
    // Captures the environment by reference, so the callback must not outlive the call that made
    // it.
    return [&env](qsizetype done, qsizetype total) {
        env.setGaugeRange(int(total));
        env.setGaugePosition(int(done));
        env.pumpEvents();
    };
}

/// The REX rules of a script applied to a text.
QString filterByRex(ScriptEnvironment& env, const QString& text, const QString& rules, bool gauge)
{
    dictionaries::RexOptions options;
    options.progress = gaugeProgress(env, gauge);
    const QString result = dictionaries::RexFilter(text, dictionaries::SplitRuleLines(rules), options);
    if (gauge) env.setGaugePosition(0);
    return IndentParagraphs(result, env.paragraphIndent());
}

/// The DIC rules of a script applied to a text by the engine the settings choose.
QString filterByDic(ScriptEnvironment& env, const QString& text, const QString& rules, bool gauge)
{
    QStringList dic = dictionaries::SplitRuleLines(rules);
    dictionaries::DicOptions options;
    options.sortRules = env.orderedRules();
    options.progress = gaugeProgress(env, gauge);
    QString result;
    // With the hash algorithm, the whole text goes through Filter at once. Otherwise the text is
    // cut into fragments of the block size, and with ordered rules the rule list is also reordered
    // here.
    if (env.hashAlgorithm()) {
        result = dictionaries::Filter(text, dic, options);
    } else {
        if (env.orderedRules()) dic = OrderedDicRules(dic);
        result = dictionaries::Filter0ForBigText(
            text, dictionaries::FragmentsForFilters(text, env.blockSize()), dic, options);
    }
    if (gauge) env.setGaugePosition(0);
    return IndentParagraphs(result, env.paragraphIndent());
}

/// The IPA to UPS table of the program folder; a missing one ends the run with its message.
phonetics::IpaToUpsTable upsTable(ScriptEnvironment& env)
{
    phonetics::LoadedIpaToUpsTable loaded =
        phonetics::loadIpaToUpsTable(env.programFolder() + QStringLiteral("profiles/ipa2ups.lst"));
    // The ScriptError leaves SuperRepl through callGuarded and ends the run as a program error.
    if (!loaded.error.isEmpty()) throw ScriptError("FileNotFound", loaded.error);
    return std::move(loaded.table);
}

void SuperRepl(LuaCall& c)
{
    ScriptEnvironment& env = c.environment();
    const int mode = c.number(4);
    // The fourth argument picks the operation, and every mode pushes one result; any mode not
    // listed returns the first argument's bytes unchanged.
    switch (mode) {
    case 1:
        c.pushText(filterByRex(env, c.text(1), c.text(2), c.boolean(3)));
        return;
    case 2:
        c.pushText(filterByDic(env, c.text(1), c.text(2), c.boolean(3)));
        return;
    case 3:
        c.pushText(TrimPunctuation(c.text(1)));
        return;
    case 4: {
        // The first voice reads the Russian words, the second the English ones.
        const QStringList voices = c.text(2).split(u'|');
        c.pushText(
            speech::insertMultilingvaMarkup(c.text(1), voices.value(0).trimmed(), voices.value(1).trimmed()));
        return;
    }
    case 5:
        c.pushText(RemoveVoiceMarkers(c.text(1)));
        return;
    case 6:
        // The transcription is pushed as UTF-8 rather than ANSI, and mode 8 in turn reads its IPA
        // input as UTF-8.
        c.pushText(phonetics::TranscribeRuToIpa(c.text(1)), true);
        return;
    case 7:
        c.pushText(phonetics::ipaToUps(phonetics::TranscribeRuToIpa(c.text(1)), upsTable(env)));
        return;
    case 8:
        c.pushText(phonetics::ipaToUps(c.text(1, true), upsTable(env)));
        return;
    case 9:
        c.pushText(readTextFile(forwardSlashes(c.text(1))));
        return;
    case 10:
        // Modes 10 and 11 convert between encodings: 10 takes UTF-8 bytes and returns ANSI text,
        // and 11 takes ANSI text and returns its UTF-8 bytes.
        c.pushText(QString::fromUtf8(c.bytes(1)));
        return;
    case 11:
        c.pushBytes(c.text(1).toUtf8());
        return;
    default:
        c.pushBytes(c.bytes(1));
        return;
    }
}

void SuperSort(LuaCall& c)
{
    notAvailable("SuperSort", "line sorting");
    c.pushText(QString());
}

void OtherUtils(LuaCall& c)
{
    ScriptEnvironment& env = c.environment();
    const QString s = c.text(1);
    // Only the low byte counts, read as signed: 255 and -1 both select -1, and 254 selects -2.
    const auto selector = qint8(c.integer(2) & 0xFF);
    const QStringList fields = s.split(u'|');
    QString result;
    switch (selector) {
    case 0:
        result = env.programFolder();
        // A given subfolder is appended with forward slashes and a closing slash, so "data" gives
        // the program folder plus "data/".
        if (!s.isEmpty()) {
            result += forwardSlashes(s);
            if (!result.endsWith(u'/')) result += u'/';
        }
        break;
    case 1:
        result = env.languageName();
        break;
    case 2:
        result = env.voiceInfo(s);
        break;
    case 3:
        for (const QString& voice : env.voiceList())
            result += voice + QStringLiteral("\r\n");
        break;
    case 4:
        if (const auto state = env.findDialogState())
            result = *state;
        else
            notAvailable("OtherUtils", "the find/replace dialog (selector 4)");
        break;
    case 5:
    case 6:
        notAvailable("OtherUtils", "the script dialog (selectors 5 and 6)");
        break;
    case 7:
        // Restores the snapshot taken before this run ahead of saving, so the saved settings are
        // those from before the run rather than the ones it changed.
        env.RestorePrefs(c.host().snapshot());
        env.saveSettingsAndAskAll();
        break;
    case -1: {
        const int mode = numericField(fields, 2, 1);
        Q_UNUSED(mode); // a started program shows its own windows as it likes
        // The fields are program, parameters and show mode; the call pushes "1" once the program
        // has started and ended, and "0" when it could not start.
        result =
            runProgram(env, field(fields, 0), field(fields, 1)) ? QStringLiteral("1") : QStringLiteral("0");
        break;
    }
    case -2: {
        const int show = numericField(fields, 2, 1);
        // Opens the file in field 0 with the parameters in field 1; the show value is 1 when the
        // third field is missing.
        result = env.shellOpen(forwardSlashes(field(fields, 0)), field(fields, 1), show)
                     ? QStringLiteral("1")
                     : QStringLiteral("0");
        break;
    }
    case -3:
        notAvailable("OtherUtils", "the file navigator (selector -3)");
        break;
    case -4:
        // Returns here so the OEM bytes are pushed as they are, instead of being re-encoded as
        // ANSI text at the end.
        c.pushBytes(common::TextCodec::encodeOem(s));
        return;
    case -5:
        result = common::TextCodec::decodeOem(c.bytes(1));
        break;
    case -7: {
        const QString path = forwardSlashes(s);
        const QByteArray native = QFile::encodeName(path);
        // Gives "1" only when renaming an existing file onto its own name succeeds; a folder or a
        // missing path gives "0".
        result = QFileInfo(path).isFile() && std::rename(native.constData(), native.constData()) == 0
                     ? QStringLiteral("1")
                     : QStringLiteral("0");
        break;
    }
    case -8:
        result = env.saveAsDialog();
        break;
    case -9: {
        bool ok = false;
        // The fields are multiple, title, folder, filter and filter index. Multiple is true only
        // for the exact text "true", a non-numeric index becomes 1, and the chosen names come back
        // joined by "|".
        const int index = field(fields, 4).trimmed().toInt(&ok);
        result = env.openAsDialog(field(fields, 0).trimmed() == QLatin1String("true"), field(fields, 1),
                                  forwardSlashes(field(fields, 2)), field(fields, 3), ok ? index : 1)
                     .join(u'|');
        break;
    }
    default:
        break;
    }
    // Every selector except -4 pushes one text, which is empty for the selectors that do nothing.
    c.pushText(result);
}

void Data(LuaCall& c)
{
    notAvailable("Data", "the script dialog");
    c.pushText(QString());
}

void WNew(LuaCall& c)
{
    // With no arguments, nothing is done and nothing is returned.
    if (c.count() == 0) return;
    // The mode defaults to true, and the fourth argument selects UTF-8 decoding for the text.
    const bool mode = c.count() < 3 || c.boolean(3);
    c.environment().WNew(c.number(1), c.text(2, c.boolean(4)), mode);
}

void WName(LuaCall& c)
{
    c.pushText(c.environment().WName(c.number(1)));
}

void WOpen(LuaCall& c)
{
    c.environment().WOpen(c.number(1), forwardSlashes(c.text(2)), c.boolean(3));
}

void WSave(LuaCall& c)
{
    c.environment().WSave(c.number(1), forwardSlashes(c.text(2)), false);
}

void WGoodText(LuaCall& c)
{
    // Missing arguments default to op 0 and mode 1; an argument that is present but not a number
    // reads as 0.
    const int op = c.count() < 2 ? 0 : c.number(2);
    const int mode = c.count() < 3 ? 1 : c.number(3);
    c.environment().WGoodText(c.number(1), op, mode);
}

void WSuperFilter(LuaCall& c)
{
    // The gauge is shown unless a fourth argument other than the Boolean true is given.
    const bool gauge = c.count() < 4 || c.boolean(4);
    c.environment().WFilter(c.number(1), c.number(2), c.text(3), gauge);
}

void WSuperStat(LuaCall& c)
{
    const bool gauge = c.count() < 5 || c.boolean(5);
    c.environment().WStat(c.number(1), c.number(2), c.number(3), c.text(4), gauge);
}

void WActive(LuaCall& c)
{
    ScriptEnvironment& env = c.environment();
    int before = 0;
    // No argument only reads the active tab, and one argument activates a tab with editing
    // allowed; three or more arguments call WActive(16, false).
    switch (c.count()) {
    case 0:
        before = env.activeTab();
        break;
    case 1:
        before = env.WActive(c.number(1), true);
        break;
    case 2:
        before = env.WActive(c.number(1), c.boolean(2));
        break;
    default:
        before = env.WActive(16, false);
        break;
    }
    // The statistics tab, 16, is reported as 0.
    c.pushInteger(before == 16 ? 0 : before);
}

void WAudio(LuaCall& c)
{
    if (c.count() == 0) return;
    // A missing folder is passed as "?" and a missing split flag as -1.
    const QString folder = c.count() < 2 ? QStringLiteral("?") : forwardSlashes(c.text(2));
    const int split = c.count() < 3 ? -1 : (c.boolean(3) ? 1 : 0);
    c.pushBoolean(c.environment().WAudio(c.number(1), folder, split));
}

void WAppend(LuaCall& c)
{
    c.environment().WAdd(c.number(1), c.number(2), c.text(3));
}

void WText(LuaCall& c)
{
    c.pushText(c.environment().WText(c.number(1)), c.boolean(2));
}

void WSel(LuaCall& c)
{
    const int pos = c.count() < 2 ? -1 : c.number(2);
    const int len = c.count() < 3 ? 0 : c.number(3);
    const auto [res, length] = c.environment().WSel(c.number(1), pos, len);
    c.pushInteger(res);
    c.pushInteger(length);
}

void WSetSelText(LuaCall& c)
{
    const bool utf8 = c.boolean(3);
    // The bytes are read before the first push empties the stack.
    const QByteArray given = c.bytes(2);
    const QString replacement = c.count() < 2 ? NoChange : c.text(2, utf8);
    const auto selected = c.environment().WSetSelText(
        c.number(1), replacement == NoChange ? std::nullopt : std::optional(replacement));
    // A tab not in use gives the empty string, and a plain read returns the selected text in the
    // requested encoding; with a replacement, the given bytes are returned as they came.
    if (!selected)
        c.pushText(QString());
    else if (replacement == NoChange)
        c.pushText(*selected, utf8);
    else
        c.pushBytes(given);
}

void WSpeak(LuaCall& c)
{
    c.environment().WSpeak(c.number(1), c.boolean(2));
}

void Clipboard(LuaCall& c)
{
    ScriptEnvironment& env = c.environment();
    // The previous text is read first, so the call returns it even when it also sets a new one.
    const QString before = env.clipboardText();
    if (c.count() >= 1) env.setClipboardText(c.text(1));
    c.pushText(before);
}

void PlsToDic(LuaCall&)
{
    notAvailable("PlsToDic", "PLS lexicon conversion");
}

void Grafica(LuaCall&)
{
    notAvailable("Grafica", "the infographics window");
}

void ExecPy(LuaCall& c)
{
    c.environment().execPython(c.text(1));
}

struct Entry
{
    const char* name;
    lua_CFunction function;
};

const Entry Library[] = {
    {"MsgDlg", entry<MsgDlg>},
    {"Folders", entry<Folders>},
    {"InputBox", entry<InputBox>},
    {"Gauge", entry<Gauge>},
    {"FilesReview", entry<FilesReviewFunction>},
    {"SuperMatch", entry<SuperMatch>},
    {"SuperRepl", entry<SuperRepl>},
    {"SuperSort", entry<SuperSort>},
    {"OtherUtils", entry<OtherUtils>},
    {"Data", entry<Data>},
    {"WNew", entry<WNew>},
    {"WName", entry<WName>},
    {"WOpen", entry<WOpen>},
    {"WSave", entry<WSave>},
    {"WGoodText", entry<WGoodText>},
    {"WSuperFilter", entry<WSuperFilter>},
    {"WSuperStat", entry<WSuperStat>},
    {"WActive", entry<WActive>},
    {"WAudio", entry<WAudio>},
    {"WAppend", entry<WAppend>},
    {"WText", entry<WText>},
    {"WSel", entry<WSel>},
    {"WSetSelText", entry<WSetSelText>},
    {"WSpeak", entry<WSpeak>},
    {"Clipboard", entry<Clipboard>},
    {"PlsToDic", entry<PlsToDic>},
    {"Grafica", entry<Grafica>},
    {"ExecPy", entry<ExecPy>},
};

} // namespace

void registerLuaLibrary(lua_State* L)
{
    // print is replaced before the library is installed, so Lua's standard print no longer writes
    // to standard output.
    lua_register(L, "print", print);
    for (const Entry& e : Library)
        lua_register(L, e.name, e.function);
}

QStringList luaLibraryNames()
{
    QStringList names;
    for (const Entry& e : Library)
        names << QString::fromLatin1(e.name);
    return names;
}

} // namespace vocitor::scripting
