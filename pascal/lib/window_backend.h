// What a window of a Windows-flavour program is, whichever back-end made it:
// a picture file when ORVEX_SCREEN says png:FILE (offscreen_window.cpp), a
// real window on the display otherwise (the window plugin). The C window
// entries (c_windows.cpp) hold every window as this interface.
#pragma once

#include "orvex_pascal.h"
#include "platform/gdi/device_context.h"

#include <functional>
#include <string_view>

namespace orvex::pascal {

/// What a window calls back: paint draws the whole client area into the
/// picture, command carries out a menu command.
struct WindowHandlers {
    std::function<void(gdi::RgbImage&)> paint;
    std::function<void(int)> command;
};

struct WindowSize {
    int width = 0;
    int height = 0;
};

}  // namespace orvex::pascal

struct OrvWindow {
    virtual ~OrvWindow() = default;

    /// Shows the window and handles it until it closes; a message when the
    /// run cannot go on (a bad setting, a picture that cannot be written).
    virtual bool run(std::string& error) = 0;
    /// Asks for a paint of the whole window; erase clears it first.
    virtual void invalidate(bool erase) = 0;
    /// Ends the run once the current event is done.
    virtual void close() = 0;
    /// The outer size in the normal (not maximised) state.
    virtual orvex::pascal::WindowSize normalSize() const = 0;
    /// True for a window on the display, whose prompts can be shown too.
    virtual bool shown() const = 0;
    /// The framework's widget to own prompts; null for none.
    virtual void* owner() { return nullptr; }

    /// Set while run() runs: a handler that destroys its own window only
    /// marks it, and the window goes when the run is over.
    bool running = false;
    bool destroyWhenRun = false;
};
