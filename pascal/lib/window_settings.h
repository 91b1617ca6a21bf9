// What Windows-flavour programs and the Windows demo read and say alike when
// they run: how many paints ORVEX_PAINTS asks of an offscreen window, the
// text for a window without a display, and a message box written as a line;
// for the programs also the menu commands ORVEX_COMMANDS carries out.
#pragma once

#include "platform/owl/window_resource.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::pascal {

inline constexpr const char* kPaintsVariable = "ORVEX_PAINTS";
/// Paints an offscreen window makes when ORVEX_PAINTS is unset.
inline constexpr int kDefaultPaints = 1;
/// The range ORVEX_PAINTS accepts: 0 leaves the window as it was created
/// (white); the cap keeps a typing slip from running for hours.
inline constexpr int kFewestPaints = 0;
inline constexpr int kMostPaints = 1000;

/// The paints a value of ORVEX_PAINTS asks for (null: unset, the default);
/// nullopt, with the message in error, for anything but a whole decimal
/// number in the range.
std::optional<int> parsePaints(const char* value, std::string& error);
/// The same from the process's environment.
std::optional<int> readPaints(std::string& error);

inline constexpr const char* kCommandsVariable = "ORVEX_COMMANDS";

/// The menu commands ORVEX_COMMANDS lists (numbers separated by commas; unset
/// or empty: none), each one of menu's; nullopt, with the message in error,
/// for anything else.
std::optional<std::vector<int>> parseCommands(const char* value, const owl::MenuResource* menu, std::string& error);
std::optional<std::vector<int>> readCommands(const owl::MenuResource* menu, std::string& error);

/// Said when a window should open and there is no display to open it on.
inline constexpr std::string_view kNoDisplayText =
    "There is no display for the window; set DISPLAY, or ORVEX_SCREEN=png:FILE to paint the window into a picture";

/// A message box without a display: one line, caption, ": " and text.
std::string boxAsLine(std::string_view caption, std::string_view text);

}  // namespace orvex::pascal
