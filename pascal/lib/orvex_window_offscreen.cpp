// The window entries, and the back-end without a display: a window is a
// picture of its outer size that paints as ORVEX_PAINTS and ORVEX_COMMANDS
// say and is written to the PNG file ORVEX_SCREEN names when it closes.
// Without ORVEX_SCREEN the windows go to the display (window_shown.cpp).
#include "orvex_pascal.h"
#include "c_boundary.h"
#include "paint_context.h"
#include "window_backend.h"
#include "program_resources.h"
#include "window_settings.h"

#include "platform/owl/display.h"

#include "platform/gdi/device_context.h"
#include "platform/raster/png_file.h"
#include "platform/screen/program_stop.h"
#include "platform/screen/screen_setting.h"


#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <unordered_set>
#include <vector>

namespace {

// A picture larger than this on either side is cut to it, so that a
// program's odd size cannot ask for gigabytes.
constexpr int kLargestSide = 8192;

}  // namespace

// A window of the back-end without a display. It keeps the program's handlers and menu handle,
// draws into its own picture of the clamped outer size, and holds flags that tell a run what to do
// next.
struct OffscreenWindow : OrvWindow {
    OffscreenWindow(int width, int height) : image(width, height) {}

    // Menu handle from the resource tables, 0 for none; each ORVEX_COMMANDS item must be a command
    // of this menu.
    OrvResource menu = 0;
    OrvPaintHandler paint = nullptr;
    OrvCommandHandler command = nullptr;
    void* context = nullptr;
    std::string picturePath;
    // Set by close or destroy; both the paint loop and the command loop of a run stop once it is
    // set.
    bool closed = false;
    bool running = false;
    bool destroyWhenRun = false;  ///< destroyed by a handler while it ran
    // Set by orv_window_invalidate; after a command, a paint follows only when this is set.
    bool invalid = false;
    // When set, the next paint fills the picture white first. It starts true, so the first paint
    // begins on white.
    bool erase = false;
    // The picture the paint handler draws into and the run writes out; its size is also what
    // orv_window_normal_size reports.
    orvex::gdi::RgbImage image;
};

namespace {

// Every offscreen window made and not yet deleted. The set is a function-local static, so it
// exists on first use.
std::unordered_set<OrvWindow*>& liveWindows()
{
    static std::unordered_set<OrvWindow*> windows;
    return windows;
}

OffscreenWindow* liveWindow(OrvWindow* window)
{
    // Gives null for null and for any pointer not in the set, so the downcast is done only on a
    // live window.
    return window != nullptr && liveWindows().contains(window) ? static_cast<OffscreenWindow*>(window) : nullptr;
}

using orvex::pascal::guarded;

// Ends the run through the stop handler; ORV_FAILED if the handler returns.
int32_t stop(std::string_view message)
{
    orvex::screen::stopProgram(1, message);
    return ORV_FAILED;
}

// Parses the whole text as a decimal int. Empty text, any extra character or a value out of int
// range gives nullopt; "101" gives 101, "10x" gives nullopt.
std::optional<int> wholeNumber(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The commands of ORVEX_COMMANDS, each one of the window's menu.
std::optional<std::vector<int>> commandsSetting(const OffscreenWindow& window, std::string& error)
{
    const char* value = std::getenv("ORVEX_COMMANDS");
    std::vector<int> commands;
    // An unset or empty setting means no commands, which is not an error.
    if (value == nullptr || *value == '\0') return commands;
    const std::string_view text(value);
    // With no menu found, every item fails the check below.
    const orvex::owl::MenuResource* menu = orvex::pascal::findMenu(window.menu);
    // The loop runs while start <= size so the item after the last comma is read. For "101,103"
    // the first item is "101" and start becomes 4. The second search finds no comma, comma becomes
    // 7, the item is "103", and start becomes 8, which ends the loop. A trailing comma leaves an
    // empty item, which fails.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string_view item = text.substr(start, comma - start);
        const std::optional<int> command = wholeNumber(item);
        // A separator's command 0 is refused here, because menuHasCommand rejects 0.
        if (!command || menu == nullptr || !orvex::pascal::menuHasCommand(*menu, *command)) {
            error = "ORVEX_COMMANDS=" + std::string(text) + ": " + std::string(item) +
                    " is not a command of the window's menu";
            return std::nullopt;
        }
        commands.push_back(*command);
        start = comma + 1;
    }
    return commands;
}

// invalid is cleared before the handler runs, so an invalidate made during the paint stays set.
// The paint context lives only for the handler call, and its handle is refused afterwards.
void paintOnce(OffscreenWindow& window)
{
    window.invalid = false;
    if (window.erase) window.image.fill({255, 255, 255});
    window.erase = false;
    orvex::pascal::PaintContext dc(window.image);
    if (window.paint != nullptr) window.paint(window.context, dc.handle());
}

// The answer a message box gives when nothing is shown. The low four bits of flags choose the
// button set, and in each case the first button of that set is returned.
int defaultAnswer(int32_t flags)
{
    switch (flags & 0xF) {
    case 2:
        return 3;  // abort, retry, ignore: abort
    case 3:        // yes, no, cancel: yes
    case 4:
        return 6;  // yes, no: yes
    case 5:
        return 4;  // retry, cancel: retry
    default:
        return 1;  // OK
    }
}

}  // namespace

extern "C" {

// Creates a display window when the setting asks for a window and a display is available.
// Otherwise it makes an offscreen picture if the setting names a PNG file; any other setting ends
// the run.
int32_t orv_window_create(const char* title, int32_t titleLength, int32_t x, int32_t y, int32_t width,
                          int32_t height, OrvResource menu, OrvPaintHandler paint, OrvCommandHandler command,
                          void* context, OrvWindow** window)
{
    // The output is cleared first, so a call that fails leaves null.
    if (window == nullptr) return ORV_NO_OBJECT;
    *window = nullptr;
    return guarded([&] {
        std::string error;
        const std::optional<orvex::screen::ScreenSetting> setting = orvex::screen::readScreenSetting(error);
        // stop returns ORV_FAILED only if the stop handler returns.
        if (!setting) return stop(error);
        const bool wantsWindow = setting->kind == orvex::screen::AdapterKind::Window;
        if (wantsWindow && orvex::owl::displayAvailable()) {
            return orvex::pascal::shown::create(title, titleLength, x, y, width, height, menu, paint, command, context,
                                                window);
        }
        // A window setting with no display available also ends here.
        if (setting->kind != orvex::screen::AdapterKind::PngFile) {
            return stop(orvex::pascal::kNoDisplayText);
        }
        // Each side is clamped to 1..kLargestSide; a width of 0 becomes 1 and a width of 10000
        // becomes 8192.
        const int side = std::clamp<int32_t>(width, 1, kLargestSide);
        const int depth = std::clamp<int32_t>(height, 1, kLargestSide);
        auto made = std::make_unique<OffscreenWindow>(side, depth);
        made->menu = menu;
        made->paint = paint;
        made->command = command;
        made->context = context;
        made->picturePath = setting->pngPath;
        made->erase = true;
        // The window is registered before the pointer is released, so if insert throws, the
        // unique_ptr still frees it.
        liveWindows().insert(made.get());
        *window = made.release();
        return int32_t{ORV_OK};
    });
}

// Runs an offscreen window to its end: read both settings, paint ORVEX_PAINTS times, send each
// command with a repaint when it invalidated, then write the PNG.
int32_t orv_window_run(OrvWindow* window)
{
    if (orvex::pascal::shown::owns(window)) return orvex::pascal::shown::run(window);
    OffscreenWindow* live = liveWindow(window);
    if (live == nullptr) return ORV_NO_OBJECT;
    return guarded([&] {
        std::string error;
        // Both settings are read before anything is painted, so a bad setting stops the run before
        // any drawing.
        const std::optional<int> paints = orvex::pascal::readPaints(error);
        if (!paints) return stop(error);
        const std::optional<std::vector<int>> commands = commandsSetting(*live, error);
        if (!commands) return stop(error);
        live->running = true;
        // Each of these paints erases first. A handler that closes the window ends the loop early.
        for (int i = 0; i < *paints && !live->closed; ++i) {
            live->erase = true;
            paintOnce(*live);
        }
        for (int command : *commands) {
            if (live->closed) break;
            if (live->command != nullptr) live->command(live->context, command);
            // The repaint erases only if an invalidate asked for it.
            if (!live->closed && live->invalid) paintOnce(*live);
        }
        live->running = false;
        live->closed = true;
        // The picture is written even when a handler closed the window early.
        const bool written = orvex::raster::replacePng(live->picturePath, live->image, error);
        // A destroy asked for by a handler during the run happens now; live is not used after this
        // line.
        if (live->destroyWhenRun) orv_window_destroy(live);
        // A failed write stops the run only after the window is gone.
        if (!written) return stop(error);
        return int32_t{ORV_OK};
    });
}

int32_t orv_window_invalidate(OrvWindow* window, int32_t erase)
{
    if (orvex::pascal::shown::owns(window)) return orvex::pascal::shown::invalidate(window, erase);
    OffscreenWindow* live = liveWindow(window);
    if (live == nullptr) return ORV_NO_OBJECT;
    // Only marks the window; the run paints after the current command. Erase stays set until the
    // next paint clears it.
    live->invalid = true;
    live->erase = live->erase || erase != 0;
    return ORV_OK;
}

int32_t orv_window_close(OrvWindow* window)
{
    if (orvex::pascal::shown::owns(window)) return orvex::pascal::shown::close(window);
    OffscreenWindow* live = liveWindow(window);
    if (live == nullptr) return ORV_NO_OBJECT;
    // Only marks the window; the run checks the flag between paints and between commands.
    live->closed = true;
    return ORV_OK;
}

int32_t orv_window_normal_size(OrvWindow* window, int32_t* width, int32_t* height)
{
    if (orvex::pascal::shown::owns(window)) return orvex::pascal::shown::normalSize(window, width, height);
    OffscreenWindow* live = liveWindow(window);
    // Null output pointers are also reported as ORV_NO_OBJECT.
    if (live == nullptr || width == nullptr || height == nullptr) return ORV_NO_OBJECT;
    *width = live->image.width();
    *height = live->image.height();
    return ORV_OK;
}

int32_t orv_window_destroy(OrvWindow* window)
{
    if (orvex::pascal::shown::owns(window)) return orvex::pascal::shown::destroy(window);
    // Destroying null succeeds and does nothing.
    if (window == nullptr) return ORV_OK;
    OffscreenWindow* live = liveWindow(window);
    if (live == nullptr) return ORV_NO_OBJECT;
    if (live->running) {
        // A handler destroys the window it runs in: it goes when the run is over.
        live->closed = true;
        live->destroyWhenRun = true;
        return ORV_OK;
    }
    // The window leaves the set before it is deleted, so later calls with the old handle are
    // refused.
    liveWindows().erase(window);
    delete static_cast<OffscreenWindow*>(window);
    return ORV_OK;
}

int32_t orv_message_box(OrvWindow* owner, const char* text, int32_t textLength, const char* caption,
                        int32_t captionLength, int32_t flags, int32_t* answer)
{
    if (answer == nullptr) return ORV_NO_OBJECT;
    if (orvex::pascal::shown::active()) {
        return orvex::pascal::shown::messageBox(owner, text, textLength, caption, captionLength, flags, answer);
    }
    *answer = defaultAnswer(flags);
    return ORV_NOT_SHOWN;
}

int32_t orv_dialog_execute(OrvWindow* owner, const char* name, int32_t nameLength, int32_t* result)
{
    if (result == nullptr) return ORV_NO_OBJECT;
    if (orvex::pascal::shown::active()) return orvex::pascal::shown::dialogExecute(owner, name, nameLength, result);
    *result = 0;
    const std::string_view resource = orvex::pascal::textOf(name, nameLength);
    const orvex::owl::DialogResource* dialog = orvex::pascal::findDialog(resource);
    // An unknown dialog name leaves result 0; a known one gives 1 without showing anything.
    if (dialog == nullptr) return ORV_NO_OBJECT;
    *result = 1;
    return ORV_NOT_SHOWN;
}

}  // extern "C"
