// What recording the screen as a GIF costs: orvdemo and the sample scripts
// played offscreen into a PNG (the last picture only) and recorded into a
// GIF, run as the programs users start. The recording's cost per paint is
// the difference of the two divided by the paints; the GIF's size is
// reported beside it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The processor time of the finished child processes so far.
double childrenCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// orvdemo's choreography paints this many times.
constexpr int kOrvdemoPaints = 3136;

// Runs a program in the folder of the built samples with the screen setting;
// false if it did not end with 0. Started straight, not through a shell,
// whose own start-up would be timed with both runs and hide part of their
// difference.
bool run(const std::vector<std::string>& command, const std::string& screen)
{
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        if (null < 0 || dup2(null, STDOUT_FILENO) < 0 || chdir(ORVEX_EXAMPLES_BUILD) != 0 ||
            setenv("ORVEX_SCREEN", screen.c_str(), 1) != 0)
            _exit(127);
        std::vector<char*> arguments;
        for (const std::string& argument : command) arguments.push_back(const_cast<char*>(argument.c_str()));
        arguments.push_back(nullptr);
        execv(arguments[0], arguments.data());
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void record(benchmark::State& state, const std::vector<std::string>& command, const std::string& kind, int paints)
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

void BM_OrvdemoPng(benchmark::State& state) { record(state, {ORVEX_BIN "/orvdemo"}, "png", kOrvdemoPaints); }
void BM_OrvdemoGif(benchmark::State& state) { record(state, {ORVEX_BIN "/orvdemo"}, "gif", kOrvdemoPaints); }
BENCHMARK(BM_OrvdemoPng)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OrvdemoGif)->Unit(benchmark::kMillisecond)->UseRealTime();

// The median of some timings.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The same program recorded into a GIF and written into a PNG, alternately in
// one run: the ratio of the two runs' medians and the GIF's cost per paint.
void gifAgainstPng(benchmark::State& state, const std::vector<std::string>& command, int paints)
{
    using Clock = std::chrono::steady_clock;
    const fs::path gif = fs::temp_directory_path() / "orvex-bench-ratio.gif";
    const fs::path png = fs::temp_directory_path() / "orvex-bench-ratio.png";
    std::vector<double> gifSeconds, pngSeconds, gifCpu, pngCpu;
    auto timed = [&](std::vector<double>& wall, std::vector<double>& cpu, const std::string& screen) {
        const auto start = Clock::now();
        const double cpuStart = childrenCpuSeconds();
        const bool ran = run(command, screen);
        wall.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        cpu.push_back(childrenCpuSeconds() - cpuStart);
        return ran;
    };
    for (auto _ : state) {
        if (!timed(gifSeconds, gifCpu, "gif:" + gif.string()) || !timed(pngSeconds, pngCpu, "png:" + png.string())) {
            state.SkipWithError("the program failed");
            return;
        }
    }
    state.counters["gif/png"] = median(gifSeconds) / median(pngSeconds);
    // Processor time, which the other programs of a busy machine leave alone.
    state.counters["gif/png_cpu"] = median(gifCpu) / median(pngCpu);
    state.counters["gif_cpu_ms"] = median(gifCpu) * 1e3;
    state.counters["png_cpu_ms"] = median(pngCpu) * 1e3;
    if (paints > 0) {
        state.counters["gif_us_per_paint"] = (median(gifSeconds) - median(pngSeconds)) / paints * 1e6;
        state.counters["gif_cpu_us_per_paint"] = (median(gifCpu) - median(pngCpu)) / paints * 1e6;
    }
    fs::remove(gif);
    fs::remove(png);
}
void BM_OrvdemoGifAgainstPng(benchmark::State& state)
{
    gifAgainstPng(state, {ORVEX_BIN "/orvdemo"}, kOrvdemoPaints);
}
void BM_OrnDemoGifAgainstPng(benchmark::State& state) { gifAgainstPng(state, {ORVEX_BIN "/orn", "demo"}, 0); }
BENCHMARK(BM_OrvdemoGifAgainstPng)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_OrnDemoGifAgainstPng)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(21);

void BM_SampleGif(benchmark::State& state, const char* script)
{
    record(state, {ORVEX_BIN "/orn", script}, "gif", 0);
}
BENCHMARK_CAPTURE(BM_SampleGif, demo, "demo")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_SampleGif, spin, "spin")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_SampleGif, colours, "colours")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_SampleGif, perspective, "perspective")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_SampleGif, table, "table")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
