// The Windows back-end over the pen device context.
#include "win_canvas.h"

namespace orvex::win {

void WinCanvas::drawLine(screenPoint from, screenPoint to)
{
    m_dc.moveTo(from.x, from.y);
    m_dc.lineTo(to.x, to.y);
}

int WinCanvas::selectInk(Ink ink, int)
{
    // The object's colour is ignored: show always takes the black stock pen and hide the white
    // one. The returned token is the pen that was replaced.
    return m_dc.selectPen(m_dc.stockPen(ink == Ink::Show ? gdi::StockPen::Black : gdi::StockPen::White));
}

void WinCanvas::restoreInk(int token) { m_dc.selectPen(token); }

void show(baseObject& object, gdi::DeviceContext& dc)
{
    // Each call draws through a temporary canvas on the process-wide viewport.
    WinCanvas canvas(dc);
    object.show(canvas);
}

void hide(baseObject& object, gdi::DeviceContext& dc)
{
    WinCanvas canvas(dc);
    object.hide(canvas);
}

void paint(baseObject& object, gdi::DeviceContext& dc)
{
    WinCanvas canvas(dc);
    object.paint(canvas);
}

gdi::PenHandle createColourPen(gdi::DeviceContext& dc, int colour)
{
    // Only the low four bits pick the entry, so colour 17 gives entry 1, {0, 0, 128}.
    return dc.createPen(colorTemplate[static_cast<std::size_t>(colour & 15)]);
}

}  // namespace orvex::win
