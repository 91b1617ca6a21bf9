// The resource tables of Windows-flavour programs.
#include "program_resources.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace orvex::pascal {

namespace {

using owl::ControlKind;
using owl::DialogControl;
using owl::DialogResource;
using owl::MenuItem;
using owl::MenuResource;

// Each item is a command and a label. The item with command 0 and an empty label is a separator,
// which menuHasCommand never matches.
constexpr std::array<MenuItem, 4> kMainMenuItems = {{
    {101, "&About"},
    {102, "&Re-draw"},
    {0, ""},
    {103, "E&xit"},
}};

// The only menu, so its handle is 1.
constexpr std::array<MenuResource, 1> kMenus = {{{"ORMEN", "&Menu", kMainMenuItems}}};

constexpr std::array<DialogControl, 5> kAboutControls = {{
    {ControlKind::DefaultButton, 1, "O&k", 6, 70, 109, 12},
    {ControlKind::Icon, -1, "ORICO", 14, 8, 0, 0},
    {ControlKind::CentredText, 2, "Orvex wireframe 3D library V3.0, by the Orvex makers", 38, 8, 68, 25},
    {ControlKind::CentredText, 3, "The Orvex project, on the net", 9, 46, 102, 19},
    {ControlKind::LeftText, -1, "By the Orvex authors", 23, 36, 75, 8},
}};

constexpr std::array<DialogResource, 1> kDialogs = {{{"ORABO", "About Orvex", 59, 60, 121, 88, kAboutControls}}};

constexpr std::array<std::string_view, 1> kIcons = {"ORICO"};
constexpr std::array<std::string_view, 1> kCursors = {"ORCUR"};

bool sameName(std::string_view a, std::string_view b)
{
    // Compares case-insensitively with toupper on unsigned char, and the lengths must match;
    // "ormen" equals "ORMEN".
    return std::ranges::equal(a, b,
                              [](unsigned char x, unsigned char y) { return std::toupper(x) == std::toupper(y); });
}

// Linear search that returns the index plus one, or 0 when no name matches.
template <typename Table, typename Name> std::uintptr_t handleIn(const Table& table, std::string_view name, Name nameOf)
{
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (sameName(nameOf(table[i]), name)) return i + 1;
    }
    return 0;
}

}  // namespace

const MenuResource* findMenu(std::uintptr_t handle)
{
    // Any handle outside 1..size gives null, including 0.
    return handle >= 1 && handle <= kMenus.size() ? &kMenus[handle - 1] : nullptr;
}

std::uintptr_t menuHandle(std::string_view name)
{
    return handleIn(kMenus, name, [](const MenuResource& menu) { return menu.name; });
}

const DialogResource* findDialog(std::string_view name)
{
    const std::uintptr_t handle = handleIn(kDialogs, name, [](const DialogResource& dialog) { return dialog.name; });
    // Turns the handle back into an index by subtracting one.
    return handle != 0 ? &kDialogs[handle - 1] : nullptr;
}

std::uintptr_t iconHandle(std::string_view name)
{
    return handleIn(kIcons, name, [](std::string_view icon) { return icon; });
}

std::uintptr_t cursorHandle(std::string_view name)
{
    return handleIn(kCursors, name, [](std::string_view cursor) { return cursor; });
}

bool menuHasCommand(const MenuResource& menu, int command)
{
    // Command 0 is refused outright, so a separator never counts as a command.
    return command != 0 &&
           std::ranges::any_of(menu.items, [command](const MenuItem& item) { return item.command == command; });
}

}  // namespace orvex::pascal
