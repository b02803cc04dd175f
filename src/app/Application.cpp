#include "app/Application.h"

#include "app/Assembly.h"
#include "app/HotKeyBinding.h"
#include "app/QtTranslations.h"
#include "app/SecondaryWindows.h"
#include "app/SettingsController.h"
#include "app/SingleInstance.h"
#include "app/TForm1.h"
#include "app/TaskbarProgress.h"
#include "app/core/CommandLine.h"
#include "app/core/ProgramFolder.h"
#include "common/IniFile.h"
#include "common/Interaction.h"
#include "common/TempFiles.h"
#include "common/ui/MakeInteraction.h"
#include "scripting/ui/ScriptController.h"
#include "speech/ui/ReadingController.h"
#include "speech/ui/RecordingController.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextEdit>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <memory>

namespace vocitor::app {

namespace {

/// An argument names a document when it is an existing file: relative names are taken from the
/// current folder first, then from the program folder.
QString resolveDocument(const QString& argument, const QString& startDir)
{
    for (const QString& candidate : {argument, QDir(startDir).filePath(argument)}) {
        const QFileInfo info(candidate);
        if (info.isFile()) return info.absoluteFilePath();
        if (QDir::isAbsolutePath(argument)) break;
    }
    return {};
}

bool printOnly(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--version")) {
            std::printf("Vocitor %s\n", VOCITOR_VERSION);
            return true;
        }
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            std::fputs(commandLineHelp().toUtf8().constData(), stdout);
            return true;
        }
    }
    return false;
}

} // namespace

int runApplication(int argc, char** argv)
{
    // --help and --version need no display.
    if (printOnly(argc, argv)) return 0;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vocitor"));
    QApplication::setApplicationVersion(QStringLiteral(VOCITOR_VERSION));

    const QString startDir = resolveStartDir(QCoreApplication::applicationDirPath());
    seedProgramFolder(startDir, defaultsDir(QCoreApplication::applicationDirPath()));
    const QString cfgPath = startDir + QStringLiteral("$.cfg");

    common::IniFile cfg;
    cfg.load(cfgPath);
    const bool forbidRunSeveral = cfg.readBool(u"Others", u"ForbidRunSeveral", true);
    installQtTranslations(cfg.value(u"Others", u"Language", QStringLiteral("Russian")));

    const CommandLine cl = parseCommandLine(
        app.arguments().mid(1), [&](const QString& argument) { return resolveDocument(argument, startDir); });
    // Unattended work always runs in its own copy; anything else goes to a running copy.
    if (forbidRunSeveral && !cl.hasWorkSwitches() && SingleInstance::handOver(startDir, cl.document, 1500))
        return 0;

    common::Interaction::setInstance(common::makeInteraction());
    // Only a copy the user works in takes the documents of later starts: a copy started for work may
    // be hidden, and quits when its work ends.
    SingleInstance instance;
    if (forbidRunSeveral && !cl.hasWorkSwitches()) instance.listen(startDir);

    std::unique_ptr<QWidget> splash(createSplash());
    if (!cl.startMinimized && QGuiApplication::platformName() != QLatin1String("offscreen")) splash->show();

    Assembly assembly(startDir, cfgPath);
    TForm1& form = assembly.form;
    form.runState().QuitAuto = cl.quitAuto;
    splash.reset();

    assembly.hotKeys->apply(form.workbench().prefs);
    TaskbarProgress taskbar;
    QObject::connect(&form, &TForm1::progressChanged, &taskbar,
                     [&taskbar](int percent) { taskbar.SetTaskbarProgressValue(percent, 100); });
    QObject::connect(&instance, &SingleInstance::fileReceived, &form, &TForm1::openFromOtherCopy);

    form.restoreStartupTabs();
    if (!cl.document.isEmpty()) form.openFromOtherCopy(cl.document);
    form.PageControl1Change();

    if (cl.startMinimized)
        form.showMinimized();
    else if (form.workbench().prefs.Maximized)
        form.showMaximized();
    else
        form.show();
    // Keys typed at once go to the text.
    form.RichEdit()->setFocus();

    assembly.scripts->startAutoScript(cl.autoScriptFile);
    if (cl.autoScriptFile.isEmpty()) {
        if (cl.startReading) assembly.reading->ASpeakExecute();
        if (cl.startClipboardReading) assembly.reading->ACBSpeakExecute();
        // With nothing to read, the work "/q" waits for is already over.
        if (cl.quitAuto && (cl.startReading || cl.startClipboardReading) && !form.runState().Speak)
            QTimer::singleShot(0, &form, &QWidget::close);
        if (cl.startRecording)
            QTimer::singleShot(0, assembly.recorder, &speech::RecordingController::startFromCommandLine);
    }
    int rc = app.exec();
    if (rc == 0) rc = assembly.recorder->exitCode();
    // Exit work: the hot keys go back to the system, the settings are saved while that is
    // allowed, and this run's own temporary files are deleted.
    assembly.hotKeys->unregisterAll();
    assembly.settings->SavePrefs();
    common::TempFiles::removeOwn();
    return rc;
}

} // namespace vocitor::app
