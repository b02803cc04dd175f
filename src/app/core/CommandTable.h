#pragma once
// The one list of the program's commands. Menus, tool buttons and shortcuts are built from it;
// controllers attach handlers to the rows by id. A row whose feature has not been built yet
// carries built = false and is shown disabled: this table is the one list of what is missing.

#include <QString>
#include <vector>

namespace vocitor::app {

struct CommandRow
{
    const char* id;         ///< action name ("ASpeak"), or "-" for a menu separator
    const char* caption;    ///< caption with no "&" (empty for separators)
    const char* hint;       ///< "short|long" (either part may be empty)
    const char* shortcut;   ///< portable QKeySequence text ("Ctrl+N"), empty when none
    bool checkable = false;
    bool built = false;     ///< the command works; false rows are disabled
};

/// One item of a menu: a command id, a separator ("-"), or a submenu opened by its caption.
struct MenuItem
{
    const char* name;       ///< objectName of the menu item ("NFileOpen"), of the submenu, or "-"
    const char* command;    ///< command id for a command item; nullptr for a submenu or separator
    const char* caption;    ///< caption of a submenu (commands take theirs from the table)
    std::vector<MenuItem> children; ///< items of a submenu
};

/// A tool button of the main toolbar: objectName ("TBNew") and its command id, or a separator ("TBSep1", nullptr).
struct ToolButtonRow
{
    const char* name;
    const char* command;
};

const std::vector<CommandRow>& commandTable();
/// The seven menus of the main menu bar, in order, each a submenu item.
const std::vector<MenuItem>& mainMenu();
/// The tab context menu and the editor context menu.
const std::vector<MenuItem>& tabPopupMenu();
const std::vector<MenuItem>& editorPopupMenu();
/// The tool buttons in their toolbar order.
const std::vector<ToolButtonRow>& toolButtons();

const CommandRow* findCommand(const QString& id);

} // namespace vocitor::app
