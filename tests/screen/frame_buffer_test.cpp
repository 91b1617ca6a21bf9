// The frame buffer's lines, clipping, text and messages of the graphics layer.
#include "picture.h"

#include "platform/raster/frame_buffer.h"
#include "platform/raster/line_raster.h"
#include "platform/screen/graph_result.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <set>
#include <string>
#include <utility>

using orvex::raster::FrameBuffer;
using orvex::test::pictureOf;
using Picture = std::vector<std::string>;

// Pictures list rows top to bottom, with a dot for colour 0 and otherwise the colour as a hex
// digit. The shallow slope moves down one row after every two columns, giving
// (0,0),(1,0),(2,1),(3,1),(4,2),(5,2), and drawn backwards it gives the same six pixels.
TEST(FrameBuffer, LinesDrawBothEndPoints)
{
    const struct {
        const char* name;
        int x1, y1, x2, y2;
        Picture expected;
    } kCases[] = {
        {"horizontal", 1, 1, 4, 1, {"......", ".1111.", "......", "......"}},
        {"vertical upwards", 2, 3, 2, 0, {"..1...", "..1...", "..1...", "..1..."}},
        {"diagonal", 0, 0, 3, 3, {"1.....", ".1....", "..1...", "...1.."}},
        {"shallow slope", 0, 0, 5, 2, {"11....", "..11..", "....11", "......"}},
        {"shallow slope reversed", 5, 2, 0, 0, {"11....", "..11..", "....11", "......"}},
        {"steep slope", 0, 0, 1, 3, {"1.....", "1.....", ".1....", ".1...."}},
        {"equal end points", 4, 2, 4, 2, {"......", "......", "....1.", "......"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        FrameBuffer frame(6, 4);
        // Both end points are drawn, so equal end points still give one pixel.
        frame.line(c.x1, c.y1, c.x2, c.y2, 1);
        EXPECT_EQ(pictureOf(frame), c.expected);
    }
}

// Lines reaching far past the buffer, up to the limits of int, must draw only the pixels inside
// it, and nothing when they never cross it.
TEST(FrameBuffer, LinesAreClippedToTheBuffer)
{
    const struct {
        const char* name;
        int x1, y1, x2, y2;
        Picture expected;
    } kCases[] = {
        {"through from far left to far right", -30000, 1, 30000, 1, {"....", "2222", "....", "...."}},
        {"start left of the buffer", -2, -2, 2, 2, {"2...", ".2..", "..2.", "...."}},
        {"end beyond the bottom right", 1, 1, 9, 9, {"....", ".2..", "..2.", "...2"}},
        {"wholly outside", -5, -1, 10, -1, {"....", "....", "....", "...."}},
        {"extreme 16-bit corners", -32768, -32768, 32767, 32767, {"2...", ".2..", "..2.", "...2"}},
        {"extreme int corners", INT_MIN + 1, INT_MIN + 1, INT_MAX, INT_MAX, {"2...", ".2..", "..2.", "...2"}},
        {"far outside on one side", INT_MIN, 2, INT_MIN + 5, 900000000, {"....", "....", "....", "...."}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        FrameBuffer frame(4, 4);
        frame.line(c.x1, c.y1, c.x2, c.y2, 2);
        EXPECT_EQ(pictureOf(frame), c.expected);
    }
}

// The clipped walk must give exactly the pixels of the whole line that fall
// inside, wherever the end points lie.
TEST(FrameBuffer, ClippingKeepsTheUnclippedPixels)
{
    constexpr int kWidth = 40;
    constexpr int kHeight = 30;
    std::mt19937 random(7);
    std::uniform_int_distribution<int> near(-60, 100);
    std::uniform_int_distribution<int> far(-32768, 32767);
    // Every fourth trial takes its coordinates from the 16-bit range and the rest from -60 to 100,
    // so most lines cross one or more edges of the 40 by 30 buffer.
    for (int trial = 0; trial < 2000; ++trial) {
        auto pick = [&] { return trial % 4 == 0 ? far(random) : near(random); };
        const int x1 = pick(), y1 = pick(), x2 = pick(), y2 = pick();
        std::set<std::pair<int, int>> whole;
        // Reference: every step of the line, shifted so that nothing is clipped.
        const int shift = 40000;
        orvex::raster::rasterLine(x1 + shift, y1 + shift, x2 + shift, y2 + shift, 2 * shift + 1, 2 * shift + 1,
                                  orvex::raster::EndPoint::Drawn, [&](int x, int y) {
                                      x -= shift;
                                      y -= shift;
                                      // Only the reference pixels that land on the 40 by 30 buffer
                                      // are kept for the comparison.
                                      if (x >= 0 && y >= 0 && x < kWidth && y < kHeight) {
                                          whole.insert({x, y});
                                      }
                                  });
        std::set<std::pair<int, int>> clipped;
        orvex::raster::rasterLine(x1, y1, x2, y2, kWidth, kHeight, orvex::raster::EndPoint::Drawn, [&](int x, int y) {
            // The clipped walk must never hand out a pixel outside the buffer, wherever its end
            // points lie.
            ASSERT_TRUE(x >= 0 && y >= 0 && x < kWidth && y < kHeight);
            clipped.insert({x, y});
        });
        // Sets compare the pixels without regard to order or to a pixel visited twice.
        ASSERT_EQ(clipped, whole) << "line (" << x1 << "," << y1 << ")-(" << x2 << "," << y2 << ")";
    }
}

TEST(FrameBuffer, DeviceContextLinesLeaveTheEndPointOut)
{
    std::vector<std::pair<int, int>> pixels;
    auto collect = [&](int x, int y) { pixels.push_back({x, y}); };
    // LeftOut drops the last point, so (0,0) to (3,0) yields three pixels, and a line with equal
    // end points yields none, where Drawn gives one.
    orvex::raster::rasterLine(0, 0, 3, 0, 10, 10, orvex::raster::EndPoint::LeftOut, collect);
    EXPECT_EQ(pixels, (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 0}}));
    pixels.clear();
    orvex::raster::rasterLine(5, 5, 5, 5, 10, 10, orvex::raster::EndPoint::LeftOut, collect);
    EXPECT_TRUE(pixels.empty());
}

TEST(FrameBuffer, TextDrawsGlyphsWithoutTouchingTheBackground)
{
    FrameBuffer frame(20, 10);
    frame.setPixel(0, 0, 9);  // a cell corner the glyph leaves unset
    // Only the glyphs' own pixels get colour 14, shown as E; the 9 at the corner and every other
    // background pixel keep their values, and rows 7 to 9 stay untouched.
    frame.text(0, 0, "IL", 14);
    EXPECT_EQ(pictureOf(frame), (Picture{
                                    "9.EEE....E..........",
                                    "...E.....E..........",
                                    "...E.....E..........",
                                    "...E.....E..........",
                                    "...E.....E..........",
                                    "...E.....E..........",
                                    "..EEE....EEEEE......",
                                    "....................",
                                    "....................",
                                    "....................",
                                }));
}

TEST(FrameBuffer, TextIsClippedAtEveryEdge)
{
    FrameBuffer frame(10, 6);
    // This string starts above and to the left of the buffer, so only the parts of its glyphs that
    // fall inside are drawn.
    frame.text(-4, -3, "WWW", 1);
    // A thousand characters from (7,4) run far past the right edge; only the pixels inside are
    // drawn.
    frame.text(7, 4, std::string(1000, 'M'), 2);
    frame.text(3, 2, "\x01\xff", 3);  // characters without a glyph show a box
    // Origins at or near the limits of int put their glyphs wholly outside; the checks below show
    // these calls, in colour 4, drew over none of the earlier strings' pixels.
    frame.text(INT_MAX, INT_MAX, "far", 4);
    frame.text(INT_MIN, INT_MAX - 3, "far", 4);
    frame.text(INT_MIN, 0, "far", 4);
    EXPECT_EQ(frame.pixel(9, 5), 2);
    EXPECT_EQ(frame.pixel(5, 0), 1);
    EXPECT_EQ(frame.pixel(4, 2), 3);
}

// Recordings compare pictures only inside the touched box: a pixel that
// changes outside it would be lost from the recording.
TEST(FrameBuffer, TheTouchedBoxHoldsEveryChangedPixel)
{
    // A fixed seed makes every round reproducible.
    std::mt19937 random(25);
    const auto coordinate = [&random](int size) {
        // Mostly on the buffer, some beyond its edges, a few far away.
        const int kind = static_cast<int>(random() % 8);
        // One pick in eight lies within 3 of INT_MAX or INT_MIN. Another one in eight falls
        // anywhere from -2*size to 2*size-1, which for size 37 is -74 to 73. The rest land on the
        // buffer.
        if (kind == 0) return static_cast<int>(random() % 2 ? INT_MAX - random() % 4 : INT_MIN + random() % 4);
        if (kind == 1) return static_cast<int>(random() % (4 * size)) - 2 * size;
        return static_cast<int>(random() % size);
    };
    FrameBuffer frame(37, 23);
    // The box is inclusive, from 0 to width-1 and height-1, so 36 and 22 for this 37 by 23 buffer.
    EXPECT_EQ(frame.touched(), (orvex::raster::PixelBox{0, 0, 36, 22}));  // without tracking, everywhere
    frame.trackTouched(true);
    EXPECT_EQ(frame.touched(), (orvex::raster::PixelBox{0, 0, 36, 22}));  // and new since tracking began
    for (int round = 0; round < 4000; ++round) {
        const std::vector<std::uint8_t> before = frame.pixels();
        // Forgetting the box each round makes it cover only the one call that follows, checked
        // against the snapshot taken just before.
        frame.forgetTouched();
        const auto colour = static_cast<std::uint8_t>(random() % 4);
        // Of twenty outcomes, one clears, two draw text, one sets a pixel and the other sixteen
        // draw a line.
        switch (random() % 20) {
        case 0:
            frame.clear();
            break;
        case 1:
        case 2:
            frame.text(coordinate(37), coordinate(23), "Wx", colour);
            break;
        case 3:
            frame.setPixel(coordinate(37), coordinate(23), colour);
            break;
        default:
            frame.line(coordinate(37), coordinate(23), coordinate(37), coordinate(23), colour);
            break;
        }
        const orvex::raster::PixelBox box = frame.touched();
        for (int y = 0; y < 23; ++y) {
            for (int x = 0; x < 37; ++x) {
                const std::size_t at = static_cast<std::size_t>(y) * 37 + static_cast<std::size_t>(x);
                // Only pixels that changed must lie inside the box; the box itself may be larger.
                if (frame.pixels()[at] == before[at]) continue;
                ASSERT_TRUE(x >= box.left && x <= box.right && y >= box.top && y <= box.bottom)
                    << "(" << x << ", " << y << ") changed outside the box, round " << round;
            }
        }
        // A box is either empty or inside the buffer, even after text or lines that start near the
        // limits of int.
        ASSERT_TRUE(box.empty() || (box.left >= 0 && box.top >= 0 && box.right < 37 && box.bottom < 23));
    }
}

// Codes 0 to -14 and -18 have messages of their own; -15, -17 and codes beyond the list, such as 1
// or -32768, get the general message with the code in parentheses.
TEST(GraphResult, MessagesForEveryCode)
{
    const struct {
        int code;
        const char* message;
    } kCases[] = {
        {0, "No error"},
        {-1, "(BGI) graphics not installed"},
        {-2, "Graphics hardware not detected"},
        {-3, "Device driver file not found (ORVGA.DRV)"},
        {-4, "Invalid device driver file (ORVGA.DRV)"},
        {-5, "Not enough memory to load driver"},
        {-6, "Out of memory in scan fill"},
        {-7, "Out of memory in flood fill"},
        {-8, "Font file not found (ORSTROKE.FNT)"},
        {-9, "Not enough memory to load font"},
        {-10, "Invalid graphics mode for selected driver"},
        {-11, "Graphics error"},
        {-12, "Graphics I/O error"},
        {-13, "Invalid font file (ORSTROKE.FNT)"},
        {-14, "Invalid font number"},
        {-18, "Invalid version"},
        {-15, "Graphics error (-15)"},
        {-17, "Graphics error (-17)"},
        {1, "Graphics error (1)"},
        {-32768, "Graphics error (-32768)"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(orvex::screen::graphErrorMsg(c.code), c.message);
    }
}
