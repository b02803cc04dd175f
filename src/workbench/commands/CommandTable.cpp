/*
 * Assembles the command table and the menus from the per-menu parts and looks rows and menu items
 * up by name. Each list is built once, on first use, and kept for the program's life. Returned
 * references and pointers stay valid because the static vectors are never changed after
 * construction.
 */
#include "workbench/commands/CommandTable.h"

#include "workbench/commands/MenuParts.h"

#include <QHash>

namespace vocitor::workbench {

namespace {

std::vector<CommandRow> buildCommands()
{
    std::vector<CommandRow> rows;
    // The order of these parts is the order of the rows in the command table.
    for (auto part : {menus::fileCommands, menus::editCommands, menus::formatCommands, menus::speechCommands,
                      menus::serviceCommands, menus::dictionaryPanelCommands, menus::bookmarksCommands,
                      menus::helpCommands}) {
        std::vector<CommandRow> more = part();
        rows.insert(rows.end(), more.begin(), more.end());
    }
    return rows;
}

std::vector<MenuItem> buildMainMenu()
{
    return {menus::fileMenu(),    menus::editMenu(),      menus::formatMenu(), menus::speechMenu(),
            menus::serviceMenu(), menus::bookmarksMenu(), menus::helpMenu()};
}

// Searches depth-first, testing an item before its children, and the first match wins, so a name
// used twice resolves to the earlier item.
const MenuItem* findIn(const std::vector<MenuItem>& items, const QString& name)
{
    for (const MenuItem& item : items) {
        if (name == QLatin1String(item.name)) return &item;
        if (const MenuItem* found = findIn(item.children, name)) return found;
    }
    return nullptr;
}

} // namespace

const std::vector<CommandRow>& commandTable()
{
    static const std::vector<CommandRow> rows = buildCommands();
    return rows;
}

const std::vector<MenuItem>& mainMenu()
{
    static const std::vector<MenuItem> menu = buildMainMenu();
    return menu;
}

const std::vector<MenuItem>& tabPopupMenu()
{
    static const std::vector<MenuItem> menu = menus::tabPopup();
    return menu;
}

const std::vector<MenuItem>& editorPopupMenu()
{
    static const std::vector<MenuItem> menu = menus::editorPopup();
    return menu;
}

const std::vector<MenuItem>& dictionaryPopupMenu()
{
    static const std::vector<MenuItem> menu = menus::dictionaryPopup();
    return menu;
}

const std::vector<ToolButtonRow>& toolButtons()
{
    static const std::vector<ToolButtonRow> rows = menus::toolBar();
    return rows;
}

const CommandRow* findCommand(const QString& id)
{
    // The hash holds pointers into the static table, which never reallocates. If two rows shared
    // an id, insert would keep the later one.
    static const QHash<QString, const CommandRow*> index = [] {
        QHash<QString, const CommandRow*> h;
        h.reserve(qsizetype(commandTable().size()));
        for (const CommandRow& row : commandTable())
            h.insert(QString::fromLatin1(row.id), &row);
        return h;
    }();
    return index.value(id, nullptr);
}

const MenuItem* findMenuItem(const QString& name)
{
    // Every separator is named "-", so that name would only match the first separator found rather
    // than one item.
    if (name == QLatin1String("-")) return nullptr;
    // Searches the main menu first, then the tab, editor and dictionary context menus.
    for (const auto* menu : {&mainMenu(), &tabPopupMenu(), &editorPopupMenu(), &dictionaryPopupMenu()}) {
        if (const MenuItem* found = findIn(*menu, name)) return found;
    }
    return nullptr;
}

} // namespace vocitor::workbench
