// The complete DOS programs among the golden files compile with Free Pascal
// against the toolkit's units, so the template and the statements the body
// translation writes are valid Pascal and match the units' declarations.
#include "support/temp_dir.h"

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
#endif

TEST(GeneratedPrograms, CompileWithFreePascal)
{
#ifndef ORVEX_ORFPC
    GTEST_SKIP() << "the Pascal units are not part of this build";
#else
    if (!fs::exists(ORVEX_ORFPC) || std::system("command -v fpc > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "Free Pascal or orfpc is not at hand";
    int compiled = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(kGolden)) {
        const std::string name = entry.path().filename().string();
        if (!name.ends_with(".dos.pas") || !completeProgram(entry.path())) continue;
        SCOPED_TRACE(name);
        orvex::test::TempDir dir;
        fs::copy_file(entry.path(), dir.path() / "program.pas");
        const std::string command = "cd '" + dir.path().string() + "' && '" ORVEX_ORFPC "' program.pas > fpc.log 2>&1";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        std::ifstream log(dir.file("fpc.log"));
        const std::string output{std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>()};
        // orfpc ends with 1 when the units or their library have not been built yet.
        if (WEXITSTATUS(status) == 1) GTEST_SKIP() << output;
        EXPECT_EQ(WEXITSTATUS(status), 0) << output;
        ++compiled;
    }
    EXPECT_GT(compiled, 0) << "no complete program among the golden files";
#endif
}

}  // namespace
