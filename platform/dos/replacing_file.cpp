// Replacing a file through a temporary file beside it and a rename.
#include "replacing_file.h"

#include "temporary_files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace orvex::dos {
namespace {

ReplaceResult failed(ReplaceStep step, IoResult result, int systemError) { return {step, result, systemError}; }

ReplaceResult failedWithErrno(ReplaceStep step)
{
    const int error = errno;
    return failed(step, ioResultFromErrno(error, IoDirection::Write), error);
}

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string baseOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Holds the signals that end a process for a scope, so that a file is never
// created without its name being known to the handlers that remove it.
class HeldSignals {
public:
    HeldSignals()
    {
        sigset_t held;
        sigemptyset(&held);
        for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaddset(&held, signalNumber);
        ::pthread_sigmask(SIG_BLOCK, &held, &m_previous);
    }
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;
    ~HeldSignals() { ::pthread_sigmask(SIG_SETMASK, &m_previous, nullptr); }

private:
    sigset_t m_previous{};
};

// Makes a completed rename durable: the folder's entry reaches the disk. A
// folder that cannot be synced (some file systems refuse) leaves the new
// file in place all the same, so that is not a failure of the replacement.
void syncFolderOf(const std::string& path)
{
    const std::string folder = folderOf(path);
    const int descriptor = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    ::fsync(descriptor);
    ::close(descriptor);
}

}  // namespace

ReplacingFile::~ReplacingFile() { discard(); }

void ReplacingFile::discard()
{
    if (m_descriptor >= 0) ::close(m_descriptor);
    m_descriptor = -1;
    m_temporaryPending = false;
    // Removed before it is forgotten, so that a signal in between finds it still known.
    if (!m_temporary.empty()) ::unlink(m_temporary.c_str());
    m_registration.release();
    m_temporary.clear();
}

ReplaceResult ReplacingFile::open(const std::string& name) { return openResolved(resolveForCreate(name)); }

ReplaceResult ReplacingFile::open(const std::string& name, FolderNames& names)
{
    return openResolved(names.resolveForCreate(name));
}

ReplaceResult ReplacingFile::openPath(const std::string& path)
{
    if (path.empty() || path.find('\0') != std::string::npos) return failed(ReplaceStep::Open, kIoFileNotFound, ENOENT);
    return openResolved({path, kIoOk});
}

ReplaceResult ReplacingFile::openResolved(const ResolvedPath& resolved)
{
    discard();
    m_writeResult = kIoOk;
    m_writeError = 0;
    if (resolved.result != kIoOk) return failed(ReplaceStep::Open, resolved.result, 0);
    m_target = resolved.path;
    // A link is written through, as opening it would: the file it names is replaced.
    struct stat status {};
    if (::lstat(m_target.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
        char real[PATH_MAX];
        if (::realpath(m_target.c_str(), real) != nullptr) m_target = real;
    }
    const bool exists = ::stat(m_target.c_str(), &status) == 0;
    if (exists && S_ISDIR(status.st_mode)) return failed(ReplaceStep::Open, kIoAccessDenied, EISDIR);
    if (exists && ::access(m_target.c_str(), W_OK) != 0) return failedWithErrno(ReplaceStep::Open);
    // A device or a pipe holds nothing to keep, and renaming over it would
    // replace the node itself: write to it directly.
    if (exists && !S_ISREG(status.st_mode)) {
        m_descriptor = ::open(m_target.c_str(), O_WRONLY | O_CLOEXEC);
        if (m_descriptor < 0) return failedWithErrno(ReplaceStep::Open);
        return {};
    }
    // The temporary file is made by the first write (or an empty commit), so
    // that a file written at the end of a long run (a picture) lies nowhere
    // in the meantime. Whether it can be made is asked now.
    const std::string folder = folderOf(m_target);
    if (::access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) != 0) return failedWithErrno(ReplaceStep::Open);
    m_temporaryPending = true;
    m_keptMode = exists ? std::optional<mode_t>(status.st_mode & 07777) : std::nullopt;
    return {};
}

bool ReplacingFile::makeTemporary()
{
    m_temporaryPending = false;
    // Hidden, and named after the target and this process, so that no DOS
    // name lookup mistakes it for a file of the user's. The target's name is
    // shortened so that a target of the longest name still has a temporary.
    static std::atomic<unsigned> serial = 0;
    const std::string stem = baseOf(m_target).substr(0, 200);
    const HeldSignals held;
    for (int attempt = 0; attempt < 100 && m_descriptor < 0; ++attempt) {
        m_temporary = folderOf(m_target) + "." + stem + "." + std::to_string(::getpid()) + "." +
                      std::to_string(++serial) + ".tmp";
        m_descriptor = ::open(m_temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_descriptor < 0 && errno != EEXIST) break;
    }
    if (m_descriptor < 0) {
        m_writeError = errno;
        m_writeResult = ioResultFromErrno(m_writeError, IoDirection::Write);
        m_temporary.clear();
        return false;
    }
    m_registration.registerName(m_temporary);
    // The new version keeps the permissions of the one it replaces.
    if (m_keptMode) ::fchmod(m_descriptor, *m_keptMode);
    return true;
}

bool ReplacingFile::write(std::span<const std::byte> bytes)
{
    if (m_writeResult != kIoOk) return false;
    if (m_temporaryPending && !makeTemporary()) return false;
    if (m_descriptor < 0) {
        m_writeResult = kIoWriteFault;
        m_writeError = EBADF;
        return false;
    }
    const auto* data = reinterpret_cast<const char*>(bytes.data());
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t done = ::write(m_descriptor, data, left);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) {
            m_writeError = done < 0 ? errno : ENOSPC;
            m_writeResult = ioResultFromErrno(m_writeError, IoDirection::Write);
            return false;
        }
        data += done;
        left -= static_cast<std::size_t>(done);
    }
    return true;
}

ReplaceResult ReplacingFile::commit()
{
    const auto fail = [this](int error) {
        m_writeError = error;
        m_writeResult = ioResultFromErrno(error, IoDirection::Write);
    };
    // Nothing was written: the new version is an empty file.
    if (m_temporaryPending && m_writeResult == kIoOk) makeTemporary();
    if (m_descriptor < 0 && m_writeResult == kIoOk) {
        m_writeResult = kIoWriteFault;
        m_writeError = EBADF;
    }
    // Synced before the rename: after a power loss the name must not point
    // at a file whose contents never reached the disk.
    if (m_writeResult == kIoOk && !m_temporary.empty() && ::fsync(m_descriptor) != 0) fail(errno);
    if (m_writeResult == kIoOk && ::close(m_descriptor) != 0)
        fail(errno);
    else if (m_writeResult != kIoOk && m_descriptor >= 0)
        ::close(m_descriptor);
    m_descriptor = -1;
    if (m_writeResult == kIoOk && !m_temporary.empty() && ::rename(m_temporary.c_str(), m_target.c_str()) != 0)
        fail(errno);
    if (m_writeResult != kIoOk) {
        discard();
        return failed(ReplaceStep::Write, m_writeResult, m_writeError);
    }
    if (!m_temporary.empty()) syncFolderOf(m_target);
    m_registration.release();
    m_temporary.clear();
    return {};
}

bool replacesOpenFile(const std::string& name, std::FILE* file)
{
    const ResolvedPath target = resolveForCreate(name);
    struct stat fileStatus {};
    struct stat targetStatus {};
    return file != nullptr && target.result == kIoOk && ::fstat(::fileno(file), &fileStatus) == 0 &&
           ::stat(target.path.c_str(), &targetStatus) == 0 && fileStatus.st_dev == targetStatus.st_dev &&
           fileStatus.st_ino == targetStatus.st_ino;
}

ReplaceResult replaceWholeFile(const std::string& name, std::span<const std::byte> bytes)
{
    ReplacingFile file;
    if (ReplaceResult opened = file.open(name); !opened.ok()) return opened;
    file.write(bytes);
    return file.commit();
}

ReplaceResult replaceWholeFile(const std::string& name, std::span<const std::byte> bytes, FolderNames& names)
{
    ReplacingFile file;
    if (ReplaceResult opened = file.open(name, names); !opened.ok()) return opened;
    file.write(bytes);
    return file.commit();
}

ReplaceResult replaceWholePath(const std::string& path, std::span<const std::byte> bytes)
{
    ReplacingFile file;
    if (ReplaceResult opened = file.openPath(path); !opened.ok()) return opened;
    file.write(bytes);
    return file.commit();
}

}  // namespace orvex::dos
