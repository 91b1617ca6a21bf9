// Drawing a recording's steps with the screen's and the device context's
// own line drawing.
#include "ide/playback/step_pictures.h"

#include "orvex/win/win_canvas.h"
#include "platform/screen/screen_frame.h"

namespace orvex::ide::playback {

ScreenPictures::ScreenPictures(const PaintRecording& recording)
    : StepWalker(recording, raster::FrameBuffer(screen::kScreenWidth, screen::kScreenHeight),
                 std::size_t{screen::kScreenWidth} * screen::kScreenHeight, static_cast<std::uint8_t>(screen::kHighestColour))
{
}

// Both end points, as the graphics screen draws a line.
void ScreenPictures::draw(const PaintOp& op, std::uint8_t pen) { current().line(op.x1, op.y1, op.x2, op.y2, pen); }

void ScreenPictures::clear() { current().clear(); }

WindowPictures::WindowPictures(const PaintRecording& recording, int width, int height)
    : StepWalker(recording, gdi::RgbImage(std::max(1, width), std::max(1, height)),
                 std::size_t(std::max(1, width)) * std::size_t(std::max(1, height)) * sizeof(gdi::Rgb), 0),
      m_dc(std::make_unique<gdi::DeviceContext>(current()))
{
    for (std::size_t colour = 0; colour < m_pens.size(); ++colour)
        m_pens[colour] = win::createColourPen(*m_dc, static_cast<int>(colour));
}

// Move to and line to, as the Windows back-end draws a line: the end point
// is left out.
void WindowPictures::draw(const PaintOp& op, std::uint8_t pen)
{
    m_dc->selectPen(m_pens[pen & 15]);
    m_dc->moveTo(op.x1, op.y1);
    m_dc->lineTo(op.x2, op.y2);
}

}  // namespace orvex::ide::playback
