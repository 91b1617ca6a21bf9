// DOS-style file names on a case-sensitive file system: "\" separates
// directories and a name that does not exist exactly is found regardless of case.
#pragma once

#include "io_result.h"

#include <set>
#include <string>
#include <unordered_map>

namespace orvex::dos {

/// A name resolved to a path of this file system, or the code that says why not.
struct ResolvedPath {
    std::string path;
    IoResult result = kIoOk;
};

/// Turns every "\" into "/".
std::string toNativeSeparators(std::string name);

/// Finds an existing file or directory. The exact name wins; otherwise each
/// component is matched without regard to ASCII case and a unique match is
/// used. Fails with 3 when a directory component is missing, 2 when the last one is.
ResolvedPath resolveExisting(const std::string& name);

/// Chooses the path a new file of this name is created at: the directory part
/// is resolved as for reading (3 when missing), and a file whose name differs
/// only in case is reused so that it is replaced rather than doubled.
ResolvedPath resolveForCreate(const std::string& name);

/// The names in folders a program creates many files in, read once per folder
/// and kept in step by the file system's change notices (its own files and
/// anyone else's), so that each new file costs the same however full its
/// folder is. Without notices every name is looked up as resolveForCreate does.
class FolderNames {
public:
    FolderNames() = default;
    FolderNames(const FolderNames&) = delete;
    FolderNames& operator=(const FolderNames&) = delete;
    ~FolderNames();

    /// As resolveForCreate(name).
    ResolvedPath resolveForCreate(const std::string& name);

private:
    /// Lower-case name -> the names in the folder that fold to it.
    using Names = std::unordered_map<std::string, std::set<std::string>>;
    const Names* namesOf(const std::string& directory);
    void applyNotices();

    int m_notices = -1;
    bool m_noticesTried = false;
    std::unordered_map<int, Names> m_folders;  // by watch
};

}  // namespace orvex::dos
