// The DOS back-end over the graphics screen.
#include "dos_canvas.h"

namespace orvex::dos {

void DosCanvas::drawLine(screenPoint from, screenPoint to) { m_screen.line(from.x, from.y, to.x, to.y); }

// The screen keeps the colour it is given, so the token is always 0 and restoreInk has nothing to
// undo.
int DosCanvas::selectInk(Ink ink, int objectColour)
{
    m_screen.setColor(ink == Ink::Show ? objectColour : 0);
    return 0;
}

void DosCanvas::restoreInk(int) {}

// Built on the first call and shared by show, hide and paint below, all over the one process
// screen.
DosCanvas& processCanvas()
{
    static DosCanvas canvas(screen::processScreen());
    return canvas;
}

// paintDone follows each drawing so the screen can take the finished picture.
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

}  // namespace orvex::dos
