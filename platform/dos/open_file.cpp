// Opens that outlast the signals which are not meant to stop them.
#include "open_file.h"

#include "dos_path.h"

#include <sys/stat.h>

#include <atomic>
#include <cerrno>

namespace orvex::dos {
namespace {

std::atomic<OpenStopCheck> g_stopCheck{nullptr};

}  // namespace

void setOpenStopCheck(OpenStopCheck check) { g_stopCheck.store(check); }

std::FILE* openFile(const char* path, const char* mode)
{
    for (;;) {
        errno = 0;
        if (std::FILE* file = std::fopen(path, mode)) return file;
        if (errno != EINTR) return nullptr;
        const OpenStopCheck check = g_stopCheck.load();
        if (check != nullptr && check()) {
            errno = EINTR;
            return nullptr;
        }
    }
}

void FileCloser::operator()(std::FILE* file) const { std::fclose(file); }

FileHandle openExistingFile(const std::string& name, IoResult& result, FileKinds kinds)
{
    const ResolvedPath resolved = resolveExisting(name);
    result = resolved.result;
    if (result != kIoOk) return nullptr;
    if (kinds == FileKinds::RegularOnly) {
        struct stat status {};
        if (stat(resolved.path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
            result = ioResultFromErrno(S_ISDIR(status.st_mode) ? EISDIR : EACCES, IoDirection::Read);
            return nullptr;
        }
    }
    FileHandle file(openFile(resolved.path.c_str(), "rb"));
    if (!file) {
        result = ioResultFromErrno(errno, IoDirection::Read);
        return nullptr;
    }
    // fopen succeeds on a directory; reading it is what a DOS program could
    // not do. Asked of the file's kind, not by reading: a pipe gives back no
    // byte that was read from it.
    struct stat status {};
    if (fstat(fileno(file.get()), &status) == 0 && S_ISDIR(status.st_mode)) {
        result = ioResultFromErrno(EISDIR, IoDirection::Read);
        return nullptr;
    }
    return file;
}

}  // namespace orvex::dos
