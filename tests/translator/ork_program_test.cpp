// Whole runs of the ork program: command lines, files, messages and exit codes.
#include "translator/ork_program.h"

#include "support/file_size_limit.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include "translator/ork_exit_codes.h"
#include "translator/script_translator.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace orvex::translator {
namespace {

namespace fs = std::filesystem;
using orvex::test::readText;
using Params = std::vector<std::string>;
using test::TempDir;
using test::WorkingDirectory;

// Passed both to every ork run and to makeGeneratorState, so a program ork writes and the one
// expectedProgram builds are made from the same calendar value and can be compared whole.
const CalendarDate kDate{1993, 12, 15, 3};
// Three lines with CR LF ends, the second a loop, which is why a run on it also gives a note on
// loop counts on standard error (see NamesWhatItCannotUse); the fixture writes it as demo.m3d.
const std::string kScript = "E1 lbox\r\n>10 rx5 my-V1 <\r\np\r\n";

using test::writeText;

// What the generator makes of kScript under the names ork completes.
std::string expectedProgram(Flavour flavour, const std::string& inputName, const std::string& outputName)
{
    // The names appear in the generated text (the program line is built from the script name), so
    // callers pass them as ork completes them, e.g. "demo.m3d" and "OrPas.pas", not as typed.
    GeneratorState state = makeGeneratorState(flavour, inputName, outputName, kDate);
    ScriptTextLines lines(kScript);
    std::ostringstream out;
    // A failed translation of kScript shows up here as its own failure instead of only as a
    // mismatch in the caller's comparison.
    EXPECT_TRUE(generateProgram(state, lines, out).ok());
    return out.str();
}

using Names = std::set<std::string>;

using test::namesIn;

// Entries of the current folder, which the fixture has moved into its temporary folder; tests use
// it to prove nothing stray, temporary or under a shortened name, is left there.
Names namesHere() { return namesIn("."); }

// getline splits on '\n' only, so a trailing newline adds no empty last entry while a leading one
// gives an empty first entry: "\nOrk V2.5\n" becomes {"", "Ork V2.5"}.
std::vector<std::string> consoleLines(const std::string& console)
{
    std::vector<std::string> lines;
    std::istringstream in(console);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Each test gets a fresh temporary folder as its working directory, already holding demo.m3d with
// kScript, so relative names in the parameters resolve there.
class OrkProgram : public ::testing::Test {
protected:
    // m_here is built from m_dir.path(), so m_dir must stay declared first; both are built before
    // this body runs, which is why the relative "demo.m3d" lands in the temporary folder.
    OrkProgram() : m_here(m_dir.path()) { writeText("demo.m3d", kScript); }

    // Every run takes kDate, keeping its output comparable with expectedProgram.
    OrkRun run(const Params& params) { return runOrk(params, kDate); }

    TempDir m_dir;
    WorkingDirectory m_here;
};

// Every case must give the usage exit code, exactly the usage text and no program, whether help is
// asked for, the parameters make no sense, or an option file is missing.
TEST_F(OrkProgram, ShowsUsage)
{
    // One option per line, as the usage notice asks; the /H on the second line asks for usage from
    // inside a file, as /H on the command line does.
    writeText("opts", "/W+\r\n/H\r\n");
    const struct {
        const char* name;
        Params params;
    } kCases[] = {
        {"no parameters", {}},
        {"options only", {"/W+"}},
        {"three file names", {"a", "b", "c"}},
        {"bad W value", {"/Wx", "demo"}},
        {"empty W value", {"demo", "/W"}},
        {"H", {"/H", "demo"}},
        {"small h after a dash", {"demo", "-h"}},
        {"H in an option file", {"@opts", "demo"}},
        {"missing option file", {"@nothere", "demo"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const OrkRun result = run(c.params);
        EXPECT_EQ(result.exitCode, kOrkExitUsage);
        EXPECT_EQ(result.console, orkUsageText());
        // Cases share the folder and nothing removes OrPas.pas between them, so one stray write
        // would also fail every later case.
        EXPECT_FALSE(fs::exists("OrPas.pas"));
    }
    // The layout of the text itself: ten lines, blank at the start and the end, with the banner
    // line indented by seven blanks; its remainder is left unchecked by starts_with.
    const std::vector<std::string> usage = consoleLines(orkUsageText());
    ASSERT_EQ(usage.size(), 10u);
    EXPECT_EQ(usage[0], "");
    EXPECT_TRUE(usage[1].starts_with("       Ork V2.5"));
    EXPECT_EQ(usage[3], "usage: Ork [e-options] input-file [e-options] [output-file] [e-options]");
    EXPECT_EQ(usage[4], "e-options:   @optfile - file of options");
    EXPECT_EQ(usage[5], "             options  - options displayed below");
    EXPECT_EQ(usage[6], "options: /W-    /W+     - Generate for Dos/Windows");
    EXPECT_EQ(usage[7], "");
    EXPECT_EQ(usage[8], "Notice - in option files, place each option in a line by itself.");
    EXPECT_EQ(usage[9], "");
}

// The W switch is read with / or -, in either case and before or after the names, and the last one
// given wins; other letters are ignored, and an output name without an extension gets ".pas".
TEST_F(OrkProgram, TranslatesInTheChosenFlavour)
{
    // /X is an unknown letter: here it is passed over, unlike the /H in ShowsUsage's option file,
    // which stops the run.
    writeText("opts", "/W+\r\n/X\r\n");
    // A line without / or - still sets the flavour, as the "option file line read as an option"
    // case expects.
    writeText("named", "xw+\n");
    const struct {
        const char* name;
        Params params;
        Flavour flavour;
        const char* outputName;
    } kCases[] = {
        {"defaults", {"demo"}, Flavour::Dos, "OrPas.pas"},
        {"output named, option last", {"demo", "out", "/w+"}, Flavour::Windows, "out.pas"},
        {"option first", {"/W+", "demo"}, Flavour::Windows, "OrPas.pas"},
        {"option after the name", {"demo", "/W+"}, Flavour::Windows, "OrPas.pas"},
        {"the last W wins", {"-w+", "demo", "/W-"}, Flavour::Dos, "OrPas.pas"},
        {"other letters ignored", {"/Q", "demo", "-z9"}, Flavour::Dos, "OrPas.pas"},
        {"option file", {"@opts", "demo"}, Flavour::Windows, "OrPas.pas"},
        {"option file line read as an option", {"demo", "@named"}, Flavour::Windows, "OrPas.pas"},
        {"names with extensions", {"demo.m3d", "prog.txt"}, Flavour::Dos, "prog.txt"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Removing the output first ensures the file read below was written by this case and not
        // left by an earlier one.
        fs::remove(c.outputName);
        const OrkRun result = run(c.params);
        EXPECT_EQ(result.exitCode, kOrkExitOk);
        const std::vector<std::string> console = consoleLines(result.console);
        // Blank line, banner, flavour line, blank line and the completion line naming the output,
        // five in all.
        ASSERT_EQ(console.size(), 5u) << result.console;
        EXPECT_EQ(console[0], "");
        EXPECT_TRUE(console[1].starts_with("Ork V2.5"));
        EXPECT_EQ(console[2], c.flavour == Flavour::Windows ? "Generating source for Windows (TPW) environment"
                                                            : "Generating source for DOS (TP) environment");
        EXPECT_EQ(console[3], "");
        EXPECT_EQ(console[4], std::string("Generation Complete - Output File is : ") + c.outputName);
        // "prog.txt" keeps its own extension, so the expected program is built under that name
        // rather than one ending in ".pas".
        EXPECT_EQ(readText(c.outputName), expectedProgram(c.flavour, "demo.m3d", c.outputName));
    }
}

TEST_F(OrkProgram, FindsTheScript)
{
    fs::create_directories("anim");
    // sub exists so that the ".." cases can run from it and reach demo.m3d in the fixture folder
    // as its parent.
    fs::create_directories("sub");
    fs::create_directories("v1.2");
    writeText("anim/walk.m3d", kScript);
    writeText("v1.2/run.m3d", kScript);
    const struct {
        const char* name;
        Params params;
        const char* programLine;
    } kCases[] = {
        {"directory with a slash", {"anim/walk"}, "program macrowalk;"},
        {"directory with a backslash", {"anim\\walk"}, "program macrowalk;"},
        {"found regardless of case", {"DEMO"}, "program macroDEMO;"},
        // The extension goes to a last component without a dot, whatever the folders hold.
        {"the current folder's dot is no extension", {".\\demo", "out"}, "program macrodemo;"},
        {"the parent folder's dots are no extension", {"..\\demo", "out"}, "program macrodemo;"},
        {"a dotted folder", {"v1.2/run", "./out"}, "program macrorun;"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Names starting with ".." are resolved from sub, all others from the fixture folder
        // itself; each case sets the folder afresh.
        const fs::path from = c.params[0].starts_with("..") ? "sub" : ".";
        WorkingDirectory there(m_dir.path() / from);
        const OrkRun result = run(c.params);
        ASSERT_EQ(result.exitCode, kOrkExitOk) << result.console;
        // A second parameter is always "out" or "./out", completed to out.pas in the folder the
        // case runs from.
        const std::string output = c.params.size() > 1 ? "out.pas" : "OrPas.pas";
        const std::string program = readText(output);
        // Searched between CR LF pairs so the program line must stand whole; it carries the last
        // component as typed, e.g. "DEMO" gives "program macroDEMO;".
        EXPECT_NE(program.find(std::string("\r\n") + c.programLine + "\r\n"), std::string::npos);
        fs::remove(output);
    }
}

// What ork cannot use is named on standard error; the console keeps its text.
TEST_F(OrkProgram, NamesWhatItCannotUse)
{
    // A directory named like a script, so "folder" completes to it and opening it as a file fails.
    fs::create_directories("folder.m3d");
    const struct {
        const char* name;
        Params params;
        int exitCode;
        std::string console;
        std::string warnings;
        std::string places;
    } kCases[] = {
        {"a misspelt option is ignored", {"/X", "--hlep", "demo", "out"}, kOrkExitOk, "",
         "ork: unknown option /X is ignored\nork: unknown option --hlep is ignored\n",
         "demo.m3d:2:1: note: a loop runs its body n times in the program, n + 1 times in orn and the IDE (and once "
         "for a count below 0, where the program runs it never)\n>10 rx5 my-V1 <\n^\n"},
        {"a script that is not there", {"octa"}, kOrkExitInputOpenError,
         "Ork error - Input file octa.m3d open error : 2\n", "",
         "ork: cannot open 'octa.m3d': No such file or directory\n"},
        {"a folder", {"folder"}, kOrkExitInputOpenError, "Ork error - Input file folder.m3d open error : 5\n", "",
         "ork: cannot open 'folder.m3d': Is a directory\n"},
        {"a flavour switch without + or -", {"/Wx", "demo"}, kOrkExitUsage, orkUsageText(),
         "ork: option /Wx takes + or -\n", ""},
        {"an option file that is not there", {"demo", "@opts"}, kOrkExitUsage, orkUsageText(),
         "ork: cannot open 'opts': No such file or directory\n", ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const OrkRun result = run(c.params);
        EXPECT_EQ(result.exitCode, c.exitCode);
        // The console is compared only where the table gives it; the successful run's console is
        // covered by TranslatesInTheChosenFlavour.
        if (!c.console.empty()) {
            EXPECT_EQ(result.console, c.console);
        }
        // Warnings and located notes are separate outputs: an unknown option lands in warnings, a
        // failed open and the loop note in places.
        EXPECT_EQ(result.warnings, c.warnings);
        EXPECT_EQ(result.places, c.places);
    }
}

// --help and --version print the usage text but exit with success, unlike /H, which ShowsUsage
// expects to give the usage exit code; neither translates.
TEST_F(OrkProgram, HelpRequestsSucceed)
{
    for (const char* request : {"--help", "--version"}) {
        SCOPED_TRACE(request);
        const OrkRun result = run({"demo", request});
        EXPECT_EQ(result.exitCode, kOrkExitOk);
        EXPECT_EQ(result.console, orkUsageText());
        EXPECT_FALSE(fs::exists("OrPas.pas"));
    }
}

TEST_F(OrkProgram, AbsolutePathsAreFileNames)
{
    // An option between two absolute names; each is used as given, and the expected program is
    // built from the full paths because the names enter its text.
    const OrkRun result = run({m_dir.file("demo.m3d"), "/W+", m_dir.file("abs.pas")});
    ASSERT_EQ(result.exitCode, kOrkExitOk) << result.console;
    EXPECT_EQ(readText("abs.pas"), expectedProgram(Flavour::Windows, m_dir.file("demo.m3d"), m_dir.file("abs.pas")));
}

TEST_F(OrkProgram, ReplacesAnExistingOutputFile)
{
    // The older file is far longer than the new program, so a whole-content comparison proves no
    // tail of it survives past the new end.
    writeText("OrPas.pas", std::string(100000, 'x'));
    ASSERT_EQ(run({"demo"}).exitCode, kOrkExitOk);
    EXPECT_EQ(readText("OrPas.pas"), expectedProgram(Flavour::Dos, "demo.m3d", "OrPas.pas"));
}

TEST_F(OrkProgram, FileErrors)
{
    fs::create_directories("folder.m3d");
    // link.pas points at demo.m3d, so naming it as output would write over the script under
    // another name.
    fs::create_symlink("demo.m3d", "link.pas");
    const struct {
        const char* name;
        Params params;
        const char* console;
        int exitCode;
    } kCases[] = {
        {"missing script", {"walk"}, "Ork error - Input file walk.m3d open error : 2\n", kOrkExitInputOpenError},
        {"missing directory",
         {"nodir\\walk"},
         "Ork error - Input file nodir\\walk.m3d open error : 3\n",
         kOrkExitInputOpenError},
        {"script is a directory",
         {"folder"},
         "Ork error - Input file folder.m3d open error : 5\n",
         kOrkExitInputOpenError},
        {"output in a missing directory",
         {"demo", "nodir/out"},
         "Ork error - Can not write nodir/out.pas\n",
         kOrkExitCannotWrite},
        {"output is a directory",
         {"demo", "folder.m3d"},
         "Ork error - Can not write folder.m3d\n",
         kOrkExitCannotWrite},
        {"output is the script", {"demo", "demo.m3d"}, "Ork error - Can not write demo.m3d\n", kOrkExitCannotWrite},
        {"output is the script under another case",
         {"demo", "DEMO.M3D"},
         "Ork error - Can not write DEMO.M3D\n",
         kOrkExitCannotWrite},
        {"output is a link to the script",
         {"demo", "link.pas"},
         "Ork error - Can not write link.pas\n",
         kOrkExitCannotWrite},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const OrkRun result = run(c.params);
        EXPECT_EQ(result.console, c.console);
        EXPECT_EQ(result.exitCode, c.exitCode);
    }
    // Checked once after all cases: none of them, failing at input or output, created the default
    // output.
    EXPECT_FALSE(fs::exists("OrPas.pas")) << "nothing is written when a file cannot be opened";
    // Three cases name the script as output directly, in other case and through a link; it must
    // come through all of them unchanged.
    EXPECT_EQ(readText("demo.m3d"), kScript) << "the script is never written over";
}

// Names and commands taken from the input reach the console with their
// control characters shown as escapes; the rest of the message is as ever.
TEST_F(OrkProgram, ControlCharactersInMessagesAreEscaped)
{
    // The second line starts with ESC, which is no command, so translation stops on it.
    writeText("esc.m3d", "E1 lbox\r\n\x1b[2J\r\n");
    // Built with an explicit length of 5 so the NUL byte stays in the text instead of ending the
    // literal.
    writeText("nul.m3d", std::string("p\r\n\0\r\n", 5));
    const struct {
        const char* name;
        Params params;
        std::string lastLine;
        int exitCode;
    } kCases[] = {
        {"ESC as a command", {"esc"}, "unrecognized command \\x1b .. Aborting", kOrkExitUnrecognizedCommand},
        {"NUL as a command", {"nul"}, "unrecognized command \\x00 .. Aborting", kOrkExitUnrecognizedCommand},
        {"ESC in the script's name",
         {"wa\x1blk"},
         "Ork error - Input file wa\\x1blk.m3d open error : 2",
         kOrkExitInputOpenError},
        {"control characters in the output's name",
         {"demo", "no\x01"
                  "dir/o\x7fut"},
         "Ork error - Can not write no\\x01dir/o\\x7fut.pas",
         kOrkExitCannotWrite},
        {"a tab and high bytes stay",
         {"demo", "t\tab\xe9"},
         "Generation Complete - Output File is : t\tab\xe9.pas",
         kOrkExitOk},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const OrkRun result = run(c.params);
        const std::vector<std::string> console = consoleLines(result.console);
        ASSERT_FALSE(console.empty());
        // Only the last line carries the name or command; escapes there are a backslash, x and two
        // hex digits, while a tab and bytes above 127 pass unchanged.
        EXPECT_EQ(console.back(), c.lastLine);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_EQ(result.warnings, "");
    }
}

// A line cut at 255 characters reads as the same line already cut would:
// console and program unchanged, and one warning on errors for each.
TEST_F(OrkProgram, CutLinesAreWarnedOf)
{
    // A command followed by blanks only, 300 characters long, so cutting it at 255 drops nothing
    // that matters to the translation.
    const std::string longScriptLine = "p" + std::string(299, ' ');
    const std::string longOption = "/W+" + std::string(297, ' ');
    const auto writeFiles = [&](std::size_t length) {
        writeText("long.m3d", "E1 lbox\r\n" + longScriptLine.substr(0, length) + "\r\np\r\n");
        writeText("opts", "\r\n" + longOption.substr(0, length) + "\r\n");
    };
    const std::string scriptWarning =
        "Warning - line 2 of long.m3d is longer than 255 characters; the rest of it is not read\n";
    const std::string optionWarning =
        "Warning - line 2 of opts is longer than 255 characters; the rest of it is not read\n";
    const struct {
        const char* name;
        Params params;
        std::string warnings;
    } kCases[] = {
        {"script line", {"long"}, scriptWarning},
        {"option-file line", {"demo", "@opts"}, optionWarning},
        {"both, in the order read", {"@opts", "long"}, optionWarning + scriptWarning},
    };
    // The same parameters run first with lines already 255 long and then with the full lines;
    // console, program and exit code must agree, and only the warnings may differ.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        writeFiles(255);
        const OrkRun cut = run(c.params);
        const std::string program = readText("OrPas.pas");
        EXPECT_EQ(cut.warnings, "");
        writeFiles(std::string::npos);
        const OrkRun result = run(c.params);
        EXPECT_EQ(result.warnings, c.warnings);
        EXPECT_EQ(result.console, cut.console);
        EXPECT_EQ(readText("OrPas.pas"), program);
        EXPECT_EQ(result.exitCode, kOrkExitOk);
    }
}

TEST_F(OrkProgram, WriteFailureIsNoSuccess)
{
    std::error_code error;
    fs::create_symlink("/dev/full", "full.pas", error);
    // The error_code overload turns a missing symlink or /dev/full into a skip rather than a
    // thrown exception; every write to /dev/full fails.
    if (error || !fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    const OrkRun result = run({"demo", "full.pas"});
    EXPECT_EQ(result.exitCode, kOrkExitCannotWrite);
    const std::vector<std::string> console = consoleLines(result.console);
    // Blank line, banner and flavour line, then the failure message where the blank and completion
    // lines would stand.
    ASSERT_EQ(console.size(), 4u) << result.console;
    EXPECT_EQ(console[3], "Problems Writing Output File .. ");
    EXPECT_EQ(result.console.find("Generation Complete"), std::string::npos);
}

// The mistakes a beginner makes that stop ork: the console's last line and
// the exit code as they always were, and on standard error the place (file,
// line, column), the line as read and a caret under the column.
TEST_F(OrkProgram, ScriptErrorsPointAtTheirPlace)
{
    const struct {
        const char* name;
        const char* script;
        const char* message;
        int exitCode;
        const char* places;
    } kCases[] = {
        {"a word where a command belongs", "E1 lpyr\r\nturn it\r\n", "unrecognized command t .. Aborting",
         kOrkExitUnrecognizedCommand, "bad.m3d:2:1: unrecognized command t .. Aborting\nturn it\n^\n"},
        {"a blank between E and its number", "E1 lpyr P\r\nE 2 P\r\n", "unrecognized command 2 .. Aborting",
         kOrkExitUnrecognizedCommand, "bad.m3d:2:3: unrecognized command 2 .. Aborting\nE 2 P\n  ^\n"},
        {"a comma behind an operand", "E1 lpyr rX 5, P\r\n", "unrecognized command , .. Aborting",
         kOrkExitUnrecognizedCommand,
         "bad.m3d:1:13: unrecognized command , .. Aborting\nE1 lpyr rX 5, P\n            ^\n"},
        // orn passes over a tab; ork stops at it.
        {"a tab", "E1 lpyr\r\n\tP\r\n", "unrecognized command \t .. Aborting", kOrkExitUnrecognizedCommand,
         "bad.m3d:2:1: unrecognized command \t .. Aborting\n\tP\n^\n"},
        {"blanks where commas belong", "E1 lpyr\r\nG 100 0 0\r\n", "Error - , expected", kOrkExitMissingCharacter,
         "bad.m3d:2:7: Error - , expected\nG 100 0 0\n      ^\n"},
        {"V without =", "V1:2\r\n", "Error - = expected", kOrkExitMissingCharacter,
         "bad.m3d:1:3: Error - = expected\nV1:2\n  ^\n"},
    };
    // Each place is "file:line:column: message", then the line as read, then a caret after column
    // minus one blanks: in "E1 lpyr rX 5, P" the comma is the thirteenth character, giving twelve
    // blanks.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        writeText("bad.m3d", c.script);
        const OrkRun result = run({"bad"});
        EXPECT_EQ(result.exitCode, c.exitCode);
        const std::vector<std::string> console = consoleLines(result.console);
        // Standard error gets the place, while the console still ends with the message on its
        // fourth line.
        ASSERT_EQ(console.size(), 4u) << result.console;
        EXPECT_EQ(console[3], c.message);
        EXPECT_EQ(result.places, c.places);
        EXPECT_EQ(result.warnings, "");
    }
}

TEST_F(OrkProgram, ScriptErrorsLeaveTheOlderProgram)
{
    const std::string older = "program older;\r\nbegin\r\nend.\r\n";
    const struct {
        const char* name;
        const char* script;
        const char* message;
        int exitCode;
        const char* lastLine;
    } kCases[] = {
        {"unrecognized command", "p\r\nE 1\r\np\r\n", "unrecognized command 1 .. Aborting", kOrkExitUnrecognizedCommand,
         "\tobj[0]^.paint;"},
        {"missing comma", ">3\r\nG1 2 3\r\n", "Error - , expected", kOrkExitMissingCharacter,
         "\tfor i0 := 1 to trunc( 3) do begin"},
        {"missing equals sign", "V1:2\r\n", "Error - = expected", kOrkExitMissingCharacter, "begin"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        writeText("bad.m3d", c.script);
        // The run without an older file comes first and each pass removes OrPas.pas, so neither
        // pass sees the other's output.
        for (const bool olderExists : {false, true}) {
            if (olderExists) writeText("OrPas.pas", older);
            const OrkRun result = run({"bad"});
            EXPECT_EQ(result.exitCode, c.exitCode);
            const std::vector<std::string> console = consoleLines(result.console);
            ASSERT_EQ(console.size(), 4u) << result.console;
            EXPECT_EQ(console[3], c.message);
            if (olderExists)
                EXPECT_EQ(readText("OrPas.pas"), older);
            else
                EXPECT_FALSE(fs::exists("OrPas.pas"));
            // With the older program present, it sits beside the failed script and the fixture's
            // demo.m3d; the partial text never reaches OrPas.pas under any name.
            EXPECT_EQ(namesHere(), olderExists ? Names({"OrPas.pas", "bad.m3d", "demo.m3d"})
                                               : Names({"bad.m3d", "demo.m3d"}))
                << "no temporary file is left";
            fs::remove("OrPas.pas");
        }
        // The generator itself stops where the script failed.
        GeneratorState state = makeGeneratorState(Flavour::Dos, "bad.m3d", "OrPas.pas", kDate);
        ScriptTextLines lines(c.script);
        std::ostringstream program;
        EXPECT_FALSE(generateProgram(state, lines, program).ok());
        EXPECT_TRUE(program.str().ends_with(std::string("\r\n") + c.lastLine + "\r\n"));
    }
}

TEST_F(OrkProgram, FailedWriteLeavesTheOlderProgram)
{
    const std::string older(100, 'x');
    writeText("OrPas.pas", older);
    // Declared outside the braces so the result outlives the limit's scope.
    OrkRun result;
    {
        // The program for kScript is some thousand bytes; the older one fits.
        orvex::test::FileSizeLimit limit(older.size() + 10);
        // The limit object lives only inside the braces, so whatever it sets holds for this run
        // and not for the reads that follow.
        result = run({"demo"});
    }
    EXPECT_EQ(result.exitCode, kOrkExitCannotWrite);
    const std::vector<std::string> console = consoleLines(result.console);
    ASSERT_EQ(console.size(), 4u) << result.console;
    EXPECT_EQ(console[3], "Problems Writing Output File .. ");
    EXPECT_EQ(readText("OrPas.pas"), older);
    EXPECT_EQ(namesHere(), Names({"OrPas.pas", "demo.m3d"})) << "no temporary file is left";
}

TEST_F(OrkProgram, ReplacingKeepsPermissionsAndLinks)
{
    writeText("OrPas.pas", "old");
    // An unusual mode, so a replacement made with default permissions would show.
    fs::permissions("OrPas.pas", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_directories("keep");
    writeText("keep/real.pas", "old");
    fs::create_symlink("keep/real.pas", "linked.pas");

    ASSERT_EQ(run({"demo"}).exitCode, kOrkExitOk);
    EXPECT_EQ(fs::status("OrPas.pas").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // "linked" completes to linked.pas, a link into keep: the link must stay a link and its target
    // take the new program.
    ASSERT_EQ(run({"demo", "linked"}).exitCode, kOrkExitOk);
    EXPECT_TRUE(fs::is_symlink("linked.pas"));
    EXPECT_EQ(readText("keep/real.pas"), expectedProgram(Flavour::Dos, "demo.m3d", "linked.pas"));
    // No extra file appears in either folder, so the program was written through the link, not
    // beside it.
    EXPECT_EQ(namesHere(), Names({"OrPas.pas", "demo.m3d", "keep", "linked.pas"}));
    EXPECT_EQ(namesIn("keep"), Names({"real.pas"}));
}

// A complete name, extension included, may be at most 255 characters: 251 plus ".pas" passes, 252
// plus ".pas" is refused, and so is a long name with its own extension.
TEST_F(OrkProgram, NamesLongerThanAStringAreRefused)
{
    const std::string longest(251, 'n');  // with ".pas", 255 characters
    const std::string tooLong(300, 'n');
    const struct {
        const char* name;
        Params params;
        std::string console;
        int exitCode;
    } kCases[] = {
        {"output name", {"demo", tooLong}, "Ork error - Can not write " + tooLong + ".pas\n", kOrkExitCannotWrite},
        {"output name too long once the extension is added",
         {"demo", longest + "n"},
         "Ork error - Can not write " + longest + "n.pas\n",
         kOrkExitCannotWrite},
        {"output name with its own extension",
         {"demo", tooLong + ".p"},
         "Ork error - Can not write " + tooLong + ".p\n",
         kOrkExitCannotWrite},
        {"script name", {tooLong}, "Ork error - Input file " + tooLong + ".m3d open error : 3\n",
         kOrkExitInputOpenError},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const OrkRun result = run(c.params);
        EXPECT_EQ(result.console, c.console);
        EXPECT_EQ(result.exitCode, c.exitCode);
        // Checked after each case, so no case leaves a file under a shortened name.
        EXPECT_EQ(namesHere(), Names({"demo.m3d"})) << "nothing is written under a cut name";
    }
    const OrkRun longestRun = run({"demo", longest});
    EXPECT_EQ(longestRun.exitCode, kOrkExitOk) << longestRun.console;
    EXPECT_EQ(readText(longest + ".pas"), expectedProgram(Flavour::Dos, "demo.m3d", longest + ".pas"));
}

// A console stream that takes nothing, as standard output on a full disk.
class FullStreamBuffer : public std::streambuf {
protected:
    // Both overrides refuse every character, so any write through an ostream over this buffer
    // fails and sets its badbit.
    int_type overflow(int_type) override { return traits_type::eof(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

// printRun reports an unwritable console on the errors stream; it turns a success into the
// cannot-write code but keeps every other exit code.
TEST(OrkConsole, UnwritableConsoleIsNoSuccess)
{
    const struct {
        const char* name;
        int runExitCode;
        int exitCode;
    } kCases[] = {
        {"a success nobody saw", kOrkExitOk, kOrkExitCannotWrite},
        {"a script error keeps its code", kOrkExitUnrecognizedCommand, kOrkExitUnrecognizedCommand},
        {"usage keeps its code", kOrkExitUsage, kOrkExitUsage},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        FullStreamBuffer full;
        std::ostream console(&full);
        std::ostringstream errors;
        // The third member, the warnings as WarningsGoToErrorsOnly shows, is empty here, so the
        // errors stream gets nothing but the console failure.
        EXPECT_EQ(printRun({"report\n", c.runExitCode, {}, {}}, console, errors), c.exitCode);
        EXPECT_EQ(errors.str(), "Ork error - Can not write standard output\n");
    }
    // With a working console the text passes through and the exit code is kept.
    std::ostringstream console;
    std::ostringstream errors;
    EXPECT_EQ(printRun({"report\n", kOrkExitOk, {}, {}}, console, errors), kOrkExitOk);
    EXPECT_EQ(console.str(), "report\n");
    EXPECT_EQ(errors.str(), "");
}

TEST(OrkConsole, WarningsGoToErrorsOnly)
{
    std::ostringstream console;
    std::ostringstream errors;
    // Warnings go only to the errors stream, never into the console text.
    EXPECT_EQ(printRun({"report\n", kOrkExitOk, "Warning - cut\n", {}}, console, errors), kOrkExitOk);
    EXPECT_EQ(console.str(), "report\n");
    EXPECT_EQ(errors.str(), "Warning - cut\n");
}

// The real program, for what only a process shows: its exit code and output.
TEST(OrkProcess, ExitCodesAndOutput)
{
    // No fixture here: the built program runs through the shell inside the temporary folder, with
    // standard output redirected to console.txt there.
    TempDir dir;
    writeText(dir.file("demo.m3d"), kScript);
    // "9" is no command, so this script stops on its first line.
    writeText(dir.file("bad.m3d"), "9\r\n");
    const struct {
        const char* arguments;
        int exitCode;
        const char* firstLines;
    } kCases[] = {
        {"", kOrkExitUsage, "\n       Ork V2.5"},
        {"demo /w+", kOrkExitOk, "\nOrk V2.5"},
        {"bad", kOrkExitUnrecognizedCommand, "\nOrk V2.5"},
        {"walk", kOrkExitInputOpenError, "Ork error - Input file walk.m3d open error : 2\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.arguments);
        // ORVEX_ORK_PROGRAM is a string literal pasted between the others; arguments stay unquoted
        // so the shell splits them.
        const std::string command =
            "cd '" + dir.path().string() + "' && '" ORVEX_ORK_PROGRAM "' " + c.arguments + " > console.txt";
        const int status = std::system(command.c_str());
        // std::system returns a wait status; WIFEXITED is false if the program died from a signal
        // rather than exiting.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.exitCode);
        // Usage starts with a blank line and the indented banner, a run with a blank line and the
        // plain banner, and an open error with the error itself.
        EXPECT_TRUE(readText(dir.file("console.txt")).starts_with(c.firstLines));
    }
    // The "demo /w+" case must actually have written its program into the folder.
    EXPECT_TRUE(readText(dir.file("OrPas.pas")).starts_with("(*****"));
}

TEST(OrkProcess, FullStandardOutputIsNoSuccess)
{
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    TempDir dir;
    writeText(dir.file("demo.m3d"), kScript);
    const std::string command =
        "cd '" + dir.path().string() + "' && '" ORVEX_ORK_PROGRAM "' demo > /dev/full 2> errors.txt";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), kOrkExitCannotWrite);
    // The note on the script's loop comes first.
    EXPECT_TRUE(readText(dir.file("errors.txt")).ends_with("\nOrk error - Can not write standard output\n"));
}

}  // namespace
}  // namespace orvex::translator
