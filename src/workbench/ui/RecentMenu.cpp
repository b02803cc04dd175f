#include "workbench/ui/RecentMenu.h"

#include "common/Interaction.h"
#include "i18n/Messages.h"
#include "workbench/LongOperation.h"
#include "workbench/MainView.h"
#include "workbench/SettingsService.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace vocitor::workbench::ui {

namespace {

common::Encoding defaultEncoding(const common::Prefs& prefs)
{
    const int number = prefs.DefaultEncodingNumber;
    return number >= 1 && number <= 4 ? common::Encoding(number) : common::Encoding::Ansi;
}

} // namespace

RecentMenu::RecentMenu(MainView& form, SettingsService& settings)
    : QObject(form.widget()), m_form(form), m_settings(settings),
      m_menu(form.menu(QStringLiteral("NFileRecent")))
{
    connect(&m_form.workspace(), &Workspace::fileUsed, this, &RecentMenu::RecentChange);
    m_settings.addSaveFollower([this](const common::Prefs&) { RecentSave(); });
    RecentLoad();
}

QString RecentMenu::listFile() const
{
    return RecentFiles::listPath(m_form.StartDir());
}

void RecentMenu::RecentLoad()
{
    m_files.RecentLoad(listFile());
    fill();
}

void RecentMenu::RecentChange(const QString& name)
{
    m_files.RecentChange(name.isEmpty() ? m_form.workspace().sFileName : name);
    fill();
}

bool RecentMenu::RecentSave()
{
    QString error;
    if (m_files.RecentSave(listFile(), defaultEncoding(m_settings.prefs()), &error)) return true;
    common::Interaction::instance().message(QStringLiteral("Msg_CannotCreate"),
                                            i18n::msg(u"Msg_CannotCreate") + u' ' + error,
                                            common::MessageKind::Error);
    return false;
}

void RecentMenu::clear()
{
    m_files.clear();
    fill();
}

void RecentMenu::RecentClick(const QString& name)
{
    const QString path = QDir(m_form.StartDir()).absoluteFilePath(name);
    if (!QFileInfo(path).isFile()) {
        // The file has gone: its item goes too, and the active document stays as it is.
        m_files.remove(name);
        fill();
        return;
    }
    DocumentService* documents = m_form.workbench().documents;
    if (!documents) return;
    const LongOperation operation(m_form.runState(), QStringLiteral("documents"));
    if (operation.refused()) return;
    Workspace& tabs = m_form.workspace();
    const int number = m_form.activeNumber();
    const int index = number - 1;
    // Bookmarks belong to the document: the new one brings its own or none. They stay when the tab keeps
    // its document (the changes were not saved or the file could not be read).
    const QString bookmarks = tabs.BookMarks[number];
    tabs.BookMarks[number].clear();
    if (!documents->openIntoTab(index, path)) {
        tabs.BookMarks[number] = bookmarks;
        m_form.StatusExecute();
        return;
    }
    tabs.FNames[number] = path;
    tabs.sFileName = path;
    tabs.CharPos[number] = 0;
    m_form.APTitle(path, index);
    m_form.SetRTFFeatures();
    m_form.PageControl1Change();
    emit tabs.fileUsed(path);
}

void RecentMenu::fill()
{
    if (!m_menu) return;
    // An item may be the one whose click led here: the old items go once the click is over.
    for (QAction* old : m_menu->actions()) {
        m_menu->removeAction(old);
        old->deleteLater();
    }
    for (const QString& file : m_files.files()) {
        QAction* item = m_menu->addAction(RecentFiles::menuCaption(file));
        item->setData(file);
        connect(item, &QAction::triggered, this, [this, file] { RecentClick(file); });
    }
    if (!m_files.isEmpty()) {
        m_menu->addSeparator();
        QAction* clearItem = m_menu->addAction(i18n::msg(u"Msg_ClearList"));
        clearItem->setObjectName(QStringLiteral("NFileRecentClear"));
        connect(clearItem, &QAction::triggered, this, &RecentMenu::clear);
    }
    m_menu->menuAction()->setEnabled(!m_files.isEmpty());
}

} // namespace vocitor::workbench::ui
