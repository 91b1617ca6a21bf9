// Naming a build's files.
#include "ide/build/build_plan.h"

#include <system_error>

namespace orvex::ide::build {
namespace {

// The lexical comparison catches names that differ only in "." or ".." parts; equivalent then
// catches links and other spellings of one file. Its error_code overload returns false instead of
// throwing when a path does not exist yet.
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b)
{
    if (a.lexically_normal() == b.lexically_normal()) return true;
    std::error_code error;
    return std::filesystem::equivalent(a, b, error);
}

}  // namespace

PlanOutcome planBuild(const std::filesystem::path& scriptFile, const std::filesystem::path& ideFolder)
{
    BuildPlan plan;
    plan.runFolder = ideFolder;
    // An unnamed script's program goes to the IDE folder as OrProg.pas.
    if (scriptFile.empty()) {
        plan.source = ideFolder / kUnnamedProgramName;
    } else {
        // "a.b.m3d" gives "a.b.pas": only the last extension is the script's.
        std::filesystem::path source = scriptFile;
        // A script "spin" with no extension becomes "spin.pas", whose program is "spin" again; the
        // check below refuses that plan.
        source.replace_extension(".pas");
        plan.source = source;
    }
    plan.outputName = plan.source.filename().string();
    // Stripping the stem's last extension: "/d/a.b.pas" gives the program "/d/a.b".
    plan.program = plan.source.parent_path() / plan.source.stem();
    for (const std::filesystem::path& written : {plan.source, plan.program}) {
        // An unnamed script has no file to overwrite, so its plan is never refused.
        if (!scriptFile.empty() && sameFile(written, scriptFile)) {
            return {std::nullopt, "Building " + scriptFile.filename().string() + " would write " + written.string() +
                                      " over the script itself. Save the script under a name that ends in .m3d "
                                      "and build again."};
        }
    }
    return {plan, {}};
}

// The first element is the executable, the rest its arguments.
std::vector<std::string> compileCommand(const std::filesystem::path& orfpc, const BuildPlan& plan)
{
    return {orfpc.string(), plan.source.string()};
}

std::vector<std::string> runCommand(const BuildPlan& plan) { return {plan.program.string()}; }

}  // namespace orvex::ide::build
