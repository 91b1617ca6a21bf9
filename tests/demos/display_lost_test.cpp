// A drawing program whose display or window goes away ends at once with the
// exit code of an interrupted run, instead of hanging or crashing in its exit
// hooks.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

bool onPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::string directories = path ? path : "";
    std::size_t start = 0;
    while (start <= directories.size()) {
        const std::size_t end = std::min(directories.find(':', start), directories.size());
        if (access((directories.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

/// A virtual display server on a free display number, stopped on request.
class VirtualDisplay {
public:
    VirtualDisplay()
    {
        int numberPipe[2];
        if (pipe(numberPipe) != 0) return;
        m_server = fork();
        if (m_server == 0) {
            close(numberPipe[0]);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDERR_FILENO);
            const std::string fd = std::to_string(numberPipe[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(numberPipe[1]);
        pollfd ready{numberPipe[0], POLLIN, 0};
        std::string number;
        char c;
        while (poll(&ready, 1, 60000) == 1 && read(numberPipe[0], &c, 1) == 1 && c != '\n') number += c;
        close(numberPipe[0]);
        if (!number.empty()) m_name = ":" + number;
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    ~VirtualDisplay() { stop(); }

    const std::string& name() const { return m_name; }
    void stop()
    {
        if (m_server <= 0) return;
        kill(m_server, SIGTERM);
        waitpid(m_server, nullptr, 0);
        m_server = -1;
    }

private:
    pid_t m_server = -1;
    std::string m_name;
};

// Waits until a child process ends, up to a deadline; its exit status, or
// nothing when it was still running (it is then killed).
std::optional<int> waitForExit(pid_t child, std::chrono::seconds patience)
{
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return std::nullopt;
        }
        std::this_thread::sleep_for(50ms);
    }
    return status;
}

// The demo's window once it is on the display (from then on the demo is
// drawing, whatever the machine's load), or "" if it never comes.
std::string demoWindow(const std::string& display)
{
    int output[2];
    if (pipe(output) != 0) return "";
    const pid_t search = fork();
    if (search == 0) {
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(output[1], STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        close(output[0]);
        setenv("DISPLAY", display.c_str(), 1);
        execlp("xdotool", "xdotool", "search", "--sync", "--name", "^orvdemo$", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(output[1]);
    std::string window;
    pollfd ready{output[0], POLLIN, 0};
    char c;
    while (poll(&ready, 1, 120000) == 1 && read(output[0], &c, 1) == 1 && c != '\n') window += c;
    close(output[0]);
    const auto status = waitForExit(search, 10s);
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0 ? window : "";
}

// Starts the demo in a window on the display.
pid_t startDemo(const std::string& display)
{
    const pid_t demo = fork();
    if (demo == 0) {
        const int quiet = open("/dev/null", O_RDWR);
        dup2(quiet, STDIN_FILENO);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        if (chdir(ORVEX_EXAMPLES) != 0) _exit(127);
        unsetenv("ORVEX_SCREEN");
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("WAYLAND_DISPLAY");
        setenv("DISPLAY", display.c_str(), 1);
        // The desktop bus library SDL loads keeps memory to the end on purpose.
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        execl(ORVEX_ORVDEMO_PROGRAM, ORVEX_ORVDEMO_PROGRAM, static_cast<char*>(nullptr));
        _exit(127);
    }
    return demo;
}

void expectInterrupted(std::optional<int> ended)
{
    ASSERT_TRUE(ended) << "the demo did not end";
    ASSERT_TRUE(WIFEXITED(*ended)) << "the demo was killed by signal " << WTERMSIG(*ended);
    EXPECT_EQ(WEXITSTATUS(*ended), 130);
}

TEST(DisplayLost, TheRunEndsAsInterrupted)
{
    if (!onPath("Xvfb")) GTEST_SKIP() << "no virtual display server";
    if (!onPath("xdotool")) GTEST_SKIP() << "no xdotool to see the window";
    VirtualDisplay display;
    ASSERT_FALSE(display.name().empty());

    const pid_t demo = startDemo(display.name());
    // The demo paces its paints and runs for most of a minute in a window.
    const std::string window = demoWindow(display.name());
    // A write to the dead display's socket may raise SIGPIPE before the
    // display library notices; sent here first, so that it always comes.
    kill(demo, SIGPIPE);
    display.stop();
    const auto ended = waitForExit(demo, 120s);
    ASSERT_FALSE(window.empty()) << "the demo's window never appeared";
    expectInterrupted(ended);
}

// Another client may destroy the window itself; the next drawing request
// fails, and nothing may touch the dead window on the way out.
TEST(DisplayLost, AWindowDestroyedFromOutsideEndsTheRunAsInterrupted)
{
    if (!onPath("Xvfb")) GTEST_SKIP() << "no virtual display server";
    if (!onPath("xdotool")) GTEST_SKIP() << "no xdotool to see the window";
    VirtualDisplay display;
    ASSERT_FALSE(display.name().empty());

    const pid_t demo = startDemo(display.name());
    const std::string window = demoWindow(display.name());
    if (!window.empty()) {
        const pid_t destroy = fork();
        if (destroy == 0) {
            setenv("DISPLAY", display.name().c_str(), 1);
            execlp("xdotool", "xdotool", "windowclose", window.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        waitForExit(destroy, 60s);
    }
    const auto ended = waitForExit(demo, 120s);
    ASSERT_FALSE(window.empty()) << "the demo's window never appeared";
    expectInterrupted(ended);
}

}  // namespace
