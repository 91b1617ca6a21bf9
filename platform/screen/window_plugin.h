// The window adapter lives in a plugin of its own, loaded the first time a
// program asks for a window: SDL and the fifty-odd libraries it pulls in cost
// a drawing program that runs offscreen (or never opens graphics) about three
// times its start-up time. This header is the whole contract between the
// screen layer and the plugin; both sides are built from the same sources, so
// the C++ adapter interface may cross it.
#pragma once

#include "screen_adapter.h"

namespace orvex::screen {

/// What the plugin may ask of the program that loaded it. The plugin links
/// nothing of the screen layer, so services it needs come through here.
struct WindowPluginHost {
    /// abandonProgram of the loading program (the display has gone).
    void (*abandonProgram)(int exitCode, const char* message);
};

/// The plugin's one exported function: a new window adapter that the caller
/// owns, or null when it cannot make one.
using MakeWindowAdapterEntry = ScreenAdapter* (*)(const WindowPluginHost* host);

/// The entry's name; its number changes whenever the contract does, so a
/// stale plugin is refused instead of misread.
inline constexpr const char* kWindowPluginEntry = "orvex_make_window_adapter_1";

/// The plugin's file name, in the library folder's "orvex" subfolder.
inline constexpr const char* kWindowPluginFile = "screen-window.so";

}  // namespace orvex::screen
