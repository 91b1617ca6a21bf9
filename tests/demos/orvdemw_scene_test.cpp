// The Windows demo's paint on an offscreen device context: frames, pens,
// colours, the table of turns and slides, extents and object loading.
#include "demos/orvdemw/orvdemw_scene.h"
#include "orvex/project3.h"
#include "support/recording_canvas.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace orvex;
using namespace orvex::demos;

// Lines in one box object file and in one pyramid object file, used to count the lines a frame
// draws.
constexpr int kBoxLines = 12;
constexpr int kPyramidLines = 8;

/// Numbers from a script, with every range asked for written down.
class ScriptedRandom : public RandomSource {
public:
    // Hands out the scripted values in order and records every range it is asked for, whether or
    // not a value is left.
    explicit ScriptedRandom(std::deque<int> values = {}) : m_values(std::move(values)) {}
    int below(int range) override
    {
        ranges.push_back(range);
        // Once the script is used up, every call returns 0, so a test can check the ranges alone
        // without scripting any values.
        if (m_values.empty()) return 0;
        const int value = m_values.front();
        m_values.pop_front();
        return value;
    }
    // Appends values after any not yet used, so scripts for several paints can be queued one paint
    // at a time.
    void add(std::initializer_list<int> values) { m_values.insert(m_values.end(), values); }

    std::vector<int> ranges;

private:
    std::deque<int> m_values;
};

/// What the object looked like when the paint drew it.
struct Drawing {
    // The scene object that was painted, compared by address with scene.object(n).
    const baseObject* object;
    // The pen selected in the device context at the moment of the paint.
    gdi::PenHandle pen;
    // The colour the pen was created with. For stock pens this is a default-constructed Rgb, so
    // the replay looks those up by handle instead.
    gdi::Rgb colour;
    point3d position;
    matrix3d ctm;
    // The lines the paint projected, captured a second time through a RecordingCanvas.
    std::vector<RecordingCanvas::Line> lines;
};

/// Passes every call on to a real device context and writes it down, pens
/// by name: "black", "white", and "pen1", "pen2"... in the order created.
class PenLog : public PaintDevice {
public:
    // m_inner does the real drawing on the same device context. The two stock pens are named up
    // front so that the log can show them by name.
    explicit PenLog(gdi::DeviceContext& dc) : m_dc(dc), m_inner(dc)
    {
        m_names[dc.stockPen(gdi::StockPen::Black)] = "black";
        m_names[dc.stockPen(gdi::StockPen::White)] = "white";
    }

    gdi::PenHandle stockPen(gdi::StockPen pen) override { return m_inner.stockPen(pen); }
    gdi::PenHandle selectPen(gdi::PenHandle pen) override
    {
        // Records both the pen selected and the one it replaced, for example "select pen1 ->
        // black".
        const gdi::PenHandle replaced = m_inner.selectPen(pen);
        calls.push_back("select " + name(pen) + " -> " + name(replaced));
        return replaced;
    }
    bool deletePen(gdi::PenHandle pen) override
    {
        const bool deleted = m_inner.deletePen(pen);
        // A refused delete, as for a stock pen, is logged with " refused" and leaves live
        // untouched.
        calls.push_back("delete " + name(pen) + (deleted ? "" : " refused"));
        if (deleted) live.erase(pen);
        return deleted;
    }
    gdi::PenHandle createPen(gdi::Rgb colour) override
    {
        const gdi::PenHandle pen = m_inner.createPen(colour);
        // Numbering starts at 1 in each PenLog, and the fixture makes a new PenLog for every
        // paint. Each paint's pens are therefore pen1, pen2 and so on again.
        m_names[pen] = "pen" + std::to_string(++m_created);
        m_colours[pen] = colour;
        live.insert(pen);
        calls.push_back("create " + name(pen));
        return pen;
    }
    void paint(baseObject& object, const Viewport& viewport) override
    {
        // After the real paint, the object is projected a second time into a RecordingCanvas to
        // capture its lines. The pen is read back from the device context, so the drawing shows
        // the pen that was selected while it drew.
        m_inner.paint(object, viewport);
        RecordingCanvas recording(viewport);
        object.paint(recording);  // the same viewport projects the same lines again
        const gdi::PenHandle pen = m_dc.selectedPen();
        drawings.push_back({&object, pen, m_colours[pen], object.position(), object.ctm(), recording.lines()});
        calls.push_back("paint");
    }

    std::string name(gdi::PenHandle pen) const
    {
        const auto found = m_names.find(pen);
        // Handles this log never named show as "pen?" followed by the handle, so stray pens stand
        // out in a failed comparison.
        return found == m_names.end() ? "pen?" + std::to_string(pen) : found->second;
    }

    std::vector<std::string> calls;
    std::vector<Drawing> drawings;
    std::set<gdi::PenHandle> live;  ///< created and not yet deleted

private:
    gdi::DeviceContext& m_dc;
    DeviceContextPaint m_inner;
    std::map<gdi::PenHandle, std::string> m_names;
    std::map<gdi::PenHandle, gdi::Rgb> m_colours;
    int m_created = 0;
};

/// The turn about z that the object's transformation holds, in degrees.
double turnDegrees(const matrix3d& ctm) { return std::atan2(ctm.m[1], ctm.m[0]) * 180.0 / std::acos(-1.0); }

/// The difference of two turns brought into -180..180.
double turnBetween(double from, double to)
{
    // fmod keeps the sign of to - from, giving a value between -360 and 360; the two folds bring
    // it into -180..180. For example, from 170 to -170 gives -340, which folds to +20.
    double difference = std::fmod(to - from, 360.0);
    if (difference > 180.0) difference -= 360.0;
    if (difference < -180.0) difference += 360.0;
    return difference;
}

class OrvdemwScenePaint : public ::testing::Test {
protected:
    // The projection settings are reset here and in the destructor, so library-wide projection
    // state set by one test cannot reach another.
    OrvdemwScenePaint()
    {
        resetProjectionSettings();
        copyObjects(true, true);
    }
    ~OrvdemwScenePaint() override { resetProjectionSettings(); }

    void copyObjects(bool box, bool pyramid) const
    {
        // The box keeps the name orx gives it: the scene asks for "box.3D2"
        // and the file is found whatever the case of its name.
        if (box) std::filesystem::copy_file(ORVEX_BUILT_EXAMPLES "/BOX.3d2", m_dir.file("BOX.3d2"));
        if (pyramid) std::filesystem::copy_file(ORVEX_EXAMPLES "/pyr.3D2", m_dir.file("pyr.3D2"));
    }

    /// One paint of the scene, logged.
    PenLog paint(OrvdemwScene& scene, const WindowFacts& facts = {})
    {
        // Each call logs into a new PenLog over the fixture's device context, so the drawing
        // accumulates on m_image across paints.
        PenLog log(m_dc);
        scene.paint(log, facts);
        return log;
    }

    test::TempDir m_dir;
    // m_image is declared before m_dc so that it exists when the device context is built on it;
    // members are initialised in declaration order.
    gdi::RgbImage m_image{kOrvdemwWidth, kOrvdemwHeight};
    gdi::DeviceContext m_dc{m_image};
};

TEST_F(OrvdemwScenePaint, SixtyFramesOfTheFourObjectsInOrder)
{
    SeededRandom random(1);
    OrvdemwScene scene(random);
    ASSERT_TRUE(scene.load(m_dir.path().string()).empty());
    // Objects 1 and 2 come from the box file, and objects 3 and 4 from the pyramid file.
    ASSERT_EQ(scene.object(1).lineCount(), kBoxLines);
    ASSERT_EQ(scene.object(3).lineCount(), kPyramidLines);

    const PenLog log = paint(scene);
    // Sixty frames of four objects give 240 drawings.
    ASSERT_EQ(log.drawings.size(), 60u * 4);
    std::size_t lines = 0;
    for (std::size_t i = 0; i < log.drawings.size(); ++i) {
        // Drawing i belongs to object i % 4 + 1; for example, drawing 5 belongs to object 2.
        ASSERT_EQ(log.drawings[i].object, &scene.object(static_cast<int>(i % 4) + 1)) << "drawing " << i;
        lines += log.drawings[i].lines.size();
    }
    // Each frame draws 12 + 12 + 8 + 8 = 40 lines, so the whole paint draws 2400.
    EXPECT_EQ(lines, 60u * (kBoxLines + kBoxLines + kPyramidLines + kPyramidLines));
    // Nothing erases between frames: the window holds exactly every line of
    // every frame, drawn over one another in order in its pen's colour.
    gdi::RgbImage replayed(kOrvdemwWidth, kOrvdemwHeight);
    gdi::DeviceContext replay(replayed);
    for (const Drawing& drawing : log.drawings) {
        // Stock pens are mapped to their own colours, since the log holds no creation colour for
        // them.
        const gdi::Rgb colour = drawing.pen == m_dc.stockPen(gdi::StockPen::White)   ? gdi::Rgb{255, 255, 255}
                                : drawing.pen == m_dc.stockPen(gdi::StockPen::Black) ? gdi::Rgb{0, 0, 0}
                                                                                      : drawing.colour;
        // Each drawing is redrawn with a new pen of its colour, line by line, in the logged order.
        replay.selectPen(replay.createPen(colour));
        for (const RecordingCanvas::Line& line : drawing.lines) {
            replay.moveTo(line.from.x, line.from.y);
            replay.lineTo(line.to.x, line.to.y);
        }
    }
    // The replay matches only if the scene drew exactly the logged lines and erased nothing in
    // between.
    EXPECT_TRUE(replayed.pixels() == m_image.pixels());
}

TEST_F(OrvdemwScenePaint, EveryObjectGetsAFreshPenAndThePaintGivesAllPensBack)
{
    SeededRandom random(2);
    OrvdemwScene scene(random);
    ASSERT_TRUE(scene.load(m_dir.path().string()).empty());
    const gdi::PenHandle before = m_dc.selectedPen();
    for (int paintNumber = 1; paintNumber <= 2; ++paintNumber) {
        SCOPED_TRACE(paintNumber);
        const PenLog log = paint(scene);
        // A paint starts by selecting white over the black pen that the device context holds.
        std::vector<std::string> expected = {"select white -> black"};
        std::string current = "white";
        for (int drawing = 1; drawing <= 60 * 4; ++drawing) {
            const std::string pen = "pen" + std::to_string(drawing);
            // Each drawing selects black, deletes the previous pen, creates a new pen, selects it
            // and paints; deleting white is refused because it is a stock pen. For drawing 2 that
            // is: select black -> pen1, delete pen1, create pen2, select pen2 -> black, paint.
            const std::vector<std::string> steps = {"select black -> " + current,
                                                    "delete " + current + (current == "white" ? " refused" : ""),
                                                    "create " + pen, "select " + pen + " -> black", "paint"};
            expected.insert(expected.end(), steps.begin(), steps.end());
            current = pen;
        }
        // After the last drawing, pen240 is put aside and deleted, so no created pen outlives the
        // paint.
        expected.push_back("select black -> " + current);
        expected.push_back("delete " + current);
        EXPECT_EQ(log.calls, expected);
        EXPECT_TRUE(log.live.empty()) << log.live.size() << " pens left over";
        // The device context ends each paint holding the pen it had before the first one.
        EXPECT_EQ(m_dc.selectedPen(), before);
    }
}

TEST_F(OrvdemwScenePaint, StepsAreDrawnOnlyBeforeAnOutwardPaint)
{
    ScriptedRandom random;
    OrvdemwScene scene(random);
    ASSERT_TRUE(scene.load(m_dir.path().string()).empty());
    const std::vector<int> colours(4 * 3, 255);  // red, green, blue of c1..c4: components 0..254
    std::vector<int> colourAndSteps = colours;
    // An outward paint also asks for two numbers below 20, one for each step.
    colourAndSteps.insert(colourAndSteps.end(), {20, 20});

    const struct {
        bool outwardBefore;
        std::vector<int> ranges;
    } kPaints[] = {{false, colours}, {true, colourAndSteps}, {false, colours}, {true, colourAndSteps}};
    for (const auto& expected : kPaints) {
        ASSERT_EQ(scene.outward(), expected.outwardBefore);
        // Only the ranges asked for by the coming paint are compared.
        random.ranges.clear();
        paint(scene);
        EXPECT_EQ(random.ranges, expected.ranges);
        EXPECT_NE(scene.outward(), expected.outwardBefore);
    }
}

// Colours c1..c4 and the steps come from a script, so every row of the
// table can be checked: the pen's colour, the turn and the slide between
// one frame and the next.
TEST_F(OrvdemwScenePaint, TurnsAndSlidesFollowTheTable)
{
    ScriptedRandom random;
    // Twelve values: the red, green and blue of c1 to c4, in that order.
    const auto scriptColours = [&] { random.add({10, 11, 12, 20, 21, 22, 30, 31, 32, 40, 41, 42}); };
    const gdi::Rgb c[] = {{10, 11, 12}, {20, 21, 22}, {30, 31, 32}, {40, 41, 42}};
    constexpr int kBoxStep = 7;
    constexpr int kPyramidStep = 3;

    OrvdemwScene scene(random);
    ASSERT_TRUE(scene.load(m_dir.path().string()).empty());
    scriptColours();
    paint(scene);  // inward: both steps still 0
    scriptColours();
    // Steps are scripted one below their value: below(20) returning 6 becomes a box step of 7, as
    // boxStep() confirms after the paints.
    random.add({kBoxStep - 1, kPyramidStep - 1});
    const PenLog outward = paint(scene);
    scriptColours();
    // The inward paint draws no new steps and reuses the outward paint's steps.
    const PenLog inward = paint(scene);
    ASSERT_EQ(scene.boxStep(), kBoxStep);
    ASSERT_EQ(scene.pyramidStep(), kPyramidStep);

    const struct {
        const char* name;
        // A reference into the logs above, which outlive the table.
        const PenLog& log;
        int object;
        gdi::Rgb colour;
        double turn;
        point3d slide;
    } kRows[] = {
        {"box 1 outward", outward, 1, c[0], +6, {+kBoxStep, 0, 0}},
        {"box 2 outward", outward, 2, c[1], -6, {-kBoxStep, 0, 0}},
        {"pyramid 1 outward", outward, 3, c[2], +6, {0, +kPyramidStep, 0}},
        {"pyramid 2 outward", outward, 4, c[3], -6, {0, -kPyramidStep, 0}},
        {"box 1 inward", inward, 1, c[3], -6, {-kBoxStep, 0, 0}},
        {"box 2 inward", inward, 2, c[2], +6, {+kBoxStep, 0, 0}},
        {"pyramid 1 inward", inward, 3, c[1], -6, {0, -kPyramidStep, 0}},
        {"pyramid 2 inward", inward, 4, c[0], +6, {0, +kPyramidStep, 0}},
    };
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.name);
        // Frames 1 to 59 are each compared with the frame before; frame 0 has no predecessor
        // within the same paint.
        for (int frame = 1; frame < 60; ++frame) {
            // Finds the object's drawing in the previous frame. For object 3 and frame 1, that is
            // index 2 before and index 6 after.
            const Drawing& before = row.log.drawings[static_cast<std::size_t>((frame - 1) * 4 + row.object - 1)];
            const Drawing& after = row.log.drawings[static_cast<std::size_t>(frame * 4 + row.object - 1)];
            ASSERT_EQ(after.object, &scene.object(row.object));
            ASSERT_EQ(after.colour, row.colour) << "frame " << frame + 1;
            // turnBetween folds across ±180 degrees, so a frame that crosses from 177 to -177
            // degrees still reads as +6.
            ASSERT_NEAR(turnBetween(turnDegrees(before.ctm), turnDegrees(after.ctm)), row.turn, 1e-9);
            ASSERT_DOUBLE_EQ(after.position.x - before.position.x, row.slide.x);
            ASSERT_DOUBLE_EQ(after.position.y - before.position.y, row.slide.y);
            ASSERT_DOUBLE_EQ(after.position.z - before.position.z, row.slide.z);
        }
    }
}

TEST_F(OrvdemwScenePaint, TheFirstPaintOnlyTurnsTheObjects)
{
    SeededRandom random(3);
    OrvdemwScene scene(random);
    ASSERT_TRUE(scene.load(m_dir.path().string()).empty());
    const PenLog log = paint(scene);
    for (std::size_t i = 0; i < log.drawings.size(); ++i) {
        const Drawing& drawing = log.drawings[i];
        // The first paint is inward with both steps at 0, so every object stays at the origin in
        // every frame.
        ASSERT_EQ(drawing.position, point3d{}) << "drawing " << i;
        if (i >= 4) {
            // The direction differs from object to object, so only the size of each turn is
            // checked.
            EXPECT_NEAR(std::abs(turnBetween(turnDegrees(log.drawings[i - 4].ctm), turnDegrees(drawing.ctm))), 6.0,
                        1e-9);
        }
    }
    // Sixty turns of 6 degrees make one whole turn.
    for (int object = 1; object <= 4; ++object) {
        // After sixty frames of 6 degrees, 360 in all, every object is back at its starting turn.
        EXPECT_EQ(scene.object(object).position(), point3d{});
        EXPECT_NEAR(turnDegrees(scene.object(object).ctm()), 0.0, 1e-9);
    }
}

TEST_F(OrvdemwScenePaint, AnOutwardAndAnInwardPaintBringTheObjectsBack)
{
    SeededRandom random(4);
    OrvdemwScene scene(random);
    ASSERT_TRUE(scene.load(m_dir.path().string()).empty());
    // The first paint is inward and moves nothing, so each pair after it starts with an outward
    // paint.
    paint(scene);  // the first, inward paint
    for (int pair = 1; pair <= 3; ++pair) {
        SCOPED_TRACE(pair);
        const PenLog outward = paint(scene);
        paint(scene);
        const PenLog next = paint(scene);
        // A step of at least 1 makes sure the outward paint really moved the objects.
        ASSERT_GE(scene.boxStep(), 1);
        for (std::size_t object = 0; object < 4; ++object) {
            SCOPED_TRACE(object + 1);
            // The first frame of a paint shows the objects as the paint found them.
            EXPECT_EQ(next.drawings[object].position, outward.drawings[object].position);
            for (std::size_t i = 0; i < 12; ++i) {
                // All twelve matrix entries are compared within 1e-9 to allow for rounding in the
                // turns.
                EXPECT_NEAR(next.drawings[object].ctm.m[i], outward.drawings[object].ctm.m[i], 1e-9);
            }
            EXPECT_EQ(next.drawings[object].lines, outward.drawings[object].lines);
        }
        paint(scene);  // the inward half of the pair `next` began
    }
}

TEST(OrvdemwExtents, CreationAttributesOrTheFullScreen)
{
    // In each facts entry, the first two numbers are the window's size, the flag marks it as
    // maximised and the last two are the screen's size. The extents clamp to 0..32767, so -5
    // becomes 0 and 40000 becomes 32767.
    const struct {
        const char* name;
        WindowFacts facts;
        ProjectionExtents extents;
    } kCases[] = {
        {"as created", {}, {150, 150}},
        {"maximised", {150, 150, true, 1280, 1001}, {1280, 1001}},
        {"attributes changed, not maximised", {300, 200, false, 1280, 1001}, {300, 200}},
        {"sizes beyond the projection's range", {-5, 40000, false, 0, 0}, {0, 32767}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(projectionExtents(c.facts), c.extents);
    }
}

// The box is symmetric about its centre, so on the first frame, at the
// origin, it lands centred on the middle of the extents.
TEST_F(OrvdemwScenePaint, AMaximisedWindowProjectsOntoTheFullScreen)
{
    const struct {
        const char* name;
        WindowFacts facts;
        int middleX;
        int middleY;
    } kCases[] = {
        {"as created", {}, 75, 75},
        {"maximised", {150, 150, true, 1024, 700}, 512, 350},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        SeededRandom random(5);
        OrvdemwScene scene(random);
        ASSERT_TRUE(scene.load(m_dir.path().string()).empty());
        const PenLog log = paint(scene, c.facts);
        // The bounds start at opposite ends of the 16-bit range, so the first point sets all four
        // of them.
        int left = 32767, right = -32768, top = 32767, bottom = -32768;
        for (const auto& line : log.drawings[0].lines) {
            for (const screenPoint point : {line.from, line.to}) {
                left = std::min<int>(left, point.x);
                right = std::max<int>(right, point.x);
                top = std::min<int>(top, point.y);
                bottom = std::max<int>(bottom, point.y);
            }
        }
        // The box's middle must land within one pixel of the extents' middle: 75 for 150, or 512
        // and 350 for a maximised 1024 by 700 screen.
        EXPECT_NEAR((left + right) / 2.0, c.middleX, 1.0);
        EXPECT_NEAR((top + bottom) / 2.0, c.middleY, 1.0);
        // The window projects onto its own viewport; the library's stays put.
        EXPECT_EQ(projectionSettings().maxX, 0);
        EXPECT_EQ(projectionSettings().maxY, 0);
    }
}

TEST_F(OrvdemwScenePaint, FailedLoadsAreReportedAndTheOthersStillLoad)
{
    const struct {
        const char* name;
        bool box;
        bool pyramid;
        // The object numbers that must fail, in order.
        std::vector<int> failed;
        // The lines one frame draws from the objects that did load, two copies of each loaded
        // file.
        std::size_t linesPerFrame;
    } kCases[] = {
        {"no box", false, true, {1, 2}, 2 * kPyramidLines},
        {"no pyramid", true, false, {3, 4}, 2 * kBoxLines},
        {"nothing", false, false, {1, 2, 3, 4}, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        // Here the box is copied under exactly the name the scene asks for.
        if (c.box) std::filesystem::copy_file(ORVEX_BUILT_EXAMPLES "/BOX.3d2", dir.file("box.3D2"));
        if (c.pyramid) std::filesystem::copy_file(ORVEX_EXAMPLES "/pyr.3D2", dir.file("pyr.3D2"));
        SeededRandom random(6);
        OrvdemwScene scene(random);
        const std::vector<LoadFailure> failures = scene.load(dir.path().string());
        std::vector<int> failed;
        for (const LoadFailure& failure : failures) {
            failed.push_back(failure.object);
            // Every failure carries result 2 and names the file of its own object through
            // kSceneObjectFiles, which is indexed from 0 for object 1.
            EXPECT_EQ(failure.result, 2) << failure.fileName;  // file not found
            EXPECT_EQ(std::filesystem::path(failure.fileName).filename(),
                      kSceneObjectFiles[static_cast<std::size_t>(failure.object - 1)]);
        }
        EXPECT_EQ(failed, c.failed);
        // What did load still paints; what did not draws nothing.
        std::size_t lines = 0;
        for (const Drawing& drawing : paint(scene).drawings) lines += drawing.lines.size();
        // Sixty frames of the loaded objects' lines; with nothing loaded, the paint still runs and
        // draws 0 lines.
        EXPECT_EQ(lines, 60 * c.linesPerFrame);
    }
}

// The tree's points average to y = (-60 + 0 + 0 + 0 + 70) / 5 = 2: loading
// must slide it down by 2 so that it turns about the origin.
TEST_F(OrvdemwScenePaint, LoadedObjectsStandAtTheOrigin)
{
    // The box file is removed first, so the tree is the only file that can answer to "box.3D2".
    std::filesystem::remove(m_dir.file("BOX.3d2"));
    std::filesystem::copy_file(ORVEX_BUILT_EXAMPLES "/TREE.3d2", m_dir.file("box.3D2"));
    SeededRandom random(7);
    OrvdemwScene scene(random);
    ASSERT_TRUE(scene.load(m_dir.path().string()).empty());
    EXPECT_EQ(scene.object(1).position(), point3d{});
    // The slide of -2 is held in entry 10 of the matrix, while the position stays at the origin.
    EXPECT_DOUBLE_EQ(scene.object(1).ctm().m[10], -2.0);
}

TEST(OrvdemwRandom, ASeedGivesTheSameNumbersAndTheyFillTheRange)
{
    SeededRandom first(42);
    SeededRandom second(42);
    std::vector<int> seen(20, 0);
    // 2000 draws over 20 values give about 100 of each, so more than 50 of each shows that the
    // draws fill the range.
    for (int i = 0; i < 2000; ++i) {
        const int value = first.below(20);
        ASSERT_EQ(value, second.below(20));
        ASSERT_GE(value, 0);
        ASSERT_LT(value, 20);
        ++seen[static_cast<std::size_t>(value)];
    }
    for (int value = 0; value < 20; ++value) EXPECT_GT(seen[static_cast<std::size_t>(value)], 50) << value;
    // A range of 1 yields 0.
    EXPECT_EQ(first.below(1), 0);
    SeededRandom other(43);
    std::vector<int> a, b;
    for (int i = 0; i < 10; ++i) {
        a.push_back(first.below(255));
        b.push_back(other.below(255));
    }
    // Seeds 42 and 43 must give different sequences of ten draws below 255.
    EXPECT_NE(a, b);
}

TEST(OrvdemwRender, EachPaintStartsOnAnErasedWindow)
{
    test::TempDir dir;
    std::filesystem::copy_file(ORVEX_BUILT_EXAMPLES "/BOX.3d2", dir.file("box.3D2"));
    std::filesystem::copy_file(ORVEX_EXAMPLES "/pyr.3D2", dir.file("pyr.3D2"));
    // Reset here and again at the end, as the fixture does, so projection state does not carry
    // between tests.
    resetProjectionSettings();
    SeededRandom stepwiseRandom(8);
    OrvdemwScene stepwise(stepwiseRandom);
    SeededRandom togetherRandom(8);
    OrvdemwScene together(togetherRandom);
    ASSERT_TRUE(stepwise.load(dir.path().string()).empty());
    ASSERT_TRUE(together.load(dir.path().string()).empty());

    // The first paint only turns the objects about the middle.
    const gdi::RgbImage first = renderPaints(stepwise, 150, 150, {}, 1);
    const gdi::Rgb white{255, 255, 255};
    EXPECT_NE(first.pixel(75, 75), white);
    // The corners, 2 pixels in, stay white because the centred objects do not reach them.
    EXPECT_EQ(first.pixel(2, 2), white);
    EXPECT_EQ(first.pixel(147, 147), white);
    // Two paints in a row leave only what the second drew, as on a new window.
    const gdi::RgbImage second = renderPaints(stepwise, 150, 150, {}, 1);
    const gdi::RgbImage both = renderPaints(together, 150, 150, {}, 2);
    // The second paint must differ from the first, or the equality below would prove nothing.
    EXPECT_NE(second.pixels(), first.pixels());
    EXPECT_TRUE(both.pixels() == second.pixels());
    resetProjectionSettings();
}

}  // namespace
