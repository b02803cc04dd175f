/*
 * Reads the argument list in one pass into a CommandLine value. Two-character slash switches set
 * flags, "/a" consumes the next argument as a script path, the first argument may become the
 * document, and the rest lands in ignored. The reading and recording flags are settled only after
 * the loop, once it is known whether a document was found.
 */
#include "app/core/CommandLine.h"

namespace vocitor::app {

namespace {

// True only for exactly two characters, a slash and then the letter in either case: "/R" and "/r"
// match 'r', but "/rx" and "/home" do not. Only the argument is lowered, so the letter must be
// passed in lower case.
bool isSwitch(const QString& argument, QChar letter)
{
    return argument.size() == 2 && argument.at(0) == u'/' && argument.at(1).toLower() == letter;
}

} // namespace

CommandLine parseCommandLine(const QStringList& arguments,
                             const std::function<QString(const QString&)>& resolveFile)
{
    CommandLine cl;
    bool reading = false;
    bool recording = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        // "/m" is left out of this list, so a minimised start on its own still counts as a start
        // without work switches.
        for (QChar letter : {u'r', u's', u'c', u'a', u'q'})
            cl.workSwitchGiven = cl.workSwitchGiven || isSwitch(a, letter);
        if (isSwitch(a, u'r')) {
            reading = true;
        } else if (isSwitch(a, u's')) {
            recording = true;
        } else if (isSwitch(a, u'c')) {
            cl.startClipboardReading = true;
        } else if (isSwitch(a, u'm')) {
            cl.startMinimized = true;
        } else if (isSwitch(a, u'q')) {
            cl.quitAuto = true;
        } else if (isSwitch(a, u'a')) {
            // When "/a" is the last argument no path is read, yet workSwitchGiven stays true.
            if (i + 1 < arguments.size()) {
                QString path = arguments.at(++i);
                // Quotes are removed wherever they stand and the ends are trimmed: the argument `"
                // a.lua"` gives a.lua.
                path.remove(u'"');
                cl.autoScriptFile = path.trimmed();
            }
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            cl.showHelp = true;
        } else if (a == QLatin1String("--version")) {
            cl.showVersion = true;
        } else if (i == 0 && !a.isEmpty()) {
            cl.document = resolveFile(a);
            if (cl.document.isEmpty()) cl.ignored << a;
        } else {
            cl.ignored << a;
        }
    }
    // Reading and recording start only together with a document; "/r" wins over "/s".
    if (!cl.document.isEmpty()) {
        cl.startReading = reading;
        cl.startRecording = !reading && recording;
    }
    return cl;
}

// A fixed text whose switch list covers the same switches parseCommandLine handles.
QString commandLineHelp()
{
    return QStringLiteral(
        "Usage: vocitor [FILE] [/r | /s] [/c] [/m] [/q] [/a SCRIPT]\n"
        "\n"
        "  FILE       open this document (the first argument)\n"
        "  /r         read the document aloud\n"
        "  /s         record the document to an audio file\n"
        "  /c         read the clipboard aloud\n"
        "  /m         start minimised\n"
        "  /q         quit when the started work ends\n"
        "  /a SCRIPT  run a Lua script after start\n"
        "  --help     show this text\n"
        "  --version  show the version\n"
        "\n"
        "Environment: VOCITOR_HOME chooses the program folder (settings, dictionaries, profiles);\n"
        "VOCITOR_ANSWERS names a file of answers to the program's questions for unattended runs.\n");
}

} // namespace vocitor::app
