// Runs a program as a user would: in a folder, with chosen environment
// settings, no keyboard on standard input, both output streams captured.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orvex::test {

struct ChildRun {
    int exitCode = -1;  ///< -1 when the program did not exit normally
    std::string output;
    std::string errors;
};

/// An environment setting for the child: a value, or nullopt to remove it.
using EnvironmentSetting = std::pair<std::string, std::optional<std::string>>;

class ChildProcess {
public:
    // The parent keeps the read ends of two pipes, while the forked child sends its standard
    // output and standard error into the write ends.
    ChildProcess(const std::vector<std::string>& command, const std::string& directory,
                 const std::vector<EnvironmentSetting>& environment = {})
    {
        int outputPipe[2];
        int errorPipe[2];
        // If a pipe cannot be made, m_pid stays -1 and finish returns a ChildRun whose exitCode is
        // -1.
        if (pipe(outputPipe) != 0 || pipe(errorPipe) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            dup2(outputPipe[1], STDOUT_FILENO);
            dup2(errorPipe[1], STDERR_FILENO);
            // Only the duplicated descriptors 1 and 2 keep the write ends open, so the parent's
            // reads reach end of file once the program exits.
            for (int end : {outputPipe[0], outputPipe[1], errorPipe[0], errorPipe[1]}) close(end);
            // Standard input comes from /dev/null, so any read of the keyboard gets end of file at
            // once.
            const int nothing = open("/dev/null", O_RDONLY);
            dup2(nothing, STDIN_FILENO);
            // 126 reports a folder that could not be entered, and 127 (below) a program that could
            // not be started. _exit is used so the child does not run the parent's exit handlers.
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
            // execv does not search PATH, so command[0] must be a path to the program, and the
            // strings it points into outlive the call.
            execv(argv[0], argv.data());
            _exit(127);
        }
        // The parent closes its write ends, without which the reads in finish would never see end
        // of file.
        close(outputPipe[1]);
        close(errorPipe[1]);
        m_output = outputPipe[0];
        m_errors = errorPipe[0];
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess()
    {
        // An unfinished child is killed and then reaped through finish, so no process outlives the
        // object.
        if (m_pid > 0 && !m_finished) {
            kill(m_pid, SIGKILL);
            finish();
        }
    }

    void signal(int signalNumber) const
    {
        if (m_pid > 0) kill(m_pid, signalNumber);
    }

    /// Reads standard output until text has appeared in it (false when the
    /// program ended first); what was read is kept for finish.
    bool waitForOutput(const std::string& text)
    {
        // Text read here is kept in m_pendingOutput, and finish starts the returned output with
        // it, so nothing read while waiting is lost.
        while (m_pendingOutput.find(text) == std::string::npos) {
            char buffer[4096];
            // read blocks until the child writes or exits, and a closed stream counts as the
            // program having ended.
            const ssize_t got = m_output >= 0 ? read(m_output, buffer, sizeof buffer) : 0;
            if (got <= 0) return false;
            m_pendingOutput.append(buffer, static_cast<std::size_t>(got));
        }
        return true;
    }

    /// Reads both streams to their end and waits for the program.
    ChildRun finish()
    {
        ChildRun run;
        // A second call to finish returns a default ChildRun with exitCode -1 and no output.
        if (m_pid <= 0 || m_finished) return run;
        run.output = m_pendingOutput;
        m_finished = true;
        // Both streams are polled together so that a full pipe on one cannot stall the child while
        // the other is being read.
        pollfd streams[2] = {{m_output, POLLIN, 0}, {m_errors, POLLIN, 0}};
        std::string* targets[2] = {&run.output, &run.errors};
        int open = 2;
        while (open > 0 && poll(streams, 2, -1) > 0) {
            for (int i = 0; i < 2; ++i) {
                // A stream already at end of file has fd −1, which poll ignores and this loop
                // skips.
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
        // exitCode stays -1 when the program was ended by a signal instead of exiting.
        if (waitpid(m_pid, &status, 0) == m_pid && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
        return run;
    }

private:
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

}  // namespace orvex::test
