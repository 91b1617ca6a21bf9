// Windows of different sizes drawing at once: each canvas projects onto its
// own viewport, the script's perspective switch stays with its own host, and
// no object reuses screen points projected for another viewport.
#include "macro/interpreter.h"
#include "support/recording_canvas.h"
#include "orvex/rt_obj.h"
#include "orvex/win/win_canvas.h"
#include "platform/gdi/device_context.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace orvex {
namespace {

// Built by string-literal concatenation, so ORVEX_EXAMPLES must expand to a string literal. Every
// host and object in these tests loads this one file.
const std::string kPyramid = ORVEX_EXAMPLES "/pyr.3D2";

// Moves, turns, switches perspective half way and paints in several colours,
// so that a picture depends on the extents, the switch and the cached points.
std::vector<std::string> animation()
{
    return {"E1 l" + kPyramid, ">5 rY 12 #9 P mX 20 <", "O1 E2 l" + kPyramid, ">5 rX 9 #12 P mZ -40 <", "E1 #10 P"};
}

// Hands the turn to paint between two runs on their own threads, so that
// their paints alternate strictly; without it the runs go on side by side.
class Turns {
public:
    // Blocks until it is this runner's turn or the other runner has finished, so a runner never
    // waits on a partner that will not pass again. The runner must be 0 or 1.
    void await(int runner)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_turn == runner || m_finished[1 - runner]; });
    }
    // Gives the turn to the other runner and wakes it. Each paint is bracketed by await and pass.
    void pass(int runner)
    {
        std::lock_guard lock(m_mutex);
        m_turn = 1 - runner;
        m_changed.notify_all();
    }
    // Marks this runner as finished and hands over the turn. This releases a partner already
    // waiting, and every later await of the partner then returns at once.
    void finish(int runner)
    {
        std::lock_guard lock(m_mutex);
        m_finished[runner] = true;
        m_turn = 1 - runner;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    // Starts at 0, so runner 0 paints first.
    int m_turn = 0;
    bool m_finished[2] = {false, false};
};

// What an IDE window does: a script painted into its own image through a
// canvas with the window's viewport, colours as pens of the colour table.
class WindowHost : public macro::ScriptHost {
public:
    // Members are built in declaration order: the image, then the device context over it, then the
    // canvas over that. For a 300 by 300 window the viewport is {299, 299, false, 15}, the
    // smallView of the second test.
    WindowHost(int width, int height)
        : m_image(width, height),
          m_dc(m_image),
          m_canvas(m_dc, Viewport{static_cast<std::int16_t>(width - 1), static_cast<std::int16_t>(height - 1), false, 15}),
          m_lines(animation())
    {
    }
    // A copy would hold the same pen handles, and both destructors would delete them.
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;
    ~WindowHost() override
    {
        // Selects a stock pen first, so that none of the created pens is still selected when it is
        // deleted.
        m_dc.selectPen(m_dc.stockPen(gdi::StockPen::Black));
        for (const gdi::PenHandle pen : m_pens) m_dc.deletePen(pen);
    }

    // Must be called before runScript; without it m_turns stays null and paints are not
    // synchronised.
    void takeTurns(Turns& turns, int runner)
    {
        m_turns = &turns;
        m_runner = runner;
    }

    int numLines() override { return static_cast<int>(m_lines.size()); }
    std::string getLine(int lineNumber) override { return m_lines.at(static_cast<std::size_t>(lineNumber - 1)); }
    // Every colour change creates a new pen that is kept until destruction, so pens accumulate
    // over a run.
    void setColor(int colour) override
    {
        m_pens.push_back(win::createColourPen(m_dc, colour));
        m_dc.selectPen(m_pens.back());
    }
    void setForeground() override { m_dc.selectPen(m_dc.stockPen(gdi::StockPen::Black)); }
    void setBackground() override { m_dc.selectPen(m_dc.stockPen(gdi::StockPen::White)); }
    // Nothing is cleared, so the image holds every paint of the run for comparison.
    void clearScreen() override {}
    // Only the painting is serialised between runners; the rest of the script runs concurrently.
    void paintObject(baseObject& object) override
    {
        if (m_turns) m_turns->await(m_runner);
        object.paint(m_canvas);
        if (m_turns) m_turns->pass(m_runner);
    }
    // Any script error fails the test and stops that run.
    macro::ErrorResponse reportError(const macro::ScriptError& error) override
    {
        ADD_FAILURE() << error.message;
        return macro::ErrorResponse::EndRun;
    }
    void endOfRun(const macro::RunOutcome&) override
    {
        // Without this, a partner waiting for its turn would block forever once this run ends.
        if (m_turns) m_turns->finish(m_runner);
    }
    // Hands the script this canvas's own viewport, so its perspective switch changes only this
    // host.
    Viewport& viewport() override { return m_canvas.viewport(); }

    const gdi::RgbImage& image() const { return m_image; }

private:
    gdi::RgbImage m_image;
    gdi::DeviceContext m_dc;
    win::WinCanvas m_canvas;
    std::vector<std::string> m_lines;
    std::vector<gdi::PenHandle> m_pens;
    Turns* m_turns = nullptr;
    int m_runner = 0;
};

struct Size {
    int width;
    int height;
};
constexpr Size kSmall{300, 300};
constexpr Size kLarge{1280, 1024};

// The reference picture: one host, no partner, run on the calling thread.
std::vector<gdi::Rgb> pictureAlone(Size size)
{
    WindowHost host(size.width, size.height);
    EXPECT_EQ(macro::runScript(host).end, macro::RunEnd::Completed);
    return host.image().pixels();
}

// Counts every pixel that is not pure white.
int inkedPixels(const std::vector<gdi::Rgb>& pixels)
{
    int inked = 0;
    for (const gdi::Rgb& pixel : pixels) inked += pixel == gdi::Rgb{255, 255, 255} ? 0 : 1;
    return inked;
}

TEST(Viewports, TwoWindowsDrawingAtOnceEachGetTheirPictureAlone)
{
    const std::vector<gdi::Rgb> small = pictureAlone(kSmall);
    const std::vector<gdi::Rgb> large = pictureAlone(kLarge);
    // These checks make sure the two references are distinct pictures, so a mix-up between windows
    // would show.
    ASSERT_GT(inkedPixels(small), 0);
    ASSERT_GT(inkedPixels(large), inkedPixels(small)) << "the large window must show a larger picture";

    // Alternating forces strictly interleaved paints, so any shared projection state is hit
    // between every pair of paints. Side by side leaves the timing free.
    for (const bool alternate : {true, false}) {
        SCOPED_TRACE(alternate ? "paints alternating" : "side by side");
        WindowHost first(kSmall.width, kSmall.height);
        WindowHost second(kLarge.width, kLarge.height);
        Turns turns;
        if (alternate) {
            first.takeTurns(turns, 0);
            second.takeTurns(turns, 1);
        }
        // The lambda captures second by reference, so the join must come before the hosts go out
        // of scope.
        std::thread other([&] { macro::runScript(second); });
        macro::runScript(first);
        other.join();
        EXPECT_TRUE(first.image().pixels() == small);
        EXPECT_TRUE(second.image().pixels() == large);
    }
    EXPECT_EQ(projectionSettings(), Viewport{}) << "the process-wide viewport is left alone";
}

TEST(Viewports, AnObjectPaintedOnTwoViewportsProjectsForEach)
{
    obj3d pyramid(kPyramid, {}, 15);
    ASSERT_EQ(pyramid.load(), 0);
    pyramid.rotate(axis3d::y, 30);
    // The two viewports differ in both extents and perspective.
    const Viewport smallView{299, 299, false, 15};
    const Viewport largeView{1279, 1023, true, 15};

    RecordingCanvas smallAlone(smallView);
    RecordingCanvas largeAlone(largeView);
    {
        obj3d fresh(kPyramid, {}, 15);
        ASSERT_EQ(fresh.load(), 0);
        fresh.rotate(axis3d::y, 30);
        fresh.paint(smallAlone);
        obj3d other(kPyramid, {}, 15);
        ASSERT_EQ(other.load(), 0);
        other.rotate(axis3d::y, 30);
        other.paint(largeAlone);
    }
    ASSERT_NE(smallAlone.lines(), largeAlone.lines());

    RecordingCanvas small(smallView);
    RecordingCanvas large(largeView);
    // Painting the same object alternately on both canvases means a projection cached for one
    // viewport would show up on the other.
    for (int round = 0; round < 2; ++round) {
        pyramid.paint(small);
        pyramid.paint(large);
    }
    // The canvases keep recording across paints, so two rounds are expected to match the solo
    // lines twice over.
    std::vector<RecordingCanvas::Line> twice = smallAlone.lines();
    twice.insert(twice.end(), smallAlone.lines().begin(), smallAlone.lines().end());
    EXPECT_EQ(small.lines(), twice);
    twice = largeAlone.lines();
    twice.insert(twice.end(), largeAlone.lines().begin(), largeAlone.lines().end());
    EXPECT_EQ(large.lines(), twice);

    // A resized window is another viewport too, while the perspective switch
    // alone leaves the points an unchanged object projected.
    RecordingCanvas resized(smallView);
    pyramid.paint(resized);
    // The viewport is changed in place on the same canvas, not replaced with a new one.
    resized.viewport().maxX = 1279;
    resized.viewport().maxY = 1023;
    resized.viewport().perspectiveOn = true;
    // Drops the earlier lines, so only the next paint is compared.
    resized.clear();
    pyramid.paint(resized);
    EXPECT_EQ(resized.lines(), largeAlone.lines());
    resized.viewport().perspectiveOn = false;
    resized.clear();
    pyramid.paint(resized);
    EXPECT_EQ(resized.lines(), largeAlone.lines());
}

TEST(Viewports, TheScriptsPerspectiveSwitchStaysWithItsHost)
{
    WindowHost host(kSmall.width, kSmall.height);
    // The outcome is not checked here; any script error already fails through reportError.
    macro::runScript(host);
    EXPECT_TRUE(host.viewport().perspectiveOn);
    EXPECT_FALSE(projectionSettings().perspectiveOn);
}

}  // namespace
}  // namespace orvex
