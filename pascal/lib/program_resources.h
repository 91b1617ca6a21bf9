// The resources Windows-flavour programs load by name (the menu ORMEN, the
// about dialog ORABO, the icon ORICO and the cursor ORCUR), which the Windows
// demo shows too. They are described in the window framework's plain data;
// every window back-end builds what it shows from these descriptions.
#pragma once

#include "platform/owl/window_resource.h"

#include <cstdint>
#include <string_view>

namespace orvex::pascal {

/// Handles of resources are their place in these tables plus one, so that 0
/// stays "no resource"; the kinds have tables of their own.
const owl::MenuResource* findMenu(std::uintptr_t handle);
std::uintptr_t menuHandle(std::string_view name);
const owl::DialogResource* findDialog(std::string_view name);
std::uintptr_t iconHandle(std::string_view name);
std::uintptr_t cursorHandle(std::string_view name);

/// True when the menu has an item with the command.
bool menuHasCommand(const owl::MenuResource& menu, int command);

}  // namespace orvex::pascal
