// The RGB image: pixels with their bounds checked, and lines that decide
// the bounds once per line.
#include "rgb_image.h"

#include <algorithm>
#include <cstring>

namespace orvex::raster {

RgbImage::RgbImage(int width, int height, Rgb fill)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)),
      m_pixels(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), fill)
{
}

Rgb RgbImage::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return {255, 255, 255};
    }
    return m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)];
}

void RgbImage::setPixel(int x, int y, Rgb colour)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return;
    }
    m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)] = colour;
}

void RgbImage::fill(Rgb colour)
{
    static_assert(sizeof(Rgb) == 3, "pixels are packed RGB bytes");
    if (m_pixels.empty()) {
        // An image of no pixels has no storage for memset to be handed.
        return;
    }
    if (colour.red == colour.green && colour.green == colour.blue) {
        // White, black and the greys are one byte repeated.
        std::memset(static_cast<void*>(m_pixels.data()), colour.red, m_pixels.size() * sizeof(Rgb));
        return;
    }
    std::fill(m_pixels.begin(), m_pixels.end(), colour);
}

void RgbImage::line(int x1, int y1, int x2, int y2, Rgb colour, EndPoint endPoint)
{
    // The rasteriser only hands out pixels inside the image.
    Rgb* const data = m_pixels.data();
    const std::size_t stride = static_cast<std::size_t>(m_width);
    rasterLine(x1, y1, x2, y2, m_width, m_height, endPoint, [=](int x, int y) {
        data[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x)] = colour;
    });
}

}  // namespace orvex::raster
