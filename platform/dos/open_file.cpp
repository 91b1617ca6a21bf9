// Opens that outlast the signals which are not meant to stop them.
#include "open_file.h"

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

}  // namespace orvex::dos
