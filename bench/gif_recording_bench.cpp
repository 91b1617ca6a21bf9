// What recording the screen as a GIF costs: orvdemo and the sample scripts
// played offscreen into a PNG (the last picture only) and recorded into a
// GIF, run as the programs users start. The recording's cost per paint is
// the difference of the two divided by the paints; the GIF's size is
// reported beside it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// orvdemo's choreography paints this many times.
constexpr int kOrvdemoPaints = 3136;

// Runs a program in the folder of the built samples with the screen setting;
// false if it did not end with 0.
bool run(const std::string& command, const std::string& screen)
{
    const std::string line = "cd '" ORVEX_EXAMPLES_BUILD "' && ORVEX_SCREEN='" + screen + "' " + command + " >/dev/null";
    return std::system(line.c_str()) == 0;
}

void record(benchmark::State& state, const std::string& command, const std::string& kind, int paints)
{
    const fs::path out = fs::temp_directory_path() / ("orvex-bench." + kind);
    for (auto _ : state) {
        if (!run(command, kind + ":" + out.string())) {
            state.SkipWithError("the program failed");
            return;
        }
    }
    if (paints > 0) {
        state.counters["paints"] = paints;
        state.counters["per_paint"] = benchmark::Counter(static_cast<double>(paints) * static_cast<double>(state.iterations()),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(out));
    fs::remove(out);
}

void BM_OrvdemoPng(benchmark::State& state) { record(state, "'" ORVEX_BIN "/orvdemo'", "png", kOrvdemoPaints); }
void BM_OrvdemoGif(benchmark::State& state) { record(state, "'" ORVEX_BIN "/orvdemo'", "gif", kOrvdemoPaints); }
BENCHMARK(BM_OrvdemoPng)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OrvdemoGif)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SampleGif(benchmark::State& state, const char* script)
{
    record(state, std::string("'" ORVEX_BIN "/orn' ") + script, "gif", 0);
}
BENCHMARK_CAPTURE(BM_SampleGif, demo, "demo")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_SampleGif, spin, "spin")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_SampleGif, colours, "colours")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_SampleGif, perspective, "perspective")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_SampleGif, table, "table")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
