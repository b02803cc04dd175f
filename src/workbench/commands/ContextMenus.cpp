/*
 * Builds the tab and editor context menus from command ids. Each item takes its caption, hint,
 * shortcut and enabled state from the command table row it names. Their objectNames differ from
 * the main menu's, so findMenuItem can tell the items apart while the commands are shared.
 */
#include "workbench/commands/MenuParts.h"

// The context menus of the tabs and of the editor.

namespace vocitor::workbench::menus {

// The File and Edit menus do not list ANewAll, ANewAllExCur, AInsAsNew, AMoveToAnotherTab or
// AGetFromTab; they appear here.
std::vector<MenuItem> tabPopup()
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

// Shares rows with the Edit, Speech and Bookmarks menus, so a row whose built flag is false, such
// as the ASort rows, disables its item here and in the main menu alike.
std::vector<MenuItem> editorPopup()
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

} // namespace vocitor::workbench::menus
