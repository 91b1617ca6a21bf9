// Generated programs for the sample scripts and the translator's own scripts,
// in both flavours, compared byte for byte with checked-in files. Each script
// S has S.dos.console and S.win.console holding the exit code and what ork
// wrote, and, when ork succeeds, S.dos.pas and S.win.pas. Setting
// ORVEX_UPDATE_GOLDEN=1 rewrites them instead; read the difference before
// checking it in.
#include "translator/ork_program.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace orvex::translator {
namespace {

namespace fs = std::filesystem;
using orvex::test::readText;

const fs::path kGolden = fs::path(ORVEX_TRANSLATOR_FIXTURES) / "golden";
const CalendarDate kDate{1993, 12, 15, 3};

std::vector<fs::path> scripts()
{
    std::vector<fs::path> found;
    for (const fs::path& folder : {fs::path(ORVEX_EXAMPLES), fs::path(ORVEX_TRANSLATOR_FIXTURES) / "scripts"}) {
        if (!fs::is_directory(folder)) continue;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            if (entry.path().extension() == ".m3d") found.push_back(entry.path());
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

void writeText(const fs::path& path, const std::string& text)
{
    test::writeBytes(path.string(), {text.begin(), text.end()});
}

bool updating()
{
    const char* update = std::getenv("ORVEX_UPDATE_GOLDEN");
    return update != nullptr && std::string(update) == "1";
}

void checkGolden(const fs::path& golden, const std::string& actual)
{
    if (updating()) {
        writeText(golden, actual);
        return;
    }
    ASSERT_TRUE(fs::exists(golden)) << golden.filename() << " is missing";
    EXPECT_EQ(actual, readText(golden)) << golden.filename();
}

// Runs ork on a copy of the script as a user would: "ork S [/W+]".
TEST(GoldenPrograms, BothFlavoursOfEveryScript)
{
    const std::vector<fs::path> all = scripts();
    ASSERT_FALSE(all.empty());
    for (const fs::path& script : all) {
        const std::string stem = script.stem().string();
        for (const char* flavour : {"dos", "win"}) {
            SCOPED_TRACE(stem + " " + flavour);
            test::TempDir dir;
            test::WorkingDirectory here(dir.path());
            fs::copy_file(script, dir.path() / script.filename());
            std::vector<std::string> params = {stem};
            if (std::string(flavour) == "win") params.push_back("/W+");
            const OrkRun run = runOrk(params, kDate);
            checkGolden(kGolden / (stem + "." + flavour + ".console"),
                        "exit " + std::to_string(run.exitCode) + "\n" + run.console);
            // A script that fails leaves no program behind, only its message.
            if (run.exitCode == 0)
                checkGolden(kGolden / (stem + "." + flavour + ".pas"), readText("OrPas.pas"));
            else
                EXPECT_FALSE(fs::exists("OrPas.pas"));
        }
    }
}

// A golden file whose script has gone would be checked by nothing.
TEST(GoldenPrograms, EveryGoldenFileHasItsScript)
{
    std::set<std::string> stems;
    for (const fs::path& script : scripts()) stems.insert(script.stem().string());
    for (const fs::directory_entry& entry : fs::directory_iterator(kGolden)) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        EXPECT_TRUE(stems.contains(name.substr(0, name.find('.'))));
    }
}

}  // namespace
}  // namespace orvex::translator
