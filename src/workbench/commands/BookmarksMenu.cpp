/*
 * Supplies the Bookmarks rows of the command table and the Bookmarks submenu of the main menu,
 * whose items name those rows by command id.
 */
#include "workbench/commands/MenuParts.h"

// The Bookmarks menu.

namespace vocitor::workbench::menus {

std::vector<CommandRow> bookmarksCommands()
{
    return {
        // Bookmarks
        {"AZakAdd", "Вставить закладку", "", "Ctrl+F3", false, true},
        {"AZakGo", "Перейти по закладке", "", "Shift+F3", false, true},
        {"AZakContents", "Создать оглавление", "", "", false, true},
    };
}

// AZakAdd and AZakGo also appear in the editor context menu under other objectNames, sharing the
// same rows.
MenuItem bookmarksMenu()
{
    return sub("NZaklad", "Закладки",
               {
                   cmd("NZakladAdd", "AZakAdd"),
                   cmd("NZakladGo", "AZakGo"),
                   cmd("NZakladContents", "AZakContents"),
               });
}

} // namespace vocitor::workbench::menus
