// The RGB image's own line path against the per-pixel path it replaced (the
// rasteriser handing each pixel to setPixel), and fills.
#include "platform/gdi/device_context.h"
#include "platform/raster/line_raster.h"
#include "platform/raster/rgb_image.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

namespace {

using orvex::raster::EndPoint;
using orvex::raster::Rgb;
using orvex::raster::RgbImage;

// The image as rows of characters: '.' white, '#' black, '?' anything else.
std::vector<std::string> rowsOf(const RgbImage& image)
{
    std::vector<std::string> rows;
    for (int y = 0; y < image.height(); ++y) {
        std::string row;
        for (int x = 0; x < image.width(); ++x) {
            const Rgb pixel = image.pixel(x, y);
            row += pixel == Rgb{255, 255, 255} ? '.' : pixel == Rgb{0, 0, 0} ? '#' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(RgbImage, LineToDrawsEverythingButTheEndPoint)
{
    RgbImage image(7, 4);
    orvex::gdi::DeviceContext dc(image);
    dc.moveTo(0, 0);
    dc.lineTo(6, 3);   // (6, 3) is left for the next line to draw
    dc.lineTo(6, 0);   // and (6, 0) too
    dc.lineTo(-3, 9);  // leaves the image
    EXPECT_EQ(rowsOf(image), (std::vector<std::string>{
                                 "#.....#",
                                 ".##..##",
                                 "...##.#",
                                 "...#.##",
                             }));
}

// Random lines of every reach on images of every small size, with random
// pens: the image is the same pixel for pixel as through setPixel.
TEST(RgbImage, LinesEqualThePerPixelPath)
{
    std::mt19937 random(2510);
    std::uniform_int_distribution<int> size(0, 40);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> any(INT_MIN, INT_MAX);
    for (int trial = 0; trial < 2000; ++trial) {
        const int width = size(random), height = size(random);
        RgbImage fast(width, height);
        RgbImage reference(width, height);
        for (int line = 0; line < 40; ++line) {
            auto coordinate = [&](int limit) {
                if (line % 8 == 7) return any(random);
                return std::uniform_int_distribution<int>(-limit - 5, 2 * limit + 5)(random);
            };
            const int x1 = coordinate(width), y1 = coordinate(height), x2 = coordinate(width), y2 = coordinate(height);
            const Rgb colour{static_cast<std::uint8_t>(byte(random)), static_cast<std::uint8_t>(byte(random)),
                             static_cast<std::uint8_t>(byte(random))};
            const EndPoint endPoint = line % 3 ? EndPoint::LeftOut : EndPoint::Drawn;
            fast.line(x1, y1, x2, y2, colour, endPoint);
            orvex::raster::rasterLine(x1, y1, x2, y2, width, height, endPoint,
                                      [&](int x, int y) { reference.setPixel(x, y, colour); });
        }
        ASSERT_EQ(fast.pixels(), reference.pixels()) << width << " x " << height << ", trial " << trial;
    }
}

TEST(RgbImage, FillsWithGreysAndColours)
{
    for (const Rgb colour : {Rgb{255, 255, 255}, Rgb{0, 0, 0}, Rgb{128, 128, 128}, Rgb{1, 2, 3}, Rgb{9, 9, 10}}) {
        RgbImage image(5, 3, Rgb{7, 7, 7});
        image.fill(colour);
        EXPECT_EQ(image.pixels(), std::vector<Rgb>(15, colour));
    }
    RgbImage empty(0, 4);
    empty.fill({255, 255, 255});
    EXPECT_TRUE(empty.pixels().empty());
}

}  // namespace
