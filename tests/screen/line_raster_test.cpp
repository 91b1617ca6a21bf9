// The line rasteriser against two others: the whole line walked step by step
// with the rounding formula and kept where it is on screen, and a rasteriser
// that clips by searching. All three must plot the same pixels in the same order.
#include "searching_line_raster.h"

#include "platform/raster/line_raster.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <utility>
#include <vector>

namespace {

using orvex::raster::EndPoint;
using orvex::raster::rasterLine;
using Pixels = std::vector<std::pair<int, int>>;

/// Every step of the unclipped line, the minor coordinate computed afresh
/// from the rounding formula, kept only inside the rectangle.
Pixels wholeLineInside(int x1, int y1, int x2, int y2, int width, int height, EndPoint endPoint)
{
    // Differences are taken in 64 bits because x2 - x1 overflows int for far-apart ints, and 2 * i
    // * distance below reaches about 8.6e9 for 16-bit end points.
    const std::int64_t dx = std::llabs(std::int64_t{x2} - x1);
    const std::int64_t dy = std::llabs(std::int64_t{y2} - y1);
    // The major axis advances one pixel per step, so the line has length + 1 pixels with its end
    // drawn.
    const std::int64_t length = std::max(dx, dy);
    // With the end left out, a single point (length 0) gives last = -1, so the loop never runs and
    // nothing is plotted.
    const std::int64_t last = endPoint == EndPoint::Drawn ? length : length - 1;
    Pixels pixels;
    for (std::int64_t i = 0; i <= last; ++i) {
        // along gives the coordinate on one axis at step i, moving towards the end point.
        auto along = [&](std::int64_t from, std::int64_t to, std::int64_t distance) {
            const std::int64_t sign = to >= from ? 1 : -1;
            // The major axis (and both axes on a diagonal) moves exactly one per step; this branch
            // also covers length 0, where distance is 0 too, so the division below never sees a
            // zero divisor.
            if (distance == length) return from + sign * i;
            // The offset is i * distance / length rounded with halves going forward, since all
            // terms are non-negative and division truncates. Example: (0,0)-(2,1) at i = 1 gives
            // (2 + 2) / 4 = 1, plotting (1,1); reversed, (2,1)-(0,0) gives y = 1 - 1 = 0, plotting
            // (1,0).
            return from + sign * ((2 * i * distance + length) / (2 * length));
        };
        const std::int64_t x = along(x1, x2, dx);
        const std::int64_t y = along(y1, y2, dy);
        // The line is walked whole and only then filtered, so the order of kept pixels is the
        // order along the line; the cost grows with the full length, which the 16-bit cases keep
        // below 65536 steps.
        if (x >= 0 && y >= 0 && x < width && y < height) pixels.push_back({static_cast<int>(x), static_cast<int>(y)});
    }
    return pixels;
}

// Plots are collected in call order, so the comparisons check order as well as the set of pixels.
Pixels rastered(int x1, int y1, int x2, int y2, int width, int height, EndPoint endPoint)
{
    Pixels pixels;
    rasterLine(x1, y1, x2, y2, width, height, endPoint, [&](int x, int y) { pixels.push_back({x, y}); });
    return pixels;
}

Pixels searched(int x1, int y1, int x2, int y2, int width, int height, EndPoint endPoint)
{
    Pixels pixels;
    orvex::test::searchingRasterLine(x1, y1, x2, y2, width, height, endPoint, [&](int x, int y) {
        pixels.push_back({x, y});
    });
    return pixels;
}

// Both clipping rasterisers are checked against the brute-force walk, which cannot clip wrongly.
TEST(LineRaster, EqualsTheWholeLineKeptOnScreen)
{
    constexpr int kWidth = 640;
    constexpr int kHeight = 480;
    const struct {
        const char* name;
        int x1, y1, x2, y2;
    } kCases[] = {
        {"short shallow", 10, 10, 29, 16},
        {"short steep upwards", 100, 200, 93, 181},
        {"a tie between two rows", 0, 0, 2, 1},
        {"the same tie reversed", 2, 1, 0, 0},
        {"horizontal", 5, 7, 600, 7},
        {"vertical", 5, 470, 5, 3},
        {"diagonal", 3, 3, 400, 400},
        {"every octant 1", 320, 240, 400, 270},
        {"every octant 2", 320, 240, 350, 320},
        {"every octant 3", 320, 240, 290, 320},
        {"every octant 4", 320, 240, 240, 270},
        {"every octant 5", 320, 240, 240, 210},
        {"every octant 6", 320, 240, 290, 160},
        {"every octant 7", 320, 240, 350, 160},
        {"every octant 8", 320, 240, 400, 210},
        {"along the left edge", 0, 0, 0, 479},
        {"along the bottom edge", 639, 479, 0, 479},
        {"crossing the left edge", -50, 100, 80, 130},
        {"crossing the left edge outwards", 80, 130, -50, 100},
        {"crossing the right edge", 600, 20, 700, 90},
        {"crossing the top edge", 300, -40, 320, 60},
        {"crossing the bottom edge", 310, 400, 290, 530},
        {"crossing two edges", -100, 200, 200, -100},
        {"crossing left and right", -1, 0, 640, 3},
        {"crossing top and bottom", 17, -1, 3, 480},
        {"through the top left corner", -10, -10, 10, 10},
        {"through the bottom right corner", 630, 470, 650, 490},
        {"through the top right corner", 700, -60, 580, 60},
        {"through the bottom left corner", -60, 540, 60, 420},
        {"grazing a corner from outside", -1, 1, 1, -1},
        {"just past a corner", -2, 1, 1, -2},
        {"wholly left", -20, 0, -1, 479},
        {"wholly below", 0, 480, 639, 900},
        {"wholly beyond a corner", 630, 500, 700, 470},
        {"a point on screen", 639, 479, 639, 479},
        {"a point off screen", 640, 0, 640, 0},
        {"the longest on screen", 0, 0, 639, 479},
        {"the other longest on screen", 0, 479, 639, 0},
        {"16-bit corner to corner", -32768, -32768, 32767, 32767},
        {"16-bit corner to corner upwards", -32768, 32767, 32767, -32768},
        {"16-bit across", -32768, 240, 32767, 241},
        {"16-bit down", 320, -32768, 321, 32767},
        {"16-bit far end to the screen", 32767, -32768, 0, 100},
        {"16-bit far end from the screen", 100, 0, -32768, 32767},
        {"16-bit both off to one side", -32768, -32768, -32768, 32767},
    };
    // Every case runs with the end point both drawn and left out.
    for (const auto& c : kCases) {
        for (EndPoint endPoint : {EndPoint::Drawn, EndPoint::LeftOut}) {
            SCOPED_TRACE(testing::Message() << c.name << (endPoint == EndPoint::Drawn ? "" : ", end left out"));
            const Pixels expected = wholeLineInside(c.x1, c.y1, c.x2, c.y2, kWidth, kHeight, endPoint);
            EXPECT_EQ(rastered(c.x1, c.y1, c.x2, c.y2, kWidth, kHeight, endPoint), expected);
            EXPECT_EQ(searched(c.x1, c.y1, c.x2, c.y2, kWidth, kHeight, endPoint), expected);
        }
    }
}

// Lines with int-extreme ends are too long to walk whole, so here only the two clippers are
// compared; the searching one first cuts such lines to the box two pixels beyond the rectangle.
TEST(LineRaster, LinesBeyondTheExactRangeMatchTheSearchingClipper)
{
    const struct {
        const char* name;
        int x1, y1, x2, y2;
    } kCases[] = {
        {"int corners", INT_MIN, INT_MIN, INT_MAX, INT_MAX},
        {"int corners upwards", INT_MIN, INT_MAX, INT_MAX, INT_MIN},
        {"far left to on screen", INT_MIN, 5, 30, 7},
        {"on screen to far below", 20, 10, 21, INT_MAX},
        {"far and wholly outside", INT_MIN, 2, INT_MIN + 5, 900000000},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rastered(c.x1, c.y1, c.x2, c.y2, 64, 48, EndPoint::Drawn),
                  searched(c.x1, c.y1, c.x2, c.y2, 64, 48, EndPoint::Drawn));
    }
}

// Random lines of every kind on rectangles of every small size, degenerate
// ones included: end points on screen, near it, at 16-bit range and anywhere.
TEST(LineRaster, RandomLinesMatchTheSearchingClipper)
{
    // The fixed seed makes any failing line reproducible from the printed message.
    std::mt19937 random(1717);
    std::uniform_int_distribution<int> kind(0, 3);
    std::uniform_int_distribution<int> size(0, 70);
    std::uniform_int_distribution<int> any(INT_MIN, INT_MAX);
    std::uniform_int_distribution<int> sixteenBit(-32768, 32767);
    for (int trial = 0; trial < 200000; ++trial) {
        // Every tenth trial uses a full 640 x 480 screen; the rest take sizes 0 to 70, so empty
        // rectangles with nothing to plot are included.
        const bool screen = trial % 10 == 0;
        const int width = screen ? 640 : size(random);
        const int height = screen ? 480 : size(random);
        const int lineKind = kind(random);
        // Kind 0 keeps ends on the rectangle, 1 near it, 2 within 16-bit range, and 3 anywhere in
        // int on odd trials, 16-bit on even ones.
        auto coordinate = [&](int limit) {
            switch (lineKind) {
            case 0:
                // The max keeps the range valid when the limit is 0, since
                // uniform_int_distribution needs its lower bound not above its upper.
                return std::uniform_int_distribution<int>(0, std::max(limit - 1, 0))(random);
            case 1:
                // The range reaches from limit + 20 before the rectangle to limit + 20 past its
                // far side.
                return std::uniform_int_distribution<int>(-limit - 20, 2 * limit + 20)(random);
            case 2:
                return sixteenBit(random);
            default:
                return trial % 2 ? any(random) : sixteenBit(random);
            }
        };
        const int x1 = coordinate(width), y1 = coordinate(height), x2 = coordinate(width), y2 = coordinate(height);
        // The end point is left out on every third trial (trial % 3 == 0).
        const EndPoint endPoint = trial % 3 ? EndPoint::Drawn : EndPoint::LeftOut;
        // The searching clipper serves as the expected result because any-int lines cannot be
        // walked whole.
        const Pixels expected = searched(x1, y1, x2, y2, width, height, endPoint);
        ASSERT_EQ(rastered(x1, y1, x2, y2, width, height, endPoint), expected)
            << "line (" << x1 << "," << y1 << ")-(" << x2 << "," << y2 << ") on " << width << " x " << height;
    }
}

}  // namespace
