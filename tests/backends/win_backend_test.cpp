// The Windows back-end and its pen device context.
#include "orvex/project3.h"
#include "support/recording_canvas.h"
#include "orvex/win/win_canvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace orvex;
using gdi::Rgb;

// The two colours pictureOf tells apart; the tests expect an image made with only its size to read
// as white, so pixels no line touched show as '.'.
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};

// Turns an image into one string per row, top row first, so a whole picture is compared at once:
// white becomes '.', black '#' and any other colour '?', so a wrong pen colour fails instead of
// passing as background.
std::vector<std::string> pictureOf(const gdi::RgbImage& image)
{
    std::vector<std::string> rows;
    for (int y = 0; y < image.height(); ++y) {
        std::string row;
        for (int x = 0; x < image.width(); ++x) {
            const Rgb pixel = image.pixel(x, y);
            row += pixel == kWhite ? '.' : pixel == kBlack ? '#' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

// lineTo draws from the current position up to but not including its end point, and the next
// lineTo starts there and draws it: (0,0)→(3,0) sets x 0..2 of row 0, then (3,0)→(3,3) sets (3,0),
// (3,1) and (3,2), leaving (3,3) white.
TEST(DeviceContext, LineToLeavesTheEndPointOut)
{
    gdi::RgbImage image(5, 4);
    gdi::DeviceContext dc(image);
    dc.moveTo(0, 0);
    dc.lineTo(3, 0);
    dc.lineTo(3, 3);  // continues from (3, 0), which it draws
    dc.moveTo(1, 2);
    dc.lineTo(1, 2);  // equal end points: nothing
    EXPECT_EQ(pictureOf(image), (std::vector<std::string>{"####.", "...#.", "...#.", "....."}));
}

// Ends at the limits of the 16-bit range must be clipped rather than overflow or wrap, so only the
// four pixels of row 1 turn black.
TEST(DeviceContext, LinesAreClippedToTheImage)
{
    gdi::RgbImage image(4, 3);
    gdi::DeviceContext dc(image);
    dc.moveTo(-32768, 1);
    dc.lineTo(32767, 1);
    EXPECT_EQ(pictureOf(image), (std::vector<std::string>{"....", "####", "...."}));
}

TEST(DeviceContext, PensSelectDeleteAndRefuse)
{
    gdi::RgbImage image(4, 1);
    gdi::DeviceContext dc(image);
    const gdi::PenHandle black = dc.stockPen(gdi::StockPen::Black);
    const gdi::PenHandle white = dc.stockPen(gdi::StockPen::White);
    EXPECT_EQ(dc.selectedPen(), black) << "a new context holds the black pen";

    const gdi::PenHandle red = dc.createPen({255, 0, 0});
    // selectPen answers the pen it replaces, here the black stock pen a new context starts with.
    EXPECT_EQ(dc.selectPen(red), black);
    EXPECT_FALSE(dc.deletePen(red)) << "the selected pen stays";
    // An unknown handle answers kNoPen and leaves the current selection as it was.
    EXPECT_EQ(dc.selectPen(12345), gdi::kNoPen);
    EXPECT_EQ(dc.selectedPen(), red) << "an unknown handle changes nothing";
    dc.moveTo(0, 0);
    dc.lineTo(2, 0);
    // The line (0,0)→(2,0) draws pixels 0 and 1, so pixel 0 shows the pen selected before the
    // refused selectPen.
    EXPECT_EQ(image.pixel(0, 0), (Rgb{255, 0, 0}));

    EXPECT_EQ(dc.selectPen(white), red);
    // Stock pens can never be deleted, selected or not; only a created pen that is no longer
    // selected can be.
    EXPECT_FALSE(dc.deletePen(black));
    EXPECT_FALSE(dc.deletePen(white));
    EXPECT_TRUE(dc.deletePen(red));
    EXPECT_FALSE(dc.deletePen(red)) << "deleted once only";
    // Once deleted, a handle is as unknown as any made-up number.
    EXPECT_EQ(dc.selectPen(red), gdi::kNoPen);
}

TEST(ColourTemplate, PensForColourNumbers)
{
    // Colour numbers 0 to 15 each give a fixed colour; the last row shows that 28 gives the same
    // red as 12.
    const struct {
        int colour;
        Rgb rgb;
    } kCases[] = {
        {0, {0, 0, 0}},        {1, {0, 0, 128}},       {2, {0, 128, 128}},   {3, {0, 128, 0}},      {4, {128, 0, 0}},
        {5, {128, 0, 128}},    {6, {128, 128, 0}},     {7, {128, 128, 128}}, {8, {64, 64, 64}},     {9, {0, 0, 255}},
        {10, {0, 255, 255}},   {11, {0, 255, 0}},      {12, {255, 0, 0}},    {13, {192, 192, 192}}, {14, {255, 255, 0}},
        {15, {255, 255, 255}}, {16 + 12, {255, 0, 0}},  // numbers keep their low four bits
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.colour);
        // The background {1, 2, 3} matches no expected colour, not even black or white, so a pen
        // that drew nothing cannot pass.
        gdi::RgbImage image(2, 1, {1, 2, 3});
        gdi::DeviceContext dc(image);
        dc.selectPen(win::createColourPen(dc, c.colour));
        dc.moveTo(0, 0);
        // With the end point left out, this line sets pixel (0, 0) only.
        dc.lineTo(1, 0);
        EXPECT_EQ(image.pixel(0, 0), c.rgb);
    }
}

// The 200 by 150 image matches maxX 199 and maxY 149, which are the largest coordinates, so
// projected lines land inside the image.
class WinBackend : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Projection settings are shared by all tests; resetting them here and in TearDown keeps
        // one test's values out of the next.
        resetProjectionSettings();
        projectionSettings().maxX = 199;
        projectionSettings().maxY = 149;
        // Every drawing below depends on the pyramid file loading; load answers 0 on success, and
        // ASSERT stops the test otherwise.
        ASSERT_EQ(m_pyramid.load(), 0);
        m_pyramid.goto3DPos(0, 0, 0);
    }
    void TearDown() override { resetProjectionSettings(); }

    // The pyramid's projected lines drawn move-to, line-to in one colour on
    // a white image of the same size: the picture show or paint must make.
    std::vector<Rgb> expectedPicture(Rgb colour)
    {
        // The canvas records the pyramid's lines instead of drawing them, so the expected picture
        // is built by a separate path.
        RecordingCanvas lines;
        m_pyramid.paint(lines);
        gdi::RgbImage image(m_image.width(), m_image.height());
        gdi::DeviceContext dc(image);
        dc.selectPen(dc.createPen(colour));
        for (const auto& line : lines.lines()) {
            dc.moveTo(line.from.x, line.from.y);
            dc.lineTo(line.to.x, line.to.y);
        }
        return image.pixels();
    }

    // m_dc is declared after m_image because members are built in declaration order and the
    // context is made from the image.
    obj3d m_pyramid{ORVEX_EXAMPLES "/pyr.3D2", {}, 9};
    gdi::RgbImage m_image{200, 150};
    gdi::DeviceContext m_dc{m_image};
};

// show and hide draw in their own colours, yet the test expects the pen selected beforehand to be
// selected again afterwards.
TEST_F(WinBackend, ShowAndHideKeepTheSelectedPen)
{
    const gdi::PenHandle green = win::createColourPen(m_dc, 11);
    m_dc.selectPen(green);
    win::show(m_pyramid, m_dc);
    EXPECT_EQ(m_dc.selectedPen(), green);
    win::hide(m_pyramid, m_dc);
    EXPECT_EQ(m_dc.selectedPen(), green);
}

TEST_F(WinBackend, ShowDrawsBlackAndHideErasesWithWhite)
{
    // The image starts all white; hide draws the same lines in white, so erasing must give back
    // exactly this picture.
    const std::vector<Rgb> before = m_image.pixels();
    win::show(m_pyramid, m_dc);
    EXPECT_EQ(m_image.pixels(), expectedPicture(kBlack)) << "the object's own colour plays no part";
    win::hide(m_pyramid, m_dc);
    EXPECT_EQ(m_image.pixels(), before);
}

TEST_F(WinBackend, PaintUsesTheContextsPen)
{
    // Colour 12 is red, as in the colour table above, so paint is expected to draw with whatever
    // pen the context holds.
    m_dc.selectPen(win::createColourPen(m_dc, 12));
    win::paint(m_pyramid, m_dc);
    EXPECT_EQ(m_image.pixels(), expectedPicture(Rgb{255, 0, 0}));
}

}  // namespace
