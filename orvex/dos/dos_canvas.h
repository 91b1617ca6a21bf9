// The DOS back-end: objects drawn on the graphics screen in numbered colours,
// and the graphics start-up every DOS drawing program runs first.
#pragma once

#include "orvex/canvas.h"
#include "orvex/rt_obj.h"
#include "platform/screen/graphics_screen.h"

namespace orvex::dos {

/// Draws on a graphics screen: lines in its current colour, both end points
/// drawn; show sets the object's colour, hide colour 0, and the colour stays.
class DosCanvas : public Canvas {
public:
    explicit DosCanvas(screen::GraphicsScreen& screen) : m_screen(screen) {}

    void drawLine(screenPoint from, screenPoint to) override;
    int selectInk(Ink ink, int objectColour) override;
    void restoreInk(int token) override;

    screen::GraphicsScreen& graphicsScreen() { return m_screen; }

private:
    screen::GraphicsScreen& m_screen;
};

/// The canvas over the process's screen.
DosCanvas& processCanvas();

/// The DOS forms of the object operations: they draw on the process's
/// screen and let the window show each picture painted in a colour other than 0.
void show(baseObject& object);
void hide(baseObject& object);
void paint(baseObject& object);

/// The graphics start-up: installs the exit hook (every way out closes
/// graphics and writes the offscreen picture), starts graphics on the
/// adapter ORVEX_SCREEN names, and fills maxX, maxY and maxColor. A bad
/// ORVEX_SCREEN, or graphics that cannot start, end the run through the stop
/// handler with exit code 1 and "Graphics error: " and the reason. A
/// picture that cannot be written at the end is reported last on standard
/// output, and a run that was ending with 0 ends with 1 instead.
void startGraphics();

/// The exit code of a drawing program that could not start graphics.
inline constexpr int kExitGraphicsError = 1;

}  // namespace orvex::dos
