// Replacing the desktop file through a temporary file, and reading it back.
#include "ide/desktop/desktop_file.h"

#include "ide/desktop/desktop_codec.h"
#include "platform/dos/replacing_file.h"

#include <cstdint>
#include <new>
#include <span>
#include <string>
#include <vector>

namespace orvex::ide {

std::filesystem::path desktopFilePath(const std::filesystem::path& folder)
{
    return folder / std::filesystem::path(kDesktopFileName);
}

DesktopStatus writeDesktopFile(const std::filesystem::path& file, const Desktop& desktop)
{
    // Encoding happens before any file is opened, so a desktop that cannot be stored returns
    // CannotWrite and never touches the disk.
    const std::optional<std::vector<std::uint8_t>> bytes = encodeDesktop(desktop);
    if (!bytes) return DesktopStatus::CannotWrite;
    dos::ReplacingFile replacing;
    if (!replacing.openPath(file.string()).ok()) return DesktopStatus::CannotWrite;
    replacing.write(std::as_bytes(std::span(*bytes)));
    // The outcome depends on commit alone; the result of write is not checked here.
    return replacing.commit().ok() ? DesktopStatus::Ok : DesktopStatus::CannotWrite;
}

DesktopStatus DesktopFileReader::open(const std::filesystem::path& file)
{
    // Zero-initialised and exactly signature-sized, so checkSignature sees the same 24 bytes the
    // file starts with.
    std::array<std::uint8_t, kDesktopSignature.size()> head{};
    m_in.open(file, std::ios::binary);
    if (!m_in.is_open()) return DesktopStatus::CannotOpen;
    m_in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    // A short file reports CannotOpen here, matching checkSignature's own rule for fewer than 24
    // bytes.
    if (static_cast<std::size_t>(m_in.gcount()) != head.size()) return DesktopStatus::CannotOpen;
    return checkSignature(head);
}

// Must follow a successful open: the stream then stands just past the signature, so the bytes read
// here are the body that decodeDesktopBody expects.
DesktopStatus DesktopFileReader::readBody(std::span<const ToolbarDescription> descriptions, Desktop& out)
{
    try {
        // Read in pieces up to the limit instead of trusting a size asked beforehand.
        std::vector<std::uint8_t> body;
        std::array<char, 4096> piece{};
        // A final partial piece makes read fail but still leaves gcount above 0, so it is
        // appended; the next read gets 0 bytes and ends the loop.
        while (m_in.read(piece.data(), piece.size()) || m_in.gcount() > 0) {
            const auto got = static_cast<std::size_t>(m_in.gcount());
            // Checked before each append, so the buffer never grows past 16 MiB.
            if (body.size() + got > kMaxDesktopFileBytes) return DesktopStatus::ReadError;
            body.insert(body.end(), piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(got));
        }
        // End of file sets only eof and fail, which are expected here; bad signals a real read
        // failure.
        if (m_in.bad()) return DesktopStatus::ReadError;
        return decodeDesktopBody(body, descriptions, out);
    } catch (const std::bad_alloc&) {
        return DesktopStatus::OutOfMemory;
    }
}

}  // namespace orvex::ide
