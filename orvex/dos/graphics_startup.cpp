// The graphics start-up of DOS-style programs and the process's ending: the
// only code of the toolkit that exits.
#include "graphics_startup.h"

#include "orvex/project3.h"
#include "platform/screen/graph_result.h"
#include "platform/screen/graphics_screen.h"
#include "platform/screen/program_stop.h"
#include "platform/screen/screen_setting.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace orvex::dos {
namespace {

// Said on standard error when a window was wanted and no display answered.
constexpr const char* kNoDisplayHint =
    "No display for a window: set ORVEX_SCREEN=png:FILE to draw into a picture, "
    "or ORVEX_SCREEN=gif:FILE to record the animation\n";

// The code the process is already ending with, once the exit hook runs.
std::optional<int>& exitInProgress()
{
    static std::optional<int> exitCode;
    return exitCode;
}

// Writes the message and a line end to standard output if there is one, then
// ends the process with the code, running the exit hooks.
void printAndExit(int exitCode, std::string_view message)
{
    if (!message.empty()) {
        std::fwrite(message.data(), 1, message.size(), stdout);
        std::fputc('\n', stdout);
    }
    std::fflush(stdout);
    // Calling exit again from inside the exit hooks (the display lost while
    // the window closes, say) is undefined; the run ends now, with the code
    // it was already ending with.
    if (const auto ending = exitInProgress()) {
        std::fflush(nullptr);
        std::_Exit(*ending);
    }
    exitInProgress() = exitCode;
    std::exit(exitCode);
}

// Runs as the process ends however it ends (return from main, exit, a
// signal turned into an exit by the screen): graphics close and the
// offscreen picture is written. What was on the console stays. A picture
// that could not be written, here or by the program's own closeGraph, is
// said last, and a run that was ending well ends with the graphics error code.
void closeGraphicsAtExit(int exitStatus, void*)
{
    if (!exitInProgress()) exitInProgress() = exitStatus;
    screen::GraphicsScreen& screen = screen::processScreen();
    screen.closeGraph();
    const int result = screen.lastCloseResult();
    if (result == screen::grOk) {
        return;
    }
    std::string message = "Graphics error: " + screen::graphErrorMsg(result);
    if (!screen.resultDetail().empty()) {
        message += "\n" + screen.resultDetail();
    }
    std::printf("%s\n", message.c_str());
    std::fflush(nullptr);
    if (exitStatus == 0) {
        std::_Exit(kExitGraphicsError);  // exit itself may not be called again from here
    }
}

void installExitHook()
{
    static const bool installed = [] {
        // on_exit rather than atexit: the hook must see the exit status.
        on_exit(closeGraphicsAtExit, nullptr);
        screen::installInterruptHandlers();
        return true;
    }();
    (void)installed;
}

}  // namespace

void startGraphics()
{
    screen::setProcessEnd(printAndExit);
    screen::GraphicsScreen& screen = screen::processScreen();
    installExitHook();
    std::string settingError;
    const auto setting = screen::readScreenSetting(settingError);
    if (!setting) {
        screen::stopProgram(kExitGraphicsError, settingError);
        return;
    }
    const auto speed = screen::readSpeedSetting(settingError);
    if (!speed) {
        screen::stopProgram(kExitGraphicsError, settingError);
        return;
    }
    screen.setAdapter(screen::makeAdapter(*setting));
    screen.setSpeed(*speed);
    // The window is named after the program until the program says more.
    screen.setTitle(program_invocation_short_name);
    const int result = screen.initGraph();
    if (result != screen::grOk) {
        if (setting->kind == screen::AdapterKind::Window && result == screen::grNotDetected) {
            std::fputs(kNoDisplayHint, stderr);
        }
        std::string message = "Graphics error: " + screen::graphErrorMsg(result);
        // Our own adapters can say more than the code does (which file, and
        // for the window's driver file, what is wrong with it).
        const bool fileResult = result == screen::grIOerror || result == screen::grFileNotFound ||
                                result == screen::grInvalidDriver;
        if (fileResult && !screen.resultDetail().empty()) {
            message += "\n" + screen.resultDetail();
        }
        screen::stopProgram(kExitGraphicsError, message);
        return;
    }
    ProjectionSettings& settings = projectionSettings();
    settings.maxColor = static_cast<std::int16_t>(screen.getMaxColor());
    settings.maxX = static_cast<std::int16_t>(screen.getMaxX());
    settings.maxY = static_cast<std::int16_t>(screen.getMaxY());
}

}  // namespace orvex::dos
