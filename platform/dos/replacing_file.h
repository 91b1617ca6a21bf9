// Files written whole beside their target and renamed over it when complete,
// so that a file the user owns is never truncated before its new contents
// are safely written.
#pragma once

#include "dos_path.h"
#include "io_result.h"
#include "temporary_files.h"

#include <cstddef>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <sys/types.h>

namespace orvex::dos {

/// Which step of a replacement failed: the open (the target cannot be
/// written or no temporary file can be made beside it) or the write (the
/// contents, or the rename that puts them in place).
enum class ReplaceStep { None, Open, Write };

/// The outcome of a replacement: the step that failed and its I/O result code.
struct ReplaceResult {
    ReplaceStep failedStep = ReplaceStep::None;
    IoResult result = kIoOk;
    /// The system's error number behind a failure, for messages that name
    /// the cause in the system's words; 0 when there is none.
    int systemError = 0;
    bool ok() const { return failedStep == ReplaceStep::None; }
};

/// A new version of a file, written to a temporary file in the target's
/// folder and renamed over the target by commit(). The target is resolved
/// DOS-style as for creating (a name differing only in case is the file
/// replaced). Dropped without commit, the temporary file is removed and the
/// target is as it was; so it is when the process ends first (see
/// protectFileWrites). The commit syncs the new contents before the rename
/// and the folder after it.
class ReplacingFile {
public:
    ReplacingFile() = default;
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    ~ReplacingFile();

    /// Resolves name and checks that the target can be replaced; the
    /// temporary file is made by the first write. Fails (Open) where a plain
    /// create would: the path is missing, the target is a folder or may not
    /// be written, or its folder may not be written.
    ReplaceResult open(const std::string& name);
    /// The same, resolving the name through names.
    ReplaceResult open(const std::string& name, FolderNames& names);
    /// The same for a path of this system, taken as it is spelled (no
    /// DOS-style lookup), as for files the user names in the environment.
    ReplaceResult openPath(const std::string& path);

    /// Appends bytes; the first failure is kept for commit. False once a
    /// write has failed, for writers that stop at the first failure.
    bool write(std::span<const std::byte> bytes);
    /// True once a write has failed; commit will say why.
    bool writeFailed() const { return m_writeResult != kIoOk; }
    /// Completes the temporary file and renames it over the target.
    ReplaceResult commit();

private:
    ReplaceResult openResolved(const ResolvedPath& resolved);
    /// Makes the temporary file; false, with the failure kept, when it cannot.
    bool makeTemporary();
    void discard();

    int m_descriptor = -1;
    std::string m_target;
    std::string m_temporary;
    TemporaryFileName m_registration;
    /// Set from a successful open of a regular or new file to the first write.
    bool m_temporaryPending = false;
    /// The permissions of the file replaced, which the new version keeps.
    std::optional<mode_t> m_keptMode;
    IoResult m_writeResult = kIoOk;
    int m_writeError = 0;
};

/// Whether replacing name (resolved as for creating, links followed) would
/// replace the open file: a program that reads one file while it writes
/// another must refuse to write over what it reads.
bool replacesOpenFile(const std::string& name, std::FILE* file);

/// Replaces the file name with bytes through a ReplacingFile.
ReplaceResult replaceWholeFile(const std::string& name, std::span<const std::byte> bytes);
/// The same, resolving the name through names.
ReplaceResult replaceWholeFile(const std::string& name, std::span<const std::byte> bytes, FolderNames& names);
/// The same for a path of this system, taken as it is spelled.
ReplaceResult replaceWholePath(const std::string& path, std::span<const std::byte> bytes);

}  // namespace orvex::dos
