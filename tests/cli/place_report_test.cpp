// The report that points into a file: the caret must stand under the
// character the column names, whatever the line holds before it.
#include "cli/place_report.h"

#include <gtest/gtest.h>

#include <string>

namespace orvex::cli {
namespace {

TEST(PlaceReport, CaretStandsUnderTheColumn)
{
    using namespace std::string_literals;
    const struct {
        const char* name;
        std::string line;
        int column;
        std::string report;
    } kCases[] = {
        {"first character", "rot Y 10", 1, "a.m3d:3:1: m\nrot Y 10\n^\n"},
        {"inside the line", "E1 rot Y 10", 5, "a.m3d:3:5: m\nE1 rot Y 10\n    ^\n"},
        {"just behind the line", "G1", 3, "a.m3d:3:3: m\nG1\n  ^\n"},
        {"far behind the line is just behind it", "G1", 9, "a.m3d:3:3: m\nG1\n  ^\n"},
        {"column 0 is the first character", "P", 0, "a.m3d:3:1: m\nP\n^\n"},
        {"empty line", "", 1, "a.m3d:3:1: m\n\n^\n"},
        // A tab before the column is repeated, so the caret follows the console's tab stops.
        {"tab before the column", "\tE1\trX", 5, "a.m3d:3:5: m\n\tE1\trX\n\t  \t^\n"},
        // An escaped control character is four characters wide on the console.
        {"control character before the column", "l\x1b" "x", 3, "a.m3d:3:3: m\nl\\x1bx\n     ^\n"},
        {"NUL before the column", "a\0b"s, 3, "a.m3d:3:3: m\na\\x00b\n     ^\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(placeReport({"a.m3d", 3, c.column, c.line}, "m"), c.report);
    }
}

TEST(PlaceReport, NameAndMessageCannotMoveTheConsole)
{
    EXPECT_EQ(placeReport({"a\nb.m3d", 1, 1, "P"}, "Can not load x\x1b[2J"),
              "a\\x0ab.m3d:1:1: Can not load x\\x1b[2J\nP\n^\n");
}

TEST(PlaceReport, WarningsAndNotesSayWhatTheyAre)
{
    EXPECT_EQ(warningReport({"a.m3d", 2, 2, "rX P"}, "w"), "a.m3d:2:2: warning: w\nrX P\n ^\n");
    EXPECT_EQ(noteReport({"a.m3d", 2, 1, ">5"}, "n"), "a.m3d:2:1: note: n\n>5\n^\n");
}

}  // namespace
}  // namespace orvex::cli
