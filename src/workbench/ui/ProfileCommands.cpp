/*
 * Carries out the three profile commands bound on the workbench command registry. Saving writes
 * the settings in force, copies this run's settings from the service, asks for a name and an
 * encoding, and saves the copy into the profiles folder under the start folder. Loading checks
 * that the chosen file reads as settings text, writes the recent list, and has the settings file
 * install the bytes, followed by a restart notice. Going back to the standard settings is left
 * wholly to the settings service.
 */
#include "workbench/ui/ProfileCommands.h"

#include "common/Interaction.h"
#include "common/PrefsFile.h"
#include "i18n/FormatMsg.h"
#include "i18n/Messages.h"
#include "workbench/MainView.h"
#include "workbench/ProfileFiles.h"
#include "workbench/SettingsService.h"
#include "workbench/ui/RecentMenu.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

namespace vocitor::workbench::ui {

using common::Interaction;
using i18n::msg;

namespace {

// The error text follows the Msg_CannotCreate message after a space; an empty error leaves just
// the message.
void cannotWrite(const QString& error)
{
    Interaction::instance().message(QStringLiteral("Msg_CannotCreate"),
                                    msg(u"Msg_CannotCreate") + u' ' + error, common::MessageKind::Error);
}

} // namespace

ProfileCommands::ProfileCommands(MainView& form, SettingsService& settings, RecentMenu& recent)
    : QObject(form.widget()), m_form(form), m_settings(settings), m_recent(recent)
{
    CommandRegistry& commands = m_form.workbench().commands;
    commands.setHandler(QStringLiteral("AProfileSave"), [this] { AProfileSaveExecute(); });
    commands.setHandler(QStringLiteral("AProfileLoad"), [this] { AProfileLoadExecute(); });
    commands.setHandler(QStringLiteral("AProfileDefault"), [this] { AProfileDefaultExecute(); });
}

QString ProfileCommands::profilesFolder() const
{
    return QDir(m_form.StartDir()).filePath(QStringLiteral("profiles"));
}

void ProfileCommands::AProfileSaveExecute()
{
    m_settings.SavePrefs();
    // The settings of this run, also when the settings file is not written any more (a profile waits for the
    // next start, or the standard settings were asked for).
    common::IniFile profile = m_settings.currentSettings();
    // Numbers 1 to 4 map straight onto Encoding; any other number, such as 0 or 7, falls back to
    // Ansi. The save dialog may change the encoding through the pointer.
    const int stored = m_settings.prefs().DefaultEncodingNumber;
    common::Encoding encoding =
        stored >= 1 && stored <= 4 ? common::Encoding(stored) : common::Encoding::Ansi;
    const QString folder = profilesFolder();
    const std::optional<QString> chosen = Interaction::instance().saveFileName(
        QStringLiteral("profile"), msg(u"Msg_ODTitleSavePrf"),
        QDir(folder).filePath(ProfileFiles::suggestedName(QDateTime::currentDateTime())),
        msg(u"Msg_ODFilterPrf"), &encoding);
    // Cancel or a name of blanks ends the command with nothing written.
    if (!chosen || chosen->trimmed().isEmpty()) return;
    // A relative name is taken inside the profiles folder and an absolute one stays as it is; the
    // extension is added before the existence check, so the question is about the file that will
    // really be written.
    const QString path = ProfileFiles::withProfileExtension(QDir(folder).absoluteFilePath(*chosen));
    if (QFileInfo::exists(path)) {
        const QString question = i18n::formatMsg(msg(u"Msg_Overwrite"), {QFileInfo(path).fileName()});
        // No is the default, so anything but an explicit Yes keeps the existing file.
        if (Interaction::instance().question(QStringLiteral("Msg_Overwrite"), question,
                                             common::Button::Yes | common::Button::No,
                                             common::Button::No) != common::Button::Yes)
            return;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    profile.setEncoding(encoding, encoding != common::Encoding::Ansi);
    QString error;
    if (!profile.save(path, &error)) cannotWrite(error);
}

void ProfileCommands::AProfileLoadExecute()
{
    const QStringList files =
        Interaction::instance().openFileNames(QStringLiteral("profile"), msg(u"Msg_ODTitleLoadPrf"),
                                              profilesFolder(), msg(u"Msg_ODFilterPrf"), false);
    // Cancel gives an empty list; of several files, only the first is used.
    if (files.isEmpty()) return;
    const QString path = files.first();
    QFile file(path);
    // An unreadable file changes nothing; the system's reason follows the message on its own line.
    if (!file.open(QIODevice::ReadOnly)) {
        Interaction::instance().message(QStringLiteral("Msg_NotProfile"),
                                        i18n::formatMsg(msg(u"Msg_NotProfile"), {path}) + u'\n' +
                                            file.errorString(),
                                        common::MessageKind::Error);
        return;
    }
    const QByteArray bytes = file.readAll();
    if (!ProfileFiles::isSettingsText(bytes)) {
        // A wrong choice in the dialog must not cost the settings.
        Interaction::instance().message(QStringLiteral("Msg_NotProfile"),
                                        i18n::formatMsg(msg(u"Msg_NotProfile"), {path}),
                                        common::MessageKind::Warning);
        return;
    }
    // The recent list is written even when the install below then fails.
    m_recent.RecentSave();
    // On failure, the settings file's own last error is shown and no restart is announced.
    if (!m_settings.file().installProfile(bytes)) {
        cannotWrite(m_settings.file().lastError());
        return;
    }
    Interaction::instance().message(QStringLiteral("Msg_RestartRequired"), msg(u"Msg_RestartRequired"),
                                    common::MessageKind::Information);
}

void ProfileCommands::AProfileDefaultExecute()
{
    m_settings.restoreDefaults();
}

} // namespace vocitor::workbench::ui
