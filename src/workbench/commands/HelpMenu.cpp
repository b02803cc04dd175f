#include "workbench/commands/MenuParts.h"

// The Help menu; and the one row that is not a user command.

namespace vocitor::workbench::menus {

std::vector<CommandRow> helpCommands()
{
    return {
        // Help
        {"AHelp", "Вызов справки", "Вызов справки|Руководство пользователя", "F1", false, false},
        {"AAbout", "О программе", "О программе|Сведения о программе", "", false, false},
        {"AUpdates", "Проверить обновления",
         "Проверить обновления|Проверить наличие новой версии программы в Интернете", "", false, false},

        // Not a user command: lays the window out again after a resize.
        {"AResize", "", "", "", false, false},
    };
}

MenuItem helpMenu()
{
    return sub("NHelp", "Помощь",
               {
                   cmd("NHelpManual", "AHelp"),
                   cmd("NHelpAbout", "AAbout"),
                   cmd("NHelpUpdates", "AUpdates"),
               });
}

} // namespace vocitor::workbench::menus
