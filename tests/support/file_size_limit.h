// Makes writes beyond a number of bytes fail as a full disk does, even for a
// user whom folder permissions do not stop, until the scope ends: for this
// process, and for the programs it starts in the scope, which keep the limit.
//
// The test process stands here for a program and ignores SIGXFSZ for the
// scope, as every program does from the start of its main. Programs started
// through ChildProcess get the signal at its default action again: each must
// ignore it itself, or the limit ends it.
#pragma once

#include <csignal>
#include <sys/resource.h>

namespace orvex::test {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        // A write beyond the limit then fails with EFBIG instead of ending this process.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

}  // namespace orvex::test
