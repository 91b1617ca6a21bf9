// Generation from an editor's lines, checked against the ork program itself.
#include "ide/tools/generation.h"

#include "support/temp_dir.h"
#include "translator/ork_program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace orvex::ide {
namespace {

namespace fs = std::filesystem;
using orvex::test::readText;
using translator::CalendarDate;
using translator::Flavour;

// One date is given to ork and to the generation alike, so programs that carry it can be compared
// byte for byte.
const CalendarDate kDate{1993, 12, 15, 3};

// The lines an editor shows for a script file: split at line ends, CR LF or LF.
std::vector<std::string> editorLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline splits at LF and a trailing CR is dropped, so "a\r\nb\r\n" gives {"a", "b"}: the
    // final line end adds no empty line, while an empty line in the middle is kept.
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::vector<fs::path> sampleScripts()
{
    // The .m3d scripts of both folders are collected; path comparison is case-sensitive, so a file
    // ending in .M3D is not taken.
    std::vector<fs::path> found;
    for (const fs::path& folder : {fs::path(ORVEX_EXAMPLES), fs::path(ORVEX_TRANSLATOR_FIXTURES) / "scripts"}) {
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            if (entry.path().extension() == ".m3d") found.push_back(entry.path());
        }
    }
    // Directory iteration has no fixed order; sorting makes the scripts, and their failures, come
    // in the same order each time.
    std::sort(found.begin(), found.end());
    return found;
}

struct OrkResult {
    translator::OrkRun run;
    std::string program;
};

// ork run as a user would in a folder of its own, writing OrProg.pas.
OrkResult runOrkOn(const fs::path& script, Flavour flavour)
{
    // ork runs in a temporary folder of its own as working directory, with a copy of the script,
    // so it gets the bare file name as a user would give it and writes OrProg.pas there.
    test::TempDir dir;
    test::WorkingDirectory here(dir.path());
    fs::copy_file(script, dir.path() / script.filename());
    std::vector<std::string> params = {script.filename().string(), kGeneratedProgramName};
    // The Windows flavour is asked for with the /W+ switch; the Dos flavour is the one given no
    // switch.
    if (flavour == Flavour::Windows) params.push_back("/W+");
    translator::OrkRun run = translator::runOrk(params, kDate);
    // The program text is read after the run whatever its exit code, while the temporary folder
    // still exists.
    return {std::move(run), readText(dir.path() / kGeneratedProgramName)};
}

std::string orkProgram(const fs::path& script, Flavour flavour)
{
    // A failing ork counts as a test failure with ork's console text as the message; the program
    // text is returned all the same.
    OrkResult ork = runOrkOn(script, flavour);
    EXPECT_EQ(ork.run.exitCode, 0) << ork.run.console;
    return ork.program;
}

// The editor's text for its lines: the lines joined by LF.
GenerationRequest requestFor(const std::vector<std::string>& lines, std::string name, Flavour flavour, fs::path folder)
{
    std::string text;
    // No separator before the first line and none after the last: {"a", "b"} becomes "a\nb", with
    // no line end closing the text.
    for (std::size_t i = 0; i < lines.size(); ++i) text += (i == 0 ? "" : "\n") + lines[i];
    return {std::move(text), std::move(name), flavour, std::move(folder), kDate};
}

std::vector<std::string> folderEntries(const fs::path& folder)
{
    std::vector<std::string> names;
    // Sorted names let a whole folder be compared with one vector, as the tests do to show that
    // nothing but OrProg.pas is left.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Generation, SameProgramAsOrkInBothFlavours)
{
    // An empty list would let the loop pass without checking anything.
    const std::vector<fs::path> scripts = sampleScripts();
    ASSERT_FALSE(scripts.empty());
    for (const fs::path& script : scripts) {
        for (Flavour flavour : {Flavour::Dos, Flavour::Windows}) {
            SCOPED_TRACE(script.filename().string() + (flavour == Flavour::Dos ? " dos" : " win"));
            // ork runs first in its own folder; its exit code decides whether the generation is
            // expected to succeed or to fail.
            const OrkResult ork = runOrkOn(script, flavour);
            test::TempDir folder;
            const GenerationOutcome outcome =
                generateProgramFile(requestFor(editorLines(readText(script)), script.string(), flavour, folder.path()));
            if (ork.run.exitCode != 0) {
                // ork's own complaint, and no program left behind.
                EXPECT_FALSE(outcome.succeeded);
                // The first line of the message box is taken as ork's complaint.
                const std::string complaint = outcome.boxText.substr(0, outcome.boxText.find('\n'));
                // The complaint followed by a line end must occur in ork's console, so it has to
                // end exactly where a console line ends.
                EXPECT_NE(ork.run.console.find(complaint + "\n"), std::string::npos) << outcome.boxText;
                EXPECT_TRUE(folderEntries(folder.path()).empty());
                continue;
            }
            ASSERT_TRUE(outcome.succeeded) << outcome.boxText;
            // On success the file must equal ork's program exactly and be the only file in the
            // folder.
            EXPECT_EQ(readText(folder.path() / kGeneratedProgramName), ork.program);
            EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{kGeneratedProgramName});
        }
    }
}

TEST(Generation, SuccessTexts)
{
    const struct {
        Flavour flavour;
        const char* box;
        const char* status;
    } kCases[] = {
        {Flavour::Dos, "Ork Dos Generation Success", "Generation (Dos) Completed For OrProg.pas"},
        {Flavour::Windows, "Ork Windows Generation Success", "Generation (Win) Completed For OrProg.pas"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.box);
        test::TempDir folder;
        const GenerationOutcome outcome =
            generateProgramFile(requestFor({"E1 lcube", "rX 5 P"}, "", c.flavour, folder.path()));
        EXPECT_TRUE(outcome.succeeded);
        EXPECT_EQ(outcome.boxCaption, "Ormi Message");
        EXPECT_EQ(outcome.boxText, c.box);
        EXPECT_EQ(outcome.statusText, c.status);
    }
}

TEST(Generation, UnnamedEditorIsUntitled)
{
    test::TempDir scripts;
    // ork gets the same text as a file named Untitled.m3d with CR LF endings; an unnamed editor
    // must give the very same program, which carries the name Untitled.
    const std::string text = "E1 lcube\r\nrY 10 P\r\n";
    test::writeBytes(scripts.file("Untitled.m3d"), {text.begin(), text.end()});
    for (Flavour flavour : {Flavour::Dos, Flavour::Windows}) {
        test::TempDir folder;
        ASSERT_TRUE(generateProgramFile(requestFor(editorLines(text), "", flavour, folder.path())).succeeded);
        const std::string program = readText(folder.path() / kGeneratedProgramName);
        EXPECT_EQ(program, orkProgram(scripts.path() / "Untitled.m3d", flavour));
        EXPECT_NE(program.find("Untitled"), std::string::npos);
    }
}

TEST(Generation, SecondGenerationReplacesTheFirst)
{
    test::TempDir folder;
    // The two generations differ in name and flavour, so their programs differ; the second must
    // overwrite the first in place, leaving one file.
    ASSERT_TRUE(generateProgramFile(requestFor({"E1 lcube"}, "a.m3d", Flavour::Dos, folder.path())).succeeded);
    const std::string first = readText(folder.path() / kGeneratedProgramName);
    ASSERT_TRUE(generateProgramFile(requestFor({"E1 lcube"}, "b.m3d", Flavour::Windows, folder.path())).succeeded);
    const std::string second = readText(folder.path() / kGeneratedProgramName);
    EXPECT_NE(first, second);
    EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{kGeneratedProgramName});
}

TEST(Generation, ScriptErrorsKeepThePreviousProgram)
{
    const struct {
        const char* name;
        std::vector<std::string> lines;
        int line;
        const char* problem;
    } kCases[] = {
        {"unknown command", {"E1 lcube", "P ? P"}, 2, "unrecognized command ?"},
        {"missing comma", {"E1 lcube", "", "G 1 2,3"}, 3, ", expected"},
        {"missing equals", {"V1 5"}, 1, "= expected"},
        // A control character of the script is shown escaped, as ork shows it.
        {"control character", {"E1 lcube", "P \x08 P"}, 2, "unrecognized command \\x08 .. Aborting"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        test::TempDir folder;
        const std::string previous = "program Previous;\n";
        // A program written before the failing generation must survive it unchanged.
        test::writeBytes(folder.file(kGeneratedProgramName), {previous.begin(), previous.end()});
        const GenerationOutcome outcome =
            generateProgramFile(requestFor(c.lines, "s.m3d", Flavour::Dos, folder.path()));
        EXPECT_FALSE(outcome.succeeded);
        EXPECT_EQ(outcome.boxCaption, "Ormi Error");
        EXPECT_NE(outcome.boxText.find(c.problem), std::string::npos) << outcome.boxText;
        // The error line must appear both in the box text as "Line N" and in outcome.line.
        EXPECT_NE(outcome.boxText.find("Line " + std::to_string(c.line)), std::string::npos) << outcome.boxText;
        EXPECT_EQ(outcome.line, c.line);
        EXPECT_TRUE(outcome.statusText.empty());
        EXPECT_EQ(readText(folder.path() / kGeneratedProgramName), previous);
        EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{kGeneratedProgramName});
    }
}

TEST(Generation, UnwritableOutputKeepsThePreviousProgram)
{
    // A directory where the program should go cannot be replaced by a file,
    // whoever runs the test; a missing folder cannot be written into.
    test::TempDir blocked;
    // The folder taking OrProg.pas's place holds a file, so it can neither be overwritten by a
    // file nor removed as an empty folder.
    fs::create_directory(blocked.path() / kGeneratedProgramName);
    test::writeBytes((blocked.path() / kGeneratedProgramName / "keep").string(), {'k'});
    // Only this temporary folder exists; its subfolder missing is never made.
    test::TempDir gone;
    const struct {
        const char* name;
        fs::path folder;
    } kCases[] = {
        {"target is a folder", blocked.path()},
        {"folder missing", gone.path() / "missing"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const GenerationOutcome outcome =
            generateProgramFile(requestFor({"E1 lcube"}, "s.m3d", Flavour::Dos, c.folder));
        EXPECT_FALSE(outcome.succeeded);
        EXPECT_EQ(outcome.boxCaption, "Ormi Error");
        // rfind from position 0 can only match at the front, so this checks that the box text
        // begins with the message; more may follow it.
        EXPECT_EQ(outcome.boxText.rfind("Ork error - Can not write OrProg.pas", 0), 0u) << outcome.boxText;
        EXPECT_TRUE(outcome.statusText.empty());
    }
    // After both cases the blocking folder and its file are still there, untouched.
    EXPECT_EQ(folderEntries(blocked.path()), std::vector<std::string>{kGeneratedProgramName});
    EXPECT_EQ(readText(blocked.path() / kGeneratedProgramName / "keep"), "k");
}

TEST(Generation, ReadOnlyFolderKeepsThePreviousProgram)
{
    // The superuser can write despite the permission bits, so no refusal would be seen.
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not hold back the superuser";
    test::TempDir folder;
    const std::string previous = "program Previous;\n";
    test::writeBytes(folder.file(kGeneratedProgramName), {previous.begin(), previous.end()});
    // Owner read and exec without write: the file can still be read, but nothing in the folder can
    // be created, replaced or removed.
    fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
    const GenerationOutcome outcome =
        generateProgramFile(requestFor({"E1 lcube"}, "s.m3d", Flavour::Dos, folder.path()));
    // Write permission comes back right after the call, before any check, so the folder and its
    // file can be removed afterwards even when a check fails.
    fs::permissions(folder.path(), fs::perms::owner_all);
    EXPECT_FALSE(outcome.succeeded);
    EXPECT_EQ(readText(folder.path() / kGeneratedProgramName), previous);
}

}  // namespace
}  // namespace orvex::ide
