// Finding orfpc, the command that compiles the generated programs: beside the
// IDE's own program first, so that an IDE and the orfpc installed with it go
// together, then in the folders of the search path.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace orvex::ide::build {

/// The name of the command looked for.
inline constexpr const char* kOrfpcName = "orfpc";

/// orfpc in programFolder, else in the first folder of searchPath (folders
/// separated by ':', as PATH holds them) that has it; only a regular file the
/// user may run counts. An empty entry of the path is skipped rather than
/// taken as the current folder, so that a build never runs a file that merely
/// happens to lie where the IDE was started. Nothing when none is found.
std::optional<std::filesystem::path> findOrfpc(const std::filesystem::path& programFolder, std::string_view searchPath);

/// What the messages pane says when orfpc is missing: where it was looked
/// for and how to get it.
std::string orfpcMissingText(const std::filesystem::path& programFolder);

}  // namespace orvex::ide::build
