// Binary files with DOS I/O result codes: every failure is a code, never a stop.
#pragma once

#include "dos_path.h"
#include "io_result.h"
#include "open_file.h"

#include <cstddef>
#include <cstdio>
#include <span>
#include <string>

namespace orvex::dos {

/// An open binary file. Reads and writes keep the first failure; the file
/// closes when the object goes, and close() reports what closing found.
class DosFile {
public:
    DosFile() = default;
    DosFile(const DosFile&) = delete;
    DosFile& operator=(const DosFile&) = delete;
    ~DosFile();

    /// Opens an existing file for reading (DOS name lookup); see openExistingFile for kinds.
    IoResult openRead(const std::string& name, FileKinds kinds = FileKinds::Any);
    /// Creates or truncates a file for writing (DOS name lookup).
    IoResult create(const std::string& name);
    /// The same, looking the name up in, and adding it to, names.
    IoResult create(const std::string& name, FolderNames& names);

    /// Reads exactly bytes.size() bytes; 100 when the file ends first.
    IoResult read(std::span<std::byte> bytes);
    IoResult write(std::span<const std::byte> bytes);
    /// Flushes and closes; the first error of the file's life, or of closing.
    IoResult close();

    bool isOpen() const { return m_file != nullptr; }
    /// The first error seen since opening, 0 if none.
    IoResult result() const { return m_result; }

private:
    IoResult fail(IoResult code);
    IoResult createAt(const ResolvedPath& resolved);

    std::FILE* m_file = nullptr;
    IoResult m_result = kIoOk;
};

/// Writes a whole file in one go; on failure the file may be partly written.
IoResult writeWholeFile(const std::string& name, std::span<const std::byte> bytes);
/// The same, for programs that create many files: see FolderNames.
IoResult writeWholeFile(const std::string& name, std::span<const std::byte> bytes, FolderNames& names);

}  // namespace orvex::dos
