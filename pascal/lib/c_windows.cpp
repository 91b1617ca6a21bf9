// The window entries of the C interface. ORVEX_SCREEN chooses the back-end
// of a new window: a picture file for png:FILE, the display otherwise (the
// window plugin, loaded then). Every entry finds its window in one registry
// and calls it through the window interface, whichever back-end made it.
#include "orvex_pascal.h"
#include "c_boundary.h"
#include "handle_registry.h"
#include "offscreen_window.h"
#include "paint_context.h"
#include "program_resources.h"
#include "window_backend.h"
#include "window_plugin.h"
#include "window_settings.h"

#include "platform/dos/temporary_files.h"
#include "platform/screen/program_stop.h"
#include "platform/screen/screen_setting.h"

#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

namespace {

using orvex::pascal::guarded;
using orvex::pascal::HandleRegistry;

HandleRegistry<OrvWindow>& windows()
{
    static HandleRegistry<OrvWindow> registry;
    return registry;
}

// Ends the run through the stop handler; ORV_FAILED if the handler returns.
int32_t stop(std::string_view message)
{
    orvex::screen::stopProgram(1, message);
    return ORV_FAILED;
}

// The display named as the window framework looks for it (X11, Wayland, or a
// platform of its own chosen), asked before the framework is loaded at all.
bool displayNamed()
{
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return true;
    }
    return false;
}

// Prompts are shown while a window on the display lives.
OrvWindow* shownWindow()
{
    for (OrvWindow* window : windows()) {
        if (window->shown()) return window;
    }
    return nullptr;
}

orvex::pascal::WindowHandlers handlersFor(OrvPaintHandler paint, OrvCommandHandler command, void* context)
{
    orvex::pascal::WindowHandlers handlers;
    if (paint != nullptr) {
        handlers.paint = [paint, context](orvex::gdi::RgbImage& image) {
            orvex::pascal::PaintContext dc(image);
            paint(context, dc.handle());
        };
    }
    if (command != nullptr) handlers.command = [command, context](int id) { command(context, id); };
    return handlers;
}

void forget(OrvWindow* window)
{
    windows().remove(window);
    delete window;
}

}  // namespace

extern "C" {

int32_t orv_window_create(const char* title, int32_t titleLength, int32_t x, int32_t y, int32_t width,
                          int32_t height, OrvResource menu, OrvPaintHandler paint, OrvCommandHandler command,
                          void* context, OrvWindow** window)
{
    if (window == nullptr) return ORV_NO_OBJECT;
    *window = nullptr;
    return guarded([&] {
        std::string error;
        const std::optional<orvex::screen::ScreenSetting> setting = orvex::screen::readScreenSetting(error);
        if (!setting) return stop(error);
        const orvex::owl::MenuResource* menuResource = orvex::pascal::findMenu(menu);
        std::unique_ptr<OrvWindow> made;
        if (setting->kind == orvex::screen::AdapterKind::PngFile) {
            // The picture is a file written like any other: beyond a size limit its write fails, not the program.
            orvex::dos::protectFileWrites();
            made = orvex::pascal::makeOffscreenWindow(width, height, menuResource, setting->pngPath,
                                                      handlersFor(paint, command, context));
        } else if (setting->kind == orvex::screen::AdapterKind::Window && displayNamed()) {
            orvex::pascal::ShownWindowSystem* system = orvex::pascal::shownWindowSystem(error);
            if (system == nullptr) return stop(error);
            made = system->create(orvex::pascal::textOf(title, titleLength), x, y, width, height, menuResource,
                                  handlersFor(paint, command, context));
            if (made == nullptr) return stop("The window system could not start");
        } else {
            return stop(orvex::pascal::kNoDisplayText);
        }
        windows().add(made.get());
        *window = made.release();
        return int32_t{ORV_OK};
    });
}

int32_t orv_window_run(OrvWindow* window)
{
    OrvWindow* live = windows().live(window);
    if (live == nullptr) return ORV_NO_OBJECT;
    return guarded([&] {
        std::string error;
        live->running = true;
        const bool done = live->run(error);
        live->running = false;
        if (live->destroyWhenRun) forget(live);
        if (!done) return stop(error);
        return int32_t{ORV_OK};
    });
}

int32_t orv_window_invalidate(OrvWindow* window, int32_t erase)
{
    OrvWindow* live = windows().live(window);
    if (live == nullptr) return ORV_NO_OBJECT;
    return guarded([&] {
        live->invalidate(erase != 0);
        return int32_t{ORV_OK};
    });
}

int32_t orv_window_close(OrvWindow* window)
{
    OrvWindow* live = windows().live(window);
    if (live == nullptr) return ORV_NO_OBJECT;
    return guarded([&] {
        live->close();
        return int32_t{ORV_OK};
    });
}

int32_t orv_window_normal_size(OrvWindow* window, int32_t* width, int32_t* height)
{
    OrvWindow* live = windows().live(window);
    if (live == nullptr || width == nullptr || height == nullptr) return ORV_NO_OBJECT;
    return guarded([&] {
        const orvex::pascal::WindowSize size = live->normalSize();
        *width = size.width;
        *height = size.height;
        return int32_t{ORV_OK};
    });
}

int32_t orv_window_destroy(OrvWindow* window)
{
    if (window == nullptr) return ORV_OK;
    OrvWindow* live = windows().live(window);
    if (live == nullptr) return ORV_NO_OBJECT;
    return guarded([&] {
        if (live->running) {
            // A handler destroys the window it runs in: it goes when the run is over.
            live->destroyWhenRun = true;
            live->close();
            return int32_t{ORV_OK};
        }
        forget(live);
        return int32_t{ORV_OK};
    });
}

int32_t orv_message_box(OrvWindow* owner, const char* text, int32_t textLength, const char* caption,
                        int32_t captionLength, int32_t flags, int32_t* answer)
{
    if (answer == nullptr) return ORV_NO_OBJECT;
    *answer = orvex::pascal::defaultAnswer(flags);
    if (shownWindow() == nullptr) return ORV_NOT_SHOWN;
    return guarded([&] {
        std::string error;
        orvex::pascal::ShownWindowSystem* system = orvex::pascal::shownWindowSystem(error);
        if (system == nullptr) return int32_t{ORV_NOT_SHOWN};
        *answer = system->messageBox(windows().live(owner), orvex::pascal::textOf(text, textLength),
                                     orvex::pascal::textOf(caption, captionLength), flags);
        return int32_t{ORV_OK};
    });
}

int32_t orv_dialog_execute(OrvWindow* owner, const char* name, int32_t nameLength, int32_t* result)
{
    if (result == nullptr) return ORV_NO_OBJECT;
    *result = 0;
    const orvex::owl::DialogResource* dialog = orvex::pascal::findDialog(orvex::pascal::textOf(name, nameLength));
    if (dialog == nullptr) return ORV_NO_OBJECT;
    *result = 1;
    if (shownWindow() == nullptr) return ORV_NOT_SHOWN;
    return guarded([&] {
        std::string error;
        orvex::pascal::ShownWindowSystem* system = orvex::pascal::shownWindowSystem(error);
        if (system == nullptr) return int32_t{ORV_NOT_SHOWN};
        *result = system->executeDialog(windows().live(owner), *dialog);
        return int32_t{ORV_OK};
    });
}

}  // extern "C"
