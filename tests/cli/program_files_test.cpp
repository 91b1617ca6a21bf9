// The tools' files when a run goes wrong from outside: a file size limit met
// while a file is written, and a signal that ends a run halfway through one.
// The older file stays whole and no temporary file is left in either case.
#include "../macro/object_files.h"
#include "support/child_process.h"
#include "support/file_size_limit.h"
#include "support/files.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Names = std::set<std::string>;

using orvex::test::namesIn;
using orvex::test::writeText;

// Each program writes a file far larger than the limit where an older
// version of it stands; the limit is met in the middle of the write.
TEST(ProgramFiles, AFileSizeLimitIsAFailedWrite)
{
    const struct {
        const char* name;
        std::vector<std::string> command;
        const char* screen;  // ORVEX_SCREEN, or null to leave it unset
        const char* written;
        int exitCode;
        const char* message;  // in the standard output
    } kCases[] = {
        {"ork's program", {ORVEX_ORK_PROGRAM, "turn", "turn.pas"}, nullptr, "turn.pas", 7,
         "Problems Writing Output File .. \n"},
        {"orx's object file", {ORVEX_ORX_PROGRAM, "shape"}, nullptr, "SHAPE.3d2", 254,
         "OBJECT Error : simple object file could not be written for SHAPE\n"},
        {"orx's in-stream file", {ORVEX_ORX_PROGRAM, "module"}, nullptr, "procout.orx", 254,
         "procout.orx Could not be written, Aborting"},
        {"orn's picture", {ORVEX_ORN_PROGRAM, "turn"}, "png:shown.png", "shown.png", 1,
         "Graphics error: Graphics I/O error\ncannot write shown.png: File too large\n"},
        {"orn's recording", {ORVEX_ORN_PROGRAM, "turn"}, "gif:shown.gif", "shown.gif", 1,
         "Graphics error: Graphics I/O error\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        orvex::test::TempDir dir;
        orvex::macro::test::writeLineObject(dir.file("line.3d2"));
        writeText(dir.file("turn.m3d"), "E1 lline\n" + std::string(2000, '\n') + ">12 W P B P rY 15 < W P\n");
        writeText(dir.file("shape.3dd"), "simpleobject shape point 1 0 0 0 point 2 1 1 1 line 1 2\r\n");
        writeText(dir.file("module.3dd"), "MODULE m INSERT INSTREAM\r\n" + std::string(300, 'x') +
                                              "\r\nEND-INSTREAM END-MODULE\r\n");
        const std::string older(40, 'o');
        writeText(dir.file(c.written), older);
        std::vector<orvex::test::EnvironmentSetting> environment;
        if (c.screen) environment.push_back({"ORVEX_SCREEN", std::string(c.screen)});
        std::optional<orvex::test::ChildProcess> child;
        {
            const orvex::test::FileSizeLimit limit(older.size() + 10);  // the program keeps it
            child.emplace(c.command, dir.path().string(), environment);
        }
        const orvex::test::ChildRun run = child->finish();
        EXPECT_EQ(run.endingSignal, 0) << "the limit ended the program";
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        EXPECT_EQ(orvex::test::readText(dir.file(c.written)), older);
        EXPECT_EQ(namesIn(dir.path()),
                  (Names{"line.3d2", "turn.m3d", "shape.3dd", "module.3dd", std::string(c.written)}))
            << "no temporary file is left";
    }
}

// ork stopped by a signal while it writes a large program: its script is a
// pipe that the test feeds, so that the signal comes with the temporary file
// megabytes long and the run certainly unfinished.
TEST(ProgramFiles, AStoppedRunLeavesNoTemporaryFile)
{
    const struct {
        const char* name;
        int signalNumber;
    } kCases[] = {
        {"Ctrl+C", SIGINT},
        {"terminated", SIGTERM},
        {"terminal gone", SIGHUP},
        {"reader of a pipe gone", SIGPIPE},
    };
    constexpr std::uintmax_t kWritten = 4 * 1024 * 1024;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        orvex::test::TempDir dir;
        ASSERT_EQ(::mkfifo(dir.file("big.m3d").c_str(), 0600), 0);
        writeText(dir.file("big.pas"), "older");
        orvex::test::ChildProcess ork({ORVEX_ORK_PROGRAM, "big", "big.pas"}, dir.path().string());
        const int script = ::open(dir.file("big.m3d").c_str(), O_WRONLY);
        ASSERT_GE(script, 0);
        const std::string lines = "E1 lline\n" + std::string(64 * 1024, '\n') + [] {
            std::string paints;
            for (int i = 0; i < 4096; ++i) paints += "W P B P rY 15 mX 1\n";
            return paints;
        }();
        auto temporarySize = [&]() -> std::uintmax_t {
            for (const std::string& name : namesIn(dir.path())) {
                if (name.ends_with(".tmp")) return fs::file_size(dir.path() / name);
            }
            return 0;
        };
        // Should ork end early, the write fails instead of ending the test.
        const auto oldPipeAction = std::signal(SIGPIPE, SIG_IGN);
        for (int round = 0; round < 1000 && temporarySize() < kWritten; ++round) {
            ASSERT_EQ(::write(script, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
        }
        std::signal(SIGPIPE, oldPipeAction);
        ASSERT_GE(temporarySize(), kWritten);
        ork.signal(c.signalNumber);
        const orvex::test::ChildRun run = ork.finish();
        ::close(script);
        EXPECT_EQ(run.endingSignal, c.signalNumber) << run.output;
        EXPECT_EQ(orvex::test::readText(dir.file("big.pas")), "older");
        EXPECT_EQ(namesIn(dir.path()), (Names{"big.m3d", "big.pas"})) << "no temporary file is left";
    }
}

// orn's picture is written when the run ends: no temporary file for it lies
// beside the target while the run draws.
TEST(ProgramFiles, ThePictureIsMadeWhenTheRunEnds)
{
    orvex::test::TempDir dir;
    orvex::macro::test::writeLineObject(dir.file("line.3d2"));
    writeText(dir.file("endless.m3d"), "E1 lline >32767 >32767 W P B P rY 1 < <\n");
    orvex::test::ChildProcess orn({ORVEX_ORN_PROGRAM, "endless"}, dir.path().string(),
                                  {{"ORVEX_SCREEN", std::string("png:shown.png")}});
    // Catching the signal comes just before graphics start; the run draws soon after.
    orvex::test::waitUntilCatching(orn.pid(), SIGINT);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(namesIn(dir.path()), (Names{"endless.m3d", "line.3d2"}));
    orn.signal(SIGINT);
    EXPECT_EQ(orn.finish().exitCode, 130);
    EXPECT_EQ(namesIn(dir.path()), (Names{"endless.m3d", "line.3d2", "shown.png"}));
}

}  // namespace
