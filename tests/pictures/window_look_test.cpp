// The documents' Windows-look picture against the IDE's animation window:
// the same script drawn by the picture maker and by the IDE's own paint must
// give the same pixels, so the documents cannot show a look no window has.
#include "ide/ide_script_host.h"
#include "pictures/doc_pictures.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace orvex::pictures {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> scriptLines(const fs::path& script)
{
    std::vector<std::string> lines;
    std::istringstream text(test::readText(script.string()));
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
}

// Every pixel that differs, up to a few, as "x,y" for the report.
std::string differences(const gdi::RgbImage& drawn, const gdi::RgbImage& painted)
{
    std::string report;
    int count = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (drawn.pixel(x, y) != painted.pixel(x, y) && count++ < 5)
                report += std::to_string(x) + "," + std::to_string(y) + " ";
    return count == 0 ? std::string() : std::to_string(count) + " pixels differ, first at " + report;
}

// The picture maker reads object files from the current folder, which the
// test's CTest entry sets to the examples; the IDE from the script's folder.
TEST(WindowLook, DrawnAsTheIdePaintsIt)
{
    const struct {
        const char* name;
        std::vector<std::string> lines;
        int width;
        int height;
    } kCases[] = {
        {"the documents' script: every colour, W, B, perspective", scriptLines(ORVEX_LOOKS_SCRIPT), 640, 480},
        {"the colours sample", scriptLines("colours.m3d"), 640, 480},
        // A bad axis lets the IDE's run go on with the axis it had.
        {"a small window, colours above 15 and a bad axis",
         {"E1 lpyr", "O1 >20 #V1 P rQ 7 rY 18 V1=V1+3 <", "BP sX 2 WP"},
         300,
         200},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string>& lines = c.lines;
        ASSERT_FALSE(lines.empty());
        const gdi::RgbImage drawn = drawWindowLook(lines, c.width, c.height);

        gdi::RgbImage painted(c.width, c.height);
        const ide::ScriptSource source{lines, fs::current_path()};
        const macro::RunOutcome outcome =
            ide::paintScript(source, painted, c.width, c.height, std::chrono::seconds(60));
        ASSERT_FALSE(outcome.error) << outcome.error->message;
        EXPECT_EQ(differences(drawn, painted), "");
        // Not a blank surface on both sides: the script drew something.
        EXPECT_NE(differences(drawn, gdi::RgbImage(c.width, c.height)), "");
    }
}

}  // namespace
}  // namespace orvex::pictures
