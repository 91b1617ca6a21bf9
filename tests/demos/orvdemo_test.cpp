// The demo's run against a screen that records what it is asked to do.
#include "demos/orvdemo/orvdemo.h"
#include "orvex/project3.h"
#include "support/vga_projection.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace orvex;
using demos::DemoScreen;

// Implements DemoScreen without drawing anything. It counts paints and writes down every colour,
// text and mode change in the order the demo asks for them.
class RecordingScreen : public DemoScreen {
public:
    // A top colour of 15 gives the demo colours 1 to 15, the range that the colour test checks.
    int maxColor() override { return 15; }
    void setColor(int colour) override
    {
        // The current colour is kept so that each paint can record which colour it was drawn in.
        m_colour = colour;
        colours.push_back(colour);
        events.push_back("colour");
    }
    void outTextXY(int x, int y, std::string_view text) override
    {
        texts.push_back(std::to_string(x) + "," + std::to_string(y) + ":" + std::string(text));
        events.push_back("text");
    }
    void paint(baseObject& object) override
    {
        ++paints;
        paintColours.push_back(m_colour);
        // Only the last painted position is kept; the choreography test checks where the final
        // slide leaves it.
        lastPosition = object.position();
    }
    void restoreCrtMode() override { events.push_back("text mode"); }
    void readKey() override { events.push_back("key"); }
    void closeGraph() override { events.push_back("close"); }

    int paints = 0;
    std::vector<int> colours;
    std::vector<int> paintColours;
    std::vector<std::string> texts;
    std::vector<std::string> events;
    point3d lastPosition;

private:
    int m_colour = 15;
};

class Orvdemo : public ::testing::Test {
protected:
    test::VgaProjection m_projection;
};

TEST_F(Orvdemo, PaintsTheWholeChoreography)
{
    RecordingScreen screen;
    std::ostringstream out;
    EXPECT_EQ(demos::runOrvdemo(screen, out, ORVEX_EXAMPLES "/pyr.3D2"), 0);
    EXPECT_EQ(out.str(), "");
    // Paints per loop, iterations times paints in the body:
    // 15*1 + 60*2 + 1*1 + 60*2 + 120*4 + 120*6 + 30*2 + 120*6 + 450*2.
    EXPECT_EQ(screen.paints, 3136);
    // The demo's own paint count must agree with the recorded one, so changing a loop means
    // changing both.
    EXPECT_EQ(demos::choreographyPaintCount(), screen.paints);
    // A new colour per iteration, except in the half turn.
    EXPECT_EQ(screen.colours.size(), 15u + 60 + 60 + 120 + 120 + 30 + 120 + 450);
    // The slide ends 450 units along -x, towards the upper left.
    EXPECT_NEAR(screen.lastPosition.x, -450.0, 1e-6);
    ASSERT_EQ(screen.texts.size(), 1u);
    // rfind with a start position of 0 can only match at the front. This checks that the text
    // begins with the title and allows anything after it.
    EXPECT_EQ(screen.texts[0].rfind("80,10:Orvex demo program", 0), 0u) << screen.texts[0];
    EXPECT_EQ(screen.events.front(), "text");
    EXPECT_EQ(std::vector<std::string>(screen.events.end() - 2, screen.events.end()),
              (std::vector<std::string>{"key", "close"}));
}

TEST_F(Orvdemo, ColoursAreRandomInRangeAndRepeatEveryRun)
{
    RecordingScreen first;
    RecordingScreen second;
    std::ostringstream out;
    demos::runOrvdemo(first, out, ORVEX_EXAMPLES "/pyr.3D2");
    demos::runOrvdemo(second, out, ORVEX_EXAMPLES "/pyr.3D2");
    EXPECT_EQ(first.colours, second.colours);
    // Sixteen slots let a colour index the vector directly; slot 0 stays empty because colours
    // start at 1.
    std::vector<int> seen(16, 0);
    for (int colour : first.colours) {
        ASSERT_GE(colour, 1);
        ASSERT_LE(colour, 15);
        ++seen[static_cast<std::size_t>(colour)];
    }
    for (int colour = 1; colour <= 15; ++colour) {
        // 975 draws over 15 colours: each should come up about 65 times.
        EXPECT_GT(seen[static_cast<std::size_t>(colour)], 30) << "colour " << colour;
    }
    // The half turn's paint keeps the colour of the loop before it.
    EXPECT_EQ(first.paintColours[135], first.paintColours[134]);
}

TEST_F(Orvdemo, ColourGeneratorCoversSmallRanges)
{
    demos::ColourGenerator generator;
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(generator.next(1), 1);
    }
    // A range of zero still yields colour 1 rather than 0.
    EXPECT_EQ(generator.next(0), 1) << "no colours at all still gives a drawable one";
}

TEST_F(Orvdemo, MissingFileRunsTheErrorProcedure)
{
    RecordingScreen screen;
    std::ostringstream out;
    EXPECT_EQ(demos::runOrvdemo(screen, out, "no-such-pyramid.3D2"), 1);
    EXPECT_EQ(out.str(), "\nI/O error #2\n");
    EXPECT_EQ(screen.paints, 0);
    // Even when the file is missing, the demo shows its text, restores the text mode, waits for a
    // key and closes the graphics, in that order, and paints nothing.
    EXPECT_EQ(screen.events, (std::vector<std::string>{"text", "text mode", "key", "close"}));
}

}  // namespace
