#pragma once
// The parts of the command table, one file per menu, and the small builders they share.

#include "workbench/commands/CommandTable.h"

namespace vocitor::workbench::menus {

// Rows are grouped as the main menu shows them. A hint without "|" is both the short and the long
// hint. Where a command has a tool button, its long hint is the button's description in the chooser.
std::vector<CommandRow> fileCommands();
std::vector<CommandRow> editCommands();
std::vector<CommandRow> formatCommands();
std::vector<CommandRow> speechCommands();
std::vector<CommandRow> serviceCommands();
std::vector<CommandRow> dictionaryPanelCommands();
std::vector<CommandRow> bookmarksCommands();
std::vector<CommandRow> helpCommands();
MenuItem fileMenu();
MenuItem editMenu();
MenuItem formatMenu();
MenuItem speechMenu();
MenuItem serviceMenu();
MenuItem bookmarksMenu();
MenuItem helpMenu();
std::vector<MenuItem> tabPopup();
std::vector<MenuItem> editorPopup();
std::vector<MenuItem> dictionaryPopup();
std::vector<ToolButtonRow> toolBar();

inline MenuItem cmd(const char* name, const char* command)
{
    return {name, command, nullptr, {}};
}

inline MenuItem sep()
{
    return {"-", nullptr, nullptr, {}};
}

inline MenuItem sub(const char* name, const char* caption, std::vector<MenuItem> children,
                    const char* hint = nullptr)
{
    return {name, nullptr, caption, std::move(children), hint};
}

inline MenuItem notBuilt(MenuItem item)
{
    item.built = false;
    return item;
}

inline MenuItem heading(const char* name, const char* caption, const char* hint = nullptr)
{
    return {name, nullptr, caption, {}, hint, true};
}

} // namespace vocitor::workbench::menus
