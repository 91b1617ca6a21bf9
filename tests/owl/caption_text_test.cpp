// Cutting captions in front of the file's own name.
#include "platform/owl/caption_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace orvex::owl;

namespace {

// One unit a character, so the expected widths can be counted.
int characters(const QString& text) { return int(text.size()); }

// Each character counts as one unit of width. The cut mark is shown as "~" so that expected
// results are easy to read.
std::string cut(const char* caption, int width)
{
    // The mark shows as "~" so that the rows read plainly.
    return cutCaption(QString::fromUtf8(caption), width, characters).replace(kCutMark, u'~').toStdString();
}

}  // namespace

// The folder part shrinks first, keeping its start, the last separator and the name. Only when the
// name itself does not fit is it cut in its middle. A width of 0 leaves nothing.
TEST(CaptionText, CutsInFrontOfTheFilesOwnName)
{
    const struct {
        const char* name;
        const char* caption;
        int width;
        const char* shown;
    } kCases[] = {
        {"a caption that fits stays whole", "/home/ann/table.m3d", 19, "/home/ann/table.m3d"},
        {"the folders give way, their start stays", "/home/ann/scripts/table.m3d", 20, "/home/ann~/table.m3d"},
        {"down to the mark alone", "/home/ann/scripts/table.m3d", 11, "~/table.m3d"},
        {"the unsaved mark belongs to the name", "/home/ann/scripts/table.m3d*", 14, "/h~/table.m3d*"},
        {"folders written with backslashes", "C:\\ORVEX\\SCRIPTS\\TABLE.M3D", 19, "C:\\ORVEX~\\TABLE.M3D"},
        {"a name too long is cut in its middle", "/home/averyveryverylongname.m3d", 10, "aver~e.m3d"},
        {"a caption without folders too", "Animate a-long-script-name", 11, "Anima~-name"},
        {"no room for anything", "/home/ann/table.m3d", 0, ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string shown = cut(c.caption, c.width);
        EXPECT_EQ(shown, c.shown);
        // The shown text is never wider than the width allowed, with a width of 0 treated as 0.
        EXPECT_LE(int(shown.size()), std::max(c.width, 0));
    }
}

TEST(CaptionText, EditorsOfOneFolderStayApart)
{
    // Cut at the end, all three would read "/home/ann/projects/anim~".
    const char* kFolder = "/home/ann/projects/animations/";
    std::vector<std::string> shown;
    for (const char* name : {"spin.m3d", "demo.m3d", "table.m3d"}) {
        shown.push_back(cut((std::string(kFolder) + name).c_str(), 16));
        // Each result keeps "/" and its own name. The shorter name "spin.m3d" leaves room for one
        // more character of the folder than "table.m3d" does.
        EXPECT_TRUE(shown.back().ends_with(std::string("/") + name)) << shown.back();
    }
    EXPECT_EQ(shown[0], "/home/~/spin.m3d");
    EXPECT_EQ(shown[2], "/home~/table.m3d");
}
