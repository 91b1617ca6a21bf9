// Whether a window can be shown at all, asked before the window system is
// started, which would otherwise end the process on its own terms.
#pragma once

namespace orvex::owl {

/// True when a display is named (X11 or Wayland) or a Qt platform chosen.
bool displayAvailable();

}  // namespace orvex::owl
