/*
 * Lists the main toolbar's buttons, in the order they are placed, as rows of a name and then
 * either a command id to run, a null command with a submenu name in the third field for a
 * drop-down button, or a null command alone for a separator, whose name carries "Sep". The toolbar
 * and its chooser read these rows, and the command ids and submenu names must exist in the command
 * table and the menus.
 */
#include "workbench/commands/MenuParts.h"

// The buttons of the main toolbar.

namespace vocitor::workbench::menus {

// Builds and returns a fresh vector on each call, so callers may keep or filter their own copy
// without touching later results.
std::vector<ToolButtonRow> toolBar()
{
    // The order is part of the contract: the chooser's list is this list without TBYY, and TBYY
    // must follow TBSep4 directly because it closes the first row of buttons.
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

} // namespace vocitor::workbench::menus
