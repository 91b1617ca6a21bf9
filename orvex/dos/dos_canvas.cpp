// The DOS back-end over the graphics screen, and the graphics start-up with
// its exit hook.
#include "dos_canvas.h"

#include "orvex/project3.h"
#include "platform/screen/program_stop.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace orvex::dos {
namespace {

// Runs as the process ends however it ends (return from main, exit, a
// signal turned into an exit by the screen): graphics close and the
// offscreen picture is written. What was on the console stays. A picture
// that could not be written, here or by the program's own closeGraph, is
// said last, and a run that was ending well ends with the graphics error code.
void closeGraphicsAtExit(int exitStatus, void*)
{
    screen::noteExitInProgress(exitStatus);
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

void DosCanvas::drawLine(screenPoint from, screenPoint to) { m_screen.line(from.x, from.y, to.x, to.y); }

int DosCanvas::selectInk(Ink ink, int objectColour)
{
    m_screen.setColor(ink == Ink::Show ? objectColour : 0);
    return 0;
}

void DosCanvas::restoreInk(int) {}

DosCanvas& processCanvas()
{
    static DosCanvas canvas(screen::processScreen());
    return canvas;
}

void show(baseObject& object)
{
    object.show(processCanvas());
    processCanvas().graphicsScreen().paintDone();
}

void hide(baseObject& object)
{
    object.hide(processCanvas());
    processCanvas().graphicsScreen().paintDone();
}

void paint(baseObject& object)
{
    object.paint(processCanvas());
    processCanvas().graphicsScreen().paintDone();
}

void startGraphics()
{
    screen::GraphicsScreen& screen = screen::processScreen();
    installExitHook();
    std::string settingError;
    const auto setting = screen::readScreenSetting(settingError);
    if (!setting) {
        screen::stopProgram(kExitGraphicsError, settingError);
        return;
    }
    screen.setAdapter(screen::makeAdapter(*setting));
    const int result = screen.initGraph();
    if (result != screen::grOk) {
        std::string message = "Graphics error: " + screen::graphErrorMsg(result);
        // Our own adapters can say more than the code does (which file, which display).
        if (result == screen::grIOerror && !screen.resultDetail().empty()) {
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
