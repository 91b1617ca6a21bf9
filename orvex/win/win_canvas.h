// The Windows back-end: objects drawn through a pen device context, black
// stock pen to show, white to hide, and the colour table of numbered colours.
#pragma once

#include "orvex/canvas.h"
#include "orvex/rt_obj.h"
#include "platform/gdi/device_context.h"

#include <array>

namespace orvex::win {

/// The pen colours of colour numbers 0..15 in Windows drawing.
inline constexpr std::array<gdi::Rgb, 16> colorTemplate = {{
    {0, 0, 0},
    {0, 0, 128},
    {0, 128, 128},
    {0, 128, 0},
    {128, 0, 0},
    {128, 0, 128},
    {128, 128, 0},
    {128, 128, 128},
    {64, 64, 64},
    {0, 0, 255},
    {0, 255, 255},
    {0, 255, 0},
    {255, 0, 0},
    {192, 192, 192},
    {255, 255, 0},
    {255, 255, 255},
}};

/// Draws through a device context with move-to and line-to (end points left
/// out). show and hide select a stock pen and give the previous one back.
/// A window of its own size gives the canvas its own viewport; such a canvas
/// and its device context may live on any thread, apart from other windows.
class WinCanvas : public Canvas {
public:
    /// Draws with the process-wide viewport, as Windows-flavour programs do.
    explicit WinCanvas(gdi::DeviceContext& dc) : m_dc(dc) {}
    /// Draws with a viewport of its own, typically {width - 1, height - 1,
    /// false, 15} for a window's image.
    WinCanvas(gdi::DeviceContext& dc, const Viewport& viewport) : Canvas(viewport), m_dc(dc) {}

    void drawLine(screenPoint from, screenPoint to) override;
    /// Selects the black (show) or white (hide) stock pen; the token is the pen it replaced.
    int selectInk(Ink ink, int objectColour) override;
    void restoreInk(int token) override;

private:
    gdi::DeviceContext& m_dc;
};

/// The Windows forms of the object operations, with the device context as argument.
void show(baseObject& object, gdi::DeviceContext& dc);
void hide(baseObject& object, gdi::DeviceContext& dc);
void paint(baseObject& object, gdi::DeviceContext& dc);

/// A solid pen of width 1 in the colour of a colour number (its low four
/// bits); the caller deletes it.
gdi::PenHandle createColourPen(gdi::DeviceContext& dc, int colour);

}  // namespace orvex::win
