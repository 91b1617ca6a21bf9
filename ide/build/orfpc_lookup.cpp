// Looking for orfpc beside the IDE and on the search path.
#include "ide/build/orfpc_lookup.h"

#include <system_error>
#include <unistd.h>

namespace orvex::ide::build {
namespace {

bool isRunnableFile(const std::filesystem::path& path)
{
    std::error_code error;
    // The error_code overload keeps a missing or unreadable path from throwing. access checks that
    // the user may execute the file, and is_regular_file follows symlinks.
    return std::filesystem::is_regular_file(path, error) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::optional<std::filesystem::path> findOrfpc(const std::filesystem::path& programFolder, std::string_view searchPath)
{
    // An empty programFolder is skipped. Otherwise it would yield the relative name "orfpc".
    if (!programFolder.empty() && isRunnableFile(programFolder / kOrfpcName)) return programFolder / kOrfpcName;
    while (!searchPath.empty()) {
        // For "/usr/bin::/opt/bin", the folders tried are "/usr/bin", then the empty entry
        // (skipped), then "/opt/bin".
        const std::size_t end = searchPath.find(':');
        const std::string_view folder = searchPath.substr(0, end);
        if (!folder.empty()) {
            const std::filesystem::path candidate = std::filesystem::path(folder) / kOrfpcName;
            if (isRunnableFile(candidate)) return candidate;
        }
        // The last entry has no ':' after it. A trailing ':' instead empties searchPath and ends
        // the loop.
        if (end == std::string_view::npos) break;
        searchPath.remove_prefix(end + 1);
    }
    return std::nullopt;
}

std::string orfpcMissingText(const std::filesystem::path& programFolder)
{
    return "orfpc was not found, neither beside ormi (in " + programFolder.string() +
           ") nor in a folder of PATH. orfpc comes with the toolkit's programs: installed, it stands in the same "
           "bin folder as ormi; built from the source, in the build's bin folder. Put that folder on PATH, or "
           "run the ormi found beside it. orfpc compiles with Free Pascal (Debian package fp-compiler).";
}

}  // namespace orvex::ide::build
