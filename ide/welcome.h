// The start-up picture: shown frameless at screen position (200, 150) while
// the IDE starts, where the frame then covers it, and closed once the frame
// is shown. A desktop of today has no root window to draw on.
#pragma once

#include <memory>

class QWidget;

namespace orvex::ide {

/// Null when the picture is missing.
std::unique_ptr<QWidget> showWelcome();

}  // namespace orvex::ide
