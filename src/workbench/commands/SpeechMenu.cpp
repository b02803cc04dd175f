/*
 * Supplies the Speech rows of the command table and the Speech submenu of the main menu, whose
 * items name the rows by id.
 */
#include "workbench/commands/MenuParts.h"

// The Speech menu: reading, multilingual markup, the dictionary panel.

namespace vocitor::workbench::menus {

// F5 to F10 go in turn to the reading commands and the dictionary panel. ARepeatSpeak and
// AMultilingva are checkable toggles. ALineSpeak's hint has no "|", so the whole sentence is both
// its short and its long hint.
std::vector<CommandRow> speechCommands()
{
    return {
        // Speech
        {"ASpeak", "Прочесть", "Прочесть|Прочесть текст вслух", "F5", false, true},
        {"APause", "Пауза", "Пауза|Приостановить чтение", "F6", false, true},
        {"AStop", "Стоп", "Стоп|Остановить чтение", "F7", false, true},
        {"ASelSpeak", "Прочесть выделенное", "", "F8", false, true},
        {"ACBSpeak", "Прочесть буфер", "", "F9", false, true},
        {"ALineSpeak", "Прочесть абзац",
         "Прочесть вслух абзац, в котором стоит курсор. Если есть символ \"=\", то читается часть до или "
         "после него",
         "Ctrl+F5", false, true},
        {"ARepeatSpeak", "Повторять в цикле", "", "Ctrl+R", true, true},
        {"AMultilingva", "Вкл / Выкл", "", "", true, true},
        {"ABilingvaOptions", "Настроить...", "", "", false, true},
        {"ADic", "Словари", "Словари|Показать/скрыть панель словарей", "F10", false, true},
    };
}

// The Multilingva submenu passes a hint without "|", which likewise serves as both parts. ASpeak,
// ASelSpeak and ALineSpeak also appear in the editor context menu.
MenuItem speechMenu()
{
    return sub("NSpeak", "Речь",
               {
                   cmd("NSpeakSpeak", "ASpeak"),
                   cmd("NSpeakPause", "APause"),
                   cmd("NSpeakStop", "AStop"),
                   sep(),
                   cmd("NSpeakSel", "ASelSpeak"),
                   cmd("NSpeakCB", "ACBSpeak"),
                   cmd("NSpeakLine", "ALineSpeak"),
                   sep(),
                   cmd("NSpeakRepeat", "ARepeatSpeak"),
                   sep(),
                   sub("NSpeakMultilingva", "Мультилингва",
                       {
                           cmd("NSpeakMultilingvaOnOff", "AMultilingva"),
                           cmd("NSpeakMultilingvaOptions", "ABilingvaOptions"),
                       },
                       "Выполнять вставленные в текст команды смены голоса"),
                   sep(),
                   cmd("NSpeakDic", "ADic"),
               });
}

} // namespace vocitor::workbench::menus
