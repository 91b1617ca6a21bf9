// The orx program run as users run it: golden cases, options, option files,
// and the shipped sample sources compiled and loaded back.
#include "large_source.h"
#include "object_bytes.h"
#include "orx_runner.h"
#include "support/file_size_limit.h"
#include "support/files.h"
#include "support/temp_dir.h"

#include "orvex/rt_obj.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace orvex::objc {
namespace {

namespace fs = std::filesystem;
using orvex::test::readText;
using Names = std::set<std::string>;

// Reads the whole file, then splits it at each '\n' with std::getline. A last line without a line
// end is still returned, and a '\r' before the '\n' stays on the line.
std::vector<std::string> linesOf(const fs::path& path)
{
    std::vector<std::string> lines;
    std::istringstream text(readText(path));
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
}

using orvex::test::writeText;

// Gives the names in the directory as a sorted set, so tests can compare a directory's contents
// exactly with operator==.
Names filesIn(const fs::path& directory) { return orvex::test::namesIn(directory); }

// Each case directory holds the inputs, "args" (one parameter a line),
// "expected_output", "exit_code", "produced" (the names the run adds) and
// optionally "expected/" with files the run must write exactly so.
TEST(Orx, GoldenCases)
{
    // These names describe a case rather than feed the run, so they are never copied into the work
    // directory. An input file cannot bear one of these names.
    const Names kCaseFiles = {"args", "expected_output", "exit_code", "produced", "expected"};
    int cases = 0;
    // Every entry of the fixture directory is taken as one case directory, whatever its name.
    for (const auto& entry : fs::directory_iterator(ORX_FIXTURES)) {
        const fs::path dir = entry.path();
        SCOPED_TRACE(dir.filename().string());
        ++cases;
        // Each case runs in its own fresh directory, so files one case writes cannot satisfy or
        // disturb the next.
        orvex::test::TempDir work;
        Names inputs;
        for (const auto& file : fs::directory_iterator(dir)) {
            const std::string name = file.path().filename().string();
            if (kCaseFiles.count(name)) continue;
            fs::copy_file(file.path(), work.path() / name);
            inputs.insert(name);
        }
        // Each line of "args" becomes one parameter, in order.
        const auto run = test::runOrxIn(work.path(), linesOf(dir / "args"));
        EXPECT_EQ(run.output, readText(dir / "expected_output"));
        // std::stoi skips leading blanks and stops at the first non-digit, so the file may end
        // with a line end.
        EXPECT_EQ(run.exitCode, std::stoi(readText(dir / "exit_code")));

        // The expected contents are the copied inputs plus the names in "produced". For example,
        // {square.3dd} with produced SQUARE.3d2 and TWO.3ds gives three names. The exact
        // comparison makes any extra file fail the case.
        Names expected = inputs;
        for (const std::string& name : linesOf(dir / "produced")) expected.insert(name);
        EXPECT_EQ(filesIn(work.path()), expected);
        // Only cases with an "expected/" folder compare contents. Each file in it must match the
        // file of the same name in the work directory, compared as text.
        if (fs::exists(dir / "expected")) {
            for (const auto& file : fs::directory_iterator(dir / "expected"))
                EXPECT_EQ(readText(work.path() / file.path().filename()), readText(file.path()))
                    << file.path().filename();
        }
    }
    // Without this, an empty or wrongly set fixture directory would pass without running anything.
    EXPECT_GT(cases, 0) << "no golden case found";
}

TEST(Orx, WorkedExampleFilesByteForByte)
{
    orvex::test::TempDir work;
    // One source, square.3dd, yields two object files. Their names are upper case, SQUARE.3d2 and
    // TWO.3ds, and each must match its reference bytes exactly.
    fs::copy_file(fs::path(ORX_FIXTURES) / "worked_example" / "square.3dd", work.path() / "square.3dd");
    ASSERT_EQ(test::runOrxIn(work.path(), {"square"}).exitCode, 0);
    EXPECT_EQ(orvex::test::readBytes(work.file("SQUARE.3d2")), test::squareFile());
    EXPECT_EQ(orvex::test::readBytes(work.file("TWO.3ds")), test::twoFile());
}

// Every line, the last one too, ends in CR LF, as in the shipped sources.
std::string squareText()
{
    std::string text;
    for (const std::string& line : test::squareSource()) text += line + "\r\n";
    return text;
}

TEST(Orx, Options)
{
    // kBoth is what a generating run of square writes into the directory.
    const Names kBoth = {"SQUARE.3d2", "TWO.3ds"};
    const struct {
        const char* name;
        std::vector<std::string> args;
        const char* optionFile;  // written as "opts" when given
        int exitCode;
        Names produced;
    } kCases[] = {
        {"plain run", {"square"}, nullptr, 0, kBoth},
        {"options after the name, either case",
         {"square", "/ep+", "-Dw-", "/so+", "/GD+", "/ms-", "/ol-"},
         nullptr,
         0,
         kBoth},
        {"switch without + or -", {"/EPX", "square"}, nullptr, 1, {}},
        {"switch cut short", {"square", "/EP"}, nullptr, 1, {}},
        {"wrong second letter", {"/EX+", "square"}, nullptr, 1, {}},
        {"letter alone", {"/E", "square"}, nullptr, 1, {}},
        {"unknown letter", {"/X", "square"}, nullptr, 1, {}},
        {"SP generates nothing", {"/SP", "square"}, nullptr, 0, {}},
        {"OB after SP generates again", {"/SP", "square", "/ob"}, nullptr, 0, kBoth},
        {"SP after OB wins", {"/OB", "/SP", "square"}, nullptr, 0, {}},
        {"output name without a dot", {"square", "out"}, nullptr, 0, kBoth},
        {"output name with a dot", {"square", "out.pas"}, nullptr, 40, {}},
        {"third file name", {"square", "out", "more"}, nullptr, 1, {}},
        {"option file", {"@opts", "square"}, "-SP\n\nx\n", 0, {}},
        {"bad option in an option file", {"@opts", "square"}, "-EPX\n", 1, {}},
        {"option file missing", {"@nothere", "square"}, nullptr, 1, {}},
        {"name as a line of an option file", {"@opts", "square"}, "square\n", 1, {}},
        {"input missing", {"absent"}, nullptr, 2, {}},
    };
    // Each case starts from square.3dd, plus "opts" when the case gives an option file. A refused
    // run must leave only those files. For example, "output name with a dot" ends with 40 and
    // writes nothing.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        orvex::test::TempDir work;
        writeText(work.path() / "square.3dd", squareText());
        Names expected = {"square.3dd"};
        if (c.optionFile) {
            writeText(work.path() / "opts", c.optionFile);
            expected.insert("opts");
        }
        const auto run = test::runOrxIn(work.path(), c.args);
        // The run's output is printed on failure, to show why the code differs.
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        expected.insert(c.produced.begin(), c.produced.end());
        EXPECT_EQ(filesIn(work.path()), expected);
    }
}

// Standard output and exit codes are those of the table above; standard
// error says what was wrong, in the words of the option or of the system.
TEST(Orx, RefusedOptionsAndUnopenedFilesAreNamedOnStandardError)
{
    // One directory serves every case: the valid source, an option file with a bad switch, and a
    // folder named like a source.
    orvex::test::TempDir work;
    writeText(work.path() / "square.3dd", squareText());
    writeText(work.path() / "opts", "-DWx\n");
    fs::create_directory(work.path() / "folder.3dd");
    // The usage text is taken from a run without parameters. Every refused option below must print
    // exactly this on standard output, /H included, whose standard error stays empty.
    const std::string usage = test::runOrxIn(work.path(), {}).output;
    const struct {
        const char* name;
        std::vector<std::string> args;
        const char* errors;
        int exitCode;
    } kCases[] = {
        {"unknown letter", {"/X", "square"}, "orx: unknown option /X\n", 1},
        {"wrong second letter, as written", {"square", "-ex+"}, "orx: unknown option -ex+\n", 1},
        {"letter alone", {"/E", "square"}, "orx: unknown option /E\n", 1},
        {"switch without + or -", {"/EPX", "square"}, "orx: option /EPX takes + or - after EP\n", 1},
        {"switch cut short", {"square", "/so"}, "orx: option /so takes + or - after SO\n", 1},
        {"bad switch in an option file", {"@opts", "square"}, "orx: option -DWx takes + or - after DW\n", 1},
        {"an option file that is not there", {"square", "@nothere"},
         "orx: cannot open 'nothere': No such file or directory\n", 1},
        {"/H asks for the usage text", {"/H"}, "", 1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const auto run = test::runOrxIn(work.path(), c.args);
        EXPECT_EQ(run.output, usage);
        EXPECT_EQ(run.errors, c.errors);
        EXPECT_EQ(run.exitCode, c.exitCode);
    }

    const struct {
        const char* name;
        const char* input;
        const char* errors;
    } kInputs[] = {
        {"missing source", "absent", "orx: cannot open 'absent.3dd': No such file or directory\n"},
        {"a folder named like the source", "folder", "orx: cannot open 'folder.3dd': Is a directory\n"},
    };
    // An input that cannot be opened gives a message on standard output and the system's reason on
    // standard error. Both runs end with 2.
    for (const auto& c : kInputs) {
        SCOPED_TRACE(c.name);
        const auto run = test::runOrxIn(work.path(), {c.input});
        EXPECT_NE(run.output.find(std::string(c.input) + ".3dd Could not be opened, Aborting"), std::string::npos);
        EXPECT_EQ(run.errors, c.errors);
        EXPECT_EQ(run.exitCode, 2);
    }

    // An object file whose name a folder holds cannot be written: the
    // generator's message on standard output, the system's reason on
    // standard error.
    fs::create_directory(work.path() / "TWO.3ds");
    // Every refused run above wrote nothing, so this is the first run that generates. Its second
    // object file, TWO.3ds, meets the folder.
    const auto blocked = test::runOrxIn(work.path(), {"square"});
    EXPECT_NE(blocked.output.find("OBJECT Error : complex object file could not be "), std::string::npos);
    EXPECT_EQ(blocked.errors, "orx: cannot write 'TWO.3ds': Is a directory\n");
    // 254 is the same code a refused object gives, as in the GAP test below.
    EXPECT_EQ(blocked.exitCode, 254);
}

TEST(Orx, EchoFromOptionFileEqualsEchoFromCommandLine)
{
    orvex::test::TempDir work;
    writeText(work.path() / "square.3dd", squareText());
    // The option file line ends in CR LF. It must still act exactly like /EP+ given on the command
    // line.
    writeText(work.path() / "opts", "-EP+\r\n");
    const auto fromCommandLine = test::runOrxIn(work.path(), {"/EP+", "square"});
    // An @file may also follow the source name.
    const auto fromFile = test::runOrxIn(work.path(), {"square", "@opts"});
    // /EP- comes after @opts and switches echo off again, so the later option wins.
    const auto quiet = test::runOrxIn(work.path(), {"square", "@opts", "/EP-"});
    EXPECT_EQ(fromCommandLine.exitCode, 0);
    EXPECT_NE(fromCommandLine.output.find("Starting first pass to build symbol table\n"), std::string::npos);
    EXPECT_EQ(fromFile.output, fromCommandLine.output);
    EXPECT_EQ(quiet.output.find("Starting first pass"), std::string::npos);
}

TEST(Orx, OlSwitchAddsOneEmptyLineAtTheEnd)
{
    orvex::test::TempDir work;
    writeText(work.path() / "square.3dd", squareText());
    const std::string plain = test::runOrxIn(work.path(), {"square"}).output;
    const std::string withOl = test::runOrxIn(work.path(), {"square", "/OL+"}).output;
    // The two outputs differ only by one "\n" at the very end.
    EXPECT_EQ(withOl, plain + "\n");
}

TEST(Orx, DefaultExtensionOnlyForNamesWithoutDot)
{
    orvex::test::TempDir work;
    // The two sources name different objects, so the files written show which source each run
    // read.
    writeText(work.path() / "cube.3dd", "SIMPLEOBJECT FROMDDD POINT 1 0 0 0 LINE 1 1\n");
    writeText(work.path() / "cube.src", "SIMPLEOBJECT FROMSRC POINT 1 0 0 0 LINE 1 1\n");
    EXPECT_EQ(test::runOrxIn(work.path(), {"cube"}).exitCode, 0);
    EXPECT_EQ(test::runOrxIn(work.path(), {"cube.src"}).exitCode, 0);
    // "cube" takes the default .3dd and so reads cube.3dd. "cube.src" has a dot and is read as
    // given. Each object file takes its object's name, in the case written in the source.
    EXPECT_EQ(filesIn(work.path()), (Names{"cube.3dd", "cube.src", "FROMDDD.3d2", "FROMSRC.3d2"}));
}

TEST(Orx, ObjectNamesNeverLeaveTheCurrentDirectory)
{
    orvex::test::TempDir outer;
    // The work directory sits inside outer, so a file written through "../" would show up in
    // outer.
    fs::create_directory(outer.path() / "work");
    const fs::path work = outer.path() / "work";
    writeText(work / "escape.3dd", "SIMPLEOBJECT ../OUT POINT 1 0 0 0 LINE 1 1\n");
    const auto run = test::runOrxIn(work, {"escape"});
    // The name is refused with 255 before anything is written, so neither directory gains a file.
    EXPECT_EQ(run.exitCode, 255);
    EXPECT_NE(run.output.find("Message received - Object name ../OUT may not hold / or \\ nor be . or .., Aborting"),
              std::string::npos);
    EXPECT_EQ(filesIn(outer.path()), (Names{"work"}));
    EXPECT_EQ(filesIn(work), (Names{"escape.3dd"}));
}

TEST(Orx, RefusedObjectLeavesNoFileAndEndsWith254)
{
    orvex::test::TempDir work;
    // GAP declares two points, so POINT 3 is out of range. The object is refused as a whole and no
    // .3d2 file is written.
    writeText(work.path() / "gap.3dd", "SIMPLEOBJECT GAP POINT 1 0 0 0 POINT 3 0 0 0 LINE 1 2\n");
    const auto run = test::runOrxIn(work.path(), {"gap"});
    EXPECT_EQ(run.exitCode, 254);
    EXPECT_NE(run.output.find("\nOBJECT Error : POINT 3 of GAP is outside 1..2\n"), std::string::npos);
    EXPECT_EQ(filesIn(work.path()), (Names{"gap.3dd"}));
}

TEST(Orx, ShippedSamplesCompileAndLoad)
{
    int sources = 0;
    // Every .3dd in the shipped examples is compiled, by its full path, from an empty directory.
    // All object files must therefore land in the current directory, not beside the source.
    for (const auto& entry : fs::directory_iterator(ORX_EXAMPLES)) {
        if (entry.path().extension() != ".3dd") continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++sources;
        orvex::test::TempDir work;
        // The absolute path is passed as the single parameter.
        const auto run = test::runOrxIn(work.path(), {entry.path().string()});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const Names written = filesIn(work.path());
        EXPECT_FALSE(written.empty());
        for (const std::string& name : written) {
            SCOPED_TRACE(name);
            const std::string extension = fs::path(name).extension().string();
            // Each written file is loaded back with the runtime classes and must load with kIoOk.
            // A simple object must have lines, and a complex one more than one child.
            if (extension == ".3d2") {
                obj3d object(work.file(name), point3d{}, 15);
                EXPECT_EQ(object.load(), dos::kIoOk);
                EXPECT_GT(object.lineCount(), 0);
            } else {
                // Any file other than .3d2 or .3ds stops this source's check.
                ASSERT_EQ(extension, ".3ds");
                complexObj object(work.file(name), 15);
                EXPECT_EQ(object.load(), dos::kIoOk);
                EXPECT_GT(object.childCount(), 1);
            }
        }
    }
    // This fails if the examples directory holds no source at all.
    EXPECT_GT(sources, 0);
}

// Sources no one writes on purpose still end with a message and a defined code.
TEST(Orx, HostileSourcesEndWithADefinedCode)
{
    // The trailing '+' continues the statement on the next line. With 50,000 further lone '+'
    // lines, the whole chain is one SIMPLEOBJECT statement, and it must still compile to one file.
    std::string chain = "SIMPLEOBJECT CHAIN +\n";
    for (int i = 0; i < 50000; ++i) chain += "+\n";
    chain += "POINT 1 0 0 0 LINE 1 1\n";
    std::string many;
    // This makes objects O1 to O3000, one per line, each expected to give its own file.
    for (int i = 1; i <= 3000; ++i) many += "SIMPLEOBJECT O" + std::to_string(i) + " POINT 1 0 0 0 LINE 1 1\n";
    // Lines are cut at 255 characters: the NOGEN behind the cut is never read.
    const std::string first = "SIMPLEOBJECT LONG POINT 1 0 0 0 LINE 1 1";
    // first is 40 characters long, so 215 spaces make it exactly 255. " NOGEN" then starts at
    // column 256, is cut off, and the object is still generated.
    const std::string cutNogen = first + std::string(255 - first.size(), ' ') + " NOGEN\n";
    // This is one line with a name a million characters long. The run must refuse it with 255 and
    // report the caret just behind the cut.
    const std::string enormous = "SIMPLEOBJECT " + std::string(1000000, 'B') + "\n";
    // sizeof minus one keeps the embedded NUL but drops the terminating one when the array becomes
    // a std::string.
    constexpr char kGarbage[] = "\x00\xff\xfe\x01 junk\x1a\n\x80\x81\n";
    // Control characters are shown escaped, other bytes as they are; the caret
    // stands behind the word in the escaped line.
    const std::string garbageReport = "Message received - \\x00\xff\xfe\\x01 is not a valid command\n"
                                      "\\x00\xff\xfe\\x01 junk\\x1a\n" +
                                      std::string(4 * 2 + 2, ' ') + "^\n";
    // The 255 spaces put the caret in column 256, the first column that was not read.
    const std::string caretBehindTheCut = "\n" + std::string(255, ' ') + "^\n";

    const struct {
        const char* name;
        std::string source;
        int exitCode;
        std::string outputPart;
        // This counts object files only. The check below adds one for hostile.3dd itself.
        std::size_t filesWritten;
    } kCases[] = {
        {"binary garbage", std::string(kGarbage, sizeof kGarbage - 1), 100, garbageReport, 0},
        {"last line a + without a line end", "SIMPLEOBJECT A POINT 1 0 0 0 LINE 1 1\nPROCEDURE P +", 100,
         "ORX ERROR detected at line - 2\nMessage received - EOF reached - probably some parameter missing\n", 0},
        {"50,000 continuation lines of a lone +", chain, 0, "Code Generator Processing Start\n", 1},
        {"3,000 objects", many, 0, "Code Generator Processing Start\n", 3000},
        {"words behind column 255", cutNogen, 0, "Code Generator Processing Start\n", 1},
        {"a line of a million characters", enormous, 255, caretBehindTheCut, 0},
        {"a number beyond every range", "SIMPLEOBJECT A POINT 1 1e4000 0 0 LINE 1 1\n", 255,
         "Message received - 3D point X value expected, Aborting\n", 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        orvex::test::TempDir work;
        writeText(work.path() / "hostile.3dd", c.source);
        const auto run = test::runOrxIn(work.path(), {"hostile"});
        EXPECT_EQ(run.exitCode, c.exitCode);
        // Some cases print very long output, so only its first 2000 characters are shown on
        // failure.
        EXPECT_NE(run.output.find(c.outputPart), std::string::npos) << run.output.substr(0, 2000);
        // The file count alone is compared, which works even for the 3,000 generated names.
        EXPECT_EQ(filesIn(work.path()).size(), c.filesWritten + 1);
    }
}

// Lines are cut at 255 characters as ever, but never without a word: one
// warning per cut line on standard error, however often the line is read.
TEST(Orx, CutLinesAreReportedOnceOnStandardError)
{
    const std::string object = "SIMPLEOBJECT A POINT 1 0 0 0 LINE 1 1";
    const std::string exactly255 = object + std::string(255 - object.size(), ' ');
    const std::string warningLine3 =
        "Warning - line 3 of cut.3dd is longer than 255 characters; the rest of it is not read\n";
    // In the CR LF case nothing is reported, so the line end does not count toward the 255. Every
    // case must still exit with 0.
    const struct {
        const char* name;
        std::string source;
        std::string optionFile;  // "" for none
        std::string errors;
    } kCases[] = {
        {"a line of 256 characters", "* one\n\n" + exactly255 + "X\n", "", warningLine3},
        {"a line of 255 characters and CR LF", "* one\n\n" + exactly255 + "\r\n", "", ""},
        {"a long last line without a line end", "* one\n\n" + exactly255 + " NOGEN", "", warningLine3},
        {"a long comment while a + seeks its line", "SIMPLEOBJECT A +\n\n* " + std::string(300, 'c') + "\nPOINT 1 0 0 0 LINE 1 1\n",
         "", warningLine3},
        {"a long option-file line", object + "\n", "-EP+\n-PO" + std::string(300, 'p') + "\n",
         "Warning - line 2 of opts is longer than 255 characters; the rest of it is not read\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        orvex::test::TempDir work;
        writeText(work.path() / "cut.3dd", c.source);
        std::vector<std::string> args{"cut"};
        if (!c.optionFile.empty()) {
            writeText(work.path() / "opts", c.optionFile);
            args.push_back("@opts");
        }
        // The option file, when there is one, is given after the source name.
        const auto run = test::runOrxIn(work.path(), args);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        // Standard error must hold exactly one warning, or none, even where the source is read
        // more than once.
        EXPECT_EQ(run.errors, c.errors);
    }
}

/// Runs orx in directory with standard output on /dev/full; what it writes
/// on standard error goes to errorsFile.
int runOrxOnFullDevice(const fs::path& directory, const std::vector<std::string>& parameters,
                       const std::string& errorsFile)
{
    // The child moves into the directory, then writes standard output to /dev/full, where every
    // write fails for lack of space. Standard error goes to errorsFile, created or emptied with
    // mode 0600.
    const pid_t pid = fork();
    if (pid == 0) {
        // The codes 126 (setup failed) and 127 (execv returned) cannot be confused with orx's own
        // codes checked by the callers.
        if (chdir(directory.c_str()) != 0) _exit(126);
        const int full = open("/dev/full", O_WRONLY);
        const int errors = open(errorsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (full < 0 || errors < 0) _exit(126);
        dup2(full, STDOUT_FILENO);
        dup2(errors, STDERR_FILENO);
        // execv takes non-const char pointers. The strings stay alive in parameters until the exec
        // replaces the process.
        std::vector<char*> argv{const_cast<char*>(ORX_PROGRAM)};
        for (const std::string& parameter : parameters) argv.push_back(const_cast<char*>(parameter.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    // -1 stands for a failed fork, a failed wait or a child ended by a signal, so none of them can
    // pass for an exit code.
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// A run whose messages were lost does not report success; one that failed
// keeps its own code.
TEST(Orx, StandardOutputThatCannotBeWrittenIsAFailure)
{
    const struct {
        const char* name;
        std::vector<std::string> args;
        int exitCode;
        // Whatever the run itself says comes first. The line about standard output always comes
        // last.
        const char* errorsBefore;  // what standard error says of the run itself
    } kCases[] = {
        {"a run that worked", {"square"}, 3, ""},
        {"a run that failed", {"absent"}, 2, "orx: cannot open 'absent.3dd': No such file or directory\n"},
        {"usage text", {}, 1, ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        orvex::test::TempDir work;
        // The errors file lives in a second directory, apart from the directory orx runs in.
        orvex::test::TempDir aside;
        writeText(work.path() / "square.3dd", squareText());
        EXPECT_EQ(runOrxOnFullDevice(work.path(), c.args, aside.file("errors")), c.exitCode);
        EXPECT_EQ(readText(aside.file("errors")),
                  std::string(c.errorsBefore) + "orx: standard output could not be written\n");
    }
}

/// Runs orx in directory with every file it writes limited to fileSizeLimit
/// bytes, as on a disk that fills up; its standard output is kept in output.
int runOrxWithFileSizeLimit(const fs::path& directory, const std::vector<std::string>& parameters,
                            rlim_t fileSizeLimit, std::string& output)
{
    // The limit is set on this test process before the child starts, so the child inherits it.
    const orvex::test::FileSizeLimit limit(fileSizeLimit);  // the child inherits it
    const orvex::test::ChildRun run = test::runOrxIn(directory, parameters);
    output = run.output;
    return run.exitCode;
}

// A failed write is not reported as a failed open, and the file it was to
// replace (found regardless of case) keeps its old contents.
TEST(Orx, FailedWriteOfAnObjectFileSaysSoAndKeepsTheOldFile)
{
    orvex::test::TempDir work;
    writeText(work.path() / "square.3dd", squareText());
    // The old file's name differs in case from the SQUARE.3d2 the object would take. It must still
    // be found and left as it was.
    writeText(work.path() / "Square.3D2", "old contents");
    std::string output;
    // A 100-byte limit makes the write of the simple object fail, and the run ends with 254.
    EXPECT_EQ(runOrxWithFileSizeLimit(work.path(), {"square"}, 100, output), 254);
    EXPECT_NE(output.find("\nOBJECT Error : simple object file could not be written for SQUARE\n"),
              std::string::npos)
        << output;
    // Only the two original names remain, so whatever was written before the failure has been
    // removed.
    EXPECT_EQ(filesIn(work.path()), (Names{"square.3dd", "Square.3D2"})) << "no temporary file is left";
    EXPECT_EQ(readText(work.path() / "Square.3D2"), "old contents");
}

// Files are replaced by rename: the name found regardless of case is the one
// replaced, its permissions stay, and a link is written through.
TEST(Orx, ObjectFilesReplaceTheirOldVersionsWhole)
{
    orvex::test::TempDir work;
    writeText(work.path() / "square.3dd", squareText());
    writeText(work.path() / "square.3D2", "old");
    // The mode owner read/write plus group read must survive the replacement, which a file newly
    // created under the umask would not show.
    fs::permissions(work.path() / "square.3D2", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    writeText(work.path() / "target.3ds", "old");
    // TWO.3ds is a relative link to target.3ds. The new contents must go into target.3ds while the
    // link itself stays a link.
    fs::create_symlink("target.3ds", work.path() / "TWO.3ds");
    ASSERT_EQ(test::runOrxIn(work.path(), {"square"}).exitCode, 0);
    // The old lower-case square.3D2 is the one replaced, so no second SQUARE.3d2 appears.
    EXPECT_EQ(filesIn(work.path()), (Names{"square.3dd", "square.3D2", "target.3ds", "TWO.3ds"}));
    EXPECT_EQ(orvex::test::readBytes(work.file("square.3D2")), test::squareFile());
    EXPECT_EQ(fs::status(work.path() / "square.3D2").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_TRUE(fs::is_symlink(work.path() / "TWO.3ds"));
    EXPECT_EQ(orvex::test::readBytes(work.file("target.3ds")), test::twoFile());
}

#if defined(__SANITIZE_ADDRESS__)
// GCC defines this macro under AddressSanitizer, and clang answers through __has_feature.
// Elsewhere it is false.
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
constexpr bool kAddressSanitizer = __has_feature(address_sanitizer);
#else
constexpr bool kAddressSanitizer = false;
#endif

// A source is read once per pass from its file, never kept: a source of
// 200 MB compiles in the memory of a small one. The address-space limit makes
// a reader that keeps the lines fail fast instead of filling the machine
// (the sanitizer reserves address space beyond any such limit, so there only
// the peak is checked).
TEST(Orx, LargeSourceCompilesInSmallMemory)
{
    // 1 << 20 is 1,048,576, so the source written below is 200 MiB.
    constexpr std::uint64_t kMegabyte = 1 << 20;
    orvex::test::TempDir work;
    ASSERT_TRUE(test::writeLargeSource(work.file("large.3dd"), 200 * kMegabyte));
    const test::MeasuredRun run =
        test::runMeasured(ORX_PROGRAM, {"large"}, work.path().string(), kAddressSanitizer ? 0 : 512 * kMegabyte);
    EXPECT_EQ(run.exitCode, 0);
    // The peak resident size is given in KiB, so 100 * 1024 is 100 MiB, half the source's size.
    EXPECT_LT(run.peakKilobytes, 100 * 1024) << "peak resident memory in KiB";
    EXPECT_EQ(filesIn(work.path()), (Names{"large.3dd", "FIRST.3d2", "LAST.3d2"}));
    // The two objects give fixed sizes: FIRST is 12 + 36 + 12 = 60 bytes and LAST is 12 + 18 + 12
    // = 42 bytes.
    EXPECT_EQ(fs::file_size(work.path() / "FIRST.3d2"), 12u + 18 * 2 + 12 * 1);
    EXPECT_EQ(fs::file_size(work.path() / "LAST.3d2"), 12u + 18 * 1 + 12 * 1);
}

// The demos read the shipped pyr.3D2; it must be what orx makes of its source.
TEST(Orx, ShippedPyramidIsCompiledFromItsSource)
{
    orvex::test::TempDir work;
    const fs::path examples(ORX_EXAMPLES);
    // The source is compiled from an empty directory. Only PYR.3d2 may appear, and it must equal
    // the shipped pyr.3D2 byte for byte.
    const auto run = test::runOrxIn(work.path(), {(examples / "pyr.3dd").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(filesIn(work.path()), (Names{"PYR.3d2"}));
    EXPECT_EQ(orvex::test::readBytes(work.file("PYR.3d2")), orvex::test::readBytes((examples / "pyr.3D2").string()));
}

// The in-stream file of MODULE statements takes the place of its old version
// (found regardless of case) only when the parse succeeds: a source that
// fails after its module, or a write that fails, leaves the old file whole.
TEST(Orx, InStreamFileReplacesItsOldVersionOnlyAfterASuccessfulParse)
{
    const std::string module = "MODULE helper INSERT INSTREAM\r\n  writeln(1);\r\nEND-INSTREAM END-MODULE\r\n";
    // The in-stream file holds the one line followed by an empty line, both ending in CR LF, which
    // comes to 17 bytes.
    const std::string produced = "  writeln(1);\r\n\r\n";
    const struct {
        const char* name;
        std::string source;
        rlim_t fileSizeLimit;  // 0: none
        int exitCode;
        const char* message;  // in the output
        bool replaced;
    } kCases[] = {
        {"parsed", module, 0, 0, "Normal Source File - End Parser Processing", true},
        {"statement error after the module", module + "xyz point 2\r\n", 0, 100, "XYZ is not a valid command", false},
        {"in-stream file cut short", module, produced.size() - 1, 254, "procout.orx Could not be written, Aborting",
         false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        orvex::test::TempDir work;
        writeText(work.path() / "mod.3dd", c.source);
        // The old file is named in upper case, while orx's message names procout.orx. It is still
        // the file replaced.
        writeText(work.path() / "PROCOUT.ORX", "old");
        std::string output;
        // A limit of 0 means the case runs without any file size limit.
        if (c.fileSizeLimit != 0) {
            EXPECT_EQ(runOrxWithFileSizeLimit(work.path(), {"mod"}, c.fileSizeLimit, output), c.exitCode);
        } else {
            const auto run = test::runOrxIn(work.path(), {"mod"});
            output = run.output;
            EXPECT_EQ(run.exitCode, c.exitCode);
        }
        EXPECT_NE(output.find(c.message), std::string::npos) << output;
        // In every case, replaced or not, only the source and the in-stream file remain.
        EXPECT_EQ(filesIn(work.path()), (Names{"mod.3dd", "PROCOUT.ORX"})) << "no temporary file is left";
        EXPECT_EQ(readText(work.path() / "PROCOUT.ORX"), c.replaced ? produced : "old");
    }
}

// The in-stream file never takes the place of the source it comes from,
// however the option names it.
TEST(Orx, InStreamFileNamingTheSourceIsRefused)
{
    const std::string source = "MODULE helper INSERT INSTREAM\r\n  writeln(1);\r\nEND-INSTREAM END-MODULE\r\n";
    const struct {
        const char* name;
        const char* option;
    } kCases[] = {
        {"as given", "-POmod.3dd"},
        {"in other letter case", "-POMOD.3DD"},
        {"through a link", "-POlink.3dd"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        orvex::test::TempDir work;
        writeText(work.path() / "mod.3dd", source);
        // link.3dd points at mod.3dd, so the third option reaches the source only through the
        // link.
        fs::create_symlink("mod.3dd", work.path() / "link.3dd");
        const auto run = test::runOrxIn(work.path(), {"mod", c.option});
        EXPECT_EQ(run.exitCode, 254);
        // c.option + 3 skips "-PO" and leaves the file name exactly as the option gave it.
        EXPECT_NE(run.output.find(std::string(c.option + 3) + " Could not be written, Aborting"), std::string::npos)
            << run.output;
        EXPECT_EQ(readText(work.path() / "mod.3dd"), source);
        EXPECT_EQ(filesIn(work.path()), (Names{"mod.3dd", "link.3dd"}));
    }
}

// Nor does an object file, when the source bears the object's file name.
TEST(Orx, ObjectFileNamingTheSourceIsRefused)
{
    const std::string source = "simpleobject square point 1 0 0 0 point 2 1 1 1 line 1 2\r\n";
    orvex::test::TempDir work;
    // The source itself is named square.3d2, the very file SQUARE would be written to. The run
    // must refuse with 254 and leave the source untouched.
    writeText(work.path() / "square.3d2", source);
    const auto run = test::runOrxIn(work.path(), {"square.3d2"});
    EXPECT_EQ(run.exitCode, 254);
    EXPECT_NE(run.output.find("OBJECT Error : simple object file could not be opened for SQUARE\n"), std::string::npos)
        << run.output;
    EXPECT_EQ(readText(work.path() / "square.3d2"), source);
    EXPECT_EQ(filesIn(work.path()), (Names{"square.3d2"}));
}

// A file name reaches the terminal with its control characters escaped, so
// that a hostile name cannot drive the terminal.
TEST(Orx, FileNamesAreShownWithControlCharactersEscaped)
{
    orvex::test::TempDir work;
    // The name holds an escape byte followed by terminal colour text.
    const std::string name = "x\x1b[31m";
    writeText(work.path() / (name + ".3dd"), "simpleobject a point 1 0 0 0 line 1 1\r\n");
    // The first parameter names the existing source. The second, starting with "y", names a file
    // that does not exist. Both must show the name with \x1b written out.
    for (const auto& [parameter, shown] : {std::pair{name, "Processing Object definition file x\\x1b[31m.3dd\n"},
                                           std::pair{"y" + name.substr(1), "y\\x1b[31m.3dd Could not be opened"}}) {
        const auto run = test::runOrxIn(work.path(), {parameter});
        EXPECT_NE(run.output.find(shown), std::string::npos) << run.output;
        // No raw escape byte may appear anywhere in the output.
        EXPECT_EQ(run.output.find('\x1b'), std::string::npos);
    }
}

}  // namespace
}  // namespace orvex::objc
