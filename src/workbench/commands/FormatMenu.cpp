/*
 * Supplies the Format rows of the command table and the Format submenu of the main menu, which
 * names the rows by id. The character and paragraph formatting rows have no item in this menu.
 */
#include "workbench/commands/MenuParts.h"

// The Format menu and the character and paragraph formatting of the tool buttons.

namespace vocitor::workbench::menus {

// The three display toggles and word wrap are checkable rows, keyed to F11 with different
// modifiers and to Ctrl+W. AShowButtons also takes an F11 key but is a plain command. AParag and
// AInsertNotes have built = false, so their items are shown disabled.
std::vector<CommandRow> formatCommands()
{
    // The rows from ABold to AInsertTable have hints but no shortcut. Their long hints serve as
    // the tool button descriptions in the chooser.
    return {
        // Format
        {"AFont", "Шрифт...", "Шрифт...|Параметры шрифта", "Ctrl+Alt+F", false, true},
        {"ANumTabs", "Количество вкладок...", "", "", false, true},
        {"ABackGround", "Фон...", "", "", false, true},
        {"AUseBgrPic", "Фоновая картинка...", "", "", false, true},
        {"ANotUseBgrPic", "Убрать фоновую картинку", "", "", false, true},
        {"AFastTools", "Панель инструментов", "", "F11", true, true},
        {"AShowVoiceParams", "Параметры голоса", "", "Ctrl+F11", true, true},
        {"AShowStatusBar", "Строку состояния", "", "Shift+F11", true, true},
        {"AShowButtons", "Кнопки...", "", "Ctrl+Shift+F11", false, true},
        {"AWrapText", "Перенос по словам", "", "Ctrl+W", true, true},
        {"AParag", "Литературный текст", "Придать тексту аккуратный вид", "", false, false},
        {"AInsertNotes", "Вставить примечания", "Вставить примечания в текст вместо ссылок на них", "", false,
         false},
        // Character and paragraph formatting: tool buttons only
        {"ABold", "Жирный", "Жирный|Жирный шрифт", "", false, true},
        {"AItalic", "Курсив", "Курсив|Шрифт курсив", "", false, true},
        {"AUnderline", "Подчеркнутый", "Подчеркнутый|Подчеркнутый шрифт", "", false, true},
        {"AStrikeout", "Зачеркнутый", "Зачеркнутый|Зачеркнутый шрифт", "", false, true},
        {"AJustLeft", "Влево", "Влево|Выравнивание по левому краю", "", false, true},
        {"AJustCenter", "Центр", "Центр|Выравнивание по центру", "", false, true},
        {"AJustRight", "Вправо", "Вправо|Ввыравнивание по правому краю", "", false, true},
        {"AJustify", "По ширине", "По ширине|Выравнивание по ширине", "", false, true},
        {"ABullet", "Список", "Список|Маркированный список", "", false, true},
        {"AInsertTable", "Таблица", "Таблица|Вставить таблицу", "", false, true},
    };
}

// The Show submenu holds the three checkable display toggles and AShowButtons. Word wrap, also
// checkable, stays at the top level.
MenuItem formatMenu()
{
    return sub("NFormat", "Формат",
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
               });
}

} // namespace vocitor::workbench::menus
