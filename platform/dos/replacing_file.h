// A file that replaces its target whole or not at all: it is written under a
// temporary name in the target's folder and renamed over the target only when
// it is committed, so a failed run never leaves the old file cut short.
#pragma once

#include "io_result.h"

#include <cstddef>
#include <cstdio>
#include <span>
#include <string>

namespace orvex::dos {

/// Writes a file that takes the place of the file a name resolves to (DOS
/// name lookup, as DosFile::create) once commit() succeeds. Until then the
/// target stays as it was; an uncommitted file is removed when the object
/// goes. A name that resolves to a device or a pipe is written directly,
/// since there is nothing there to keep. A link is followed, and the file it
/// points to is replaced, keeping the link.
class ReplacingFile {
public:
    ReplacingFile() = default;
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    ~ReplacingFile();

    /// Opens the temporary file beside the target. An existing target lends
    /// its permissions; a new one gets those the process creates files with.
    IoResult create(const std::string& name);
    /// Keeps the first failure, as DosFile::write.
    IoResult write(std::span<const std::byte> bytes);
    /// Flushes, closes and renames over the target; the first error of the
    /// file's life, or of closing or renaming. After any error the target is
    /// as it was and no temporary file is left.
    IoResult commit();
    /// Closes and removes the temporary file; the target stays as it was.
    void abandon();

    bool isOpen() const { return m_file != nullptr; }
    /// The first error seen since create, 0 if none.
    IoResult result() const { return m_result; }

private:
    IoResult fail(IoResult code);
    IoResult openDirectly(const std::string& target);
    /// existingMode: the permissions of the file replaced, -1 for a new file.
    IoResult openTemporary(const std::string& target, int existingMode);
    IoResult closeFile();

    std::FILE* m_file = nullptr;
    std::string m_target;
    /// Empty when the target is written directly.
    std::string m_temporary;
    IoResult m_result = kIoOk;
};

}  // namespace orvex::dos
