// The DOS back-end: show, hide and paint on the graphics screen, and the
// graphics start-up.
#include "orvex/dos/dos_canvas.h"
#include "orvex/dos/graphics_startup.h"
#include "orvex/project3.h"
#include "support/recording_canvas.h"
#include "platform/screen/program_stop.h"
#include "support/offscreen_adapter.h"
#include "support/temp_dir.h"
#include "support/vga_projection.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace orvex;

class DosBackend : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(m_screen.initGraph(), screen::grOk); }

    test::VgaProjection m_projection;
    screen::GraphicsScreen m_screen{std::make_unique<orvex::test::OffscreenAdapter>()};
    dos::DosCanvas m_canvas{m_screen};
};

TEST_F(DosBackend, ShowThenHideLeavesTheScreenAsItWas)
{
    obj3d pyramid(ORVEX_EXAMPLES "/pyr.3D2", {}, 12);
    ASSERT_EQ(pyramid.load(), 0);
    pyramid.goto3DPos(0, 0, 0);
    pyramid.rotate(axis3d::x, 33);
    m_screen.setColor(6);
    m_screen.line(0, 470, 639, 470);  // something else on the screen survives
    const std::vector<std::uint8_t> before = m_screen.frameBuffer().pixels();

    // The picture show must make: every projected line, both ends, in colour 12.
    RecordingCanvas lines;
    pyramid.paint(lines);
    screen::GraphicsScreen expected{std::make_unique<orvex::test::OffscreenAdapter>()};
    ASSERT_EQ(expected.initGraph(), screen::grOk);
    expected.setColor(6);
    expected.line(0, 470, 639, 470);
    expected.setColor(12);
    for (const auto& line : lines.lines()) expected.line(line.from.x, line.from.y, line.to.x, line.to.y);

    pyramid.show(m_canvas);
    EXPECT_EQ(m_screen.frameBuffer().pixels(), expected.frameBuffer().pixels()) << "show draws in the object's colour";
    EXPECT_EQ(m_screen.getColor(), 12);
    pyramid.hide(m_canvas);
    EXPECT_EQ(m_screen.getColor(), 0) << "hide leaves colour 0 set";
    EXPECT_EQ(m_screen.frameBuffer().pixels(), before);
}

TEST_F(DosBackend, PaintDrawsBothEndPointsInTheCurrentColour)
{
    // Two points (0,0,0) and (100,0,0) joined by one line.
    test::TempDir dir;
    const std::vector<unsigned char> kTwoPointLine = {
        0x82, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,    0, 0, 0, 0, 0, 0,    0, 0, 0, 0, 0, 0x87, 0, 0, 0, 0, 0x48,
        0,    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x81, 0, 0, 0, 0, 0, 0x81, 0, 0, 0, 0, 0, 0x82, 0, 0, 0, 0, 0,
    };
    test::writeBytes(dir.file("line.3d2"), kTwoPointLine);
    obj3d line(dir.file("line.3d2"), {}, 15);
    ASSERT_EQ(line.load(), 0);
    m_screen.setColor(5);
    line.paint(m_canvas);
    // Oblique view: (0,0,0) at the centre, (100,0,0) down and to the right.
    EXPECT_EQ(m_screen.frameBuffer().pixel(320, 240), 5);
    EXPECT_EQ(m_screen.frameBuffer().pixel(365, 273), 5);
    EXPECT_EQ(m_screen.frameBuffer().pixel(366, 274), 0);
    EXPECT_EQ(m_screen.getColor(), 5) << "paint keeps the current colour";
}

class StartGraphics : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetProjectionSettings();
        screen::setStopHandler([this](int code, std::string_view message) {
            m_stops.push_back({code, std::string(message)});
        });
    }
    void TearDown() override
    {
        screen::setStopHandler({});
        screen::processScreen().closeGraph();
        unsetenv(screen::kScreenVariable);
        resetProjectionSettings();
    }

    std::vector<std::pair<int, std::string>> m_stops;
};

TEST_F(StartGraphics, NoHardwareEndsWithTheGraphicsError)
{
    setenv(screen::kScreenVariable, "none", 1);
    dos::startGraphics();
    ASSERT_EQ(m_stops.size(), 1u);
    EXPECT_EQ(m_stops[0].first, 1);
    EXPECT_EQ(m_stops[0].second, "Graphics error: Graphics hardware not detected");
    EXPECT_EQ(projectionSettings().maxX, 0) << "no object code may draw";
}

TEST_F(StartGraphics, UnknownSettingNamesTheAcceptedForms)
{
    setenv(screen::kScreenVariable, "sdl", 1);
    dos::startGraphics();
    ASSERT_EQ(m_stops.size(), 1u);
    EXPECT_EQ(m_stops[0].first, 1);
    EXPECT_NE(m_stops[0].second.find("png:FILE"), std::string::npos);
}

TEST_F(StartGraphics, FillsTheScreenFacts)
{
    test::TempDir dir;
    setenv(screen::kScreenVariable, ("png:" + dir.file("start.png")).c_str(), 1);
    dos::startGraphics();
    EXPECT_TRUE(m_stops.empty());
    EXPECT_EQ(projectionSettings().maxX, 639);
    EXPECT_EQ(projectionSettings().maxY, 479);
    EXPECT_EQ(projectionSettings().maxColor, 15);
    EXPECT_TRUE(screen::processScreen().graphicsOn());
    // The picture is put in place when graphics close, while its folder exists.
    screen::processScreen().closeGraph();
    EXPECT_EQ(screen::processScreen().lastCloseResult(), screen::grOk);
    EXPECT_TRUE(std::filesystem::exists(dir.file("start.png")));
}

}  // namespace

namespace {

// Every way out of a drawing program closes graphics, so the offscreen
// picture holds what was drawn last.
TEST(ExitHook, EveryWayOutWritesThePicture)
{
    GTEST_FLAG_SET(death_test_style, "fast");  // the child must see this process's file names
    const struct {
        const char* name;
        void (*leave)();
        int exitCode;
    } kCases[] = {
        {"exit from anywhere", [] { std::exit(3); }, 3},
        {"Ctrl+C noticed at the next paint",
         [] {
             std::raise(SIGINT);
             screen::processScreen().paintDone();
         },
         130},
        {"SIGTERM while waiting for a key",
         [] {
             std::raise(SIGTERM);
             screen::processScreen().waitForKey();
         },
         143},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const std::string path = dir.file("last.png");
        EXPECT_EXIT(
            {
                setenv(screen::kScreenVariable, ("png:" + path).c_str(), 1);
                dos::startGraphics();
                screen::processScreen().line(0, 0, 639, 479);
                c.leave();
                std::exit(99);
            },
            ::testing::ExitedWithCode(c.exitCode), "");
        const auto bytes = test::readBytes(path);
        EXPECT_GT(bytes.size(), 100u) << "no picture written";
    }
}

}  // namespace

namespace {

// A picture that cannot be written is a failure even when the program
// ignored the result of its own closeGraph.
TEST(ExitHook, APictureThatCannotBeWrittenFailsTheRun)
{
    if (std::FILE* full = std::fopen("/dev/full", "wb")) {
        std::fclose(full);
    } else {
        GTEST_SKIP() << "no /dev/full";
    }
    GTEST_FLAG_SET(death_test_style, "fast");
    const struct {
        const char* name;
        void (*leave)();
        int exitCode;
    } kCases[] = {
        {"normal end, the hook closes", [] { std::exit(0); }, 1},
        {"normal end after the program's own close",
         [] {
             screen::processScreen().closeGraph();
             std::exit(0);
         },
         1},
        {"a failing end keeps its code", [] { std::exit(3); }, 3},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(
            {
                setenv(screen::kScreenVariable, "png:/dev/full", 1);
                dos::startGraphics();
                screen::processScreen().line(0, 0, 639, 479);
                c.leave();
            },
            ::testing::ExitedWithCode(c.exitCode), "");
    }
}

// Something that stops the run while the exit hooks run (the display lost
// as the window closes) must not call exit a second time.
TEST(ExitHook, AStopWhileEndingKeepsTheCodeTheRunEndsWith)
{
    // A fresh process: the hook below must run after the graphics exit hook.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* name;
        void (*leave)();
        int exitCode;
    } kCases[] = {
        {"return from the program", [] { std::exit(0); }, 0},
        {"a stop", [] { screen::stopProgram(3, ""); }, 3},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(
            {
                std::atexit([] { screen::stopProgram(7, ""); });
                setenv(screen::kScreenVariable, "png:/dev/null", 1);
                dos::startGraphics();
                c.leave();
            },
            ::testing::ExitedWithCode(c.exitCode), "");
    }
}

}  // namespace
