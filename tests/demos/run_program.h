// Runs a program as a user would: in a directory, with ORVEX_SCREEN set,
// no keyboard on standard input, standard output captured.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>

namespace orvex::test {

struct ProgramRun {
    int exitCode = -1;  ///< -1 when the program did not exit normally
    std::string output;
};

inline ProgramRun runProgram(const std::string& program, const std::string& directory, const char* screenSetting)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        const int nothing = open("/dev/null", O_RDONLY);
        dup2(nothing, STDIN_FILENO);
        if (chdir(directory.c_str()) != 0) {
            _exit(127);
        }
        if (screenSetting != nullptr) {
            setenv("ORVEX_SCREEN", screenSetting, 1);
        } else {
            unsetenv("ORVEX_SCREEN");
        }
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeEnds[1]);
    ProgramRun run;
    char buffer[4096];
    ssize_t got;
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0) {
        run.output.append(buffer, static_cast<std::size_t>(got));
    }
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace orvex::test
