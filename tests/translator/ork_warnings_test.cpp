// ork's warnings are exact: where one fires, the program it writes indeed
// does not compile (or computes otherwise than orn); where none fires, the
// program compiles. Each script is translated by ork as a user runs it and,
// where Free Pascal is at hand, compiled with orfpc.
#include "support/child_process.h"
#include "support/temp_dir.h"
#include "translator/ork_exit_codes.h"
#include "translator/ork_program.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orvex::translator {
namespace {

namespace fs = std::filesystem;
// Passed to every runOrk call in check, so every run of every case is translated with the same
// date.
const CalendarDate kDate{1993, 12, 15, 3};

// The verdict a case expects from orfpc. It is checked only when compilerAtHand finds Free Pascal
// and the units are built; otherwise the case ends after ork's own checks.
enum class Program { DoesNotCompile, Compiles };

// One script and everything ork is expected to say about it. The same record drives the plain run,
// the --strict run and, where possible, the compilation.
struct Case {
    const char* name;
    const char* scriptName;  // without its extension
    const char* script;
    // When true, check adds /W+ to ork's parameters; only the cases named for the Windows flavour
    // set it.
    bool windows;
    std::string expected;  // what standard error holds ("" for no warning), compared in full
    Program program;
};

// True only when the build defines ORVEX_ORFPC, that file exists and the shell finds an fpc
// command. All three are needed before check may compile.
bool compilerAtHand()
{
#ifdef ORVEX_ORFPC
    // std::system returns 0 when command -v succeeds, that is when fpc is on the search path; the
    // command's output is thrown away.
    return fs::exists(ORVEX_ORFPC) && std::system("command -v fpc > /dev/null 2>&1") == 0;
#else
    return false;
#endif
}

// Whether orfpc makes a program of it; skips the test when the units are
// not built yet (orfpc then ends with 1).
std::optional<bool> compiles(const fs::path& folder, const std::string& source)
{
#ifdef ORVEX_ORFPC
    // Runs orfpc with the source name as its only argument inside folder, so a relative name such
    // as "prog.pas" is found there, and waits for it to end.
    const test::ChildRun run = test::ChildProcess({ORVEX_ORFPC, source}, folder.string()).finish();
    // Exit code 1 is read as units not built, so the caller skips instead of failing.
    if (run.exitCode == 1) return std::nullopt;
    // Every other exit code is a verdict: 0 means a program was made, anything else means it was
    // not.
    return run.exitCode == 0;
#else
    (void)folder;
    (void)source;
    return std::nullopt;
#endif
}

// Builds the expected text of one note: the place, the fixed loop-count message, the script line
// and a caret line. caret counts the blanks before ^, one less than the column in place, for
// example "a.m3d:1:9" with caret 8.
std::string note(const std::string& place, const std::string& line, int caret)
{
    return place +
           ": note: a loop runs its body n times in the program, n + 1 times in orn and the IDE (and once for a count "
           "below 0, where the program runs it never)\n" +
           line + "\n" + std::string(static_cast<std::size_t>(caret), ' ') + "^\n";
}

// Same layout as note, but with a free message. In "missing operand" the place "a.m3d:1:12" points
// at the P of "E1 lpyr rX P", where rX's operand should stand, and caret 11 puts ^ under it.
std::string warning(const std::string& place, const std::string& message, const std::string& line, int caret)
{
    return place + ": warning: " + message + "\n" + line + "\n" + std::string(static_cast<std::size_t>(caret), ' ') +
           "^\n";
}

// Message texts shared by several cases. Because check compares standard error in full, any change
// to ork's wording must be made here too.
const std::string kMissing = "an operand is missing here: the program will not compile (orn reads 0)";
const std::string kNoCompile = "the program will not compile";

// Runs one case in three steps. First it translates and compares the diagnostics. Then it
// translates again with --strict and compares the exit code and whether prog.pas appears. Finally,
// if Free Pascal is at hand, it translates once more and compiles.
void check(const Case& c)
{
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    // Makes the temporary folder the working directory, so the script name, "prog" and the fs
    // calls on "prog.pas" below all refer to it.
    test::WorkingDirectory here(dir.path());
    const std::string script = c.script;
    // The script's bytes are written as they stand, with the "\n" line ends of the case text.
    test::writeBytes(dir.file(std::string(c.scriptName) + ".m3d"), {script.begin(), script.end()});
    std::vector<std::string> parameters{c.scriptName, "prog"};
    if (c.windows) parameters.push_back("/W+");
    // Warnings never change the exit code of a plain run, so this run must succeed for every case.
    const OrkRun run = runOrk(parameters, kDate);
    ASSERT_EQ(run.exitCode, kOrkExitOk) << run.console;
    EXPECT_EQ(run.places, c.expected);
    // The program is written the same, warned of or not; --strict refuses it.
    parameters.push_back("--strict");
    // Deletes the plain run's output, so the existence check below sees only what the --strict run
    // wrote.
    fs::remove("prog.pas");
    // Only warnings make --strict refuse. A case whose expected text holds notes alone, such as
    // "one note for all loops", must still exit with kOrkExitOk and write prog.pas.
    const bool warned = c.expected.find(": warning: ") != std::string::npos;
    EXPECT_EQ(runOrk(parameters, kDate).exitCode, warned ? kOrkExitStrictWarnings : kOrkExitOk);
    EXPECT_EQ(fs::exists("prog.pas"), !warned);
    if (!compilerAtHand()) return;
    // Drops --strict and translates again, since a refused strict run leaves no prog.pas to
    // compile.
    parameters.pop_back();
    ASSERT_EQ(runOrk(parameters, kDate).exitCode, kOrkExitOk);
    const std::optional<bool> made = compiles(dir.path(), "prog.pas");
    // compiles gives no verdict when orfpc ended with 1, which is read as the units not being
    // built.
    if (!made) GTEST_SKIP() << "the Pascal units are not built";
    EXPECT_EQ(*made, c.program == Program::Compiles);
}

TEST(OrkWarnings, FireWhereTheProgramWillNotCompile)
{
    // Places are line:column of the offending character. Where a case expects several diagnostics,
    // they are joined in the order ork writes them: in the comment-text case, the column-3 warning
    // comes before the column-6 one.
    const Case kCases[] = {
        {"missing operand", "a", "E1 lpyr rX P\n", false, warning("a.m3d:1:12", kMissing, "E1 lpyr rX P", 11),
         Program::DoesNotCompile},
        {"comment text turned into statements", "a", "E1 lpyr\n\\ my octahedron\n", false,
         warning("a.m3d:2:3", "text behind the \\ in column 1 is translated, but orn does not read it",
                 "\\ my octahedron", 2) +
             warning("a.m3d:2:6", kMissing, "\\ my octahedron", 5),
         Program::DoesNotCompile},
        {"paint before any E", "a", "P\n", false,
         warning("a.m3d:1:1", "no object is selected yet (E1 to E9 comes first): " + kNoCompile, "P", 0),
         Program::DoesNotCompile},
        {"object 0", "a", "E0 lpyr P\n", false,
         warning("a.m3d:1:4", "object number 0 is outside 1 to 9: " + kNoCompile, "E0 lpyr P", 3),
         Program::DoesNotCompile},
        {"object 10", "a", "E10 P\n", false,
         warning("a.m3d:1:5", "object number 10 is outside 1 to 9: " + kNoCompile, "E10 P", 4),
         Program::DoesNotCompile},
        {"remainder by a constant 0", "a", "E1 lpyr mX V1%(2-2)\n", false,
         warning("a.m3d:1:15", "remainder by 0: the program will not compile (orn gives 0)", "E1 lpyr mX V1%(2-2)", 14),
         Program::DoesNotCompile},
        {"angle beyond a whole number", "a", "E1 lpyr rX 1e30 P\n", false,
         warning("a.m3d:1:12", "this value is too large for a whole number in Pascal: " + kNoCompile,
                 "E1 lpyr rX 1e30 P", 11),
         Program::DoesNotCompile},
        {"loop count beyond an integer", "a", "E1 lpyr >40000 P <\n", false,
         note("a.m3d:1:9", "E1 lpyr >40000 P <", 8) +
             warning("a.m3d:1:10", "the loop count is outside -32768 to 32767: " + kNoCompile, "E1 lpyr >40000 P <", 9),
         Program::DoesNotCompile},
        {"child number with a fraction", "a", "E1 Lpair M1.5 X 5\n", false,
         warning("a.m3d:1:11", "the child number is no whole number in Pascal: the program will not compile (orn "
                               "rounds it)", "E1 Lpair M1.5 X 5", 10),
         Program::DoesNotCompile},
        {"loop left open", "a", "E1 lpyr\n>5 P\n", false,
         note("a.m3d:2:1", ">5 P", 0) +
             warning("a.m3d:2:1", "this loop is never closed: the program will not compile (orn ends it with the "
                                  "script)", ">5 P", 0),
         Program::DoesNotCompile},
        {"closing no loop", "a", "E1 lpyr P <\n", false,
         warning("a.m3d:1:11", "this < closes no loop: the program will not compile (orn stops with Unmarched loop "
                               "encountered)", "E1 lpyr P <", 10),
         Program::DoesNotCompile},
        {"axis that is no axis", "a", "E1 lpyr rq 5\n", false,
         warning("a.m3d:1:10", "the axis must be x, y or z, directly behind the command letter: " + kNoCompile,
                 "E1 lpyr rq 5", 9),
         Program::DoesNotCompile},
        {"number Pascal cannot read", "a", "E1 lpyr mX 1E\n", false,
         warning("a.m3d:1:12", "the number 1E is no Pascal number: " + kNoCompile, "E1 lpyr mX 1E", 11),
         Program::DoesNotCompile},
        {"script named t, Windows flavour", "t", "E1 lpyr P\n", true,
         "t.m3d: warning: the script's name makes the program's tApplication and tWindow the framework's "
         "TApplication and TWindow: the program will not compile; rename the script\n",
         Program::DoesNotCompile},
        {"script name with a leading digit, Windows flavour", "1demo", "E1 lpyr P\n", true,
         "1demo.m3d: warning: the script's name begins with a digit, so 1demoApplication is no Pascal name: the "
         "program will not compile; rename the script\n",
         Program::DoesNotCompile},
    };
    // The SCOPED_TRACE in check tags each failure with the case name, so a failing entry can be
    // found in the list.
    for (const Case& c : kCases) check(c);
}

// These programs compile, but compute otherwise than orn does.
TEST(OrkWarnings, FireWhereTheProgramPlaysOtherwise)
{
    // These programs compile yet warn, so --strict still refuses them: check bases its strict
    // expectations on the word warning in the expected text, not on Program.
    const Case kCases[] = {
        {"division by a constant 0", "a", "E1 lpyr mX 5/0 P\n", false,
         warning("a.m3d:1:14", "division by 0: orn gives 0, the program divides by zero", "E1 lpyr mX 5/0 P", 13),
         Program::Compiles},
        {"a command behind the end-of-line mark", "a", "E1 lpyr P \\ P\n", false,
         warning("a.m3d:1:13", "text behind the \\ in column 11 is translated, but orn does not read it",
                 "E1 lpyr P \\ P", 12),
         Program::Compiles},
        {"one note for all loops", "a", "E1 lpyr >2 P <\n>3 P <\n", false, note("a.m3d:1:9", "E1 lpyr >2 P <", 8),
         Program::Compiles},
    };
    for (const Case& c : kCases) check(c);
}

TEST(OrkWarnings, QuietWhereTheProgramCompilesAndPlaysAlike)
{
    // Each case expects empty standard error, so --strict must accept it and write prog.pas.
    // Together with the failing cases these pin the edges of some warnings: 1e30 warns while 1e18
    // and 9e18 stay quiet, "t" warns while "tt" does not, and "1demo" warns only with /W+.
    const Case kCases[] = {
        {"every operand given", "a", "E1 lpyr rX 5 mY -2 sZ 1.5 G 1, 2 ,3 #14 P Z P\n", false, "", Program::Compiles},
        {"nothing behind the end-of-line mark", "a", "E9 lpyr P \\\n", false, "", Program::Compiles},
        {"remainder and division by what is not 0", "a", "E1 lpyr mX 5%2 mY V1/2 V2=7%(3-1)\n", false, "",
         Program::Compiles},
        {"the largest values", "a", "E1 lpyr rX 1e18 G 9e18,0,0 #300 P\n", false, "", Program::Compiles},
        {"a whole child number", "a", "E1 Lpair M1 X 5 R 2*1 Y 3 S3%2 Z 2\n", false, "", Program::Compiles},
        {"a name like the framework's but longer", "tt", "E1 lpyr P\n", true, "", Program::Compiles},
        {"a leading digit in the DOS flavour", "1demo", "E1 lpyr P\n", false, "", Program::Compiles},
    };
    for (const Case& c : kCases) check(c);
}

}  // namespace
}  // namespace orvex::translator
