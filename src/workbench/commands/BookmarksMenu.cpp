#include "workbench/commands/MenuParts.h"

// The Bookmarks menu.

namespace vocitor::workbench::menus {

std::vector<CommandRow> bookmarksCommands()
{
    return {
        // Bookmarks
        {"AZakAdd", "Вставить закладку", "", "Ctrl+F3", false, false},
        {"AZakGo", "Перейти по закладке", "", "Shift+F3", false, false},
        {"AZakContents", "Создать оглавление", "", "", false, false},
    };
}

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
