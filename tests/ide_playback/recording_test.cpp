// Recordings of runs: what each look records and where a run ends, the
// pictures after each step set against the animator's own (its GIF frames
// and its PNG), the window's last picture against its still picture, the
// screen's pacing, and the files saved against the animator's byte for byte.
#include "ide/ide_script_host.h"
#include "ide/playback/paint_recording.h"
#include "ide/playback/screen_replay.h"
#include "ide/playback/step_pictures.h"

#include "screen/decoded_gif.h"
#include "support/child_process.h"
#include "support/indexed_png.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

using namespace orvex;
using namespace orvex::ide;
using namespace orvex::ide::playback;
using std::chrono::microseconds;

namespace {

// A pyramid in eleven colours, turning: every paint is shown.
const char* const kColours = "E1 lpyr\n"
                             "E1 sX 0.6 sY 0.6 sZ 0.6\n"
                             ">11 V2=V1%4 V3=(V1-V2)/4 G (V2-1.5)*160,(V3-1)*150,0 V4=V1%15+1 #V4 P rZ 30 V1=V1+1 <\n";
// A cube drawn, erased and turned: every other paint erases.
const char* const kTurningCube = "E1 lcube\n>35 WP BP rY10 <\nWP\n";

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

ScriptSource sourceOf(const std::string& text) { return {linesOf(text), ORVEX_EXAMPLES_BUILD}; }

PaintRecording recorded(const std::string& text, Look look, RecordingLimits limits = {})
{
    return recordRun(sourceOf(text), look, 300, 300, nullptr, limits);
}

int countOf(const PaintRecording& recording, PaintOp::Kind kind)
{
    return static_cast<int>(std::count_if(recording.ops.begin(), recording.ops.end(),
                                          [kind](const PaintOp& op) { return op.kind == kind; }));
}

std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// orn as a user runs it, in the folder of the sample object files.
test::ChildRun runOrn(const test::TempDir& dir, const std::string& script, const std::string& screen,
                      const char* speed = nullptr)
{
    const std::string scriptFile = dir.file("run.m3d");
    std::ofstream(scriptFile) << script;
    std::vector<test::EnvironmentSetting> environment = {{"ORVEX_SCREEN", screen}, {"ORVEX_SPEED", std::nullopt}};
    if (speed) environment.back().second = speed;
    return test::runChild({ORVEX_ORN_PROGRAM, scriptFile}, ORVEX_EXAMPLES_BUILD, environment);
}

}  // namespace

TEST(PaintRecording, StepsArePaintsAndEachLookDrawsWithItsOwnPens)
{
    for (Look look : {Look::Dos, Look::Windows}) {
        SCOPED_TRACE(look == Look::Dos ? "screen" : "window");
        const PaintRecording recording = recorded(kTurningCube, look);
        EXPECT_EQ(recording.end, RecordingEnd::Completed);
        // ">35" runs its body 36 times: 36 draws and erases, then the last draw.
        ASSERT_EQ(recording.stepCount(), 36 * 2 + 1);
        EXPECT_EQ(countOf(recording, PaintOp::Kind::PaintDone), 73);
        EXPECT_EQ(recording.lineCount, std::size_t(countOf(recording, PaintOp::Kind::Line)));
        // The pen each step draws with: the script's white, then its black.
        const std::uint8_t white = look == Look::Dos ? 15 : 0;
        const std::uint8_t black = look == Look::Dos ? 0 : 15;
        for (int step = 1; step <= 3; ++step) {
            std::uint8_t pen = 255;
            for (std::size_t op = 0; op < recording.opsUpTo(step); ++op)
                if (recording.ops[op].kind == PaintOp::Kind::Pen) pen = recording.ops[op].pen;
            EXPECT_EQ(pen, step % 2 == 1 ? white : black) << "step " << step;
            EXPECT_EQ(recording.ops[recording.opsUpTo(step) - 1].kind, PaintOp::Kind::PaintDone);
        }
    }
}

TEST(PaintRecording, EachLookEndsWhereItsProgramEnds)
{
    std::string longScript = "E1 lcube\n";
    for (int line = 2; line <= 100; ++line) longScript += "\n";
    longScript += "WP\n";  // line 101: past what the animator reads
    const struct {
        const char* name;
        std::string script;
        int dosSteps;
        RecordingEnd dosEnd;
        int windowSteps;
        RecordingEnd windowEnd;
    } kCases[] = {
        {"a bad axis ends the animator, the window goes on", "E1 lcube\nWP\nrQ10\nWP\n", 1, RecordingEnd::Error, 2,
         RecordingEnd::Completed},
        {"a missing object ends both", "E1 lnothing\nWP\n", 0, RecordingEnd::Error, 0, RecordingEnd::Error},
        {"the animator reads 100 lines", longScript, 0, RecordingEnd::Completed, 1, RecordingEnd::Completed},
        {"a clear after the last paint is a step of the screen", "E1 lcube\nWP\nC\n", 2, RecordingEnd::Completed, 1,
         RecordingEnd::Completed},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const PaintRecording dos = recorded(c.script, Look::Dos);
        const PaintRecording window = recorded(c.script, Look::Windows);
        EXPECT_EQ(dos.stepCount(), c.dosSteps);
        EXPECT_EQ(dos.end, c.dosEnd);
        EXPECT_EQ(window.stepCount(), c.windowSteps);
        EXPECT_EQ(window.end, c.windowEnd);
    }
}

TEST(PaintRecording, AnEndlessOrHugeRunStopsWithItsReasonAndBoundedMemory)
{
    // About a billion paints, and about a billion passes that draw nothing.
    const char* const endless = "E1 lcube\n>32000 >32000 WP BP rY1 < <\n";
    RecordingLimits capped;
    capped.maxOps = 5000;
    const PaintRecording full = recorded(endless, Look::Dos, capped);
    EXPECT_EQ(full.end, RecordingEnd::Capped);
    EXPECT_LE(full.ops.size(), capped.maxOps);
    EXPECT_GT(full.stepCount(), 10);

    RecordingLimits quick;
    quick.bound = std::chrono::milliseconds(50);
    const PaintRecording timed = recorded("V1=0\n>32000 >32000 V1=V1+1 < <\n", Look::Windows, quick);
    EXPECT_EQ(timed.end, RecordingEnd::TimeBound);

    std::atomic<bool> stop{true};
    const PaintRecording cancelled = recordRun(sourceOf(endless), Look::Dos, 300, 300, &stop);
    EXPECT_EQ(cancelled.end, RecordingEnd::Cancelled);
}

// Every step the animator's window shows on its own is the frame the
// animator recorded at that time. At half speed a paint lasts two frames,
// longer than the shortest GIF delay, so no frame of orn's is merged away.
TEST(ScreenPictures, EveryStepShownIsTheAnimatorsFrameAtItsTime)
{
    for (const char* script : {kColours, kTurningCube}) {
        SCOPED_TRACE(script);
        test::TempDir dir;
        const PaintRecording recording = recorded(script, Look::Dos);
        const std::vector<microseconds> times = stepTimes(recording, 0.5);
        ScreenPictures pictures(recording);
        // The steps whose picture differs from orn's frame at their time,
        // and how many steps were compared.
        std::vector<std::string> differing;
        int compared = 0;
        std::optional<test::Recording> gif;
        // orn paces by the wall clock: on a busy machine (or under the
        // sanitizers) its computing can push a paint into the next frame,
        // which the window's replay, timed by the paints alone, never does.
        // Such a run is made again before it counts.
        for (int attempt = 0; attempt < 4 && (attempt == 0 || !differing.empty()); ++attempt) {
            const test::ChildRun orn = runOrn(dir, script, "gif:" + dir.file("orn.gif"), "0.5");
            ASSERT_EQ(orn.exitCode, 0) << orn.output << orn.errors;
            gif = test::decodeGif(dir.file("orn.gif"));
            ASSERT_TRUE(gif);
            differing.clear();
            compared = 0;
            for (int step = 0; step <= recording.stepCount(); ++step) {
                const auto at = static_cast<std::size_t>(step);
                // A step folded into the next one's frame is never seen alone.
                if (at + 1 < times.size() && times[at + 1] == times[at]) continue;
                const long hundredths = (times[at].count() + 5000) / 10000;
                std::size_t frame = 0;
                for (long start = 0; frame + 1 < gif->delays.size() && start + gif->delays[frame] <= hundredths;)
                    start += gif->delays[frame++];
                pictures.seek(step);
                if (pictures.frame().pixels() != gif->pictures[frame])
                    differing.push_back("step " + std::to_string(step) + ", frame " + std::to_string(frame));
                ++compared;
            }
            if (gif->pictures.size() != std::size_t(compared)) differing.push_back("the number of frames");
        }
        EXPECT_EQ(differing, std::vector<std::string>{});
        // The colours show every paint (12, as ">11" runs 12 times); the cube
        // its 37 draws, each erase folded into the draw after it.
        EXPECT_EQ(compared, std::string(script) == kColours ? 12 + 1 : 37 + 1);
        EXPECT_EQ(gif->pictures.size(), std::size_t(compared));
    }
}

TEST(ScreenPictures, SteppingBackGivesThePicturesSteppingForwardGave)
{
    const PaintRecording recording = recorded(kTurningCube, Look::Dos);
    ScreenPictures forward(recording);
    std::vector<std::vector<std::uint8_t>> seen;
    for (int step = 0; step <= recording.stepCount(); ++step) {
        forward.seek(step);
        seen.push_back(forward.frame().pixels());
    }
    EXPECT_NE(seen[1], seen[0]);
    EXPECT_EQ(seen[2], seen[0]) << "an erase leaves the screen as it was";
    for (int step = recording.stepCount(); step >= 0; step -= 3) {
        forward.seek(step);
        EXPECT_EQ(forward.frame().pixels(), seen[static_cast<std::size_t>(step)]) << "step " << step;
    }
    forward.seek(-5);
    EXPECT_EQ(forward.step(), 0);
    forward.seek(1000);
    EXPECT_EQ(forward.step(), recording.stepCount());
}

// The last step of the window's look is the window's still picture.
TEST(WindowPictures, TheLastStepIsTheStillPicture)
{
    for (const char* script : {kColours, kTurningCube}) {
        SCOPED_TRACE(script);
        const PaintRecording recording = recordRun(sourceOf(script), Look::Windows, 320, 240, nullptr);
        WindowPictures pictures(recording, 300, 200);
        pictures.seek(recording.stepCount());
        gdi::RgbImage still(300, 200);
        paintScript(sourceOf(script), still, 320, 240, std::chrono::seconds(10));
        EXPECT_EQ(pictures.image().pixels(), still.pixels());
        pictures.seek(0);
        EXPECT_EQ(pictures.image().pixels(), gdi::RgbImage(300, 200).pixels());
    }
}

// Recordings made by hand: a paint in colour 15, one in colour 0.
TEST(StepTimes, PaintsFallOnTheScreensFramesAtTheSpeedChosen)
{
    auto paint = [](PaintRecording& recording, std::uint8_t pen) {
        recording.ops.push_back({PaintOp::Kind::Pen, pen});
        recording.ops.push_back({PaintOp::Kind::Line, pen, 0, 0, 10, 10});
        recording.ops.push_back({PaintOp::Kind::PaintDone, pen});
        recording.stepEnds.push_back(recording.ops.size());
    };
    PaintRecording shown;
    for (int n = 0; n < 4; ++n) paint(shown, 15);
    PaintRecording withErases;
    for (int n = 0; n < 2; ++n) {
        paint(withErases, 15);
        paint(withErases, 0);
    }
    constexpr long kFrame = 16'666;  // microseconds, rounded down
    const struct {
        const char* name;
        const PaintRecording& recording;
        double speed;
        std::vector<long> frames;  // whole frames from the start, per step
    } kCases[] = {
        {"a paint a frame", shown, 1, {0, 1, 2, 3, 4}},
        {"half speed: two frames a paint", shown, 0.5, {0, 2, 4, 6, 8}},
        {"double speed: two paints a frame", shown, 2, {0, 1, 1, 2, 2}},
        {"an erase shows with the next paint", withErases, 1, {0, 1, 2, 2, 2}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::vector<microseconds> times = stepTimes(c.recording, c.speed);
        ASSERT_EQ(times.size(), c.frames.size());
        for (std::size_t step = 0; step < times.size(); ++step)
            EXPECT_NEAR(double(times[step].count()), double(c.frames[step] * kFrame), c.frames[step] + 1.0)
                << "step " << step;
    }
}

// What the animator writes with ORVEX_SCREEN=gif: and png:, byte for byte.
TEST(SaveRun, WritesTheAnimatorsFilesByteForByte)
{
    const struct {
        const char* name;
        const char* script;
        RunFile kind;
        const char* speed;
    } kCases[] = {
        {"colours as GIF", kColours, RunFile::Gif, nullptr},
        {"turning cube as GIF", kTurningCube, RunFile::Gif, nullptr},
        {"turning cube as GIF at 4 paints a frame", kTurningCube, RunFile::Gif, "4"},
        {"turning cube as PNG", kTurningCube, RunFile::Png, nullptr},
        {"a run ended by an error as GIF", "E1 lcube\nWP\nrQ10\nWP\n", RunFile::Gif, nullptr},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const SaveOutcome saved =
            saveRun(recorded(c.script, Look::Dos), c.kind, dir.file("ide"), c.speed ? std::stod(c.speed) : 1.0);
        ASSERT_TRUE(saved.written) << saved.message;
        const std::string ide = readBytes(dir.file("ide"));
        // The animator paces by the wall clock: on a busy machine (or under
        // the sanitizers) its computing between paints can push a paint into
        // the next frame, which the window's replay, timed by the paints
        // alone, never does. Such a run is made again before it counts.
        const char* prefix = c.kind == RunFile::Gif ? "gif:" : "png:";
        std::string expected;
        for (int attempt = 0; attempt < 4 && expected != ide; ++attempt) {
            const test::ChildRun orn = runOrn(dir, c.script, prefix + dir.file("orn"), c.speed);
            ASSERT_TRUE(orn.exitCode == 0 || orn.exitCode == 100) << orn.output << orn.errors;
            expected = readBytes(dir.file("orn"));
        }
        EXPECT_GT(expected.size(), 100u);
        EXPECT_TRUE(ide == expected);
    }
}

TEST(SaveRun, AFileThatCannotBeWrittenSaysWhyAndLeavesTheOldOne)
{
    test::TempDir dir;
    const PaintRecording recording = recorded(kTurningCube, Look::Dos);
    const SaveOutcome missing = saveRun(recording, RunFile::Gif, dir.file("no/such/folder/run.gif"), 1);
    EXPECT_FALSE(missing.written);
    EXPECT_NE(missing.message.find("cannot create"), std::string::npos) << missing.message;

    std::ofstream(dir.file("old.png")) << "old";
    std::atomic<bool> stop{true};
    const PaintRecording cut = recordRun(sourceOf(kTurningCube), Look::Dos, 0, 0, &stop);
    ASSERT_TRUE(saveRun(cut, RunFile::Png, dir.file("old.png"), 1).written);
    EXPECT_TRUE(test::readIndexedPng(dir.file("old.png")).valid());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no temporary file stays";
}
