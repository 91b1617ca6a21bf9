// Runs a program as a user would: in a folder, with chosen environment
// settings, no keyboard on standard input, both output streams captured.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace orvex::test {

struct ChildRun {
    int exitCode = -1;  ///< -1 when the program did not exit normally
    int endingSignal = 0;  ///< the signal that ended the program, 0 when it exited
    std::string output;
    std::string errors;
};

/// How long a program may take before it counts as hung and is killed: far
/// beyond what any run needs, even on a loaded machine, and below the test
/// timeout, so that a hung program fails its test instead of outliving it.
inline constexpr std::chrono::seconds kChildTimeLimit{90};

/// An environment setting for the child: a value, or nullopt to remove it.
using EnvironmentSetting = std::pair<std::string, std::optional<std::string>>;

class ChildProcess {
public:
    ChildProcess(const std::vector<std::string>& command, const std::string& directory,
                 const std::vector<EnvironmentSetting>& environment = {})
    {
        int outputPipe[2];
        int errorPipe[2];
        if (pipe(outputPipe) != 0 || pipe(errorPipe) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            // A group of its own, so that a hung program goes together with
            // whatever it started (orfpc's compiler and linker).
            setpgid(0, 0);
            // Started as a shell starts it: every signal at its default
            // action and none held, so that a program which must ignore one
            // (a write beyond the file size limit) is seen to do so itself.
            for (int signalNumber : {SIGXFSZ, SIGPIPE, SIGINT, SIGTERM, SIGHUP}) std::signal(signalNumber, SIG_DFL);
            sigset_t none;
            sigemptyset(&none);
            sigprocmask(SIG_SETMASK, &none, nullptr);
            dup2(outputPipe[1], STDOUT_FILENO);
            dup2(errorPipe[1], STDERR_FILENO);
            for (int end : {outputPipe[0], outputPipe[1], errorPipe[0], errorPipe[1]}) close(end);
            const int nothing = open("/dev/null", O_RDONLY);
            dup2(nothing, STDIN_FILENO);
            if (chdir(directory.c_str()) != 0) _exit(126);
            for (const auto& [name, value] : environment) {
                if (value) {
                    setenv(name.c_str(), value->c_str(), 1);
                } else {
                    unsetenv(name.c_str());
                }
            }
            std::vector<char*> argv;
            for (const std::string& part : command) argv.push_back(const_cast<char*>(part.c_str()));
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        setpgid(m_pid, m_pid);
        close(outputPipe[1]);
        close(errorPipe[1]);
        m_output = outputPipe[0];
        m_errors = errorPipe[0];
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess()
    {
        if (m_pid > 0 && !m_finished) {
            kill(-m_pid, SIGKILL);
            finish();
        }
    }

    /// The running program's process id, or -1 when it could not start.
    pid_t pid() const { return m_pid; }

    void signal(int signalNumber) const
    {
        if (m_pid > 0) kill(m_pid, signalNumber);
    }

    /// Reads standard output until text has appeared in it (false when the
    /// program ended first or took too long); what was read is kept for finish.
    bool waitForOutput(const std::string& text)
    {
        const auto deadline = std::chrono::steady_clock::now() + kChildTimeLimit;
        while (m_pendingOutput.find(text) == std::string::npos) {
            if (m_output < 0 || !waitReadable(m_output, deadline)) return false;
            char buffer[4096];
            const ssize_t got = read(m_output, buffer, sizeof buffer);
            if (got <= 0) return false;
            m_pendingOutput.append(buffer, static_cast<std::size_t>(got));
        }
        return true;
    }

    /// Reads both streams to their end and waits for the program; one that
    /// is still running at the time limit is killed and reported as not
    /// having exited normally.
    ChildRun finish()
    {
        ChildRun run;
        if (m_pid <= 0 || m_finished) return run;
        run.output = m_pendingOutput;
        m_finished = true;
        const auto deadline = std::chrono::steady_clock::now() + kChildTimeLimit;
        pollfd streams[2] = {{m_output, POLLIN, 0}, {m_errors, POLLIN, 0}};
        std::string* targets[2] = {&run.output, &run.errors};
        int open = 2;
        bool killed = false;
        while (open > 0) {
            const int ready = poll(streams, 2, killed ? -1 : millisecondsUntil(deadline));
            if (ready < 0 && errno == EINTR) continue;
            if (ready < 0) break;
            if (ready == 0) {
                kill(-m_pid, SIGKILL);
                killed = true;
                continue;
            }
            for (int i = 0; i < 2; ++i) {
                if (streams[i].fd < 0 || streams[i].revents == 0) continue;
                char buffer[4096];
                const ssize_t got = read(streams[i].fd, buffer, sizeof buffer);
                if (got > 0) {
                    targets[i]->append(buffer, static_cast<std::size_t>(got));
                } else {
                    close(streams[i].fd);
                    streams[i].fd = -1;
                    --open;
                }
            }
        }
        int status = 0;
        if (waitpid(m_pid, &status, 0) == m_pid && !killed) {
            if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
            if (WIFSIGNALED(status)) run.endingSignal = WTERMSIG(status);
        }
        return run;
    }

private:
    static int millisecondsUntil(std::chrono::steady_clock::time_point deadline)
    {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        return left.count() > 0 ? static_cast<int>(left.count()) : 0;
    }

    static bool waitReadable(int stream, std::chrono::steady_clock::time_point deadline)
    {
        pollfd readable{stream, POLLIN, 0};
        int ready = 0;
        do {
            ready = poll(&readable, 1, millisecondsUntil(deadline));
        } while (ready < 0 && errno == EINTR);
        return ready > 0;
    }

    pid_t m_pid = -1;
    int m_output = -1;
    int m_errors = -1;
    bool m_finished = false;
    std::string m_pendingOutput;
};

inline ChildRun runChild(const std::vector<std::string>& command, const std::string& directory,
                         const std::vector<EnvironmentSetting>& environment = {})
{
    ChildProcess child(command, directory, environment);
    return child.finish();
}

// Waits (up to ten seconds) until the process catches the signal, so that a
// slow start under load does not meet the signal's default action.
inline void waitUntilCatching(pid_t process, int signalNumber)
{
    const std::string statusPath = "/proc/" + std::to_string(process) + "/status";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream status(statusPath);
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("SigCgt:", 0) != 0) continue;
            const unsigned long long caught = std::stoull(line.substr(7), nullptr, 16);
            if ((caught >> (signalNumber - 1)) & 1u) return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace orvex::test
