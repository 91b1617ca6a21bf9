// A program's icon and cursor from the pictures linked into it as
// :/pictures/NAME.png, a cursor's hot spot from :/pictures/NAME.hotspot.
#pragma once

#include <QCursor>
#include <QIcon>

#include <optional>
#include <string_view>

namespace orvex::owl {

/// The icon of the name; a null icon when the program holds no such picture.
QIcon programIcon(std::string_view name);
/// The cursor of the name with its hot spot (the top left corner when the
/// hot spot file is missing or unreadable); nullopt without the picture.
std::optional<QCursor> programCursor(std::string_view name);

}  // namespace orvex::owl
