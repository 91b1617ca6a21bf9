// A large object source written to a file, and orx run on it with its peak
// memory taken from the kernel's account of the finished process.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace orvex::objc::test {

/// Writes a source of about totalBytes: an object FIRST, comment and empty
/// lines, then an object LAST whose clauses are continued across the filler's
/// tail, so that both ends of the file must be read right.
inline bool writeLargeSource(const std::string& path, std::uint64_t totalBytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    std::string block;
    const std::string comment = "* " + std::string(200, 'c') + " ; words behind the star are never read\n";
    while (block.size() < 1 << 20) block += comment + "\n   \t\n";
    std::uint64_t written = 0;
    bool ok = std::fputs("SIMPLEOBJECT FIRST POINT 1 0 0 0 POINT 2 1 1 1 LINE 1 2\n", file) >= 0;
    while (ok && written < totalBytes) {
        ok = std::fwrite(block.data(), 1, block.size(), file) == block.size();
        written += block.size();
    }
    ok = ok && std::fputs("SIMPLEOBJECT LAST +\n* between continuations\n\nPOINT 1 5 5 5 +\nLINE 1 1\n", file) >= 0;
    return std::fclose(file) == 0 && ok;
}

struct MeasuredRun {
    int exitCode = -1;  ///< -1 when the program did not exit normally
    long peakKilobytes = 0;
};

/// Runs program with parameters in directory, output to /dev/null, its
/// address space limited to addressLimit bytes when that is not 0.
inline MeasuredRun runMeasured(const std::string& program, const std::vector<std::string>& parameters,
                               const std::string& directory, std::uint64_t addressLimit)
{
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(directory.c_str()) != 0) _exit(126);
        const int nothing = open("/dev/null", O_RDWR);
        for (int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) dup2(nothing, stream);
        if (addressLimit != 0) {
            const rlimit limit{addressLimit, addressLimit};
            setrlimit(RLIMIT_AS, &limit);
        }
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& parameter : parameters) argv.push_back(const_cast<char*>(parameter.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    MeasuredRun run;
    int status = 0;
    rusage usage{};
    if (pid > 0 && wait4(pid, &status, 0, &usage) == pid) {
        if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
        run.peakKilobytes = usage.ru_maxrss;
    }
    return run;
}

}  // namespace orvex::objc::test
