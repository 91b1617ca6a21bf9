// Fixed values of the desktop file: placement items, report texts, the IDE's toolbar.
#include "ide/desktop/desktop_model.h"

#include <algorithm>

namespace orvex::ide {

// The values match cmd::kHorizontalToolbar, kRightVerticalToolbar and kLeftVerticalToolbar. A
// value outside the three enumerators falls back to 810.
int placementItem(ToolbarOrientation orientation)
{
    switch (orientation) {
    case ToolbarOrientation::Horizontal:
        return 810;
    case ToolbarOrientation::RightVertical:
        return 811;
    case ToolbarOrientation::LeftVertical:
        return 812;
    }
    return 810;
}

namespace {

// Folds only A to Z; every other byte, including non-ASCII, is compared as it is.
char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool sameToolbarName(const ToolbarName& a, const ToolbarName& b)
{
    // A text and a number never match, so "1" and resource number 1 are different names.
    if (a.index() != b.index()) return false;
    if (const auto* number = std::get_if<std::uint16_t>(&a)) return *number == std::get<std::uint16_t>(b);
    const auto& left = std::get<std::string>(a);
    const auto& right = std::get<std::string>(b);
    return std::equal(left.begin(), left.end(), right.begin(), right.end(),
                      [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

// A text name with 7 buttons, so a stored IDE toolbar is followed by exactly 7 flag bytes.
ToolbarDescription ideToolbarDescription() { return {std::string("Toolbar_1"), 7}; }

std::string_view desktopMessage(DesktopStatus status)
{
    switch (status) {
    case DesktopStatus::Ok:
        return {};
    case DesktopStatus::CannotWrite:
        return "Unable to write desktop file.";
    case DesktopStatus::CannotOpen:
        return "Unable to open desktop file.";
    case DesktopStatus::Invalid:
        return "Invalid or corrupted desktop file.";
    case DesktopStatus::ReadError:
        return "Error reading desktop file.";
    case DesktopStatus::OutOfMemory:
        return "Not enough memory to open file.";
    }
    // Reached only by a value outside the enumerators, which gets the empty Ok text.
    return {};
}

}  // namespace orvex::ide
