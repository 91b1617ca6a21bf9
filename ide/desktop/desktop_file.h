// The desktop file on disk: writing it safely and reading it in the two
// steps a restore needs (the signature before anything changes, the rest after).
#pragma once

#include "ide/desktop/desktop_model.h"

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <span>

namespace orvex::ide {

/// A desktop file larger than this is damage; real ones hold a few hundred bytes.
inline constexpr std::size_t kMaxDesktopFileBytes = 16u << 20;

/// `folder` / "OrmiMDI.DSK"; an empty folder means the current one.
std::filesystem::path desktopFilePath(const std::filesystem::path& folder);

/// Writes the desktop to a new file beside `file` and renames it over
/// `file`, so a failure at any step leaves the previous file whole and no
/// partial file behind. CannotWrite when the desktop cannot be stored or any
/// step fails.
DesktopStatus writeDesktopFile(const std::filesystem::path& file, const Desktop& desktop);

/// An opened desktop file; it is closed when the reader goes.
class DesktopFileReader {
public:
    /// Opens the file and checks its signature: CannotOpen when the file
    /// cannot be opened or holds fewer than 24 bytes, Invalid when the
    /// signature differs.
    DesktopStatus open(const std::filesystem::path& file);

    /// Reads everything after the signature: ReadError for damage, a file
    /// over kMaxDesktopFileBytes or a failing read; OutOfMemory when memory
    /// runs out. `out` changes only on Ok.
    DesktopStatus readBody(std::span<const ToolbarDescription> descriptions, Desktop& out);

private:
    std::ifstream m_in;
};

}  // namespace orvex::ide
