// orfpc: compiling a program against the units and the library, its
// messages and exit codes, and our crt and graph winning over Free Pascal's.
#include "support/indexed_png.h"
#include "pascal_tools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using orvex::test::ChildRun;
using orvex::test::runChild;
using orvex::test::TempDir;

const fs::path kFixtures = ORVEX_PASCAL_FIXTURES;

std::set<std::string> filesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

TEST(Orfpc, RefusesWhatItCannotCompile)
{
    TempDir dir;
    orvex::test::writeText(dir.file("empty.pas"), "");
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        int exitCode;
        const char* outputStart;
    } kCases[] = {
        {"no file", {}, 1, "Usage: orfpc FILE.pas"},
        {"help is no error", {"--help"}, 0, "Usage: orfpc FILE.pas"},
        {"short help", {"-h", "ignored.pas"}, 0, "Usage: orfpc FILE.pas"},
        {"DOS-style help", {"/?"}, 0, "Usage: orfpc FILE.pas"},
        {"DOS-style help letter", {"/H"}, 0, "Usage: orfpc FILE.pas"},
        {"version", {"--version"}, 0, "orfpc "},
        {"missing file", {"nothing.pas"}, 1, "orfpc: cannot read nothing.pas"},
        {"a folder", {"."}, 1, "orfpc: cannot read ."},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> command{ORVEX_ORFPC};
        command.insert(command.end(), c.arguments.begin(), c.arguments.end());
        const ChildRun run = runChild(command, dir.path().string());
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_TRUE(run.output.starts_with(c.outputStart)) << run.output;
    }
}

TEST(Orfpc, SaysSoWhenFreePascalIsMissing)
{
    TempDir dir;
    fs::copy_file(kFixtures / "UNITS.PAS", dir.path() / "UNITS.PAS");
    fs::create_directory(dir.path() / "empty");
    const ChildRun run =
        runChild({ORVEX_ORFPC, "UNITS.PAS"}, dir.path().string(), {{"PATH", (dir.path() / "empty").string()}});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.output,
              "orfpc: Free Pascal (fpc) was not found; install it (Debian package fp-compiler) and try again\n");
    EXPECT_FALSE(fs::exists(dir.path() / "UNITS"));
}

TEST(Orfpc, ReportsTheCompilersErrors)
{
    ORVEX_REQUIRE_FREE_PASCAL();
    TempDir dir;
    fs::copy_file(kFixtures / "BROKEN.PAS", dir.path() / "BROKEN.PAS");
    const ChildRun run = orvex::test::orfpc(dir.path(), "BROKEN.PAS");
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_NE(run.output.find("BROKEN.PAS(10,"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("explode"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("orfpc: compiling " + (dir.path() / "BROKEN.PAS").string() + " failed"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(filesIn(dir.path()), std::set<std::string>{"BROKEN.PAS"});
}

// Our units come first on the unit path; Free Pascal's crt must not be the
// one loaded, and the program must behave as ours make it.
TEST(Orfpc, OurCrtAndGraphWinOverFreePascalsOwn)
{
    ORVEX_REQUIRE_FREE_PASCAL();
    TempDir dir;
    fs::create_directory(dir.path() / "my programs");  // a blank in the path
    const fs::path folder = dir.path() / "my programs";
    fs::copy_file(kFixtures / "UNITS.PAS", folder / "UNITS.PAS");
    const ChildRun compiled = runChild({ORVEX_ORFPC, "UNITS.PAS", "-vu"}, folder.string());
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
    // The compiler names each unit file it loads: "(CRT)      PPU Name: <path>".
    std::set<std::string> loaded;
    std::istringstream lines(compiled.output);
    for (std::string line; std::getline(lines, line);) {
        for (const std::string unit : {"CRT", "GRAPH"}) {
            const std::string tag = "(" + unit + ")";
            const auto name = line.find("PPU Name: ");
            if (line.starts_with(tag) && name != std::string::npos) {
                loaded.insert(unit + " " + fs::path(line.substr(name + 10)).parent_path().string());
            }
        }
    }
    const std::string ours = fs::canonical(ORVEX_PASCAL_UNIT_DIR).string();
    EXPECT_EQ(loaded, (std::set<std::string>{"CRT " + ours, "GRAPH " + ours})) << compiled.output;
    // The executable lands beside the source, and nothing else does.
    EXPECT_EQ(filesIn(folder), (std::set<std::string>{"UNITS", "UNITS.PAS"}));

    const ChildRun run = runChild({(folder / "UNITS").string()}, folder.string(),
                                  {{"ORVEX_SCREEN", "png:" + (folder / "units.png").string()}});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.output, "0 639 479 15 13 TRUE\nGraphics hardware not detected\n");
    const auto picture = orvex::test::readIndexedPng((folder / "units.png").string());
    ASSERT_TRUE(picture.valid());
    EXPECT_EQ(picture.at(0, 0), 14);
    EXPECT_EQ(picture.at(639, 479), 14);
}

// The executable lands beside the name the user gave, whatever the name
// looks like: a blank, a leading dash, a link into another folder.
TEST(Orfpc, PutsTheProgramBesideTheNameGiven)
{
    ORVEX_REQUIRE_FREE_PASCAL();
    TempDir dir;
    fs::create_directory(dir.path() / "sources");
    fs::create_directory(dir.path() / "links");
    fs::copy_file(kFixtures / "UNITS.PAS", dir.path() / "sources" / "-my units.pas");
    fs::create_symlink(dir.path() / "sources" / "-my units.pas", dir.path() / "links" / "linked.pas");
    const struct {
        const char* name;
        const char* folder;
        const char* argument;
        std::set<std::string> files;
    } kCases[] = {
        {"blank and leading dash", "sources", "-my units.pas", {"-my units", "-my units.pas"}},
        {"link into another folder", "links", "linked.pas", {"linked", "linked.pas"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const ChildRun run = runChild({ORVEX_ORFPC, c.argument}, (dir.path() / c.folder).string());
        EXPECT_EQ(run.exitCode, 0) << run.output << run.errors;
        EXPECT_EQ(filesIn(dir.path() / c.folder), c.files);
    }
    EXPECT_EQ(filesIn(dir.path() / "sources").size(), 2U) << "the link's program went to the linked folder";
}

// A compilation that fails only when the linker runs leaves the folder as it
// was: the compiler's linker script must not stay behind.
TEST(Orfpc, FailedLinkLeavesNothingBehind)
{
    ORVEX_REQUIRE_FREE_PASCAL();
    TempDir dir;
    fs::copy_file(kFixtures / "NOLINK.PAS", dir.path() / "NOLINK.PAS");
    const ChildRun run = orvex::test::orfpc(dir.path(), "NOLINK.PAS");
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_NE(run.output.find("orfpc: compiling " + (fs::canonical(dir.path()) / "NOLINK.PAS").string() + " failed"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(filesIn(dir.path()), std::set<std::string>{"NOLINK.PAS"});
}

TEST(Orfpc, RefusesAFolderItCannotWriteTheProgramInto)
{
    ORVEX_REQUIRE_FREE_PASCAL();
    TempDir dir;
    const std::string folder = fs::canonical(dir.path()).string();
    fs::copy_file(kFixtures / "UNITS.PAS", dir.path() / "UNITS.PAS");
    fs::create_directory(dir.path() / "UNITS");
    ChildRun run = orvex::test::orfpc(dir.path(), "UNITS.PAS");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output, "orfpc: " + folder + "/UNITS is a folder, not a program\n");
    EXPECT_EQ(filesIn(dir.path() / "UNITS"), std::set<std::string>{});

    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    fs::remove(dir.path() / "UNITS");
    fs::permissions(dir.path(), fs::perms::owner_write, fs::perm_options::remove);
    run = orvex::test::orfpc(dir.path(), "UNITS.PAS");
    fs::permissions(dir.path(), fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output, "orfpc: cannot write the program into " + folder + "\n");
    EXPECT_EQ(filesIn(dir.path()), std::set<std::string>{"UNITS.PAS"});
}

// Installed under a prefix with a blank in it and run from a shell that has
// nothing set but PATH: orfpc finds the installed units and library, the
// window back-end is installed beside the library, the program finds the
// library when it runs, and nothing is written into the installed unit
// folder.
TEST(Orfpc, WorksInstalled)
{
    ORVEX_REQUIRE_FREE_PASCAL();
    TempDir dir;
    const fs::path prefix = dir.path() / "orvex prefix";
    // The install rules of the Pascal folder, as cmake --install runs them,
    // without the install manifest it would write into the build tree.
    const ChildRun installed = runChild({ORVEX_CMAKE_COMMAND, "-DCMAKE_INSTALL_PREFIX=" + prefix.string(),
                                         "-DCMAKE_INSTALL_COMPONENT=Pascal", "-P", ORVEX_PASCAL_INSTALL_SCRIPT},
                                        dir.path().string());
    ASSERT_EQ(installed.exitCode, 0) << installed.output << installed.errors;
    const fs::path units = prefix / "lib" / "orvex" / "units";
    const std::set<std::string> unitFiles = filesIn(units);
    // Generated programs load the window back-end from beside the library.
    EXPECT_TRUE(fs::is_regular_file(prefix / "lib" / "orvex" / "screen-window.so"));

    fs::create_directory(dir.path() / "work");
    const fs::path work = dir.path() / "work";
    fs::copy_file(kFixtures / "UNITS.PAS", work / "UNITS.PAS");
    const std::string path = "PATH=" + orvex::test::freePascalFolder() + ":/usr/bin:/bin";
    const ChildRun compiled =
        runChild({"/usr/bin/env", "-i", path, (prefix / "bin" / "orfpc").string(), "UNITS.PAS"}, work.string());
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output << compiled.errors;
    EXPECT_EQ(filesIn(units), unitFiles);

    const ChildRun run = runChild({"/usr/bin/env", "-i", "ORVEX_SCREEN=png:units.png", "./UNITS"}, work.string());
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.output, "0 639 479 15 13 TRUE\nGraphics hardware not detected\n");
}

}  // namespace
