// Tests of the shared command-line convention and of text-file reading, with
// a small tool that knows H (usage) and W (needs "+" or "-") and takes two names.
#include "cli/command_line.h"
#include "platform/dos/text_file.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace orvex::cli {
namespace {

// Folder of the option files that OptionFiles reads by name.
const std::string kFixtures = ORVEX_FIXTURES "/cli/options/";

// H always asks for usage; W needs an argument starting with '+' or '-'; other letters are logged,
// and x or X end with a parameter error; two names are allowed.
struct SampleTool {
    std::string log;  // what the handlers saw, in order
    CommandLineRules rules;

    SampleTool()
    {
        rules.options = {
            {'H', [](std::string_view) { return Verdict::usage(); }},
            {'W',
             [this](std::string_view argument) {
                 // An empty argument, as in "/W", is refused along with any other first character.
                 if (argument.empty() || (argument[0] != '+' && argument[0] != '-')) return Verdict::usage();
                 log += "W" + std::string(argument.substr(0, 1)) + " ";
                 return Verdict::accept();
             }},
        };
        // Gets the letter and the rest of the parameter; "/q1" logs "?q1", and letters other than
        // x and X are accepted, so unknown options are ignored.
        rules.unknownOption = [this](char letter, std::string_view argument) {
            log += std::string("?") + letter + std::string(argument) + " ";
            return letter == 'x' || letter == 'X' ? Verdict::usage("parameter error\n\n") : Verdict::accept();
        };
        // A third name makes the verdict ShowUsage, while fileNames still keeps the first two.
        rules.maxFileNames = 2;
    }
};

// Rows show that letters match regardless of case ("/w-" logs "W-"), that '-' works like '/', that
// a parameter starting with '/' and holding another '/' counts as a name while a dashed one stays
// an option, that a lone "/" is skipped, and that parsing stops at the first verdict, so names
// after it are not kept.
TEST(CommandLine, Convention)
{
    const struct {
        const char* name;
        std::vector<std::string> parameters;
        Verdict::Kind kind;
        std::vector<std::string> files;
        const char* log;
    } kCases[] = {
        {"no parameters", {}, Verdict::Kind::ShowUsage, {}, ""},
        {"options but no name", {"/W+"}, Verdict::Kind::ShowUsage, {}, "W+ "},
        {"one name", {"demo"}, Verdict::Kind::Accept, {"demo"}, ""},
        {"two names", {"in", "out"}, Verdict::Kind::Accept, {"in", "out"}, ""},
        {"a name too many", {"a", "b", "c"}, Verdict::Kind::ShowUsage, {"a", "b"}, ""},
        {"options anywhere", {"/w-", "in", "-W+", "out", "/q1"}, Verdict::Kind::Accept, {"in", "out"}, "W- W+ ?q1 "},
        {"small letter", {"/h", "in"}, Verdict::Kind::ShowUsage, {}, ""},
        {"dash for slash", {"in", "-H"}, Verdict::Kind::ShowUsage, {"in"}, ""},
        {"bad argument", {"/Wx", "in"}, Verdict::Kind::ShowUsage, {}, ""},
        {"left to right: usage before later names", {"/H", "a", "b", "c"}, Verdict::Kind::ShowUsage, {}, ""},
        {"lone slash has no letter", {"/", "in"}, Verdict::Kind::Accept, {"in"}, ""},
        {"absolute path is a name", {"/home/user/demo.m3d"}, Verdict::Kind::Accept, {"/home/user/demo.m3d"}, ""},
        {"slash option with argument", {"/X/"}, Verdict::Kind::Accept, {"/X/"}, ""},
        {"dash with slashes stays an option", {"-q/a/b", "in"}, Verdict::Kind::Accept, {"in"}, "?q/a/b "},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // A fresh tool per case keeps each log empty at the start.
        SampleTool tool;
        const CommandLine result = parseCommandLine(c.parameters, tool.rules);
        EXPECT_EQ(result.verdict.kind, c.kind);
        EXPECT_EQ(result.fileNames, c.files);
        EXPECT_EQ(tool.log, c.log);
    }
}

// --help and --version answer with the usage text and success, as Linux
// programs do; the usage behaviour the tools are known by stays.
TEST(CommandLine, HelpRequests)
{
    // --help and --version are recognised anywhere, unless an earlier parameter already ended the
    // parse; "-help" and "--HELP" are one-letter options ('h' and '-') with the rest as argument,
    // and the '-' option is accepted as unknown.
    const struct {
        const char* name;
        std::vector<std::string> parameters;
        Verdict::Kind kind;
        int exitCode;
    } kCases[] = {
        {"--help", {"--help"}, Verdict::Kind::ShowUsage, kHelpExitCode},
        {"--version after a name", {"demo", "--version"}, Verdict::Kind::ShowUsage, kHelpExitCode},
        {"/H stays a usage error", {"/H"}, Verdict::Kind::ShowUsage, kUsageExitCode},
        {"-help is the option H", {"-help", "demo"}, Verdict::Kind::ShowUsage, kUsageExitCode},
        {"an error before --help wins", {"/x", "--help"}, Verdict::Kind::ShowUsage, kUsageExitCode},
        {"--HELP is an option of letter -", {"--HELP", "demo"}, Verdict::Kind::Accept, kUsageExitCode},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        SampleTool tool;
        const CommandLine result = parseCommandLine(c.parameters, tool.rules);
        EXPECT_EQ(result.verdict.kind, c.kind);
        EXPECT_EQ(result.verdict.exitCode, c.exitCode);
        // A help answer carries no message of its own, so only the usage text is printed.
        EXPECT_TRUE(result.verdict.message.empty() || c.exitCode != kHelpExitCode);
    }
}

TEST(CommandLine, UnknownOptionsAreToldAsWritten)
{
    test::TempDir dir;
    // The file's lines are "/W+", "-que" and "/H"; the "/H" line ends the parse before any more is
    // read.
    test::writeBytes(dir.file("opts"), {'/', 'W', '+', '\n', '-', 'q', 'u', 'e', '\n', '/', 'H', '\n'});
    SampleTool tool;
    std::vector<std::string> told;
    // Called with the whole parameter as typed, in addition to unknownOption, which gets it split
    // into letter and argument.
    tool.rules.onUnknownOption = [&told](std::string_view option) { told.emplace_back(option); };
    const std::vector<std::string> parameters{"--hlep", "in", "@" + dir.file("opts")};
    parseCommandLine(parameters, tool.rules);
    EXPECT_EQ(told, (std::vector<std::string>{"--hlep", "-que"}));
    // Options of known letters that their handlers refuse are told as
    // written too, from the command line and from option files alike.
    std::vector<std::string> refused;
    tool.rules.onRefusedOption = [&refused](std::string_view option) { refused.emplace_back(option); };
    test::writeBytes(dir.file("bad"), {'-', 'w', 'x', '\n'});
    // "-wx" reaches the W handler through the small letter and is refused because 'x' is neither
    // '+' nor '-'.
    parseCommandLine(std::vector<std::string>{"/W+", "in", "@" + dir.file("bad")}, tool.rules);
    // A bare "/W" is refused for its empty argument.
    parseCommandLine(std::vector<std::string>{"/W", "in"}, tool.rules);
    EXPECT_EQ(refused, (std::vector<std::string>{"-wx", "/W"}));
    EXPECT_EQ(unknownOptionLine("orn", "--hlep"), "orn: unknown option --hlep\n");
    // Control characters in the option are written as escapes such as \x1b, and the optional last
    // text follows after a space.
    EXPECT_EQ(unknownOptionLine("ork", "/q\x1b", "is ignored"), "ork: unknown option /q\\x1b is ignored\n");
}

// The default extension goes to a name whose last component has no dot; a
// dot in a folder's name, or the "." of the current folder, does not count.
TEST(CommandLine, DefaultExtension)
{
    const struct {
        const char* name;
        const char* given;
        const char* completed;
    } kCases[] = {
        {"bare name", "octa", "octa.m3d"},
        {"current folder", "./octa", "./octa.m3d"},
        {"parent folder", "../octa", "../octa.m3d"},
        {"dotted folder", "v1.2/octa", "v1.2/octa.m3d"},
        {"dotted DOS folder", "v1.2\\octa", "v1.2\\octa.m3d"},
        {"own extension kept", "octa.txt", "octa.txt"},
        {"own extension behind a folder", "./octa.x", "./octa.x"},
        {"trailing dot kept", "octa.", "octa."},
        {"hidden file keeps its name", ".octa", ".octa"},
        {"folder only", "scripts/", "scripts/.m3d"},
    };
    // The last case gets ".m3d" after the slash because its last component is empty and so holds
    // no dot; a backslash ends a component too.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(withDefaultExtension(c.given, "m3d"), c.completed);
    }
}

// The reason is the system's, asked again: the DOS code alone cannot tell a
// missing file from a folder.
TEST(CommandLine, CannotOpenNamesTheSystemsReason)
{
    test::TempDir dir;
    // The folder's name carries the extension, so only the system can tell that it is not a file.
    std::filesystem::create_directory(dir.file("folder.m3d"));
    // A plain file used as a folder makes "plain/a.m3d" fail with "Not a directory".
    test::writeBytes(dir.file("plain"), {'x'});
    const struct {
        const char* name;
        std::string file;
        std::string line;
    } kCases[] = {
        {"missing file", dir.file("none.m3d"), "orn: cannot open '" + dir.file("none.m3d") + "': No such file or directory\n"},
        {"folder", dir.file("folder.m3d"), "orn: cannot open '" + dir.file("folder.m3d") + "': Is a directory\n"},
        {"file used as a folder", dir.file("plain/a.m3d"),
         "orn: cannot open '" + dir.file("plain/a.m3d") + "': Not a directory\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Each case passes the same code 2, yet the lines differ, so the reason comes from asking
        // about the name again, not from the code.
        EXPECT_EQ(cannotOpenLine("orn", c.file, 2), c.line);
    }
}

TEST(CommandLine, UnreadableOptionFilesAreToldWithTheirCode)
{
    test::TempDir dir;
    std::filesystem::create_directory(dir.file("folder"));
    SampleTool tool;
    std::vector<std::string> told;
    // Gets the file's name and the code the read gave; the parse then ends with ShowUsage.
    tool.rules.onUnreadableOptionFile = [&told](const std::string& name, int result) {
        told.push_back(name + " " + std::to_string(result));
    };
    EXPECT_EQ(parseCommandLine(std::vector<std::string>{"in", "@" + dir.file("none")}, tool.rules).verdict.kind,
              Verdict::Kind::ShowUsage);
    EXPECT_EQ(parseCommandLine(std::vector<std::string>{"@" + dir.file("folder"), "in"}, tool.rules).verdict.kind,
              Verdict::Kind::ShowUsage);
    ASSERT_EQ(told.size(), 2U);
    // A missing option file gives 2, the DOS code for a file not found.
    EXPECT_EQ(told[0], dir.file("none") + " 2");
    // rfind with position 0 tests for a prefix only, leaving the folder's code unchecked.
    EXPECT_EQ(told[1].rfind(dir.file("folder") + " ", 0), 0U);
    // Although code 5 is given, the line still names the folder as a directory.
    EXPECT_EQ(cannotOpenLine("orx", dir.file("folder"), 5),
              "orx: cannot open '" + dir.file("folder") + "': Is a directory\n");
}

// Lines of an option file reach the option handlers even when they look like names; a missing or
// unreadable file ends in ShowUsage with no message.
TEST(CommandLine, OptionFiles)
{
    const struct {
        const char* name;
        std::vector<std::string> parameters;
        Verdict::Kind kind;
        const char* message;
        const char* log;
    } kCases[] = {
        {"usage option in a file", {"@" + kFixtures + "help.opt", "in"}, Verdict::Kind::ShowUsage, "", ""},
        {"CR LF line with a bad letter",
         {"in", "@" + kFixtures + "bad_crlf.opt"},
         Verdict::Kind::ShowUsage,
         "parameter error\n\n",
         "?x "},
        {"empty and short lines do nothing",
         {"@" + kFixtures + "harmless.opt", "in"},
         Verdict::Kind::Accept,
         "",
         "?Q "},
        {"a name in a file is an option",
         {"@" + kFixtures + "filename.opt", "in"},
         Verdict::Kind::Accept,
         "",
         "?emo.m3d "},
        {"the first verdict ends the file",
         {"@" + kFixtures + "stops_at_error.opt", "in"},
         Verdict::Kind::ShowUsage,
         "parameter error\n\n",
         "?Q ?x "},
        {"missing option file", {"@" + kFixtures + "none.opt", "in"}, Verdict::Kind::ShowUsage, "", ""},
        {"option file that is a directory", {"@" + kFixtures, "in"}, Verdict::Kind::ShowUsage, "", ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        SampleTool tool;
        const CommandLine result = parseCommandLine(c.parameters, tool.rules);
        EXPECT_EQ(result.verdict.kind, c.kind);
        EXPECT_EQ(result.verdict.message, c.message);
        EXPECT_EQ(tool.log, c.log);
    }
}

// Each line of an option file is handled as it is read: the first that ends
// the tool ends the reading too, so an option file without an end (here one
// of random bytes) still ends the command line.
TEST(CommandLine, OptionFileReadUntilItsFirstVerdict)
{
    // Only unknownOption is set, so every letter read from the file is unknown and ends in a
    // parameter error.
    CommandLineRules rules;
    rules.unknownOption = [](char, std::string_view) { return Verdict::usage("parameter error\n\n"); };
    // The random stream has no end; the test ends only because the parse stops at the first line
    // giving a verdict.
    const std::vector<std::string> parameters{"@/dev/urandom", "in"};
    const CommandLine result = parseCommandLine(parameters, rules);
    EXPECT_EQ(result.verdict.kind, Verdict::Kind::ShowUsage);
    EXPECT_EQ(result.verdict.message, "parameter error\n\n");
    // "in" comes after the option file and is never reached.
    EXPECT_TRUE(result.fileNames.empty());
}

TEST(CommandLine, FileNameCheckAndStop)
{
    SampleTool tool;
    // The index counts from 0, so "in.txt" passes and only the second name, "out.x", is checked.
    tool.rules.fileName = [](std::string_view name, int index) {
        return index == 1 && name.find('.') != std::string_view::npos ? Verdict::stop("no extension\n", 40)
                                                                      : Verdict::accept();
    };
    const std::vector<std::string> parameters{"in.txt", "out.x"};
    const CommandLine result = parseCommandLine(parameters, tool.rules);
    EXPECT_EQ(result.verdict.kind, Verdict::Kind::Stop);
    EXPECT_EQ(result.verdict.exitCode, 40);
    // A stop verdict prints its message alone; a usage verdict prints its message followed by the
    // usage text.
    EXPECT_EQ(outputFor(result.verdict, "USAGE\n"), "no extension\n");
    EXPECT_EQ(outputFor(Verdict::usage("error\n\n"), "USAGE\n"), "error\n\nUSAGE\n");
}

TEST(TextLines, EndsCutsAndLimits)
{
    test::TempDir dir;
    const std::string longLine(300, 'a');
    test::writeBytes(dir.file("s.txt"), [&] {
        // The lines end with both CR LF and LF, include an empty line and a 300-character line,
        // and the last has no line end.
        const std::string text = "one\r\ntwo\n\n" + longLine + "\r\n" + std::string(255, 'b') + "\r\nlast";
        return std::vector<unsigned char>(text.begin(), text.end());
    }());
    const dos::TextLines all = dos::readTextLines(dir.file("s.txt"), 100);
    ASSERT_EQ(all.result, 0);
    // Lines longer than 255 characters are cut to 255; the empty line and the unended last line
    // are kept.
    const std::vector<std::string> expected{"one", "two", "", std::string(255, 'a'), std::string(255, 'b'), "last"};
    EXPECT_EQ(all.lines, expected);

    // The second argument limits how many lines are read.
    const dos::TextLines firstTwo = dos::readTextLines(dir.file("s.txt"), 2);
    EXPECT_EQ(firstTwo.lines, (std::vector<std::string>{"one", "two"}));

    // The codes follow DOS: 2 for a missing file, 3 for a missing path.
    EXPECT_EQ(dos::readTextLines(dir.file("missing.txt"), 100).result, 2);
    EXPECT_EQ(dos::readTextLines(dir.file("nodir/missing.txt"), 100).result, 3);
}

TEST(TextLines, NameFoundRegardlessOfCase)
{
    test::TempDir dir;
    test::writeBytes(dir.file("Demo.M3D"), {'P', '\n'});
    // The file was written as "Demo.M3D", so the name is matched regardless of case.
    const dos::TextLines text = dos::readTextLines(dir.file("demo.m3d"), 100);
    EXPECT_EQ(text.result, 0);
    EXPECT_EQ(text.lines, (std::vector<std::string>{"P"}));
}

}  // namespace
}  // namespace orvex::cli
