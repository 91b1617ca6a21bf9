// The complete DOS programs among the golden files compile with Free Pascal
// against the toolkit's units, so the template and the statements the body
// translation writes are valid Pascal and match the units' declarations.
#include "support/temp_dir.h"
#include "translator/script_translator.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

#ifdef ORVEX_ORFPC
namespace fs = std::filesystem;

const fs::path kGolden = fs::path(ORVEX_TRANSLATOR_FIXTURES) / "golden";

bool completeProgram(const fs::path& dosProgram)
{
    fs::path console = dosProgram;
    console.replace_extension(".console");
    std::ifstream in(console);
    std::string firstLine;
    std::getline(in, firstLine);
    return firstLine == "exit 0";
}

struct Compilation {
    int exitCode = 0;
    std::string log;
};

// orfpc ends with 1 when the units or their library have not been built yet.
constexpr int kUnitsMissing = 1;

Compilation compile(const fs::path& source)
{
    orvex::test::TempDir dir;
    fs::copy_file(source, dir.path() / "program.pas");
    const std::string command = "cd '" + dir.path().string() + "' && '" ORVEX_ORFPC "' program.pas > fpc.log 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream log(dir.file("fpc.log"));
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
            {std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>()}};
}

bool freePascalAtHand() { return fs::exists(ORVEX_ORFPC) && std::system("command -v fpc > /dev/null 2>&1") == 0; }
#endif

TEST(GeneratedPrograms, CompileWithFreePascal)
{
#ifndef ORVEX_ORFPC
    GTEST_SKIP() << "the Pascal units are not part of this build";
#else
    if (!freePascalAtHand()) GTEST_SKIP() << "Free Pascal or orfpc is not at hand";
    int compiled = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(kGolden)) {
        const std::string name = entry.path().filename().string();
        if (!name.ends_with(".dos.pas") || !completeProgram(entry.path())) continue;
        SCOPED_TRACE(name);
        const Compilation result = compile(entry.path());
        if (result.exitCode == kUnitsMissing) GTEST_SKIP() << result.log;
        EXPECT_EQ(result.exitCode, 0) << result.log;
        ++compiled;
    }
    EXPECT_GT(compiled, 0) << "no complete program among the golden files";
#endif
}

// Script and output names with Pascal punctuation in them still give the
// program of the template, which compiles. Had either name written text of
// its own into the program, the stray "oops" or the broken identifier would
// stop the compilation.
TEST(GeneratedPrograms, CompileUnderHostileNames)
{
#ifndef ORVEX_ORFPC
    GTEST_SKIP() << "the Pascal units are not part of this build";
#else
    if (!freePascalAtHand()) GTEST_SKIP() << "Free Pascal or orfpc is not at hand";
    using namespace orvex::translator;
    GeneratorState state = makeGeneratorState(Flavour::Dos, "it's;{x}(*y*).m3d", "out*)oops(*.pas", {1993, 12, 15, 3});
    LineList script({"E1 lO'Brien P", "E2 L{x}*)' p"});
    orvex::test::TempDir dir;
    const fs::path source = dir.path() / "hostile.pas";
    {
        std::ofstream out(source, std::ios::binary);
        ASSERT_TRUE(generateProgram(state, script, out).ok());
    }
    const Compilation result = compile(source);
    if (result.exitCode == kUnitsMissing) GTEST_SKIP() << result.log;
    EXPECT_EQ(result.exitCode, 0) << result.log;
#endif
}

}  // namespace
