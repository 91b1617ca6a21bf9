// Opening files: existing files for reading with names looked up DOS-style,
// and opens that outlast signals (a pipe without a writer waits in its open
// until one arrives).
#pragma once

#include "io_result.h"

#include <cstdio>
#include <memory>
#include <string>

namespace orvex::dos {

/// Answers, for a signal that woke a waiting open, whether it asked the run
/// to end. Called outside the signal handler.
using OpenStopCheck = bool (*)();

/// Installs the check the opens of this layer ask; nullptr (the start) has
/// every interrupted open tried again.
void setOpenStopCheck(OpenStopCheck check);

/// std::fopen, tried again when a signal interrupts it, unless the installed
/// check says the signal asked for a stop: then null with errno EINTR.
std::FILE* openFile(const char* path, const char* mode);

struct FileCloser {
    void operator()(std::FILE* file) const;
};
/// A file that closes itself.
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

/// Which kinds of file an open takes. Programs may read a script from a pipe;
/// a window program must not wait in an open for a writer that never comes,
/// so it takes plain files only.
enum class FileKinds { Any, RegularOnly };

/// Opens an existing file, text or binary, for reading in binary mode, the
/// name looked up DOS-style. A directory is refused as DOS refuses it, and
/// with RegularOnly so are pipes, devices and sockets (access denied), asked
/// before the open so that nothing waits. On failure: null, and result holds
/// the I/O result code.
FileHandle openExistingFile(const std::string& name, IoResult& result, FileKinds kinds = FileKinds::Any);

}  // namespace orvex::dos
