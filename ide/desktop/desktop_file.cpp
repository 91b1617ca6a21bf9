// Replacing the desktop file through a temporary file, and reading it back.
#include "ide/desktop/desktop_file.h"

#include "ide/desktop/desktop_codec.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <new>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace orvex::ide {

namespace {

constexpr int kTemporaryNameAttempts = 16;

/// A file descriptor closed on every path; close() reports whether the data made it.
class FileHandle {
public:
    explicit FileHandle(int fd) : m_fd(fd) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle()
    {
        if (m_fd >= 0) ::close(m_fd);
    }
    int fd() const { return m_fd; }
    bool close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

bool writeAll(int fd, std::span<const std::uint8_t> bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

/// Creates a file that did not exist, beside `file`, with the mode a new
/// file gets under the user's umask; its name is returned in `temporary`.
int createTemporary(const std::filesystem::path& file, std::filesystem::path& temporary)
{
    std::random_device entropy;
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        temporary = file;
        temporary += ".tmp" + std::to_string(entropy());
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

std::filesystem::path desktopFilePath(const std::filesystem::path& folder)
{
    return folder / std::filesystem::path(kDesktopFileName);
}

DesktopStatus writeDesktopFile(const std::filesystem::path& file, const Desktop& desktop)
{
    const std::optional<std::vector<std::uint8_t>> bytes = encodeDesktop(desktop);
    if (!bytes) return DesktopStatus::CannotWrite;
    std::filesystem::path temporary;
    FileHandle handle(createTemporary(file, temporary));
    if (handle.fd() < 0) return DesktopStatus::CannotWrite;
    const bool written = writeAll(handle.fd(), *bytes) && ::fsync(handle.fd()) == 0;
    if (handle.close() && written && ::rename(temporary.c_str(), file.c_str()) == 0) return DesktopStatus::Ok;
    ::unlink(temporary.c_str());
    return DesktopStatus::CannotWrite;
}

DesktopStatus DesktopFileReader::open(const std::filesystem::path& file)
{
    std::array<std::uint8_t, kDesktopSignature.size()> head{};
    m_in.open(file, std::ios::binary);
    if (!m_in.is_open()) return DesktopStatus::CannotOpen;
    m_in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    if (static_cast<std::size_t>(m_in.gcount()) != head.size()) return DesktopStatus::CannotOpen;
    return checkSignature(head);
}

DesktopStatus DesktopFileReader::readBody(std::span<const ToolbarDescription> descriptions, Desktop& out)
{
    try {
        // Read in pieces up to the limit instead of trusting a size asked beforehand.
        std::vector<std::uint8_t> body;
        std::array<char, 4096> piece{};
        while (m_in.read(piece.data(), piece.size()) || m_in.gcount() > 0) {
            const auto got = static_cast<std::size_t>(m_in.gcount());
            if (body.size() + got > kMaxDesktopFileBytes) return DesktopStatus::ReadError;
            body.insert(body.end(), piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(got));
        }
        if (m_in.bad()) return DesktopStatus::ReadError;
        return decodeDesktopBody(body, descriptions, out);
    } catch (const std::bad_alloc&) {
        return DesktopStatus::OutOfMemory;
    }
}

}  // namespace orvex::ide
