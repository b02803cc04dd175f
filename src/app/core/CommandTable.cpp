/*
 * Defines the program's commands, and the menus, popup menus and tool buttons that show them, as
 * constant tables built once on first use. Menu items and tool button rows refer to commands by id
 * string and to submenus by item name. findCommand and findMenuItem turn those strings back into
 * rows, so every id a menu or button names must appear in the command table. The returned
 * references and pointers stay valid for the rest of the run, because each table lives in a
 * function-local static that is never changed.
 */
#include "app/core/CommandTable.h"

#include <QHash>

namespace vocitor::app {

namespace {

// Rows are grouped as the main menu shows them. A hint without "|" is both the short and the long
// hint. Where a command has a tool button, its long hint is the button's description in the chooser.
std::vector<CommandRow> buildCommands()
{
    // The positional fields are id, caption, hint and shortcut, then two flags, then an optional
    // second shortcut (as for EditRedo). Ids must be unique, since findCommand's index keeps only
    // one row per id, the last one inserted. Some rows, such as AShiftIns, the AArgoDef slots and
    // AResize, appear in no menu or tool button below and are reached by id alone.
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

        // Edit: the editor's own operations, the paste commands and moving documents between tabs
        {"EditUndo", "Отменить", "Отменить|Отменить последнее действие", "Ctrl+Z", false, true},
        {"EditRedo", "Повторить", "Повторить|Повторить отменённое действие", "Ctrl+Y", false, true, "Ctrl+Shift+Z"},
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
         "Shift+F1", false, false},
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

        // Format
        {"AFont", "Шрифт...", "Шрифт...|Параметры шрифта", "Ctrl+Alt+F", false, false},
        {"ANumTabs", "Количество вкладок...", "", "", false, true},
        {"ABackGround", "Фон...", "", "", false, false},
        {"AUseBgrPic", "Фоновая картинка...", "", "", false, false},
        {"ANotUseBgrPic", "Убрать фоновую картинку", "", "", false, false},
        {"AFastTools", "Панель инструментов", "", "F11", true, true},
        {"AShowVoiceParams", "Параметры голоса", "", "Ctrl+F11", true, true},
        {"AShowStatusBar", "Строку состояния", "", "Shift+F11", true, true},
        {"AShowButtons", "Кнопки...", "", "Ctrl+Shift+F11", false, false},
        {"AWrapText", "Перенос по словам", "", "Ctrl+W", true, false},
        {"AParag", "Литературный текст", "Придать тексту аккуратный вид", "", false, false},
        {"AInsertNotes", "Вставить примечания", "Вставить примечания в текст вместо ссылок на них", "", false,
         false},
        // Character and paragraph formatting: tool buttons only
        {"ABold", "Жирный", "Жирный|Жирный шрифт", "", false, false},
        {"AItalic", "Курсив", "Курсив|Шрифт курсив", "", false, false},
        {"AUnderline", "Подчеркнутый", "Подчеркнутый|Подчеркнутый шрифт", "", false, false},
        {"AStrikeout", "Зачеркнутый", "Зачеркнутый|Зачеркнутый шрифт", "", false, false},
        {"AJustLeft", "Влево", "Влево|Выравнивание по левому краю", "", false, false},
        {"AJustCenter", "Центр", "Центр|Выравнивание по центру", "", false, false},
        {"AJustRight", "Вправо", "Вправо|Ввыравнивание по правому краю", "", false, false},
        {"AJustify", "По ширине", "По ширине|Выравнивание по ширине", "", false, false},
        {"ABullet", "Список", "Список|Маркированный список", "", false, false},
        {"AInsertTable", "Таблица", "Таблица|Вставить таблицу", "", false, false},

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

        // Service
        {"ASetPrefs", "Общие настройки...", "Общие настройки...|Общие настройки программы", "", false, false},
        {"ARulesDebug", "Показать применение правил", "Правила, примененные к фрагменту текста", "Ctrl+T",
         false, false},
        {"ASeries", "Создать сериал", "Разбить большой текстовый файл на серию маленьких", "", false, false},
        {"AMergeTxt", "Объединить тексты...", "", "", false, false},
        {"ABatchTxt", "Пакетный конвертер  ->  TXT", "", "", false, false},
        {"APlsToDic", "Пакетный конвертер PLS -> DIC / HMG",
         "Преобразовать словари произношения PLS в формат DIC или HMG", "", false, false},
        {"ABatch", "Пакетная запись аудио...", "Записать разом несколько аудиофайлов", "", false, true},
        {"AShowOrfo", "Орфография", "Орфография|Подсвечивать орфографические ошибки", "", true, false},
        {"AShowHmg", "Омографы", "Омографы|Подсвечивать омографы", "", true, false},
        {"AFreshEye", "Свежий взгляд", "Подсвечивать близко стоящие похожие слова", "", true, false},
        {"AXOrfo", "Не проверять слова с заглавными буквами",
         "Не проверять слова с заглавными буквами|Не проверять орфографию слов, содержащих заглавные буквы",
         "", true, false},
        {"AOrfo", "Орфография в выделенном тексте",
         "Орфография в выделенном тексте|Список орфографических ошибок в выделенном тексте", "F4", false,
         false},
        {"AOrfoAdd", "Добавить в орфотаблицу", "", "Ctrl+F4", false, false},
        {"AOrfoDel", "Удалить из орфотаблицы", "", "Ctrl+Shift+F4", false, false},
        {"AErrDic", "Проверка словарей Dic",
         "Проверка текста - словаря Dic (целиком или выделенный фрагмент)", "Ctrl+Alt+D", false, false},
        {"AErrRegExp", "Проверка регулярных выражений",
         "Проверка текста - списка регулярных выражений (целиком или выделенный фрагмент)", "Ctrl+Alt+P",
         false, false},
        {"ATxtProp", "Общая", "Общие свойства текста", "", false, false},
        {"AChangeTextFull", "Измененный текст", "Измененный текст|Полный текст со всеми словарными заменами",
         "", false, false},
        {"ARulesFull", "Словарные замены", "Словарные замены|Все словарные замены в этом тексте", "", false,
         false},
        {"ARawHmg", "Необработанные омографы",
         "Необработанные омографы|Омографы в тексте, не подпадающие под правила словарных замен", "", false,
         false},
        {"ANames", "Имена и аббревиатуры", "", "", false, false},
        {"ADetenteText", "Текст в разрядку", "Текст с пробелом после каждой буквы", "", false, false},
        {"AMixedAlphabets", "Смесь Latin-Cyrillic", "Слова, написанные совместно латиницей и кириллицей", "",
         false, false},
        {"APrefsCompare", "Учитывать регистр", "Учитывать регистр|Сравнение файлов с учетом регистра", "",
         true, false},
        {"AFMinus", "Разность файлов...", "Разность файлов...|Строки из 1-го  файла, которых нет во 2-м", "",
         false, false},
        {"AFMutual", "Пересечение файлов...", "Пересечение файлов...|Строки, общие для 2-х файлов", "", false,
         false},
        {"AFUnion", "Объединение файлов...", "Объединение файлов...|Строки из 1-го и 2-го файлов", "", false,
         false},
        {"AFDeviate", "Файлов...", "", "", false, false},
        {"ATabDeviate", "Вкладок...", "", "", false, false},
        {"AArgoDebug", "В окне - Lua", "Выполнить скрипт, загруженный в окно редактора", "F2", false, true},
        {"APythonDebug", "В окне - Python", "Выполнить скрипт, загруженный в окно редактора", "Shift+F2",
         false, false},
        {"AArgoRun", "Из файла", "Выполнить скрипт из файла", "Ctrl+F2", false, true},
        {"AArgoDefConfig", "По умолчанию", "Настройка скриптов по умолчанию", "", false, false},
        {"AArgoGuide", "Шпаргалка", "Как написать скрипт", "", false, false},
        {"AProfileSave", "Сохранить профиль...", "", "", false, false},
        {"AProfileLoad", "Загрузить профиль...", "", "", false, false},
        {"AProfileDefault", "Стандартный профиль", "", "", false, false},
        // Keyboard only: the default script slots 1..9, A..F
        {"AArgoDef1", "Default Script", "", "Ctrl+Shift+1", false, true},
        {"AArgoDef2", "Default Script", "", "Ctrl+Shift+2", false, true},
        {"AArgoDef3", "Default Script", "", "Ctrl+Shift+3", false, true},
        {"AArgoDef4", "Default Script", "", "Ctrl+Shift+4", false, true},
        {"AArgoDef5", "Default Script", "", "Ctrl+Shift+5", false, true},
        {"AArgoDef6", "Default Script", "", "Ctrl+Shift+6", false, true},
        {"AArgoDef7", "Default Script", "", "Ctrl+Shift+7", false, true},
        {"AArgoDef8", "Default Script", "", "Ctrl+Shift+8", false, true},
        {"AArgoDef9", "Default Script", "", "Ctrl+Shift+9", false, true},
        {"AArgoDefA", "Default Script", "", "Ctrl+Shift+A", false, true},
        {"AArgoDefB", "Default Script", "", "Ctrl+Shift+B", false, true},
        {"AArgoDefC", "Default Script", "", "Ctrl+Shift+C", false, true},
        {"AArgoDefD", "Default Script", "", "Ctrl+Shift+D", false, true},
        {"AArgoDefE", "Default Script", "", "Ctrl+Shift+E", false, true},
        {"AArgoDefF", "Default Script", "", "Ctrl+Shift+F", false, true},
        // Tool button TBYY only
        {"AYinyang", "Настройка Python", "Настройка Python", "F12", false, false},

        // Dictionary panel
        {"ACheckSelDic", "Отметить", "", "", false, true},
        {"AUnCheckSelDic", "Очистить", "", "", false, true},
        {"ACheckAllDic", "Отметить все", "", "", false, true},
        {"AUnCheckAllDic", "Очистить все", "", "", false, true},
        {"AEditDic", "Редактировать", "", "", false, true},
        {"AExploreDic", "Открыть в файловом менеджере", "", "", false, true},

        // Bookmarks
        {"AZakAdd", "Вставить закладку", "", "Ctrl+F3", false, false},
        {"AZakGo", "Перейти по закладке", "", "Shift+F3", false, false},
        {"AZakContents", "Создать оглавление", "", "", false, false},

        // Help
        {"AHelp", "Вызов справки", "Вызов справки|Руководство пользователя", "F1", false, false},
        {"AAbout", "О программе", "О программе|Сведения о программе", "", false, false},
        {"AUpdates", "Проверить обновления",
         "Проверить обновления|Проверить наличие новой версии программы в Интернете", "", false, false},

        // Not a user command: lays the window out again after a resize.
        {"AResize", "", "", "", false, false},
    };
}

// A menu entry that runs the command with id `command`; it gives no caption or hint of its own and
// has no children.
MenuItem cmd(const char* name, const char* command)
{
    return {name, command, nullptr, {}};
}

// Every separator carries the name "-" and no command, which is why findMenuItem refuses that
// name: a search would stop at the first separator.
MenuItem sep()
{
    return {"-", nullptr, nullptr, {}};
}

// A submenu: a caption and child items but no command, with an optional hint in the same
// "short|long" form as command hints, as in "Изменить|Изменить выделенное".
MenuItem sub(const char* name, const char* caption, std::vector<MenuItem> children,
             const char* hint = nullptr)
{
    // The values are given in member order: name, command, caption, children, hint.
    return {name, nullptr, caption, std::move(children), hint};
}

// Takes the item by value and returns the changed copy, so it can wrap a sub(...) call inline;
// only the built flag differs. It is used for NFileRecent and NPrefsLang, whose child lists are
// empty here.
MenuItem notBuilt(MenuItem item)
{
    item.built = false;
    return item;
}

// A caption-only entry with no command and no children; unlike sub, it sets the member after the
// hint to true. It supplies the upper-case group titles inside the text and comparison submenus,
// with an optional hint.
MenuItem heading(const char* name, const char* caption, const char* hint = nullptr)
{
    return {name, nullptr, caption, {}, hint, true};
}

// The top-level menus in display order. findIn searches depth first and returns the first hit, so
// an item name must be unique across the whole tree, or a second item with that name is never
// found. Submenus nest several levels, as in NPrefs, NPrefsStat, NPrefsCompare; the script submenu
// NPrefsArgot also sits inside NPrefsStat.
std::vector<MenuItem> buildMainMenu()
{
    return {
        sub("NFile", "Файл",
            {
                cmd("NFileNew", "ANew"),
                cmd("NFileOpen", "AOpen"),
                notBuilt(sub("NFileRecent", "Недавние", {})), // to be filled from the recent-files list at run time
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
            }),
        sub("NEdit", "Правка",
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
            }),
        sub("NFormat", "Формат",
            {
                cmd("NFormatFont", "AFont"),
                cmd("NFormatNumTabs", "ANumTabs"),
                sep(),
                cmd("NFormatBackground", "ABackGround"),
                cmd("NFormatBgrPic", "AUseBgrPic"),
                cmd("NFormatNoBgrPic", "ANotUseBgrPic"),
                sep(),
                sub("NFormatShow", "Показывать",
                    {
                        cmd("NFormatShowTools", "AFastTools"),
                        cmd("NFormatShowVoiceParams", "AShowVoiceParams"),
                        cmd("NFormatShowStatusBar", "AShowStatusBar"),
                        cmd("NFormatShowButtons", "AShowButtons"),
                    }),
                cmd("NFormatWrap", "AWrapText"),
                sep(),
                cmd("NFormatLiterary", "AParag"),
                cmd("NFormatInsertNotes", "AInsertNotes"),
            }),
        sub("NSpeak", "Речь",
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
            }),
        sub("NPrefs", "Сервис",
            {
                cmd("NPrefsSet", "ASetPrefs"),
                notBuilt(sub("NPrefsLang", "Язык (Language)", {})), // to hold one radio item per language file
                sep(),
                cmd("NPrefsRulesDebug", "ARulesDebug"),
                sep(),
                sub("NPrefsConvert", "Преобразовать текст",
                    {
                        cmd("NPrefsSeries", "ASeries"),
                        cmd("NPrefsMergeTxt", "AMergeTxt"),
                        cmd("NPrefsBatchTxt", "ABatchTxt"),
                        cmd("NPrefsPlsToDic", "APlsToDic"),
                        cmd("NPrefsBatchAudio", "ABatch"),
                    }),
                sub("NPrefsOrfo", "Орфография",
                    {
                        cmd("NPrefsShowOrfo", "AShowOrfo"),
                        cmd("NPrefsShowHmg", "AShowHmg"),
                        cmd("NPrefsFreshEye", "AFreshEye"),
                        cmd("NPrefsXOrfo", "AXOrfo"),
                        sep(),
                        cmd("NPrefsOrfoErr", "AOrfo"),
                        cmd("NPrefsOrfoAdd", "AOrfoAdd"),
                        cmd("NPrefsOrfoDel", "AOrfoDel"),
                        sep(),
                        cmd("NPrefsErrDic", "AErrDic"),
                        cmd("NPrefsErrRegExp", "AErrRegExp"),
                    }),
                sub("NPrefsStat", "Статистика",
                    {
                        cmd("NPrefsStat0", "ATxtProp"),
                        cmd("NPrefsStat1", "AChangeTextFull"),
                        cmd("NPrefsStat2", "ARulesFull"),
                        cmd("NPrefsStat3", "ARawHmg"),
                        sub("NPrefsStat4", "Нестандартные слова",
                            {
                                cmd("NPrefsStatNames", "ANames"),
                                cmd("NPrefsStatDetente", "ADetenteText"),
                                cmd("NPrefsStatMixed", "AMixedAlphabets"),
                            }),
                        sep(),
                        sub("NPrefsCompare", "Сравнение файлов",
                            {
                                cmd("NPrefsCompare0", "APrefsCompare"),
                                sep(),
                                cmd("NPrefsCompare1", "AFMinus"),
                                cmd("NPrefsCompare2", "AFMutual"),
                                cmd("NPrefsCompare3", "AFUnion"),
                                sep(),
                                // The name of the cancel key is appended to this hint at start.
                                heading("NPrefsDeviate", "РАСХОЖДЕНИЕ",
                                        "Список различий. Может быть долго. Отмена:_"),
                                cmd("NPrefsDeviateFiles", "AFDeviate"),
                                cmd("NNPrefsDeviateTabs", "ATabDeviate"),
                            },
                            "Сравнение файлов|Операции сравнения 2-х файлов"),
                        sep(),
                        sub("NPrefsArgot", "Выполнить скрипт",
                            {
                                cmd("NPrefsArgoDebug", "AArgoDebug"),
                                cmd("NPrefsPythonDebug", "APythonDebug"),
                                cmd("NPrefsArgoRun", "AArgoRun"),
                                sep(),
                                cmd("NPrefsArgoDefConfig", "AArgoDefConfig"),
                                sep(),
                                cmd("NPrefsArgoGuide", "AArgoGuide"),
                            },
                            "Выполнить скрипт|Выполнить вычисления по заданной программе"),
                    },
                    "Статистический анализ текста"),
                sep(),
                sub("NPrefsProfiles", "Профили",
                    {
                        cmd("NPrefsProfileSave", "AProfileSave"),
                        cmd("NPrefsProfileLoad", "AProfileLoad"),
                        cmd("NPrefsProfileDefault", "AProfileDefault"),
                    }),
            }),
        sub("NZaklad", "Закладки",
            {
                cmd("NZakladAdd", "AZakAdd"),
                cmd("NZakladGo", "AZakGo"),
                cmd("NZakladContents", "AZakContents"),
            }),
        sub("NHelp", "Помощь",
            {
                cmd("NHelpManual", "AHelp"),
                cmd("NHelpAbout", "AAbout"),
                cmd("NHelpUpdates", "AUpdates"),
            }),
    };
}

// The tab popup reuses commands that the main menu also shows, under its own NPop3 item names, so
// each entry stays findable by name while sharing one command row.
std::vector<MenuItem> buildTabPopupMenu()
{
    return {
        cmd("NPop3New", "ANew"),
        cmd("NPop3NewAll", "ANewAll"),
        cmd("NPop3NewAllExCur", "ANewAllExCur"),
        cmd("NPop3Open", "AOpen"),
        sep(),
        cmd("NPop3InsAsNew", "AInsAsNew"),
        cmd("NPop3Save", "ASave"),
        sep(),
        cmd("NPop3Move", "AMoveToAnotherTab"),
        cmd("NPop3Get", "AGetFromTab"),
    };
}

// Shares the case-change and sort commands with the main menu but gives its submenus their own
// names, NPopChange and NPopSort, so findMenuItem tells the two trees apart. The bookmark jump
// here is named NZakGo, while the main menu uses NZakladGo.
std::vector<MenuItem> buildEditorPopupMenu()
{
    return {
        cmd("NPopUndo", "EditUndo"),
        sep(),
        cmd("NPopCut", "EditCut"),
        cmd("NPopCopy", "EditCopy"),
        cmd("NPopPaste", "EditPaste"),
        cmd("NPopPasteAsText", "APasteAsText"),
        cmd("NPopDelete", "EditDelete"),
        cmd("NPopSelectAll", "EditSelectAll"),
        sep(),
        // Homograph variants of the selection are put at the top of this submenu when it opens.
        sub("NPopChange", "Изменить",
            {
                cmd("NPopUpperCase", "AUpperCase"),
                cmd("NPopLowerCase", "ALowerCase"),
                cmd("NPopSentenceCase", "ASentenceCase"),
                cmd("NPopFixTyping", "AFixTyping"),
            },
            "Изменить|Изменить выделенное"),
        sep(),
        cmd("NPopOrfoErr", "AOrfo"),
        cmd("NPopOrfoAdd", "AOrfoAdd"),
        cmd("NPopOrfoDel", "AOrfoDel"),
        sep(),
        cmd("NPopFind", "AFind"),
        cmd("NPopFindHmg", "AFindHomographs"),
        sep(),
        cmd("NPopSpeak", "ASpeak"),
        cmd("NPopLineSpeak", "ALineSpeak"),
        cmd("NPopSelSpeak", "ASelSpeak"),
        sep(),
        cmd("NPopRulesDebug", "ARulesDebug"),
        sep(),
        cmd("NPopZakAdd", "AZakAdd"),
        cmd("NZakGo", "AZakGo"),
        sep(),
        sub("NPopSort", "СОРТИРОВКА СТРОК",
            {
                cmd("NPopSort1", "ASort1"),
                cmd("NPopSort2", "ASort2"),
                cmd("NPopSort3", "ASort3"),
                cmd("NPopSort4", "ASort4"),
                cmd("NPopSort5", "ASort5"),
                cmd("NPopSort6", "ASort6"),
                cmd("NPopSort7", "ASort7"),
                cmd("NPopSort8", "ASort8"),
                cmd("NPopSort9", "ASort9"),
            }),
    };
}

// Several items share a source line, but the order is still one entry after another; the separator
// falls between NDicEdit and NDicExplore.
std::vector<MenuItem> buildDictionaryPopupMenu()
{
    return {
        cmd("NDicCheckSel", "ACheckSelDic"), cmd("NDicUnCheckSel", "AUnCheckSelDic"),
        cmd("NDicCheckAll", "ACheckAllDic"), cmd("NDicUnCheckAll", "AUnCheckAllDic"),
        cmd("NDicEdit", "AEditDic"),         sep(),
        cmd("NDicExplore", "AExploreDic"),
    };
}

// Each row names a button and the command id it triggers; the TBSep rows carry a null command and
// nothing else. The four rows with a third value (TBChangeSel, TBStat4, TBFCompare, TBArgot) name
// main-menu submenus (NEditChange, NPrefsStat4, NPrefsCompare, NPrefsArgot) that findMenuItem
// resolves.
std::vector<ToolButtonRow> buildToolButtons()
{
    return {
        {"TBNew", "ANew"},
        {"TBOpen", "AOpen"},
        {"TBSave", "ASave"},
        {"TBSaveAll", "ASaveAll"},
        {"TBSep1", nullptr},
        {"TBMP3", "AMP3"},
        {"TBSep2", nullptr},
        {"TBSpeak", "ASpeak"},
        {"TBPause", "APause"},
        {"TBStop", "AStop"},
        {"TBDic", "ADic"},
        {"TBSep3", nullptr},
        {"TBUndo", "EditUndo"},
        {"TBCut", "EditCut"},
        {"TBCopy", "EditCopy"},
        {"TBPaste", "EditPaste"},
        {"TBDelete", "EditDelete"},
        {"TBChangeSel", nullptr, "NEditChange"},
        {"TBSeleAll", "EditSelectAll"},
        {"TBFind", "AFind"},
        {"TBLiterary", "AParag"},
        {"TBFont", "AFont"},
        {"TBService", "ASetPrefs"},
        {"TBHelp", "AHelp"},
        {"TBSep4", nullptr},
        {"TBYY", "AYinyang"},
        {"TBBold", "ABold"},
        {"TBItalic", "AItalic"},
        {"TBUnderLine", "AUnderline"},
        {"TBStrike", "AStrikeout"},
        {"TBLeft", "AJustLeft"},
        {"TBCenter", "AJustCenter"},
        {"TBRight", "AJustRight"},
        {"TBJustify", "AJustify"},
        {"TBBullet", "ABullet"},
        {"TBTable", "AInsertTable"},
        {"TBSep5", nullptr},
        {"TBStat0", "ATxtProp"},
        {"TBStat1", "AChangeTextFull"},
        {"TBStat2", "ARulesFull"},
        {"TBStat3", "ARawHmg"},
        {"TBStat4", nullptr, "NPrefsStat4"},
        {"TBSep6", nullptr},
        {"TBFCompare", nullptr, "NPrefsCompare"},
        {"TBArgot", nullptr, "NPrefsArgot"},
        {"TBSep7", nullptr},
        {"TBOrfoNoCaps", "AXOrfo"},
        {"TBOrfo", "AShowOrfo"},
        {"TBHmg", "AShowHmg"},
        {"TBFreshEye", "AFreshEye"},
        {"TBOrfoSel", "AOrfo"},
    };
}

// Pre-order search: an item is tested before its children, and earlier siblings before later ones,
// so the first match in display order wins. For example, "NPrefsCompare1" is reached through
// NPrefs, NPrefsStat and NPrefsCompare. The pointer refers into a static menu vector and so stays
// valid.
const MenuItem* findIn(const std::vector<MenuItem>& items, const QString& name)
{
    for (const MenuItem& item : items) {
        if (name == QLatin1String(item.name)) return &item;
        // The recursion goes as deep as the menus nest, at most four item levels in these tables;
        // an empty children list ends it at once.
        if (const MenuItem* found = findIn(item.children, name)) return found;
    }
    // No item in this list or below it has the name.
    return nullptr;
}

} // namespace

const std::vector<CommandRow>& commandTable()
{
    // Built on the first call and shared afterwards; C++ runs the initialisation once, even with
    // concurrent first calls. Because the vector is const and never resized, pointers to its rows
    // stay valid.
    static const std::vector<CommandRow> rows = buildCommands();
    return rows;
}

const std::vector<MenuItem>& mainMenu()
{
    // The same once-only construction as commandTable; findIn hands out pointers into this vector.
    static const std::vector<MenuItem> menu = buildMainMenu();
    return menu;
}

const std::vector<MenuItem>& tabPopupMenu()
{
    static const std::vector<MenuItem> menu = buildTabPopupMenu();
    return menu;
}

const std::vector<MenuItem>& editorPopupMenu()
{
    static const std::vector<MenuItem> menu = buildEditorPopupMenu();
    return menu;
}

const std::vector<MenuItem>& dictionaryPopupMenu()
{
    static const std::vector<MenuItem> menu = buildDictionaryPopupMenu();
    return menu;
}

const std::vector<ToolButtonRow>& toolButtons()
{
    // The same once-only construction; rows keep the order given in buildToolButtons.
    static const std::vector<ToolButtonRow> rows = buildToolButtons();
    return rows;
}

const CommandRow* findCommand(const QString& id)
{
    // The index is built on the first lookup from the command table and stores pointers into it,
    // not copies. With a repeated id, insert replaces the earlier pointer, so the later row wins.
    static const QHash<QString, const CommandRow*> index = [] {
        QHash<QString, const CommandRow*> h;
        h.reserve(qsizetype(commandTable().size()));
        for (const CommandRow& row : commandTable())
            h.insert(QString::fromLatin1(row.id), &row);
        return h;
    }();
    // An id not in the table yields nullptr.
    return index.value(id, nullptr);
}

const MenuItem* findMenuItem(const QString& name)
{
    // All separators share the name "-", so that name identifies no single item.
    if (name == QLatin1String("-")) return nullptr;
    // Searches the main menu first, then the tab, editor and dictionary popups; a name present in
    // two trees resolves to the earlier one.
    for (const auto* menu : {&mainMenu(), &tabPopupMenu(), &editorPopupMenu(), &dictionaryPopupMenu()}) {
        if (const MenuItem* found = findIn(*menu, name)) return found;
    }
    // A name found in none of the four menus yields nullptr.
    return nullptr;
}

} // namespace vocitor::app
