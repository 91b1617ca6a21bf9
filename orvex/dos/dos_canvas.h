// The DOS back-end: objects drawn on the graphics screen in numbered colours,
// with the process-wide viewport. The graphics start-up is apart, in
// graphics_startup.h.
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

}  // namespace orvex::dos
