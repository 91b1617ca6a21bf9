// What a program's menu and dialog resources describe, in plain data that
// needs no display: the window framework builds its menus and dialogs from
// it, and a back-end without windows can still look commands up in it.
#pragma once

#include <span>
#include <string_view>

namespace orvex::owl {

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
    int id;                 ///< -1 for controls without one
    std::string_view text;  ///< an icon's resource name for ControlKind::Icon
    int x, y, width, height;
};

struct DialogResource {
    std::string_view name;
    std::string_view caption;
    int x, y, width, height;
    std::span<const DialogControl> controls;
};

}  // namespace orvex::owl
