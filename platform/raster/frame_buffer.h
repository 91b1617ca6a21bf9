// The indexed frame buffer the graphics screen draws on: one colour number
// per pixel, row 0 at the top, and the line and text drawing that fills it.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace orvex::raster {

/// A rectangle of colour numbers. The graphics screen uses 640 x 480; tests
/// draw on small ones and compare them with pictures.
class FrameBuffer {
public:
    FrameBuffer(int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }

    /// The colour number at (x, y); 0 outside the buffer.
    std::uint8_t pixel(int x, int y) const;
    /// Sets one pixel; outside the buffer nothing happens.
    void setPixel(int x, int y, std::uint8_t colour);
    /// Every pixel to colour 0.
    void clear();

    /// Draws from (x1, y1) to (x2, y2) with both end points, clipped to the
    /// buffer, whatever the coordinates; equal end points give one pixel.
    void line(int x1, int y1, int x2, int y2, std::uint8_t colour);

    /// Writes text in the 8 x 8 font with the top left corner of the first
    /// character cell at (x, y), clipped to the buffer. Only set glyph pixels
    /// are drawn, so the background shows between the strokes.
    void text(int x, int y, std::string_view text, std::uint8_t colour);

    /// Row-major colour numbers, width() per row.
    const std::vector<std::uint8_t>& pixels() const { return m_pixels; }

private:
    int m_width;
    int m_height;
    std::vector<std::uint8_t> m_pixels;
};

}  // namespace orvex::raster
