// The tools as Linux users meet them: --help and --version succeed on every
// tool, and a folder's dot never keeps the default extension away.
#include "support/child_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace orvex::cli {
namespace {

test::ChildRun runTool(const std::vector<std::string>& command, const test::TempDir& dir)
{
    test::ChildProcess child(command, dir.path().string(), {{"ORVEX_SCREEN", "png:" + dir.file("final.png")}});
    return child.finish();
}

TEST(Tools, HelpAndVersionSucceedWithTheUsageText)
{
    const struct {
        const char* program;
        const char* usageLine;
    } kTools[] = {
        {ORVEX_ORN_PROGRAM, "usage: Orn [e-options] input-file [e-options]\n"},
        {ORVEX_ORK_PROGRAM, "usage: Ork [e-options] input-file [e-options] [output-file] [e-options]\n"},
        {ORVEX_ORX_PROGRAM, "usage: ORX [e-options] input-file [e-options] [output-file] [e-options]\n"},
        {ORVEX_ORVDEMO_PROGRAM, "usage: orvdemo\n"},
    };
    for (const auto& tool : kTools) {
        for (const char* request : {"--help", "--version"}) {
            SCOPED_TRACE(std::string(tool.program) + " " + request);
            test::TempDir dir;
            const test::ChildRun run = runTool({tool.program, request}, dir);
            EXPECT_EQ(run.exitCode, 0);
            EXPECT_NE(run.output.find(tool.usageLine), std::string::npos) << run.output;
            EXPECT_EQ(run.errors, "");
            EXPECT_FALSE(std::filesystem::exists(dir.file("final.png")));  // no screen was opened
        }
    }
}

// orx completes its source's name by the same rule as orn and ork.
TEST(Tools, OrxLooksForTheSourceBehindADottedFolder)
{
    test::TempDir dir;
    const test::ChildRun missing = runTool({ORVEX_ORX_PROGRAM, "./v1.2/box"}, dir);
    EXPECT_NE(missing.output.find("./v1.2/box.3dd Could not be opened, Aborting"), std::string::npos);
}

}  // namespace
}  // namespace orvex::cli
