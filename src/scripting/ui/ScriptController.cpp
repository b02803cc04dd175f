/*
 * Connects the main window's script commands and the command-line auto script to a ScriptHost, and
 * acts as that host's ScriptEnvironment, answering its calls from the window, the settings, the
 * voice session and a WindowOperations helper. The constructor registers the command handlers and
 * installs a runner for Lua searches; the destructor removes that runner. A command starts a run
 * only while the host's depth is zero. The auto script is read when a single-shot timer fires, and
 * it may close the program afterwards. Tab calls are passed on to WindowOperations, while speech,
 * document and search calls go to the workbench services when they exist and are otherwise
 * reported as not available.
 */
#include "scripting/ui/ScriptController.h"

#include "common/Interaction.h"
#include "common/PrefsSnapshot.h"
#include "common/RawEditorText.h"
#include "common/TextCodec.h"
#include "dictionaries/DictionaryFolder.h"
#include "i18n/FormatMsg.h"
#include "i18n/Messages.h"
#include "scripting/NotAvailable.h"
#include "scripting/ScriptText.h"
#include "scripting/ui/WindowOperations.h"
#include "search/LuaSearch.h"
#include "speech/SpeechEngine.h"
#include "speech/VoiceParams.h"
#include "speech/VoiceSession.h"
#include "workbench/MainView.h"
#include "workbench/SettingsService.h"
#include "workbench/TabLogic.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QSpinBox>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>

#include <cstdio>

using vocitor::workbench::StatisticsTab;
using vocitor::workbench::TabCount;
using vocitor::workbench::tabLabel;

namespace vocitor::scripting {

using i18n::msg;

namespace {

/// The snapshot's own key for the custom encoder slot that `MsgDlg` kind 10 writes.
const QString CustomEncoderKey = QStringLiteral("Custom_Encoder=");

// Reads the whole file and decodes it with the program's own text decoding. Returns false, and
// leaves text untouched, when the file cannot be opened for reading.
bool readScript(const QString& path, QString* text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    *text = common::TextCodec::decodeOwnFile(file.readAll()).text;
    return true;
}

// Shows a warning under the script title and passes the message key along with the text.
void scriptBox(const QString& key, const QString& text)
{
    common::Interaction::instance().message(key, text, common::MessageKind::Warning,
                                            common::Interaction::scriptTitle());
}

// Parses the trimmed text as an int and gives fallback when it is not a whole number: " 42 " gives
// 42, while "4x" gives fallback.
int numberOr(const QString& text, int fallback)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

} // namespace

// m_host is built with this object as its environment, so every call a running script makes back
// into the window comes through the overrides below. m_windows gets the form's widget as its Qt
// parent, and the timer gets this controller as its parent.
ScriptController::ScriptController(workbench::MainView& form, workbench::SettingsService& settings)
    : QObject(form.widget()), m_form(form), m_settings(settings),
      m_windows(new WindowOperations(form, settings.prefs())), m_host(*this), m_autoTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("ScriptController"));
    m_autoTimer->setObjectName(QStringLiteral("TimerAutoScript"));
    // A 100 ms single-shot timer makes the run wait for the event loop, so startAutoScript returns
    // before the script starts.
    m_autoTimer->setInterval(100);
    m_autoTimer->setSingleShot(true);
    connect(m_autoTimer, &QTimer::timeout, this, &ScriptController::TimerAutoScriptTimer);

    m_form.workbench().commands.setHandler(QStringLiteral("AArgoDebug"), [this] { AArgoDebugExecute(); });
    m_form.workbench().commands.setHandler(QStringLiteral("AArgoRun"), [this] { AArgoRunExecute(); });
    // Registers fifteen slot commands, AArgoDef1 to AArgoDefF. The character at position i-1 names
    // the command, and i (1 to 15) is the slot passed to ArgoDef, so AArgoDefA runs slot 10.
    const QString slotNames = QStringLiteral("123456789ABCDEF");
    for (int i = 1; i <= slotNames.size(); ++i)
        m_form.workbench().commands.setHandler(QStringLiteral("AArgoDef") + slotNames.at(i - 1), [this, i] {
            if (idle()) m_host.ArgoDef(i);
        });
    // Lua searches run their chunk through the same host with no chunk name. The destructor clears
    // this runner because the lambda captures this.
    search::LuaSearch::setRunner([this](const QString& chunk) { return m_host.Argot(chunk, QString()); });
}

ScriptController::~ScriptController()
{
    search::LuaSearch::setRunner({});
}

void ScriptController::AArgoDebugExecute()
{
    if (!idle()) return;
    // Runs the active tab's raw editor text, so unsaved edits are what runs. The chunk is named by
    // the file name of that tab, without its folder.
    const int n = m_form.activeNumber();
    m_host.Argot(common::rawEditorText(*m_form.editor(n)->document()),
                 QFileInfo(m_form.workspace().FNames[n]).fileName());
}

void ScriptController::AArgoRunExecute()
{
    if (!idle()) return;
    // The dialog starts in the program's _Tests_ folder when it exists, and otherwise in the
    // program folder.
    QString folder = m_form.StartDir() + QStringLiteral("_Tests_");
    if (!QFileInfo(folder).isDir()) folder = m_form.StartDir();
    const QStringList chosen = common::Interaction::instance().openFileNames(
        QStringLiteral("Msg_ODTitleR"), msg(u"Msg_ODTitleR"), folder,
        QStringLiteral("Lua, Python|*.lua;*.py;*.pyw"), false);
    // An empty list ends the call; otherwise only the first name is used.
    if (chosen.isEmpty()) return;
    const QString file = chosen.first();
    const QString extension = QFileInfo(file).suffix().toLower();
    // The extension picks the host: .lua runs, .py and .pyw are reported as not available, and any
    // other extension is ignored. A Lua file that cannot be opened is skipped without a message.
    if (extension == QLatin1String("lua")) {
        QString text;
        if (readScript(file, &text)) m_host.Argot(text, QFileInfo(file).fileName());
    } else if (extension == QLatin1String("py") || extension == QLatin1String("pyw")) {
        scripting::notAvailable("AArgoRun", "the Python host");
    }
}

void ScriptController::startAutoScript(const QString& file)
{
    if (file.isEmpty()) return;
    // A relative name is looked for in the current folder first, then in the program folder.
    QString path = scripting::forwardSlashes(file);
    if (QDir::isRelativePath(path) && !QFileInfo::exists(path)) path = m_form.StartDir() + path;
    // The path is stored absolute, so a change of the current folder before the timer fires does
    // not change which file is read.
    m_autoScriptFile = QFileInfo(path).absoluteFilePath();
    m_autoTimer->start();
}

void ScriptController::TimerAutoScriptTimer()
{
    m_autoTimer->stop();
    QString text;
    // A file that cannot be read becomes a warning naming the absolute path and no run. The
    // QuitAuto close below still follows.
    if (readScript(m_autoScriptFile, &text))
        m_host.Argot(text, QString());
    else
        scriptBox(QStringLiteral("Msg_NoFile"), i18n::formatMsg(msg(u"Msg_NoFile"), {m_autoScriptFile}));
    // Only this top-level run closes the program; runs started by the script itself never do.
    if (m_form.runState().QuitAuto) closeUnattended();
}

void ScriptController::closeUnattended()
{
    QStringList unsaved;
    // Collects tabs from 1 up to TabCount - 1 that are below NTS and carry either the workspace
    // mark or the editor's own modified flag.
    for (int n = 1; n < TabCount; ++n)
        if (n < m_form.workspace().NTS &&
            (m_form.workspace().Modi[n] || m_form.editor(n)->document()->isModified()))
            unsaved << tabLabel(n);
    // Unsaved tabs are only named on stderr; nothing is asked and nothing is saved.
    if (!unsaved.isEmpty())
        std::fprintf(stderr,
                     "Vocitor: closing after the auto script; unsaved changes in tabs %s are discarded\n",
                     qPrintable(unsaved.join(QStringLiteral(", "))));
    // QuitUnattended is set before closeWindow runs. The application quits only when closeWindow
    // returns true.
    m_form.runState().QuitUnattended = true;
    if (m_form.closeWindow()) QCoreApplication::quit();
}

// --- the run -------------------------------------------------------------------------------------------

QString ScriptController::programFolder() const
{
    return m_form.StartDir();
}

std::atomic_bool& ScriptController::stopFlag()
{
    // This is the run state's Basta flag, the same flag WindowOperations::changedText hands to a
    // dictionary change as its stop flag.
    return m_form.runState().Basta;
}

QString ScriptController::dictionarySet() const
{
    // Empty when no voice session has been set.
    return m_voiceSession ? m_voiceSession->dictionarySet() : QString();
}

QString ScriptController::StorePrefs()
{
    const common::Prefs& prefs = m_settings.prefs();
    // Appends one CRLF-separated line, Custom_Encoder= followed by the first custom encoder, to
    // the common snapshot. RestorePrefs reads that line back.
    return common::StorePrefs(prefs, dictionarySet()) + QStringLiteral("\r\n") + CustomEncoderKey +
           prefs.CustomAudioEnc[0];
}

void ScriptController::RestorePrefs(const QString& snapshot)
{
    common::Prefs& prefs = m_settings.prefs();
    QString set = dictionarySet();
    // common::RestorePrefs may change the dictionary set through set, which is then handed to the
    // voice session; without a session the value is dropped.
    common::RestorePrefs(snapshot, prefs, set);
    if (m_voiceSession) m_voiceSession->replaceDictionarySet(set);
    // The extra line is found by its prefix. When several such lines appear the last one wins, and
    // a snapshot without it leaves the encoder as it was.
    for (QStringView line : QStringView(snapshot).split(QStringLiteral("\r\n")))
        if (line.startsWith(CustomEncoderKey))
            prefs.CustomAudioEnc[0] = line.sliced(CustomEncoderKey.size()).toString();
    m_form.StatusExecute();
}

void ScriptController::applySettingsText(const QString& text)
{
    common::Prefs& prefs = m_settings.prefs();
    // Reads one key=value per line, with LF or CRLF endings. Lines without '=' and unknown keys
    // are skipped, and the value is everything after the first '='.
    for (QStringView line : QStringView(text).split(u'\n')) {
        if (line.endsWith(u'\r')) line.chop(1);
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0) continue;
        const QString key = line.first(eq).toString();
        const QString value = line.sliced(eq + 1).toString();
        // A flag is on only for the exact value -1: "Notes_Auto=-1" turns it on, while
        // "Notes_Auto=1" or "Notes_Auto=true" turns it off.
        const bool on = value == QLatin1String("-1");
        if (key == QLatin1String("Encoder_Param")) {
            prefs.CustomAudioEnc[0] = value;
            // An empty encoder sets AudioConverter to 0. Any other value sets it to 5 and splits
            // the program, parameters and audio type out of the value.
            if (value.isEmpty()) {
                prefs.AudioConverter = 0;
            } else {
                prefs.AudioConverter = 5;
                const common::EncoderParts parts = common::splitEncoder(value);
                prefs.Encoder = parts.program;
                prefs.AllPar = parts.params;
                prefs.AudioType = parts.type;
            }
        } else if (key == QLatin1String("Literary_Auto")) {
            prefs.AutoLitText = on;
        } else if (key == QLatin1String("Notes_Auto")) {
            prefs.AutoInsertNotes = on;
        } else if (key == QLatin1String("Notes_Ask")) {
            prefs.AskForInsertNotes = on;
        } else if (key == QLatin1String("Eureka_Auto")) {
            prefs.Evrika = on;
        } else if (key == QLatin1String("Reading_OrderedRules")) {
            prefs.DicRO = on;
        } else if (key == QLatin1String("Reading_HashAlgorithm")) {
            prefs.HashAlgorithm = on;
        } else if (key == QLatin1String("Reading_Multilingva")) {
            prefs.Multilingva = on;
        } else if (key == QLatin1String("Dictionary_Auto")) {
            // On: the set of the voice in force; off: none.
            if (m_voiceSession)
                m_voiceSession->replaceDictionarySet(
                    on ? m_voiceSession->voiceSets().setFor(m_voiceSession->voiceName()) : QString());
        } else if (key == QLatin1String("File_Encoding")) {
            // A non-number falls back to 1 for File_Encoding and to 10000 for Reading_BlockSize; a
            // number is stored as it stands.
            prefs.DefaultEncodingNumber = numberOr(value, 1);
        } else if (key == QLatin1String("Reading_BlockSize")) {
            prefs.BytesInFrag = numberOr(value, 10000);
        }
    }
}

void ScriptController::showReport(const QString& text)
{
    m_form.showReport(text);
}

void ScriptController::refreshActiveTab()
{
    m_form.PageControl1Change();
}

void ScriptController::saveSettingsAndAskAll()
{
    m_settings.SavePrefs();
    m_form.askSaveAll();
}

// --- small services ------------------------------------------------------------------------------------

void ScriptController::pumpEvents()
{
    QCoreApplication::processEvents();
}

void ScriptController::setStatusText(const QString& text)
{
    // Script status text goes to status panel 4.
    m_form.setStatusPanelText(4, text);
}

void ScriptController::setGaugeRange(int maximum)
{
    workbench::RunState& run = m_form.runState();
    // Only the maximum changes; the current position is kept.
    run.setProgress(run.progressValue(), maximum);
}

void ScriptController::setGaugePosition(int position)
{
    workbench::RunState& run = m_form.runState();
    // Only the position changes; the maximum is kept.
    run.setProgress(position, run.progressMaximum());
}

void ScriptController::playCompleteSound()
{
    // Does nothing when there is no speech service.
    if (workbench::SpeechService* speech = m_form.workbench().speech) speech->playCompletionSound();
}

void ScriptController::setVoiceFromString(const QString& voice)
{
    if (m_voiceSession)
        m_voiceSession->setVoiceFromStr(voice);
    else
        scripting::notAvailable("MsgDlg", "voice selection (kind 5)");
}

QString ScriptController::languageName() const
{
    return m_settings.prefs().BasicLang;
}

QString ScriptController::voiceInfo(const QString& shortName)
{
    // The reply is four fields joined by U+0003: the voice found for shortName (searched with the
    // current voice name), the rate, the pitch and the volume. A session without an engine reports
    // MaxVolume.
    const QChar separator(0x0003);
    if (m_voiceSession) {
        const speech::SpeechEngine* engine = m_voiceSession->engine();
        return m_voiceSession->findVoice(shortName, m_voiceSession->voiceName()) + separator +
               QString::number(m_voiceSession->rate()) + separator +
               QString::number(m_voiceSession->pitch()) + separator +
               QString::number(engine ? engine->volume() : speech::SpeechEngine::MaxVolume);
    }
    // No voices: the voice toolbar is empty and at its defaults.
    return speech::FindVoice({}, shortName, QString()) + separator + QStringLiteral("0") + separator +
           QStringLiteral("0") + separator + QString::number(speech::SpeechEngine::MaxVolume);
}

QStringList ScriptController::voiceList() const
{
    return m_voiceSession ? m_voiceSession->voiceNames() : QStringList();
}

std::optional<QString> ScriptController::findDialogState()
{
    if (auto* search = m_form.workbench().search) return search->findDialogState();
    return std::nullopt;
}

bool ScriptController::shellOpen(const QString& file, const QString& parameters, int show)
{
    Q_UNUSED(parameters); // the desktop opens a file by its type, with no parameters or window mode
    Q_UNUSED(show);
    // A relative name resolves against the current folder, and a bare name is taken as a local
    // file. Returns false when the name makes no valid URL or the desktop cannot open it.
    const QUrl url = QUrl::fromUserInput(file, QDir::currentPath(), QUrl::AssumeLocalFile);
    return url.isValid() && QDesktopServices::openUrl(url);
}

std::optional<QString> ScriptController::chooseFolder(const QString& title, const QString& start,
                                                      bool newFolderButton)
{
    Q_UNUSED(newFolderButton); // the folder dialog always offers it
    return common::Interaction::instance().folder(QStringLiteral("Folders"), title, start);
}

QString ScriptController::saveAsDialog()
{
    // Without a document service the dialog is reported as not available and an empty name is
    // returned.
    if (auto* documents = m_form.workbench().documents) return documents->_SaveAs();
    scripting::notAvailable("OtherUtils", "the save dialog (selector -8)");
    return {};
}

QStringList ScriptController::openAsDialog(bool multiple, const QString& title, const QString& folder,
                                           const QString& filter, int filterIndex)
{
    workbench::DocumentService* documents = m_form.workbench().documents;
    if (!documents) {
        scripting::notAvailable("OtherUtils", "the open dialog (selector -9)");
        return {};
    }
    const QString names = documents->_OpenAs(multiple, title, folder, filter, filterIndex);
    // The service joins the chosen names with '|'. An empty reply is checked first because
    // splitting an empty string would give one empty name.
    return names.isEmpty() ? QStringList() : names.split(u'|');
}

QString ScriptController::clipboardText()
{
    return QGuiApplication::clipboard()->text();
}

void ScriptController::setClipboardText(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

int ScriptController::paragraphIndent() const
{
    return m_settings.prefs().ParagChangeText;
}

bool ScriptController::hashAlgorithm() const
{
    return m_settings.prefs().HashAlgorithm;
}

bool ScriptController::orderedRules() const
{
    return m_settings.prefs().DicRO;
}

int ScriptController::blockSize() const
{
    return m_settings.prefs().BytesInFrag;
}

void ScriptController::execPython(const QString& source)
{
    Q_UNUSED(source);
    scripting::notAvailable("ExecPy", "the Python host");
}

// --- the tabs ------------------------------------------------------------------------------------------

void ScriptController::WNew(int i, const QString& text, bool mode)
{
    // Each tab call goes unchanged to WindowOperations, which maps the script's tab number itself.
    m_windows->WNew(i, text, mode);
}

void ScriptController::WAdd(int i, int j, const QString& separator)
{
    m_windows->WAdd(i, j, separator);
}

void ScriptController::WOpen(int i, const QString& fileName, bool picimp)
{
    m_windows->WOpen(i, fileName, picimp);
}

void ScriptController::WSave(int i, const QString& fileName, bool picimp)
{
    m_windows->WSave(i, fileName, picimp);
}

QString ScriptController::WName(int i) const
{
    return m_windows->WName(i);
}

std::pair<int, int> ScriptController::WSel(int i, int pos, int len)
{
    return m_windows->WSel(i, pos, len);
}

std::optional<QString> ScriptController::WSetSelText(int i, const std::optional<QString>& replacement)
{
    return m_windows->WSetSelText(i, replacement);
}

void ScriptController::WFilter(int i, int j, const QString& dname, bool gauger)
{
    m_windows->WFilter(i, j, dname, gauger);
}

void ScriptController::WStat(int i, int j, int k, const QString& dname, bool gauger)
{
    m_windows->WStat(i, j, k, dname, gauger);
}

int ScriptController::WActive(int i, bool canedit)
{
    return m_windows->WActive(i, canedit);
}

int ScriptController::activeTab() const
{
    // Reports the active number as the form gives it, without mapping.
    return m_form.activeNumber();
}

QString ScriptController::WText(int i) const
{
    return m_windows->WText(i);
}

void ScriptController::WSpeak(int i, bool wait)
{
    // Reading aloud needs the speech service; without it the call is reported as not available.
    if (workbench::SpeechService* speech = m_form.workbench().speech)
        speech->WSpeak(i, wait);
    else
        scripting::notAvailable("WSpeak", "reading aloud");
}

bool ScriptController::WAudio(int i, const QString& folder, int split)
{
    // Without a speech service WAudio is reported as not available and returns false.
    if (workbench::SpeechService* speech = m_form.workbench().speech) return speech->WAudio(i, folder, split);
    scripting::notAvailable("WAudio", "audio recording");
    return false;
}

void ScriptController::WGoodText(int i, int op, int mode)
{
    Q_UNUSED(i);
    Q_UNUSED(mode);
    // Ops 0, 1 and 2 are each reported as not available; any other op does nothing, and i and mode
    // are ignored.
    switch (op) {
    case 0:
        scripting::notAvailable("WGoodText", "literary formatting (op 0)");
        break;
    case 1:
        scripting::notAvailable("WGoodText", "notes insertion (op 1)");
        break;
    case 2:
        scripting::notAvailable("WGoodText", "line sorting (op 2)");
        break;
    default:
        break;
    }
}

} // namespace vocitor::scripting
