// Pictures of red, green and blue bytes, the surface the pen device context
// and the windows of the toolkit draw on.
#pragma once

#include "line_raster.h"

#include <cstdint>
#include <vector>

namespace orvex::raster {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    friend bool operator==(const Rgb&, const Rgb&) = default;
};

/// Pixels row by row, row 0 at the top; starts white like a window.
class RgbImage {
public:
    RgbImage(int width, int height, Rgb fill = {255, 255, 255});

    int width() const { return m_width; }
    int height() const { return m_height; }
    /// White outside the image.
    Rgb pixel(int x, int y) const;
    void setPixel(int x, int y, Rgb colour);
    void fill(Rgb colour);
    /// Draws from (x1, y1) to (x2, y2), clipped to the image whatever the
    /// coordinates; endPoint says whether (x2, y2) itself is drawn.
    void line(int x1, int y1, int x2, int y2, Rgb colour, EndPoint endPoint);
    const std::vector<Rgb>& pixels() const { return m_pixels; }

private:
    int m_width;
    int m_height;
    std::vector<Rgb> m_pixels;
};

}  // namespace orvex::raster
