#pragma once
// The "Недавние" submenu of "Файл": the documents opened or saved most recently, one item a file, and the
// item that empties the list. A click reopens a file into the active tab. The list is read at start and
// written whenever the settings are written.

#include "workbench/RecentFiles.h"

#include <QObject>

class QAction;
class QMenu;

namespace vocitor::workbench {
class MainView;
class SettingsService;
} // namespace vocitor::workbench

namespace vocitor::workbench::ui {

class RecentMenu : public QObject
{
    Q_OBJECT
public:
    /// Reads `$.rec` of the program folder into the main window's submenu NFileRecent and follows every
    /// document opened or saved from then on.
    RecentMenu(MainView& form, SettingsService& settings);

    /// Reads the list file again.
    void RecentLoad();
    /// Puts a file at the top of the list.
    void RecentChange(const QString& name);
    /// Writes the list file in the default encoding; false (with a message) when that failed.
    bool RecentSave();
    /// Opens the file of an item into the active tab. A file that has gone is taken off the list, with no
    /// question; unsaved changes are asked about first, and a file is opened only once they are saved or
    /// given up.
    void RecentClick(const QString& name);
    /// "ОЧИСТИТЬ СПИСОК".
    void clear();

    const RecentFiles& files() const { return m_files; }
    QMenu* menu() const { return m_menu; }

private:
    /// Makes the submenu show the list: one item a file (its full name as data), then a separator and the
    /// clearing item when there is a file.
    void fill();
    QString listFile() const;

    MainView& m_form;
    SettingsService& m_settings;
    QMenu* m_menu = nullptr;
    RecentFiles m_files;
};

} // namespace vocitor::workbench::ui
