// Compiled Pascal programs: the demo written in Pascal against the one built
// into the toolkit, the start-up's failure, graphics closed (the picture
// written) on every way out of a program, and what the units do at the edges.
#include "support/indexed_png.h"
#include "pascal_tools.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using orvex::test::ChildProcess;
using orvex::test::ChildRun;
using orvex::test::runChild;
using orvex::test::TempDir;

const fs::path kFixtures = ORVEX_PASCAL_FIXTURES;
const fs::path kExamples = ORVEX_EXAMPLES_SOURCE;

// One program compiled once for all the runs of a test.
class PascalProgram : public ::testing::Test {
protected:
    void compile(const fs::path& source)
    {
        fs::copy_file(source, m_dir.path() / source.filename());
        const ChildRun compiled = orvex::test::orfpc(m_dir.path(), source.filename().string());
        ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
        m_program = (m_dir.path() / source.stem()).string();
    }
    void copyPyramid() const { fs::copy_file(kExamples / "pyr.3D2", m_dir.path() / "pyr.3D2"); }
    ChildRun run(const std::string& screen) const
    {
        return runChild({m_program}, m_dir.path().string(), {{"ORVEX_SCREEN", screen}});
    }
    std::string png(const std::string& name) const { return orvex::test::pngSetting(m_dir, name); }

    TempDir m_dir;
    std::string m_program;
};

TEST_F(PascalProgram, DemoPaintsWhatTheBuiltInDemoPaints)
{
    ORVEX_REQUIRE_FREE_PASCAL();
    ASSERT_NO_FATAL_FAILURE(compile(kExamples / "ORVDEMO.PAS"));
    copyPyramid();
    const ChildRun run = this->run(png("pascal.png"));
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.output, "");
    const auto picture = orvex::test::readIndexedPng(m_dir.file("pascal.png"));
    ASSERT_TRUE(picture.valid());
    // The banner in the highest colour and the trails in many colours: a
    // fixed picture, the one the built-in demo paints.
    EXPECT_EQ(picture.countNonZero(), 52916);
#ifdef ORVEX_ORVDEMO_PROGRAM
    const ChildRun builtIn =
        runChild({ORVEX_ORVDEMO_PROGRAM}, m_dir.path().string(), {{"ORVEX_SCREEN", png("builtin.png")}});
    ASSERT_EQ(builtIn.exitCode, 0);
    EXPECT_EQ(orvex::test::differingPixels(picture, orvex::test::readIndexedPng(m_dir.file("builtin.png"))), 0);
#endif
}

TEST_F(PascalProgram, DemoReportsObjectFileErrors)
{
    ORVEX_REQUIRE_FREE_PASCAL();
    ASSERT_NO_FATAL_FAILURE(compile(kExamples / "ORVDEMO.PAS"));
    const auto whole = orvex::test::readBytes((kExamples / "pyr.3D2").string());
    const struct {
        const char* name;
        std::size_t keptBytes;  // 0: no file at all
        const char* output;
    } kCases[] = {
        {"missing file", 0, "\nI/O error #2\n"},
        {"file ends inside the first point", 6 + 9, "\nI/O error #100\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        fs::remove(m_dir.path() / "pyr.3D2");
        if (c.keptBytes != 0) {
            orvex::test::writeBytes(m_dir.file("pyr.3D2"), {whole.begin(), whole.begin() + long(c.keptBytes)});
        }
        const ChildRun run = this->run(png("error.png"));
        EXPECT_EQ(run.output, c.output);
        EXPECT_EQ(run.exitCode, 1);
    }
}

// Graphics that cannot start end the program before its own code; a picture
// that cannot be written fails a run that was ending well, said once, as the
// built-in demo says it.
TEST_F(PascalProgram, GraphicsErrorsEndTheRunWithOne)
{
    ORVEX_REQUIRE_FREE_PASCAL();
    ASSERT_NO_FATAL_FAILURE(compile(kExamples / "ORVDEMO.PAS"));
    copyPyramid();
    const struct {
        const char* name;
        std::string setting;
        const char* output;
    } kCases[] = {
        {"no adapter", "none", "Graphics error: Graphics hardware not detected\n"},
        {"unwritable picture", "png:no/such/folder/x.png",
         "Graphics error: Graphics I/O error\ncannot create no/such/folder/x.png: No such file or directory\n"},
        {"picture cannot be written to the end", "png:/dev/full",
         "Graphics error: Graphics I/O error\ncannot write /dev/full: No space left on device\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        if (c.setting == "png:/dev/full" && !fs::exists("/dev/full")) continue;
        const ChildRun run = this->run(c.setting);
        EXPECT_EQ(run.output, c.output);
        EXPECT_EQ(run.errors, "");
        EXPECT_EQ(run.exitCode, 1);
    }
}

TEST_F(PascalProgram, RunTimeErrorStillWritesThePicture)
{
    ORVEX_REQUIRE_FREE_PASCAL();
    ASSERT_NO_FATAL_FAILURE(compile(kFixtures / "RUNERR.PAS"));
    const ChildRun run = this->run(png("runerr.png"));
    EXPECT_EQ(run.exitCode, 201);
    EXPECT_TRUE(run.output.starts_with("drawn")) << run.output;
    EXPECT_EQ(run.errors,
              "Run-time error: number out of range (a loop count, or another value that must be a whole number)\n");
    const auto picture = orvex::test::readIndexedPng(m_dir.file("runerr.png"));
    ASSERT_TRUE(picture.valid());
    EXPECT_EQ(picture.at(10, 10), 10);
    EXPECT_EQ(picture.at(100, 10), 10);
    EXPECT_EQ(picture.countNonZero(), 91);
}

TEST_F(PascalProgram, StoppedFromOutsideWritesItsOutputAndPicture)
{
    ORVEX_REQUIRE_FREE_PASCAL();
    ASSERT_NO_FATAL_FAILURE(compile(kFixtures / "ENDLESS.PAS"));
    copyPyramid();
    ChildProcess child({m_program}, m_dir.path().string(), {{"ORVEX_SCREEN", png("endless.png")}});
    // The program says so once graphics are on and its first paint is near.
    ASSERT_TRUE(child.waitForOutput("painting\n"));
    child.signal(SIGTERM);
    const ChildRun run = child.finish();
    EXPECT_EQ(run.exitCode, 128 + SIGTERM) << run.errors;
    EXPECT_EQ(run.output, "painting\n");
    EXPECT_GT(orvex::test::readIndexedPng(m_dir.file("endless.png")).countNonZero(), 0);
}

TEST_F(PascalProgram, EdgesAreDefined)
{
    ORVEX_REQUIRE_FREE_PASCAL();
    ASSERT_NO_FATAL_FAILURE(compile(kFixtures / "EDGES.PAS"));
    copyPyramid();
    const ChildRun run = this->run(png("edges.png"));
    EXPECT_EQ(run.exitCode, 210);
    EXPECT_EQ(run.output, "children\nTRUE TRUE\nreals\ndone\n");
    EXPECT_EQ(run.errors,
              "Run-time error: object reference is nil (an object used that was never loaded or made, or after "
              "done)\n");
    // The exit hook still wrote what the program painted before it stopped.
    EXPECT_GT(orvex::test::readIndexedPng(m_dir.file("edges.png")).countNonZero(), 0);
}

}  // namespace
