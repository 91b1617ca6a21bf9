// The resources Windows-flavour programs load by name: the menu ORMEN, the
// about dialog ORABO, the icon ORICO and the cursor ORCUR. Every window
// back-end builds what it shows from these descriptions.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace orvex::pascal {

/// One menu item; command 0 is a separator. "&" marks the access key.
struct MenuItem {
    int command;
    std::string_view text;
};

struct MenuResource {
    std::string_view name;
    std::string_view popup;  ///< the one popup the menu bar holds
    std::span<const MenuItem> items;
};

enum class ControlKind { DefaultButton, Icon, CentredText, LeftText };

/// Positions and sizes in dialog units.
struct DialogControl {
    ControlKind kind;
    int id;  ///< -1 for controls without one
    std::string_view text;
    int x, y, width, height;
};

struct DialogResource {
    std::string_view name;
    std::string_view caption;
    int x, y, width, height;
    std::span<const DialogControl> controls;
};

/// Handles of resources are their place in these tables plus one, so that 0
/// stays "no resource"; the kinds have tables of their own.
const MenuResource* findMenu(std::uintptr_t handle);
std::uintptr_t menuHandle(std::string_view name);
const DialogResource* findDialog(std::string_view name);
std::uintptr_t iconHandle(std::string_view name);
std::uintptr_t cursorHandle(std::string_view name);

/// True when the menu has an item with the command.
bool menuHasCommand(const MenuResource& menu, int command);

}  // namespace orvex::pascal
