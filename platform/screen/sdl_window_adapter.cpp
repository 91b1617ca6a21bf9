// The window adapter: the frame buffer shown in an SDL2 window, scaled up by
// a whole factor with nearest-neighbour sampling, and its keyboard. Built as
// the window plugin, the only code that links SDL; it reaches the program
// that loaded it only through the host it was given.
#include "graph_result.h"
#include "platform/raster/palette.h"
#include "program_stop.h"
#include "screen_adapter.h"
#include "window_plugin.h"

#include <SDL.h>
#include <dlfcn.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>
#include <string_view>
#include <type_traits>

namespace orvex::screen {
namespace {

// Without a display SDL would quietly pick its offscreen driver; only real
// displays count as graphics hardware unless the user names a driver. A
// display server is tried only when the environment names one: the Wayland
// library complains on standard error when it looks for a server that is
// not there.
std::string displayDrivers()
{
    std::string drivers;
    const auto named = [](const char* variable) {
        const char* value = std::getenv(variable);
        return value != nullptr && *value != '\0';
    };
    if (named("DISPLAY")) drivers += "x11,";
    if (named("WAYLAND_DISPLAY")) drivers += "wayland,";
    return drivers + "KMSDRM";
}
// The title of a window whose program did not name itself.
constexpr const char* kWindowTitle = "Orvex";

// DOS keys without a character arrive as 0 and this scan code.
struct ExtendedKey {
    SDL_Keycode key;
    char scanCode;
};
constexpr ExtendedKey kExtendedKeys[] = {
    {SDLK_UP, 72},  {SDLK_DOWN, 80},   {SDLK_LEFT, 75},     {SDLK_RIGHT, 77},  {SDLK_HOME, 71},
    {SDLK_END, 79}, {SDLK_PAGEUP, 73}, {SDLK_PAGEDOWN, 81}, {SDLK_INSERT, 82}, {SDLK_DELETE, 83},
    {SDLK_F1, 59},  {SDLK_F2, 60},     {SDLK_F3, 61},       {SDLK_F4, 62},     {SDLK_F5, 63},
    {SDLK_F6, 64},  {SDLK_F7, 65},     {SDLK_F8, 66},       {SDLK_F9, 67},     {SDLK_F10, 68},
};

void appendKey(const SDL_KeyboardEvent& event, std::deque<char>& keys)
{
    const SDL_Keycode key = event.keysym.sym;
    for (const auto& extended : kExtendedKeys) {
        if (extended.key == key) {
            keys.push_back(0);
            keys.push_back(extended.scanCode);
            return;
        }
    }
    if (key <= 0 || key >= 128) {
        return;  // modifiers and keys a DOS keyboard would not report alone
    }
    char character = static_cast<char>(key);
    const bool shifted = (event.keysym.mod & (KMOD_SHIFT | KMOD_CAPS)) != 0;
    if ((event.keysym.mod & KMOD_CTRL) != 0 && key >= 'a' && key <= 'z') {
        character = static_cast<char>(key - 'a' + 1);
    } else if (shifted && key >= 'a' && key <= 'z') {
        character = static_cast<char>(key - 'a' + 'A');
    }
    keys.push_back(character);
}

// Set when the connection to the X server broke. From then on every call
// that reaches the display would fail again inside the exit hooks, so the
// window is abandoned instead of destroyed. A C callback sets it, hence the
// file-scope flag.
std::atomic<bool> g_displayLost{false};

// The loading program's services; set before the first adapter exists.
const WindowPluginHost* g_host = nullptr;

// Xlib ends the process itself when its connection breaks and this handler
// returns; the program's own ending goes first, knowing the display is gone,
// so that the exit hooks leave the window alone and the code is that of an
// interrupted run.
int onDisplayLost(void* /*display*/)
{
    g_displayLost = true;
    if (g_host != nullptr && g_host->abandonProgram != nullptr) {
        g_host->abandonProgram(kExitInterrupted, "");
    }
    return 0;
}

// A request that fails outright means the window was taken away under us
// (destroyed by another client); SDL catches the errors it expects with
// handlers of its own. Xlib's default would exit from inside the failing
// call, and the exit hooks would then work on the dead window.
int onRequestFailed(void* /*display*/, void* /*event*/) { return onDisplayLost(nullptr); }

// The X library is the one SDL loaded, so it is found, not linked: a build
// without X headers still works, and other video drivers are left alone.
void watchForLostDisplay()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::string_view(driver) != "x11") {
        return;
    }
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (xlib == nullptr) {
        return;
    }
    using IoErrorHandler = int (*)(void*);
    using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);
    if (auto setHandler = reinterpret_cast<SetIoErrorHandler>(dlsym(xlib, "XSetIOErrorHandler"))) {
        setHandler(onDisplayLost);
    }
    using ErrorHandler = int (*)(void*, void*);
    using SetErrorHandler = ErrorHandler (*)(ErrorHandler);
    if (auto setHandler = reinterpret_cast<SetErrorHandler>(dlsym(xlib, "XSetErrorHandler"))) {
        setHandler(onRequestFailed);
    }
    dlclose(xlib);  // only drops the reference NOLOAD added
}

class WindowAdapter : public ScreenAdapter {
public:
    ~WindowAdapter() override
    {
        destroyWindow();
        if (m_videoStarted && !g_displayLost) {
            // This adapter is the process's only SDL user; a full quit also
            // lets go of the desktop bus connection SDL opened.
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            SDL_Quit();
            sigaction(SIGPIPE, &m_pipeAction, nullptr);
        }
    }

    int open(std::string& detail) override
    {
        if (!startVideo(detail)) {
            return grNotDetected;
        }
        if (m_window == nullptr && !createWindow(detail)) {
            return grNotDetected;
        }
        return grOk;
    }

    void present(const FrameBuffer& frame) override
    {
        if (m_window == nullptr) {
            return;
        }
        SDL_Surface* target = SDL_GetWindowSurface(m_window);
        if (target == nullptr) {
            return;
        }
        if (target->format->BytesPerPixel == 4) {
            scaleInto(frame, target);
        } else {
            convertAndBlit(frame, target);
        }
        SDL_UpdateWindowSurface(m_window);
    }

    void leaveGraphics() override { destroyWindow(); }

    int close(const FrameBuffer&, std::string&) override
    {
        destroyWindow();
        return grOk;
    }

    bool keysReturnAtOnce() const override { return false; }
    bool paced() const override { return m_window != nullptr; }

    void setTitle(const std::string& title) override
    {
        m_title = title;
        if (m_window != nullptr) {
            SDL_SetWindowTitle(m_window, windowTitle());
        }
    }

    InputState pollInput(std::deque<char>& keys, std::chrono::milliseconds wait) override
    {
        if (m_window == nullptr) {
            return InputState::Running;
        }
        SDL_Event event;
        bool first = true;
        while (first ? SDL_WaitEventTimeout(&event, static_cast<int>(wait.count())) : SDL_PollEvent(&event)) {
            first = false;
            if (event.type == SDL_QUIT ||
                (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
                return InputState::WindowClosed;
            }
            if (event.type == SDL_KEYDOWN) {
                appendKey(event.key, keys);
            }
        }
        return InputState::Running;
    }

private:
    // The usual window format: each colour number becomes a factor x factor
    // block of its pixel value, one row built and then copied down.
    void scaleInto(const FrameBuffer& frame, SDL_Surface* target)
    {
        const int factor = std::max(1, std::min(target->w / frame.width(), target->h / frame.height()));
        Uint32 colours[16];
        for (std::size_t i = 0; i < 16; ++i) {
            const raster::Rgb& colour = raster::kScreenPalette[i];
            colours[i] = SDL_MapRGB(target->format, colour.red, colour.green, colour.blue);
        }
        if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) {
            return;
        }
        const int rows = std::min(frame.height(), target->h / factor);
        const int columns = std::min(frame.width(), target->w / factor);
        auto* base = static_cast<Uint8*>(target->pixels);
        for (int y = 0; y < rows; ++y) {
            auto* first = reinterpret_cast<Uint32*>(base + static_cast<std::ptrdiff_t>(y) * factor * target->pitch);
            const std::uint8_t* source = frame.pixels().data() + static_cast<std::ptrdiff_t>(y) * frame.width();
            Uint32* out = first;
            for (int x = 0; x < columns; ++x) {
                out = std::fill_n(out, factor, colours[source[x] & 15]);
            }
            for (int copy = 1; copy < factor; ++copy) {
                std::copy(first, out,
                          reinterpret_cast<Uint32*>(reinterpret_cast<Uint8*>(first) + copy * target->pitch));
            }
        }
        if (SDL_MUSTLOCK(target)) {
            SDL_UnlockSurface(target);
        }
    }

    // Any other format: SDL converts, then stretches with nearest sampling.
    void convertAndBlit(const FrameBuffer& frame, SDL_Surface* target)
    {
        const int rows = std::min(frame.height(), m_indexed->h);
        const int columns = std::min(frame.width(), m_indexed->w);
        for (int row = 0; row < rows; ++row) {
            const auto source = frame.pixels().begin() + static_cast<std::ptrdiff_t>(row) * frame.width();
            std::copy(source, source + columns, static_cast<Uint8*>(m_indexed->pixels) + row * m_indexed->pitch);
        }
        if (m_converted == nullptr || m_converted->format->format != target->format->format) {
            SDL_FreeSurface(m_converted);
            m_converted = SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32, target->format->format);
        }
        if (m_converted == nullptr) {
            return;
        }
        SDL_BlitSurface(m_indexed, nullptr, m_converted, nullptr);
        SDL_Rect whole{0, 0, target->w, target->h};
        SDL_BlitScaled(m_converted, nullptr, target, &whole);
    }

    bool startVideo(std::string& detail)
    {
        if (m_videoStarted) {
            return true;
        }
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // The window surface is filled by the CPU; going through a 3D
        // renderer (a software one under a virtual display) only costs time.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // SDL's messages are meant for its developers; what went wrong is
        // said once, by the program.
        SDL_LogSetOutputFunction([](void*, int, SDL_LogPriority, const char*) {}, nullptr);
        const char* chosen = std::getenv("SDL_VIDEODRIVER");
        if (chosen == nullptr || *chosen == '\0') {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, displayDrivers().c_str());
        }
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            detail = SDL_GetError();
            return false;
        }
        m_videoStarted = true;
        // A write to a display that has gone must fail and reach the
        // lost-display handler, not end the program by SIGPIPE first.
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGPIPE, &ignore, &m_pipeAction);
        watchForLostDisplay();
        return true;
    }

    // The largest whole factor at which the window fits the usable display.
    static int scaleFactor()
    {
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
            return 1;
        }
        return std::max(1, std::min(usable.w / kScreenWidth, usable.h / kScreenHeight));
    }

    bool createWindow(std::string& detail)
    {
        const int factor = scaleFactor();
        m_window = SDL_CreateWindow(windowTitle(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidth * factor,
                                    kScreenHeight * factor, SDL_WINDOW_SHOWN);
        m_indexed = SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 8, SDL_PIXELFORMAT_INDEX8);
        if (m_window == nullptr || m_indexed == nullptr) {
            detail = SDL_GetError();
            destroyWindow();
            return false;
        }
        SDL_Color colours[16];
        for (std::size_t i = 0; i < 16; ++i) {
            const raster::Rgb& colour = raster::kScreenPalette[i];
            colours[i] = {colour.red, colour.green, colour.blue, 255};
        }
        SDL_SetPaletteColors(m_indexed->format->palette, colours, 0, 16);
        SDL_RaiseWindow(m_window);
        return true;
    }

    void destroyWindow()
    {
        if (g_displayLost) {
            m_window = nullptr;
        }
        SDL_FreeSurface(m_converted);
        SDL_FreeSurface(m_indexed);
        m_converted = nullptr;
        m_indexed = nullptr;
        if (m_window != nullptr) {
            SDL_DestroyWindow(m_window);
            m_window = nullptr;
            SDL_PumpEvents();  // lets the display server take the window away now
        }
    }

    const char* windowTitle() const { return m_title.empty() ? kWindowTitle : m_title.c_str(); }

    bool m_videoStarted = false;
    struct sigaction m_pipeAction {};  // SIGPIPE's action before video started
    std::string m_title;
    SDL_Window* m_window = nullptr;
    SDL_Surface* m_indexed = nullptr;
    SDL_Surface* m_converted = nullptr;
};

}  // namespace
}  // namespace orvex::screen

extern "C" __attribute__((visibility("default"))) orvex::screen::ScreenAdapter*
orvex_make_window_adapter_1(const orvex::screen::WindowPluginHost* host)
{
    static_assert(std::is_same_v<decltype(&orvex_make_window_adapter_1), orvex::screen::MakeWindowAdapterEntry>);
    try {
        orvex::screen::g_host = host;
        return new orvex::screen::WindowAdapter();
    } catch (...) {
        return nullptr;
    }
}
