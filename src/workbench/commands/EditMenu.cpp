/*
 * Supplies the Edit rows of the command table and the Edit submenu of the main menu. Each row
 * gives id, caption, hint, shortcut, the checkable and built flags, and optionally a second key.
 * Menu items name a row by id and take everything else from it. Rows whose built flag is false,
 * such as the case changes, sorts and column tools, are shown disabled wherever an item names
 * them.
 */
#include "workbench/commands/MenuParts.h"

// The Edit menu: the editor's own operations, pasting, moving documents between tabs, text tools.

namespace vocitor::workbench::menus {

// These rows follow the File rows and precede the Format rows in the command table. Hints split at
// "|": "Отменить|Отменить последнее действие" gives the short hint before the bar and the long one
// after it. A hint with no bar, as for AFindHomographs, serves as both parts.
std::vector<CommandRow> editCommands()
{
    // EditRedo's seventh field makes Ctrl+Shift+Z a second key beside Ctrl+Y. Shortcuts are
    // portable QKeySequence text, so "Ctrl+Alt+[" is parsed as written. AShiftIns and the three
    // tab-moving rows have no item in this menu; the tab context menu lists the tab-moving ones.
    return {
        // Edit: the editor's own operations, the paste commands and moving documents between tabs
        {"EditUndo", "Отменить", "Отменить|Отменить последнее действие", "Ctrl+Z", false, true},
        {"EditRedo", "Повторить", "Повторить|Повторить отменённое действие", "Ctrl+Y", false, true,
         "Ctrl+Shift+Z"},
        {"EditCut", "Вырезать", "Вырезать|Вырезать выделенное в Clipboard", "Ctrl+X", false, true},
        {"EditCopy", "Копировать", "Копировать|Копировать выделенное в Clipboard", "Ctrl+C", false, true},
        {"EditPaste", "Вставить", "Вставить|Вставить из Clipboard", "Ctrl+V", false, true},
        // Keyboard only: pastes like "Вставить" (plain text into a plain document).
        {"AShiftIns", "Shift+Ins", "", "Shift+Ins", false, true},
        {"APasteAsText", "Вставить как текст", "", "Ctrl+Alt+V", false, true},
        {"EditDelete", "Очистить", "Очистить|Очистить выделенное", "Del", false, true},
        {"EditSelectAll", "Выделить все", "Выделить все|Выделить весь документ", "Ctrl+A", false, true},
        {"AInsAsNew", "Вставить, как новый документ", "", "", false, true},
        {"AMoveToAnotherTab", "Переместить", "", "", false, true},
        {"AGetFromTab", "Принять", "", "", false, true},
        {"AUpperCase", "ВСЕ ЗАГЛАВНЫЕ", "", "Ctrl+Alt+U", false, false},
        {"ALowerCase", "все строчные", "", "Ctrl+Alt+L", false, false},
        {"ASentenceCase", "Озаглавить предложение", "", "", false, false},
        {"AFixTyping", "Latin <--> Cyrillic", "Исправить текст, набранный в неверной раскладке", "Ctrl+Alt+X",
         false, false},
        {"AFind", "Найти / Заменить...", "Найти / Заменить...|Найти или заменить в тексте заданный фрагмент",
         "Ctrl+F", false, true},
        {"AFindHomographs", "Найти омографы", "Поиск омографов в тексте", "Ctrl+H", false, false},
        {"APhonemeHelper", "Транскрипция", "Вставить в документ фрагмент, записанный фонетическим алфавитом",
         "Shift+F1", false, true},
        {"AMoveLeft", "Сдвиг текста влево", "", "Ctrl+Alt+[", false, false},
        {"AMoveRight", "Сдвиг текста вправо", "", "Ctrl+Alt+]", false, false},
        {"AColumnText", "Все слова в нижнем регистре", "", "", false, false},
        {"AColumnText2", "Без дубликатов, по алфавиту, в нижнем регистре", "", "", false, false},
        {"AColumnText3", "Без дубликатов, по алфавиту, с учетом регистра", "", "", false, false},
        {"ASort1", "Обычная", "По алфавиту", "", false, false},
        {"ASort2", "Без дубликатов", "По алфавиту, без дубликатов", "", false, false},
        {"ASort3", "Только дубликаты", "По алфавиту, оставить только дубликаты", "", false, false},
        {"ASort4", "Только уникальные", "По алфавиту, оставить только не имеющие дубликатов", "", false,
         false},
        {"ASort5", "Инверсная", "По алфавиту, читая строки справа налево", "", false, false},
        {"ASort6", "По возрастанию длины", "В порядке возрастания длины", "", false, false},
        {"ASort7", "По убыванию длины", "В порядке убывания длины", "", false, false},
        {"ASort8", "Цифровая, по возрастанию", "Принимаются во внимание только цифры, содержащиеся в строке",
         "", false, false},
        {"ASort9", "Цифровая, по убыванию", "Принимаются во внимание только цифры, содержащиеся в строке", "",
         false, false},
        {"AInsertPicture", "Вставить картинку...",
         "Добавить картинку в галерею, привязав к текущей позиции курсора", "Ctrl+K", false, false},
    };
}

// The Change submenu passes its own hint because a submenu has no command row to take one from.
// The two heading() lines in the Text submenu are disabled, caption-only lines that title the
// column and sort groups beneath them.
MenuItem editMenu()
{
    // Each sort item here and in the editor's sort submenu names the same ASort row, so captions,
    // hints and enabled state match in both places.
    return sub("NEdit", "Правка",
               {
                   cmd("NEditUndo", "EditUndo"),
                   cmd("NEditRedo", "EditRedo"),
                   sep(),
                   cmd("NEditCut", "EditCut"),
                   cmd("NEditCopy", "EditCopy"),
                   cmd("NEditPaste", "EditPaste"),
                   cmd("NEditPasteAsText", "APasteAsText"),
                   cmd("NEditDelete", "EditDelete"),
                   sep(),
                   // Homograph variants of the selection are put at the top of this submenu when it opens.
                   sub("NEditChange", "Изменить",
                       {
                           cmd("NEditUpperCase", "AUpperCase"),
                           cmd("NEditLowerCase", "ALowerCase"),
                           cmd("NEditSentenceCase", "ASentenceCase"),
                           cmd("NEditFixTyping", "AFixTyping"),
                       },
                       "Изменить|Изменить выделенное"),
                   cmd("NEditSelectAll", "EditSelectAll"),
                   sep(),
                   cmd("NEditFind", "AFind"),
                   cmd("NEditFindHmg", "AFindHomographs"),
                   cmd("NEditPron", "APhonemeHelper"),
                   sep(),
                   sub("NEditText", "Текст",
                       {
                           cmd("NEditMoveLeft", "AMoveLeft"),
                           cmd("NEditMoveRight", "AMoveRight"),
                           sep(),
                           heading("NEditColumns", "В СТОЛБИК"),
                           cmd("NEditColumn1", "AColumnText"),
                           cmd("NEditColumn2", "AColumnText2"),
                           cmd("NEditColumn3", "AColumnText3"),
                           sep(),
                           heading("NEditSorts", "СОРТИРОВКА СТРОК"),
                           cmd("NEditSort1", "ASort1"),
                           cmd("NEditSort2", "ASort2"),
                           cmd("NEditSort3", "ASort3"),
                           cmd("NEditSort4", "ASort4"),
                           cmd("NEditSort5", "ASort5"),
                           cmd("NEditSort6", "ASort6"),
                           cmd("NEditSort7", "ASort7"),
                           cmd("NEditSort8", "ASort8"),
                           cmd("NEditSort9", "ASort9"),
                       }),
                   cmd("NEditInsertPic", "AInsertPicture"),
               });
}

} // namespace vocitor::workbench::menus
