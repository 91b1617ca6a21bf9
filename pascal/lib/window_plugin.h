// Windows on the display live in a plugin of their own, loaded the first time
// a program shows one: the window framework and the libraries it pulls in
// cost every program that draws offscreen, and every DOS-flavour program,
// their start-up time and memory. This header is the whole contract between
// the library and the plugin; both are built from the same sources, so the
// C++ interfaces may cross it.
#pragma once

#include "window_backend.h"

#include "platform/owl/window_resource.h"

#include <memory>
#include <string>
#include <string_view>

namespace orvex::pascal {

class ShownWindowSystem {
public:
    virtual ~ShownWindowSystem() = default;

    /// A window (not shown yet) with its title, position (or
    /// ORV_DEFAULT_POSITION), outer size and menu (null for none); null when
    /// the window system cannot start.
    virtual std::unique_ptr<OrvWindow> create(std::string_view title, int x, int y, int width, int height,
                                              const owl::MenuResource* menu, WindowHandlers handlers) = 0;
    /// A message box with the framework's style flags over owner (null for
    /// none); the number of the button chosen.
    virtual int messageBox(OrvWindow* owner, std::string_view text, std::string_view caption, int flags) = 0;
    /// Runs the dialog modally over owner; the id of the button that ended it.
    virtual int executeDialog(OrvWindow* owner, const owl::DialogResource& dialog) = 0;
};

/// The plugin's one exported function; its number changes whenever the
/// contract does, so a stale plugin is refused instead of misread.
using ShownWindowSystemEntry = ShownWindowSystem* (*)();
inline constexpr const char* kShownWindowEntry = "orvex_pascal_shown_windows_1";
/// The plugin's file, in the library folder's "orvex" subfolder.
inline constexpr const char* kShownWindowPluginFile = "pascal-window.so";

/// The plugin's window system, loaded at the first call and kept for the
/// process; null, with the reason in error, when it cannot be loaded.
ShownWindowSystem* shownWindowSystem(std::string& error);

}  // namespace orvex::pascal
