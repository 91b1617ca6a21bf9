// Files replaced through a temporary file and a rename.
#include "replacing_file.h"

#include "dos_path.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace orvex::dos {
namespace {

// A hidden name beside the target; it starts with the target's name, cut so
// that the whole stays within the longest name a folder holds.
std::string temporaryName(const std::string& target, std::mt19937& random)
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    const std::size_t slash = target.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::string name = target.substr(0, nameStart) + "." + target.substr(nameStart, 200) + ".";
    for (int i = 0; i < 8; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
    return name;
}

}  // namespace

ReplacingFile::~ReplacingFile() { abandon(); }

IoResult ReplacingFile::fail(IoResult code)
{
    if (m_result == kIoOk) m_result = code;
    return code;
}

IoResult ReplacingFile::create(const std::string& name)
{
    abandon();
    m_result = kIoOk;
    const ResolvedPath resolved = resolveForCreate(name);
    if (resolved.result != kIoOk) return fail(resolved.result);
    std::string target = resolved.path;
    struct stat status {};
    struct stat linkStatus {};
    errno = 0;
    if (::stat(target.c_str(), &status) != 0) {
        if (errno != ENOENT) return fail(ioResultFromErrno(errno, IoDirection::Write));
        // A link to nothing yet: writing through it creates the file it names.
        if (::lstat(target.c_str(), &linkStatus) == 0) return openDirectly(target);
        return openTemporary(target, -1);
    }
    if (S_ISDIR(status.st_mode)) return fail(ioResultFromErrno(EISDIR, IoDirection::Write));
    if (!S_ISREG(status.st_mode)) return openDirectly(target);
    if (::lstat(target.c_str(), &linkStatus) == 0 && S_ISLNK(linkStatus.st_mode)) {
        char real[PATH_MAX];
        errno = 0;
        if (!::realpath(target.c_str(), real)) return fail(ioResultFromErrno(errno, IoDirection::Write));
        target = real;
    }
    return openTemporary(target, static_cast<int>(status.st_mode & 07777));
}

IoResult ReplacingFile::openDirectly(const std::string& target)
{
    errno = 0;
    m_file = std::fopen(target.c_str(), "wb");
    if (!m_file) return fail(ioResultFromErrno(errno, IoDirection::Write));
    m_target = target;
    return kIoOk;
}

IoResult ReplacingFile::openTemporary(const std::string& target, int existingMode)
{
    std::mt19937 random(std::random_device{}());
    int descriptor = -1;
    std::string temporary;
    for (int attempt = 0; attempt < 100 && descriptor < 0; ++attempt) {
        temporary = temporaryName(target, random);
        errno = 0;
        descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor < 0 && errno != EEXIST) break;
    }
    if (descriptor < 0) return fail(ioResultFromErrno(errno, IoDirection::Write));
    m_temporary = temporary;
    m_target = target;
    if (existingMode >= 0) ::fchmod(descriptor, static_cast<mode_t>(existingMode));
    m_file = ::fdopen(descriptor, "wb");
    if (!m_file) {
        const int error = errno;
        ::close(descriptor);
        abandon();
        return fail(ioResultFromErrno(error, IoDirection::Write));
    }
    return kIoOk;
}

IoResult ReplacingFile::write(std::span<const std::byte> bytes)
{
    if (m_result != kIoOk) return m_result;
    if (!m_file) return fail(kIoWriteFault);
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), m_file) != bytes.size())
        return fail(ioResultFromErrno(errno, IoDirection::Write));
    return kIoOk;
}

IoResult ReplacingFile::closeFile()
{
    if (!m_file) return m_result;
    errno = 0;
    // Buffered data reaches the disk only here, so a full disk often shows up now.
    const bool flushed = std::fflush(m_file) == 0;
    const int flushError = errno;
    errno = 0;
    const bool closed = std::fclose(m_file) == 0;
    const int closeError = errno;
    m_file = nullptr;
    if (!flushed) fail(ioResultFromErrno(flushError, IoDirection::Write));
    if (!closed) fail(ioResultFromErrno(closeError, IoDirection::Write));
    return m_result;
}

IoResult ReplacingFile::commit()
{
    if (!m_file) return m_result == kIoOk ? fail(kIoWriteFault) : m_result;
    closeFile();
    if (m_result == kIoOk && !m_temporary.empty()) {
        errno = 0;
        if (std::rename(m_temporary.c_str(), m_target.c_str()) == 0)
            m_temporary.clear();
        else
            fail(ioResultFromErrno(errno, IoDirection::Write));
    }
    const IoResult result = m_result;
    abandon();
    m_result = result;
    return result;
}

void ReplacingFile::abandon()
{
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    if (!m_temporary.empty()) ::unlink(m_temporary.c_str());
    m_temporary.clear();
    m_target.clear();
}

}  // namespace orvex::dos
