// The window back-end is a plugin that orn loads only when it opens a
// window: an offscreen run never maps SDL, and a program whose plugin is
// missing or unusable says why instead of failing to start.
#include "../macro/object_files.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace orvex::animator {
namespace {

namespace fs = std::filesystem;

void writeScript(const orvex::test::TempDir& dir)
{
    macro::test::writeLineObject(dir.file("line.3d2"));
    std::ofstream(dir.file("one.m3d")) << "E1 lline W P\n";
}

TEST(OrnWindowPlugin, AnOffscreenRunLoadsNoSdl)
{
    orvex::test::TempDir dir;
    writeScript(dir);
    // The dynamic loader names every object it maps on standard error.
    orvex::test::ChildProcess child({ORVEX_ORN_PROGRAM, "one"}, dir.path().string(),
                                    {{"ORVEX_SCREEN", "png:" + dir.file("one.png")}, {"LD_DEBUG", "files"}});
    const auto result = child.finish();
    ASSERT_EQ(result.exitCode, 0) << result.output;
    ASSERT_NE(result.errors.find("calling init"), std::string::npos) << "the loader reported nothing";
    EXPECT_EQ(result.errors.find("libSDL2"), std::string::npos);
    EXPECT_EQ(result.errors.find("screen-window.so"), std::string::npos);
    EXPECT_TRUE(fs::exists(dir.file("one.png")));
}

// orn copied into a folder laid out as installed, with the plugin's place
// holding what each case puts there.
TEST(OrnWindowPlugin, AProgramWithoutAUsablePluginSaysWhy)
{
    if (fs::exists(ORVEX_INSTALLED_WINDOW_PLUGIN)) {
        GTEST_SKIP() << "an installed window plugin would be found instead";
    }
    enum class Plugin { None, Text, Stale };
    const struct {
        const char* name;
        Plugin plugin;        // what lies in lib/orvex/screen-window.so
        const char* heading;  // what the driver file's code says
        const char* detail;   // the start of the line that follows
    } kCases[] = {
        {"missing", Plugin::None, "Device driver file not found (ORVGA.DRV)",
         "the window back-end screen-window.so is not installed"},
        {"not a library", Plugin::Text, "Invalid device driver file (ORVGA.DRV)", "cannot load the window back-end: "},
        {"another version", Plugin::Stale, "Invalid device driver file (ORVGA.DRV)", "the window back-end "},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        orvex::test::TempDir dir;
        writeScript(dir);
        fs::create_directories(dir.path() / "bin");
        fs::create_directories(dir.path() / "lib" / "orvex");
        fs::copy_file(ORVEX_ORN_PROGRAM, dir.path() / "bin" / "orn");
        const fs::path plugin = dir.path() / "lib" / "orvex" / "screen-window.so";
        if (c.plugin == Plugin::Text) {
            std::ofstream(plugin) << "not a library\n";
        } else if (c.plugin == Plugin::Stale) {
            fs::copy_file(ORVEX_STALE_WINDOW_PLUGIN, plugin);
        }
        // A display is named so that only the plugin can be what is missing.
        orvex::test::ChildProcess child({(dir.path() / "bin" / "orn").string(), "one"}, dir.path().string(),
                                        {{"ORVEX_SCREEN", std::nullopt}, {"DISPLAY", ":0"}});
        const auto result = child.finish();
        EXPECT_EQ(result.exitCode, 1);
        const std::string heading = std::string("Graphics error: ") + c.heading + "\n";
        ASSERT_EQ(result.output.rfind(heading + c.detail, 0), 0u) << result.output;
        EXPECT_EQ(result.output.back(), '\n');
        EXPECT_EQ(std::count(result.output.begin(), result.output.end(), '\n'), 2) << result.output;
        if (std::string(c.name) == "another version") {
            EXPECT_NE(result.output.find("is of another version"), std::string::npos) << result.output;
        }
    }
}

}  // namespace
}  // namespace orvex::animator
