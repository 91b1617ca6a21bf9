// orn recording its animation as a GIF: the recording against the PNG of the
// same run, every way out of a recording, and the speed setting's errors.
#include "../macro/object_files.h"
#include "../screen/decoded_gif.h"
#include "program_runner.h"
#include "support/indexed_png.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <signal.h>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Puts the line and pair objects into the directory each run starts in, so a script's lline or
// Lpair finds them; every test here writes them before its script.
void writeObjects(const orvex::test::TempDir& dir)
{
    orvex::macro::test::writeLineObject(dir.file("line.3d2"));
    orvex::macro::test::writePairObject(dir.file("pair.3ds"));
}

// The same script runs twice, once to a PNG and once recorded as a GIF. Recording must change
// neither the console output nor the picture the run ends on.
TEST(OrnRecording, TheLastFrameIsThePictureOfThePngRun)
{
    orvex::test::TempDir dir;
    writeObjects(dir);
    // A line turning in twelve steps, each erased before the next is painted.
    std::ofstream(dir.file("turn.m3d")) << "E1 lline >12 W P B P rY 15 < W P\n";
    // The prefix of the screen setting picks the output: png: for a single picture file, gif: for
    // the recording.
    const auto png = orvex::test::runProgram(ORVEX_ORN_PROGRAM, {"turn"}, dir.path().string(), "png:" + dir.file("t.png"));
    const auto gif = orvex::test::runProgram(ORVEX_ORN_PROGRAM, {"turn"}, dir.path().string(), "gif:" + dir.file("t.gif"));
    ASSERT_EQ(png.exitCode, 0) << png.output;
    ASSERT_EQ(gif.exitCode, 0) << gif.output;
    // The text orn prints must not depend on which kind of screen it drew to.
    EXPECT_EQ(gif.output, png.output);
    const auto picture = orvex::test::readIndexedPng(dir.file("t.png"));
    const auto recording = orvex::test::decodeGif(dir.file("t.gif"));
    ASSERT_TRUE(picture.valid());
    ASSERT_TRUE(recording.has_value());
    // At least the blank start, some turns and the end; painting and erasing
    // 1/60 s apart merge into frames of 2 or 3 hundredths.
    EXPECT_GT(recording->pictures.size(), 2u + 12u / 2);
    // Both sides are palette indexes per pixel, so the GIF's last picture is compared directly
    // with the PNG's pixels.
    EXPECT_EQ(recording->pictures.back(), picture.pixels);
    EXPECT_TRUE(recording->loopsForever);
}

// Every way out leaves a GIF a viewer can play, ending on a frame held 2 seconds.
TEST(OrnRecording, InterruptedRecordingsDecode)
{
    // Each signal comes with the code orn must exit with. 130 is 128 + 2 for SIGINT, and SIGTERM
    // likewise gives 128 + 15.
    const struct {
        const char* name;
        int signalNumber;
        int exitCode;
    } kCases[] = {
        {"Ctrl+C", SIGINT, 130},
        {"terminated", SIGTERM, 128 + SIGTERM},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        orvex::test::TempDir dir;
        writeObjects(dir);
        // Three nested loops of 32767 passes run far longer than the test waits, so the signal is
        // the only way this run ends.
        std::ofstream(dir.file("endless.m3d")) << "E1 lline >32767 >32767 >32767 W P B P rY 1 < < <\n";
        const auto result = orvex::test::runProgram(ORVEX_ORN_PROGRAM, {"endless"}, dir.path().string(),
                                                    "gif:" + dir.file("rec.gif"), [&](pid_t child) {
                                                        // The signal goes only after waitUntilCatching
                                                        // returns for it and 300 ms have passed, so some
                                                        // frames are already recorded when it arrives.
                                                        orvex::test::waitUntilCatching(child, c.signalNumber);
                                                        std::this_thread::sleep_for(std::chrono::milliseconds(300));
                                                        kill(child, c.signalNumber);
                                                    });
        EXPECT_EQ(result.exitCode, c.exitCode);
        const auto recording = orvex::test::decodeGif(dir.file("rec.gif"));
        ASSERT_TRUE(recording.has_value());
        EXPECT_GE(recording->pictures.size(), 2u);
        // GIF delays are in hundredths of a second, so 200 is the 2-second hold on the last frame.
        EXPECT_EQ(recording->delays.back(), 200);
        // The four entries are line.3d2, pair.3ds, endless.m3d and rec.gif; any temporary file
        // left from writing the recording would make a fifth.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 4) << "no partial file is left";
    }
}

// Each bad setting must end orn with code 1 and exactly the given text, and no x.gif may appear in
// the run directory.
TEST(OrnRecording, SettingErrorsEndTheRunBeforeItDraws)
{
    const struct {
        const char* name;
        const char* screen;
        const char* speed;
        const char* output;
    } kCases[] = {
        {"unwritable recording", "gif:no/such/dir/x.gif", "1",
         "Graphics error: Graphics I/O error\ncannot create no/such/dir/x.gif: No such file or directory\n"},
        {"unknown speed", "gif:x.gif", "fast",
         "ORVEX_SPEED=fast is not understood; set it to a number of paints per frame from 0.01 to 1000 (4 plays "
         "four times as fast, 0.5 at half speed), or to 0 for no pacing\n"},
        {"negative speed", "png:x.png", "-2",
         "ORVEX_SPEED=-2 is not understood; set it to a number of paints per frame from 0.01 to 1000 (4 plays "
         "four times as fast, 0.5 at half speed), or to 0 for no pacing\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        orvex::test::TempDir dir;
        writeObjects(dir);
        std::ofstream(dir.file("one.m3d")) << "E1 lline W P\n";
        // ChildProcess is used directly rather than runProgram, because these cases set
        // ORVEX_SPEED beside ORVEX_SCREEN.
        orvex::test::ChildProcess child({ORVEX_ORN_PROGRAM, "one"}, dir.path().string(),
                                        {{"ORVEX_SCREEN", c.screen}, {"ORVEX_SPEED", c.speed}});
        const auto result = child.finish();
        EXPECT_EQ(result.output, c.output);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_FALSE(fs::exists(dir.file("x.gif")));
    }
}

}  // namespace
