// Generated programs for the sample scripts and the translator's own scripts,
// in both flavours, compared byte for byte with checked-in files. Each script
// S has S.dos.console and S.win.console holding the exit code and what ork
// wrote, and, when ork succeeds, S.dos.pas and S.win.pas. Setting
// ORVEX_UPDATE_GOLDEN=1 rewrites them instead; read the difference before
// checking it in. A script that is another written differently keeps no
// files of its own (see kRewrittenScripts).
#include "translator/ork_program.h"

#include "support/files.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// Scripts that are another script written differently (demo_compact is demo
// without blanks): ork must make of them what it makes of that script, but
// for the names it takes from the script's file name (in the DOS flavour the
// program line alone).
const struct {
    const char* stem;
    const char* writtenAs;
} kRewrittenScripts[] = {
    {"demo_compact", "demo"},
};

std::string replaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The expected contents of a golden file name: the file itself, or for a
// rewritten script the other script's file under the script's own name.
std::string goldenText(const std::string& stem, const std::string& suffix)
{
    for (const auto& rewritten : kRewrittenScripts) {
        if (stem == rewritten.stem)
            return replaceAll(readText(kGolden / (rewritten.writtenAs + suffix)), rewritten.writtenAs, stem);
    }
    return readText(kGolden / (stem + suffix));
}

bool isRewritten(const std::string& stem)
{
    return std::ranges::any_of(kRewrittenScripts, [&](const auto& rewritten) { return stem == rewritten.stem; });
}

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

using test::writeText;

bool updating()
{
    const char* update = std::getenv("ORVEX_UPDATE_GOLDEN");
    return update != nullptr && std::string(update) == "1";
}

void checkGolden(const std::string& stem, const std::string& suffix, const std::string& actual)
{
    const fs::path golden = kGolden / (stem + suffix);
    if (updating() && !isRewritten(stem)) {
        writeText(golden, actual);
        return;
    }
    if (!isRewritten(stem)) {
        ASSERT_TRUE(fs::exists(golden)) << golden.filename() << " is missing";
    }
    EXPECT_EQ(actual, goldenText(stem, suffix)) << golden.filename();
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
            checkGolden(stem, std::string(".") + flavour + ".console",
                        "exit " + std::to_string(run.exitCode) + "\n" + run.console);
            // A script that fails leaves no program behind, only its message.
            if (run.exitCode == 0)
                checkGolden(stem, std::string(".") + flavour + ".pas", readText("OrPas.pas"));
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
        const std::string stem = name.substr(0, name.find('.'));
        EXPECT_TRUE(stems.contains(stem));
        EXPECT_FALSE(isRewritten(stem)) << "a rewritten script is checked against the script it rewrites";
    }
}

}  // namespace
}  // namespace orvex::translator
