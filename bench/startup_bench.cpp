// What a drawing program costs to start, run as users start it: orn with no
// screen (it stops at the screen's start), orn drawing one sample into a
// PNG, and orn asked for a window where there is no display, which loads
// the window back-end and SDL before it gives up. ork, which draws nothing,
// is the floor. The difference between the first and the last is what an
// offscreen run saves by not loading SDL.
#include "support/child_process.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs program with arguments in the built samples' folder with no display
// and the screen setting given (none: unset); its exit code.
int run(const std::vector<std::string>& command, const std::string& screen)
{
    const std::optional<std::string> setting = screen.empty() ? std::nullopt : std::optional(screen);
    return orvex::test::runChild(command, ORVEX_EXAMPLES_BUILD,
                                 {{"ORVEX_SCREEN", setting},
                                  {"DISPLAY", std::nullopt},
                                  {"WAYLAND_DISPLAY", std::nullopt},
                                  {"SDL_VIDEODRIVER", std::nullopt}})
        .exitCode;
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
