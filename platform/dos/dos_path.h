// DOS-style file names on a case-sensitive file system: "\" separates
// directories and a name that does not exist exactly is found regardless of case.
#pragma once

#include "io_result.h"

#include <string>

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

}  // namespace orvex::dos
