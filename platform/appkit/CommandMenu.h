#pragma once
// Menus built from rows that name commands (appkit/Command.h):
//
//   ns::addCommandItems(arrange, {kGroup, kUngroup, ns::separatorRow, kBringToFront});
#include "appkit/Command.h"
#include "foundation/runtime/Ref.h"

#include <initializer_list>
#include <string>

namespace ns {

class Menu;

// One row: a command's item, or a separator.
struct CommandRow {
    constexpr CommandRow(const Command& c) : command(&c) {}
    constexpr CommandRow(std::nullptr_t) : command(nullptr) {}
    const Command* command;
};
inline constexpr CommandRow separatorRow{nullptr};

// Adds the rows' items at the end of `menu`.
NS_EXPORT void addCommandItems(Menu* menu, std::initializer_list<CommandRow> rows);
// Puts `submenu` under a new item titled `title` at the end of `menu`; answers the submenu.
NS_EXPORT Menu* addSubmenu(Menu* menu, const std::string& title, Ref<Menu> submenu);
// The same with a new submenu of that title holding the rows' items.
NS_EXPORT Menu* addSubmenu(Menu* menu, const std::string& title, std::initializer_list<CommandRow> rows);

} // namespace ns
