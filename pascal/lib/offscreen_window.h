// The window back-end without a display: a window is a picture of its outer
// size that paints as ORVEX_PAINTS and ORVEX_COMMANDS say and is written to
// the PNG file ORVEX_SCREEN names when it closes.
#pragma once

#include "window_backend.h"

#include "platform/owl/window_resource.h"

#include <memory>
#include <string>

namespace orvex::pascal {

/// A window painting into a picture of the size (each side cut to 1..8192)
/// written to picturePath; menu (null for none) says which commands
/// ORVEX_COMMANDS may name.
std::unique_ptr<OrvWindow> makeOffscreenWindow(int width, int height, const owl::MenuResource* menu,
                                               std::string picturePath, WindowHandlers handlers);

/// The answer a message box gives when it cannot be shown: OK, or the first
/// button of the set the style flags name.
int defaultAnswer(int flags);

}  // namespace orvex::pascal
