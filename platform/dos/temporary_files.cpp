// Temporary files removed however the process ends, and the file size signal
// turned into a failed write.
#include "temporary_files.h"

#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <signal.h>
#include <unistd.h>

#include <atomic>

namespace orvex::dos {
namespace {

// The names live in fixed storage, since a signal handler may neither
// allocate nor follow a pointer another thread is changing. A slot's name is
// read only while its state says it is complete.
enum SlotState : int { kFree, kChanging, kRegistered };

struct Slot {
    std::atomic<int> state{kFree};
    char path[PATH_MAX];
};

constexpr int kSlotCount = 32;
Slot g_slots[kSlotCount];

// The signals after which a process can still clean up and should end.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

void onEndingSignal(int signalNumber) { endBySignal(signalNumber); }

void removeAtExit() { removeTemporaryFiles(); }

std::string absolutePath(const std::string& path)
{
    if (!path.empty() && path.front() == '/') return path;
    char folder[PATH_MAX];
    if (::getcwd(folder, sizeof folder) == nullptr) return path;
    return std::string(folder) + "/" + path;
}

}  // namespace

void protectFileWrites()
{
    // Ignored, the signal leaves the write that went beyond the limit to fail
    // with EFBIG, which every writer reports as the failed write it is.
    std::signal(SIGXFSZ, SIG_IGN);
    static const bool registered = std::atexit(removeAtExit) == 0;
    (void)registered;
    for (int signalNumber : kEndingSignals) {
        struct sigaction current {};
        if (::sigaction(signalNumber, nullptr, &current) != 0) continue;
        // Started ignoring it (nohup, a shell's background job): keep ignoring it.
        if ((current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = onEndingSignal;
        sigemptyset(&action.sa_mask);
        for (int blocked : kEndingSignals) sigaddset(&action.sa_mask, blocked);
        ::sigaction(signalNumber, &action, nullptr);
    }
}

void removeTemporaryFiles()
{
    for (Slot& slot : g_slots) {
        if (slot.state.load(std::memory_order_acquire) == kRegistered) ::unlink(slot.path);
    }
}

void endBySignal(int signalNumber)
{
    removeTemporaryFiles();
    struct sigaction defaultAction {};
    defaultAction.sa_handler = SIG_DFL;
    sigemptyset(&defaultAction.sa_mask);
    ::sigaction(signalNumber, &defaultAction, nullptr);
    // Inside a handler the signal is held until the handler returns, and then
    // takes its default course; outside one it ends the process here.
    ::raise(signalNumber);
}

void TemporaryFileName::registerName(const std::string& path)
{
    release();
    const std::string absolute = absolutePath(path);
    if (absolute.size() >= PATH_MAX) return;
    for (int index = 0; index < kSlotCount; ++index) {
        int expected = kFree;
        if (!g_slots[index].state.compare_exchange_strong(expected, kChanging, std::memory_order_acq_rel)) continue;
        std::memcpy(g_slots[index].path, absolute.c_str(), absolute.size() + 1);
        g_slots[index].state.store(kRegistered, std::memory_order_release);
        m_slot = index;
        return;
    }
}

void TemporaryFileName::release()
{
    if (m_slot < 0) return;
    g_slots[m_slot].state.store(kFree, std::memory_order_release);
    m_slot = -1;
}

}  // namespace orvex::dos
