// The keyboard of the text console, for key waits while the screen is in
// text mode.
#pragma once

#include <optional>

namespace orvex::screen {

/// Whether a key can come from the console at all (it is a terminal).
bool consoleHasKeyboard();
/// A key if one is waiting (waiting for one if wait is set); taken from the
/// input only when take is set, otherwise 0 stands for it.
std::optional<char> consoleKey(bool wait, bool take);

}  // namespace orvex::screen
