// The indexed frame buffer: pixels, lines and text.
#include "frame_buffer.h"

#include "font8x8.h"
#include "line_raster.h"

#include <algorithm>

namespace orvex::raster {

// A negative width or height becomes 0, giving an empty buffer in which every pixel lies outside.
FrameBuffer::FrameBuffer(int width, int height)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)),
      m_pixels(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), 0)
{
}

PixelBox FrameBuffer::touched() const
{
    // Without tracking, the reach is kEverything and cuts to the whole buffer, e.g. 0, 0, 639, 479
    // for 640 x 480. After forgetTouched, kNothingTouched keeps right below left, so the result is
    // the default empty box.
    const PixelBox cut{std::max(m_reach.left, 0), std::max(m_reach.top, 0), std::min(m_reach.right, m_width - 1),
                       std::min(m_reach.bottom, m_height - 1)};
    return cut.empty() ? PixelBox{} : cut;
}

std::uint8_t FrameBuffer::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return 0;
    }
    return m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)];
}

void FrameBuffer::setPixel(int x, int y, std::uint8_t colour)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return;
    }
    m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)] = colour;
    // A single pixel grows the reach by a box of one pixel.
    if (m_tracking) touch(x, y, x, y);
}

void FrameBuffer::clear()
{
    std::fill(m_pixels.begin(), m_pixels.end(), std::uint8_t{0});
    if (m_tracking) touch(0, 0, m_width - 1, m_height - 1);
}

void FrameBuffer::line(int x1, int y1, int x2, int y2, std::uint8_t colour)
{
    // Every pixel of a line lies in the box of its end points.
    if (m_tracking) touch(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
    // The rasteriser only hands out pixels inside the buffer.
    std::uint8_t* const data = m_pixels.data();
    const std::size_t stride = static_cast<std::size_t>(m_width);
    // The lambda captures the data pointer and stride by value and writes without bounds checks.
    // The touched box was already grown for the whole line above.
    rasterLine(x1, y1, x2, y2, m_width, m_height, EndPoint::Drawn, [=](int x, int y) {
        data[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x)] = colour;
    });
}

void FrameBuffer::text(int x, int y, std::string_view text, std::uint8_t colour)
{
    if (y >= m_height || y <= -kCharHeight) {
        return;  // also keeps y + row from overflowing
    }
    int cellX = x;
    for (char character : text) {
        if (cellX >= m_width) {
            break;
        }
        // A cell starting at x = -8 covers -8..-1, so it is skipped whole, but it still advances
        // the next cell's position.
        if (cellX <= -kCharWidth) {
            cellX += kCharWidth;
            continue;
        }
        const Glyph glyph = glyphFor(character);
        for (int row = 0; row < kCharHeight; ++row) {
            for (int column = 0; column < kCharWidth; ++column) {
                // Column 0 tests bit 7 (0x80) and column 7 tests bit 0 (0x01), so the leftmost
                // pixel comes from the top bit.
                if (glyph.rows[row] & (0x80 >> column)) {
                    // setPixel clips the cells at the buffer's edges and records each drawn pixel
                    // in the touched box.
                    setPixel(cellX + column, y + row, colour);
                }
            }
        }
        cellX += kCharWidth;
    }
}

}  // namespace orvex::raster
