// orvdemo as a program: its messages, exit codes and the picture it leaves.
#include "run_program.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

using orvex::test::readBytes;
using orvex::test::runProgram;
using orvex::test::TempDir;

constexpr const char* kProgram = ORVEX_ORVDEMO_PROGRAM;

// Each test gets its own temporary directory. It serves as the program's working directory and
// holds the object file and every picture the run writes.
class OrvdemoProgram : public ::testing::Test {
protected:
    // std::filesystem::copy_file with default options fails when the target already exists, so
    // each test copies the pyramid at most once into its fresh directory.
    void copyPyramid() const { std::filesystem::copy_file(ORVEX_EXAMPLES "/pyr.3D2", m_dir.file("pyr.3D2")); }
    // Builds the screen setting that sends the picture to a file of that name inside the test's
    // directory, for example "png:" followed by the full path of first.png.
    std::string pngSetting(const char* name) const { return "png:" + m_dir.file(name); }

    TempDir m_dir;
};

TEST_F(OrvdemoProgram, PlaysThePyramidTheSameWayEveryRun)
{
    copyPyramid();
    // The two runs write to different files so that their bytes can be compared afterwards.
    const auto first = runProgram(kProgram, m_dir.path().string(), pngSetting("first.png").c_str());
    const auto second = runProgram(kProgram, m_dir.path().string(), pngSetting("second.png").c_str());
    EXPECT_EQ(first.exitCode, 0);
    EXPECT_EQ(first.output, "");
    EXPECT_EQ(second.exitCode, 0);
    const auto picture = readBytes(m_dir.file("first.png"));
    // A size floor keeps two empty or near-empty files from passing the equality check below.
    ASSERT_GT(picture.size(), 1000u);
    EXPECT_EQ(picture, readBytes(m_dir.file("second.png")));
}

TEST_F(OrvdemoProgram, ObjectFileErrors)
{
    // A pyramid cut short inside its second point: the reads run past the end.
    const auto whole = readBytes(ORVEX_EXAMPLES "/pyr.3D2");
    const struct {
        const char* name;
        std::size_t keptBytes;  // 0: no file at all
        const char* output;
    } kCases[] = {
        {"missing file", 0, "\nI/O error #2\n"},
        {"truncated file", 6 + 18 + 9, "\nI/O error #100\n"},
        {"file without its lines", 6 + 18 * 5, "\nI/O error #100\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // The file is removed before every case, so the "missing file" case really has none and
        // the others start from scratch. Removing an absent path just returns false.
        std::filesystem::remove(m_dir.file("pyr.3D2"));
        if (c.keptBytes != 0) {
            // Writes only the first keptBytes bytes of the real pyramid, so the file starts out
            // valid and ends early.
            orvex::test::writeBytes(m_dir.file("pyr.3D2"),
                                    {whole.begin(), whole.begin() + static_cast<long>(c.keptBytes)});
        }
        const auto run = runProgram(kProgram, m_dir.path().string(), pngSetting("error.png").c_str());
        EXPECT_EQ(run.output, c.output);
        // Every object-file error ends the run with exit code 1 after the I/O error number is
        // printed.
        EXPECT_EQ(run.exitCode, 1);
    }
}

TEST_F(OrvdemoProgram, GraphicsThatCannotStart)
{
    copyPyramid();
    const struct {
        const char* name;
        const char* setting;
        const char* output;
    } kCases[] = {
        {"no adapter", "none", "Graphics error: Graphics hardware not detected\n"},
        {"unknown adapter", "vga",
         "ORVEX_SCREEN=vga is not understood; leave it unset for a window, or set it to "
         "png:FILE, gif:FILE or none\n"},
        {"unwritable picture", "png:no/such/dir/x.png",
         "Graphics error: Graphics I/O error\ncannot create no/such/dir/x.png: No such file or directory\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // The third argument reaches the program as its screen setting; for "vga" the message
        // echoes it back as ORVEX_SCREEN=vga.
        const auto run = runProgram(kProgram, m_dir.path().string(), c.setting);
        EXPECT_EQ(run.output, c.output);
        EXPECT_EQ(run.exitCode, 1);
    }
}

// The picture is the run's only result offscreen: losing it is no success.
TEST_F(OrvdemoProgram, APictureThatCannotBeWrittenFailsTheRun)
{
    // Every write to /dev/full fails with "No space left on device", so the run gets as far as
    // creating the file and then hits its write error.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    copyPyramid();
    const auto run = runProgram(kProgram, m_dir.path().string(), "png:/dev/full");
    EXPECT_EQ(run.output, "Graphics error: Graphics I/O error\ncannot write /dev/full: No space left on device\n");
    EXPECT_EQ(run.exitCode, 1);
}

// Without a display and without a driver named by the user, the window
// adapter must not fall back to drawing nowhere.
TEST_F(OrvdemoProgram, NoDisplayIsNoHardware)
{
    copyPyramid();
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // The values are copied into strings because unsetenv may invalidate the pointers that getenv
    // returned.
    const std::string savedDisplay = display ? display : "";
    const std::string savedWayland = wayland ? wayland : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    // A null setting gives the program no screen setting at all. It then tries for a window, but
    // no display variable is left to find one.
    const auto run = runProgram(kProgram, m_dir.path().string(), nullptr);
    // The environment belongs to the whole process, so each variable is restored only if it was
    // set before, leaving later tests as they found it.
    if (display) setenv("DISPLAY", savedDisplay.c_str(), 1);
    if (wayland) setenv("WAYLAND_DISPLAY", savedWayland.c_str(), 1);
    EXPECT_EQ(run.output, "Graphics error: Graphics hardware not detected\n");
    EXPECT_EQ(run.exitCode, 1);
}

}  // namespace
