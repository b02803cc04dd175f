/*
 * Supplies the File rows of the command table and the File submenu of the main menu, whose items
 * name the rows by id.
 */
#include "workbench/commands/MenuParts.h"

// The File menu: documents, encodings, printing, recording, exit.

namespace vocitor::workbench::menus {

// The four encoding rows are checkable, so their items carry a check state. ANewAll and
// ANewAllExCur have no item in the File menu and are listed by the tab context menu.
std::vector<CommandRow> fileCommands()
{
    return {
        // File
        {"ANew", "Новый", "Новый|Создать новый документ", "Ctrl+N", false, true},
        {"ANewAll", "Все новые", "", "", false, true},
        {"ANewAllExCur", "Все новые, кроме текущего", "", "", false, true},
        {"AOpen", "Открыть...", "Открыть...|Открыть документ", "Ctrl+O", false, true},
        {"ASave", "Сохранить", "Сохранить|Сохранить документ", "Ctrl+S", false, true},
        // Ctrl+Alt+S also belongs to "Озаглавить предложение"; the key reaches this command, whose item comes
        // first.
        {"ASaveAll", "Сохранить все", "Сохранить все|Сохранить документы во всех окнах, кроме \"Статистики\"",
         "Ctrl+Alt+S", false, true},
        {"ASaveAs", "Сохранить как...", "", "Ctrl+Shift+S", false, true},
        {"EncANSI", "ANSI", "", "", true, true},
        {"EncUnicode", "Unicode", "", "", true, true},
        {"EncUnicodeBE", "Unicode Big Endian", "", "", true, true},
        {"EncUTF8", "UTF-8", "", "", true, true},
        {"APrint", "Печать", "", "", false, true},
        {"AMP3", "Записать аудио", "Записать аудио|Записать аудиофайл", "Ctrl+M", false, true},
        {"AExit", "Выход", "", "Ctrl+Q", false, true},
    };
}

// The encoding items use their command ids as objectNames, so findMenuItem finds them under those
// names. The Recent submenu is built with no children.
MenuItem fileMenu()
{
    // Separators split the menu into groups: documents, saving, encoding, output and exit.
    return sub("NFile", "Файл",
               {
                   cmd("NFileNew", "ANew"),
                   cmd("NFileOpen", "AOpen"),
                   sub("NFileRecent", "Недавние", {}), // filled from the recent files list at run time
                   sep(),
                   cmd("NFileSave", "ASave"),
                   cmd("NFileSaveAll", "ASaveAll"),
                   cmd("NFileSaveAs", "ASaveAs"),
                   sep(),
                   sub("NFileEncoding", "Кодировка:",
                       {
                           cmd("EncANSI", "EncANSI"),
                           cmd("EncUnicode", "EncUnicode"),
                           cmd("EncUnicodeBE", "EncUnicodeBE"),
                           cmd("EncUTF8", "EncUTF8"),
                       }),
                   sep(),
                   cmd("NFilePrint", "APrint"),
                   cmd("NFileMP3", "AMP3"),
                   sep(),
                   cmd("NFileExit", "AExit"),
               });
}

} // namespace vocitor::workbench::menus
