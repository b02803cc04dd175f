#pragma once
// The one list of the program's commands. Menus, tool buttons and shortcuts are built from it;
// controllers attach handlers to the rows by id. A row whose feature has not been built yet
// carries built = false and is shown disabled: this table is the one list of what is missing.

#include <QString>
#include <vector>

namespace vocitor::workbench {

struct CommandRow
{
    const char* id;       ///< action name ("ASpeak"), or "-" for a menu separator
    const char* caption;  ///< caption with no "&" (empty for separators)
    const char* hint;     ///< "short|long" (either part may be empty)
    const char* shortcut; ///< portable QKeySequence text ("Ctrl+N"), empty when none
    bool checkable = false;
    bool built = false;           ///< the command works; false rows are disabled
    const char* altShortcut = ""; ///< a second key for the same command (portable text), empty when none
};

/// One item of a menu: a command id, a separator ("-"), or a submenu opened by its caption.
struct MenuItem
{
    const char* name;               ///< objectName of the menu item ("NFileOpen"), of the submenu, or "-"
    const char* command;            ///< command id for a command item; nullptr for a submenu or separator
    const char* caption;            ///< caption of a submenu (commands take theirs from the table)
    std::vector<MenuItem> children; ///< items of a submenu
    const char* hint = nullptr;     ///< hint of a submenu or heading ("short|long"; no "|": both parts)
    bool heading = false;           ///< a disabled caption-only line that titles the items below it
    bool built = true;              ///< false: a submenu whose feature is not built yet, shown disabled
};

/// A tool button of the main toolbar: objectName ("TBNew") and its command id, or a separator ("TBSep1",
/// nullptr). A drop-down button has no command: it opens the main-menu submenu named by `menu` and takes that
/// submenu's caption and hint.
struct ToolButtonRow
{
    const char* name;
    const char* command;
    const char* menu = nullptr; ///< objectName of the submenu a drop-down button opens ("NPrefsCompare")
};

const std::vector<CommandRow>& commandTable();
/// The seven menus of the main menu bar, in order, each a submenu item.
const std::vector<MenuItem>& mainMenu();
/// The tab context menu and the editor context menu.
const std::vector<MenuItem>& tabPopupMenu();
const std::vector<MenuItem>& editorPopupMenu();
/// The context menu of the dictionary panel.
const std::vector<MenuItem>& dictionaryPopupMenu();
/// The tool buttons in their toolbar order. `TBYY` is always shown, ends the first row and is not
/// offered by the button chooser; every other row is a chooser line, in the chooser's order.
const std::vector<ToolButtonRow>& toolButtons();

/// The row with this id, or nullptr; a hash lookup.
const CommandRow* findCommand(const QString& id);
/// The menu item or submenu with this objectName in the main menu or a context menu, or nullptr.
const MenuItem* findMenuItem(const QString& name);

} // namespace vocitor::workbench
