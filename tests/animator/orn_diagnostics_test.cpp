// What orn tells a user who made a typical mistake: the message on standard
// output and the exit code stay as they always were; standard error points at
// the place (file, line, column, the line and a caret) and names what it
// could not use.
#include "../macro/object_files.h"
#include "animator/animator.h"
#include "program_runner.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace orvex::animator {
namespace {

// One mistake and what orn must answer to it: the standard output, the standard error and the exit
// code, each compared in full.
struct Mistake {
    const char* name;
    std::string script;  // the script file's text; empty writes none
    std::vector<std::string> arguments;
    std::string output;
    std::string errors;
    int exitCode;
    // A nested name such as "scripts.m3d/demo.m3d" also creates its folder, so a folder can take
    // the script's name.
    std::string scriptFile = "demo.m3d";  // in the test's folder
};

std::string scriptError(int line, const std::string& message)
{
    return "\nOrn error detected in line " + std::to_string(line) + "\n Message Received - " + message + "\n";
}

// Each case gets a new folder holding line.3d2 and pair.3ds for scripts to load, runs orn there
// with a png:FILE screen value, and compares all three results.
void runCase(const Mistake& c)
{
    // Every case runs inside one TEST, so the trace names the case that failed.
    SCOPED_TRACE(c.name);
    orvex::test::TempDir dir;
    macro::test::writeLineObject(dir.file("line.3d2"));
    macro::test::writePairObject(dir.file("pair.3ds"));
    // Option cases and the missing-script case leave the text empty, so no script exists.
    if (!c.script.empty()) {
        std::filesystem::create_directories(std::filesystem::path(dir.file(c.scriptFile)).parent_path());
        std::ofstream(dir.file(c.scriptFile), std::ios::binary) << c.script;
    }
    const auto result =
        orvex::test::runProgram(ORVEX_ORN_PROGRAM, c.arguments, dir.path().string(), "png:" + dir.file("final.png"));
    // EXPECT rather than ASSERT: all three differences are reported, and the later cases still
    // run.
    EXPECT_EQ(result.output, c.output);
    EXPECT_EQ(result.errors, c.errors);
    EXPECT_EQ(result.exitCode, c.exitCode);
}

TEST(OrnDiagnostics, ScriptErrorsPointAtTheirPlace)
{
    // Columns count from 1, a tab counts as one and is copied into the caret line; in "E1 rot Y
    // 10" column 5 is the "o" the message names, hence four blanks before the caret. Script errors
    // end with 100.
    const Mistake kCases[] = {
        {"a word where an axis belongs", "E1 lline\nE1 rot Y 10\n", {"demo"},
         scriptError(2, "Bad Axis found - o"), "demo.m3d:2:5: Bad Axis found - o\nE1 rot Y 10\n    ^\n", 100},
        {"blanks where commas belong", "E1 lline\nG 100 0 0\n", {"demo"}, "Error - , expected\n",
         "demo.m3d:2:7: Error - , expected\nG 100 0 0\n      ^\n", 100},
        {"a comma missing at the end of the line", "E1 lline G 1,2\n", {"demo"}, "Error - , expected\n",
         "demo.m3d:1:15: Error - , expected\nE1 lline G 1,2\n              ^\n", 100},
        {"no object selected", "\tlline\n", {"demo"}, scriptError(1, "Invalid object reference"),
         "demo.m3d:1:2: Invalid object reference\n\tlline\n\t^\n", 100},
        {"an object file that is not there", "E1 lline\nE2  lcube P\n", {"demo"},
         scriptError(2, "Can not load cube.3d2"), "demo.m3d:2:6: Can not load cube.3d2\nE2  lcube P\n     ^\n", 100},
        {"a loop closed twice", "E1 lline\n>3 P <\n<\n", {"demo"}, scriptError(3, "Unmarched loop encountered"),
         "demo.m3d:3:1: Unmarched loop encountered\n<\n^\n", 100},
        // The second time round the body, P finds slot 3 selected: the loop went back to line 2.
        {"an error inside a loop body on an earlier line", "E1 lline >1\nP rX 5 E3\n< P\n", {"demo"},
         scriptError(2, "Invalid object reference"), "demo.m3d:2:1: Invalid object reference\nP rX 5 E3\n^\n",
         100},
        {"a child that is not there", "E2 Lpair\nR 7 X 30\n", {"demo"}, scriptError(2, "Invalid object reference"),
         "demo.m3d:2:3: Invalid object reference\nR 7 X 30\n  ^\n", 100},
    };
    for (const Mistake& c : kCases) runCase(c);
}

TEST(OrnDiagnostics, OptionsAndFilesAreNamed)
{
    // Only the unknown option puts this line before the usage text.
    const std::string parameterError = "Orn .M3D Animator Program parameter error\n\n";
    // Option mistakes end with 1 and a missing or unreadable script with 8; standard output keeps
    // its number while standard error says why in words.
    const Mistake kCases[] = {
        {"a misspelt --help", "", {"--hlep"}, parameterError + usageText(), "orn: unknown option --hlep\n", 1},
        {"--help", "", {"--help"}, usageText(), "", 0},
        {"--version behind the script", "P\n", {"demo", "--version"}, usageText(), "", 0},
        {"/H keeps its exit code", "", {"/H"}, usageText(), "", 1},
        {"an option file that is not there", "", {"@opts", "demo"}, usageText(),
         "orn: cannot open 'opts': No such file or directory\n", 1},
        {"a script that is not there", "", {"octa"}, "Orn error - Input file octa.m3d open error : 2\n",
         "orn: cannot open 'octa.m3d': No such file or directory\n", 8},
        {"a folder named like the script", "P\n", {"scripts"}, "Orn error - Input file scripts.m3d open error : 5\n",
         "orn: cannot open 'scripts.m3d': Is a directory\n", 8, "scripts.m3d/demo.m3d"},
        {"./demo is demo.m3d", "E1 lline P\n", {"./demo"}, "", "", 0},
        {"a dot in a folder's name is no extension", "E1 lline P\n", {"v1.2/demo"}, "", "", 0, "v1.2/demo.m3d"},
    };
    for (const Mistake& c : kCases) runCase(c);
}

}  // namespace
}  // namespace orvex::animator
