// The indexed frame buffer the graphics screen draws on: one colour number
// per pixel, row 0 at the top, and the line and text drawing that fills it.
#pragma once

#include <climits>
#include <cstdint>
#include <string_view>
#include <vector>

namespace orvex::raster {

/// A rectangle of pixels, its edges included; empty when it holds no pixel.
struct PixelBox {
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;

    bool empty() const { return right < left || bottom < top; }
    /// Grows to hold the other box too.
    void include(const PixelBox& other)
    {
        if (other.empty()) return;
        if (empty()) {
            *this = other;
            return;
        }
        left = left < other.left ? left : other.left;
        top = top < other.top ? top : other.top;
        right = right > other.right ? right : other.right;
        bottom = bottom > other.bottom ? bottom : other.bottom;
    }
    friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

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

    /// Keeps the touched box from now on, for a recording that compares
    /// pictures; it costs every line a little, so it is off until asked for.
    void trackTouched(bool on)
    {
        m_tracking = on;
        m_reach = kEverything;
    }
    /// A box, inside the buffer, holding every pixel set, drawn or cleared
    /// since forgetTouched() (or since tracking began): outside it the pixels
    /// are as they were then. It may hold pixels that did not change; without
    /// tracking it is the whole buffer.
    PixelBox touched() const;
    /// Starts a new touched box, empty; whoever shows the picture calls it
    /// once the picture is shown.
    void forgetTouched()
    {
        if (m_tracking) m_reach = kNothingTouched;
    }

private:
    // Grows the reach to hold the box; it is cut to the buffer when read.
    // Called for every line, so it is kept to four comparisons.
    void touch(int left, int top, int right, int bottom)
    {
        m_reach.left = left < m_reach.left ? left : m_reach.left;
        m_reach.top = top < m_reach.top ? top : m_reach.top;
        m_reach.right = right > m_reach.right ? right : m_reach.right;
        m_reach.bottom = bottom > m_reach.bottom ? bottom : m_reach.bottom;
    }

    static constexpr PixelBox kNothingTouched{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    static constexpr PixelBox kEverything{INT_MIN, INT_MIN, INT_MAX, INT_MAX};

    int m_width;
    int m_height;
    std::vector<std::uint8_t> m_pixels;
    bool m_tracking = false;
    PixelBox m_reach = kEverything;  // of what was drawn since forgetTouched, not cut to the buffer
};

}  // namespace orvex::raster
