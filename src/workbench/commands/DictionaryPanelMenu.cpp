/*
 * Supplies the dictionary panel's command rows and its context menu. None of the rows is checkable
 * or has a shortcut, and all are marked built.
 */
#include "workbench/commands/MenuParts.h"

// The context menu of the dictionary panel.

namespace vocitor::workbench::menus {

std::vector<CommandRow> dictionaryPanelCommands()
{
    return {
        // Dictionary panel
        {"ACheckSelDic", "Отметить", "", "", false, true},
        {"AUnCheckSelDic", "Очистить", "", "", false, true},
        {"ACheckAllDic", "Отметить все", "", "", false, true},
        {"AUnCheckAllDic", "Очистить все", "", "", false, true},
        {"AEditDic", "Редактировать", "", "", false, true},
        {"AExploreDic", "Открыть в файловом менеджере", "", "", false, true},
    };
}

// A separator sets the explore item apart from the five check and edit items.
std::vector<MenuItem> dictionaryPopup()
{
    return {
        cmd("NDicCheckSel", "ACheckSelDic"), cmd("NDicUnCheckSel", "AUnCheckSelDic"),
        cmd("NDicCheckAll", "ACheckAllDic"), cmd("NDicUnCheckAll", "AUnCheckAllDic"),
        cmd("NDicEdit", "AEditDic"),         sep(),
        cmd("NDicExplore", "AExploreDic"),
    };
}

} // namespace vocitor::workbench::menus
