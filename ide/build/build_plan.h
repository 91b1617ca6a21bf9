// Where Build and Run puts its files and what it runs: the program written
// beside its script (the IDE's folder for an unnamed script), the command
// that compiles it and the one that starts it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orvex::ide::build {

/// The program file of an unnamed script, in the IDE's folder, as the
/// Generate commands write it.
inline constexpr const char* kUnnamedProgramName = "OrProg.pas";

struct BuildPlan {
    /// The Pascal program written: NAME.pas beside the script NAME.m3d.
    std::filesystem::path source;
    /// What orfpc makes of it: the source without ".pas".
    std::filesystem::path program;
    /// The file name the program's head names.
    std::string outputName;
    /// Where the program runs: the folder the IDE reads the scripts' object
    /// files from, so that the program finds what the animation windows find.
    std::filesystem::path runFolder;
};

/// A plan, or why there is none.
struct PlanOutcome {
    std::optional<BuildPlan> plan;
    std::string refusal;
};

/// The plan for a script: scriptFile is the editor's file as an absolute
/// name, empty for an unnamed editor; ideFolder is where the IDE reads object
/// files from and writes an unnamed script's program. A plan whose program
/// or source would be the script itself (a script named "spin" with no
/// extension would be replaced by the program "spin") is refused.
PlanOutcome planBuild(const std::filesystem::path& scriptFile, const std::filesystem::path& ideFolder);

/// orfpc on the source, by its full name; it runs in the source's folder.
std::vector<std::string> compileCommand(const std::filesystem::path& orfpc, const BuildPlan& plan);
/// The program by its full name; it runs in the plan's run folder.
std::vector<std::string> runCommand(const BuildPlan& plan);

}  // namespace orvex::ide::build
