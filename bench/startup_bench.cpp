// What a drawing program costs to start, run as users start it: orn with no
// screen (it stops at the screen's start), orn drawing one sample into a
// PNG, and orn asked for a window where there is no display, which loads
// the window back-end and SDL before it gives up. ork, which draws nothing,
// is the floor. The difference between the first and the last is what an
// offscreen run saves by not loading SDL.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Runs program with arguments in the built samples' folder, with the
// environment's ORVEX_SCREEN and DISPLAY replaced; its exit code, or -1.
int run(const std::vector<std::string>& command, const std::string& screen)
{
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        if (!text.starts_with("ORVEX_SCREEN=") && !text.starts_with("DISPLAY=") &&
            !text.starts_with("WAYLAND_DISPLAY=") && !text.starts_with("SDL_VIDEODRIVER=")) {
            environment.emplace_back(text);
        }
    }
    if (!screen.empty()) environment.push_back("ORVEX_SCREEN=" + screen);
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<std::string> words = command;
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, ORVEX_EXAMPLES_BUILD);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

void start(benchmark::State& state, const std::vector<std::string>& command, const std::string& screen,
           int expectedExit)
{
    for (auto _ : state) {
        if (run(command, screen) != expectedExit) {
            state.SkipWithError("the program ended otherwise than expected");
            return;
        }
    }
}

const std::string kOrn = ORVEX_BIN "/orn";

void BM_OrnNoScreen(benchmark::State& state) { start(state, {kOrn, "colours"}, "none", 1); }
void BM_OrnPng(benchmark::State& state)
{
    const fs::path out = fs::temp_directory_path() / "orvex-startup-bench.png";
    start(state, {kOrn, "colours"}, "png:" + out.string(), 0);
    fs::remove(out);
}
void BM_OrnWindowWithoutDisplay(benchmark::State& state) { start(state, {kOrn, "colours"}, "", 1); }
void BM_OrkFloor(benchmark::State& state)
{
    const fs::path out = fs::temp_directory_path() / "orvex-startup-bench.pas";
    start(state, {ORVEX_BIN "/ork", "colours", out.string()}, "", 0);
    fs::remove(out);
}

BENCHMARK(BM_OrkFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OrnNoScreen)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OrnPng)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OrnWindowWithoutDisplay)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
